/*
 * Holds the pieces the tour's pages share: the card, the heading, the text label and the row
 * divider. Colours are looked up from the widget's effective scheme at the time of painting, so a
 * repaint is enough to follow a change of appearance.
 */
#include "Onboarding/OnboardingKit.h"

#include "Core/EffectiveScheme.h"
#include "Core/Gradient.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/SchemeLabel.h"
#include "Core/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

OnboardingCard::Look OnboardingCard::look(ColorScheme scheme)
{
    // The fill is white in both schemes, only far fainter in dark; the edge changes from white to
    // black so that it stands out from the window.
    const bool dark = scheme == ColorScheme::dark;
    // No live blur on X11: the ultra-thin material is a faint translucent fill.
    return {dark ? Palette::white(0.055) : Palette::white(0.55), dark ? Palette::white(0.11) : Palette::black(0.085),
            0.5};
}

OnboardingCard::OnboardingCard(QWidget* parent) : QWidget(parent)
{
}

void OnboardingCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look l = look(EffectiveScheme::of(this));
    const QRectF box(rect());
    p.fillPath(RoundedRect::continuous(box, radius), l.fill);
    p.setPen(QPen(l.stroke, l.strokeWidth));
    // Moving the path in by half the pen, 0.25 points, keeps the whole stroke inside the widget.
    p.drawPath(RoundedRect::continuousInset(box, radius, l.strokeWidth / 2));
}

// The label is returned without a parent: the caller has to put it in a layout or give it one, or
// nobody deletes it.
SchemeLabel* onboardingLabel(const QString& text, double size, QFont::Weight weight, Palette::Semantic tone, bool centred, bool wraps)
{
    auto* label = new SchemeLabel(text, Theme::Font::system(size, weight), tone);
    label->setWordWrap(wraps);
    label->setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    return label;
}

StepHeader::StepHeader(const QString& title, const QString& subtitle, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(38, 30, 38, 18);
    column->setSpacing(5);
    title_ = onboardingLabel(title, 18, QFont::DemiBold, Palette::Semantic::primary);
    subtitle_ = onboardingLabel(subtitle, 12.5, QFont::Normal, Palette::Semantic::secondary, false, true);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString StepHeader::title() const
{
    return title_->text();
}

QString StepHeader::subtitle() const
{
    return subtitle_->text();
}

// Opens its own painter, so call it from the widget's paintEvent while no other painter is active
// on it. With a width of 400 and an inset of 48 the line runs from 48 to the right edge, 352
// points.
void paintTopDivider(QWidget* widget, double inset)
{
    QPainter p(widget);
    const QColor c = withOpacity(Palette::semantic(Palette::Semantic::separator, EffectiveScheme::of(widget)), 0.5);
    p.fillRect(QRectF(inset, 0, widget->width() - inset, 1), c);
}
