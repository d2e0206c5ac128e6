#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a QApplication. `defaultPlatform` (such as "offscreen") is used
// when QT_QPA_PLATFORM is not set; none keeps Qt's own choice (a real display).
inline int runBenchmarks(int argc, char** argv, const char* defaultPlatform = nullptr)
{
    if (defaultPlatform && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", defaultPlatform);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
