/*
 * Hands each beep to Qt's static call, which needs no widget.
 */
#include "Platform/Linux/DesktopFeedback.h"

#include <QApplication>

void QtBeep::beep()
{
    QApplication::beep();
}
