#pragma once

// A known picture on a real X screen: a borderless window of one colour that the window manager leaves
// alone, and xdotool for the pointer and keys.

#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

class SolidWindow final : public QWidget {
public:
    SolidWindow(QRect frame, QRgb color)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), color_(color)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(frame);
        show();
    }
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(color_));
        painted = true;
    }

private:
    QRgb color_;
};

// The test fails here when xdotool does.
inline void xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << qPrintable(args.join(u' '));
}
