#include "Core/WindowHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

WindowHost::WindowHost(const QString& objectName, const QString& title, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(objectName);
    setWindowTitle(title);
    setFixedSize(size);
    // Escape and Ctrl+W close the window as its close button does.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

void WindowHost::bringForward()
{
    if (!placed_) {
        placed_ = true;
        // On the screen the user is looking at: the one under the pointer.
        QScreen* s = QGuiApplication::screenAt(QCursor::pos());
        if (!s)
            s = QGuiApplication::primaryScreen();
        if (s)
            move(s->availableGeometry().center() - rect().center());
    }
    // A window manager may iconify a window that offers no minimise: bring it back from there first.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void WindowHost::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}
