#pragma once

#include "Platform/Appearance.h"

#include <QWidget>


class QLabel;
class KitPreferences;
class SymbolButton;

// One label-and-value line of an inspector's results: the label on the leading side, the value on the
// trailing side on one line with all the room beside the label, shortened in the middle (and whole in its
// tooltip) only when that is not enough, selectable with the mouse.
// A copy button next to the value fades in while the pointer is over the row; it writes the whole value
// (never the shortened one) as plain text, with one haptic when the haptics setting is on.
class MetadataRow final : public QWidget {
    Q_OBJECT

public:
    MetadataRow(const QString& label, const QString& value, bool isEmphasized = false, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QString value() const { return value_; }
    void setValue(const QString& value);
    bool isEmphasized() const { return emphasized_; }
    bool isHovering() const { return hovering_; }
    // The text on screen (shortened when the value does not fit).
    QString displayedValue() const;

    SymbolButton* copyButton() const { return copy_; }
    // "Copy " and the label in lower case.
    QString copyHelp() const;
    // Clears the pasteboard and writes the value; then the haptic when the setting is on.
    void copy();

    // The preferences whose haptics setting applies; KitPreferences::shared() unless set.
    void setSettings(KitPreferences* settings) { settings_ = settings; }

    struct Look {
        QColor label;    // faint
        QColor value;    // strong
        QColor copy;     // medium
        QColor hairline; // white 0.07 / black 0.06, 0.5 high along the bottom
    };
    static Look look(ColorScheme scheme);

    static constexpr double kSpacing = 10;
    static constexpr double kMinimumGap = 12;
    static constexpr double kVerticalPadding = 5;
    static constexpr double kCopySize = 9.5;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void layoutChildren();
    QFont valueFont() const;
    double valueRoom(int rowWidth) const;
    QString shownValue(int rowWidth) const;

    QString label_;
    QString value_;
    bool emphasized_;
    bool hovering_ = false;
    QLabel* valueLabel_;
    SymbolButton* copy_;
    KitPreferences* settings_ = nullptr;
    std::optional<ColorScheme> appliedScheme_;
};
