#pragma once

#include <QWidget>

// A top-level window of fixed size that tells its controller when it closes. Escape and Ctrl+W close it.
class WindowHost final : public QWidget {
    Q_OBJECT

public:
    WindowHost(const QString& objectName, const QString& title, QSize size, QWidget* parent = nullptr);

    // Shows the window (centred on the pointer's screen the first time) in front, with the keyboard.
    void bringForward();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool placed_ = false;
};
