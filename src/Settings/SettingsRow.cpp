/*
 * Lays out one setting as a title over an optional subtitle, with a control at the right, and
 * draws the line that parts it from the row above. The subtitle's label always exists and is
 * hidden while there is no text for it, so it can be added or taken away later. The divider is a
 * free function, which lets other kinds of row draw the same line.
 */
#include "Settings/SettingsRow.h"

#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/SchemeLabel.h"
#include "Core/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Opens its own painter on the widget, so call it from that widget's paint event with no other
// painter active. In a row 300 wide the line starts at 12 and is 288 long.
void paintRowDivider(QWidget* widget)
{
    QPainter p(widget);
    const QColor c = withOpacity(Palette::semantic(Palette::Semantic::separator, EffectiveScheme::of(widget)), 0.5);
    p.fillRect(QRectF(SettingsRow::dividerInset, 0, widget->width() - SettingsRow::dividerInset, 1), c);
}

SettingsRow::SettingsRow(const QString& title, std::optional<QString> subtitle, bool isFirst, QWidget* trailing,
                         QWidget* parent)
    : QWidget(parent), isFirst_(isFirst), trailing_(trailing)
{
    auto* line = new QHBoxLayout(this);
    // The divider takes the top pixel of the row.
    line->setContentsMargins(12, isFirst ? 9 : 10, 12, 9);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = new SchemeLabel(title, Theme::Font::system(12.5, QFont::Normal), Palette::Semantic::primary, this);
    subtitle_ = new SchemeLabel(QString(), Theme::Font::system(11, QFont::Normal), Palette::Semantic::secondary, this);
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    line->addLayout(texts, 1);
    line->addSpacing(8);
    if (trailing) {
        // The row takes ownership of the control. Passing null gives a row with text only.
        trailing->setParent(this);
        line->addWidget(trailing, 0, Qt::AlignVCenter | Qt::AlignRight);
        // A control without words of its own (a switch, a picker) is read by the row's title.
        if (trailing->accessibleName().isEmpty() && !qobject_cast<QPushButton*>(trailing))
            trailing->setAccessibleName(title);
    }
    setSubtitle(std::move(subtitle));
}

void SettingsRow::setTitle(const QString& title)
{
    title_->setText(title);
}

void SettingsRow::setSubtitle(std::optional<QString> subtitle)
{
    subtitle_->setText(subtitle.value_or(QString()));
    // An empty string still shows an empty line; only a missing subtitle hides the label.
    subtitle_->setVisible(subtitle.has_value());
}

QString SettingsRow::title() const
{
    return title_->text();
}

std::optional<QString> SettingsRow::subtitle() const
{
    // Tests the explicit hiding done by setSubtitle(), so the answer is right before the window is
    // shown as well.
    if (subtitle_->isHidden())
        return std::nullopt;
    return subtitle_->text();
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    if (!isFirst_)
        paintRowDivider(this);
}
