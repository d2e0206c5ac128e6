#pragma once

#include <QWidget>

// A top-level window that tells its controller when it closes.
class WindowHost final : public QWidget {
    Q_OBJECT

public:
    explicit WindowHost(QWidget* parent = nullptr) : QWidget(parent, Qt::Window) {}

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        Q_EMIT closed();
    }
};
