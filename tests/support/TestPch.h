#pragma once

// The headers nearly every test reads, compiled once for all the suites.
#include "support/QtPrinters.h"

#include <QApplication>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>
