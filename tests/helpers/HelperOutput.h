#pragma once

// The one output format of the helper programs: a line per event on stdout, flushed at once so that
// the test reading it sees every line as it happens.
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>

inline void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// "ready <window id>", once the window is shown.
inline void announceReady(QWidget* window)
{
    QTimer::singleShot(0, window, [window] { say(QStringLiteral("ready %1").arg(window->winId())); });
}
