#include "Core/WindowHost.h"

#include <QGuiApplication>
#include <QScreen>

WindowHost::WindowHost(const QString& objectName, const QString& title, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
}

void WindowHost::bringForward()
{
    if (!placed_) {
        placed_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void WindowHost::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}
