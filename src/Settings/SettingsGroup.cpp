/*
 * Stacks an optional upper-case caption, a painted card and a note, and lets callers add widgets
 * to the card from top to bottom. The caption exists only if a title was given, while the note's
 * label is always there and is shown or hidden by setFooter(). The card asks cardLook() for its
 * colours at each paint, so it follows the scheme without being told.
 */
#include "Settings/SettingsGroup.h"

#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/SchemeLabel.h"
#include "Core/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

class Card final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const SettingsGroup::CardLook look = SettingsGroup::cardLook(EffectiveScheme::of(this));
        // Inset by half the 0.5 line width, so the whole edge lies within the widget. At a width
        // of 200 the path runs from 0.25 to 199.75 and the line covers 0 to 200.
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        p.fillPath(RoundedRect::continuous(box, SettingsGroup::cardRadius), look.fill);
        p.setPen(QPen(look.stroke, look.strokeWidth));
        p.drawPath(RoundedRect::continuous(box, SettingsGroup::cardRadius));
    }
};

} // namespace

SettingsGroup::CardLook SettingsGroup::cardLook(ColorScheme scheme)
{
    return {withOpacity(Palette::semantic(Palette::Semantic::quaternary, scheme), 0.34),
            withOpacity(Palette::semantic(Palette::Semantic::separator, scheme), 0.6), 0.5};
}

SettingsGroup::SettingsGroup(std::optional<QString> title, std::optional<QString> footer, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(7);
    if (title) {
        QFont font = Theme::Font::system(11, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        title_ = new SchemeLabel(title->toUpper(), font, Palette::Semantic::secondary, this);
        // Screen readers get the title as written, not the upper-case form.
        title_->setAccessibleName(*title);
        column->addWidget(title_);
    }
    card_ = new Card(this);
    cardLayout_ = new QVBoxLayout(card_);
    cardLayout_->setContentsMargins(0, 0, 0, 0);
    cardLayout_->setSpacing(0);
    column->addWidget(card_);
    footer_ = new SchemeLabel(QString(), Theme::Font::system(11, QFont::Normal), Palette::Semantic::tertiary, this);
    footer_->setWordWrap(true);
    footer_->setContentsMargins(0, 1, 0, 0);
    column->addWidget(footer_);
    // Comes last because it works on footer_, which has to exist by then.
    setFooter(std::move(footer));
}

void SettingsGroup::addContent(QWidget* widget)
{
    // The layout makes the widget a child of the card, which then owns it.
    cardLayout_->addWidget(widget);
}

void SettingsGroup::setFooter(std::optional<QString> footer)
{
    footer_->setText(footer.value_or(QString()));
    // Only a missing note hides the label; an empty string still counts as a note and keeps its
    // place.
    footer_->setVisible(footer.has_value());
}

std::optional<QString> SettingsGroup::footer() const
{
    // Asks whether the label was hidden explicitly. isVisible() would also be false while the
    // window is not yet shown.
    if (footer_->isHidden())
        return std::nullopt;
    return footer_->text();
}
