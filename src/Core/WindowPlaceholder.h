#pragma once

#include <QWidget>

// Stands in for a window's content until it is built: the window's title over one line saying what the
// window will hold, drawn in the effective scheme, so the window is never a blank rectangle.
class WindowPlaceholder final : public QWidget {
    Q_OBJECT

public:
    // Fills `window` and follows its size.
    WindowPlaceholder(const QString& title, const QString& line, QWidget* window);

    const QString& title() const { return title_; }
    const QString& line() const { return line_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString title_;
    QString line_;
};
