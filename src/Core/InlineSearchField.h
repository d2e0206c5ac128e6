#pragma once

#include "Core/AnimatedValue.h"
#include "Platform/Appearance.h"

#include <QWidget>

class QLineEdit;
class SymbolButton;

// The compact search box: magnifying glass, a plain single-line field, and a clear button that shows
// only while there is text, on a faint rounded fill with an accent focus ring (both fades Motion::quick).
// It owns neither its text nor its focus: the user binds both through the properties and their signals
// (setting `focused` moves keyboard focus in or out), and filters by the text itself.
class InlineSearchField final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool focused READ isFocused WRITE setFocused NOTIFY focusedChanged)

public:
    explicit InlineSearchField(const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isFocused() const { return focused_; }
    void setFocused(bool focused);

    QLineEdit* lineEdit() const { return edit_; }
    SymbolButton* clearButton() const { return clear_; }

    struct Look {
        QColor fill;  // (1, 0.925, 0.973) at 0.065 dark, (0.184, 0.055, 0.145) at 0.045 light
        QColor ring;  // the focus ring's colour (FocusRing) at the focus amount, 2 wide inside the outline
        QColor glyph; // faint
        QColor text;  // strong
    };
    static Look look(ColorScheme scheme, double focus);
    Look currentLook() const;

    static constexpr double kHeight = 24;
    static constexpr double kRadius = 7;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);
    void focusedChanged(bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChildren();
    void applyColors(ColorScheme scheme);
    void setFocusFlag(bool focused);

    QLineEdit* edit_;
    SymbolButton* clear_;
    bool focused_ = false;
    std::optional<ColorScheme> appliedScheme_;
    Animated<double> focus_{0};
};
