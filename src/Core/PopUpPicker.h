#pragma once

#include "Platform/Appearance.h"

#include <QAbstractButton>
#include <QStringList>

// A pop-up button of fixed width: the chosen title and a double chevron; a click or Space opens a menu
// of all titles with the chosen one checked. With no choice it shows nothing (a stored value that is
// none of the titles).
struct PopUpPickerStyle {
    static constexpr double height = 22;
    static constexpr double radius = 5;
    static constexpr double textInset = 8;
    static constexpr double chevronBox = 16;

    struct Look {
        QColor fill;
        QColor border;
        QColor text;
        QColor chevronFill; // the accent box holding the chevrons
        QColor chevron;
    };
    // `hover` and `press` are 0 or 1.
    static Look look(ColorScheme scheme, bool hover, bool press);
};

class PopUpPicker final : public QAbstractButton {
    Q_OBJECT

public:
    PopUpPicker(QStringList titles, double width, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // Sets the choice without emitting activated(); -1 shows no choice.
    void setCurrentIndex(int index);
    const QStringList& titles() const { return titles_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user picked `index` from the menu.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openMenu();

    QStringList titles_;
    double width_;
    int current_ = -1;
    bool hovering_ = false;
};
