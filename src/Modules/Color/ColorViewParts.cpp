/*
 * Paints the pieces of the color view and works out their geometry. The row and heart labels are
 * descriptions that a button draws later, while the big swatch, the picker and the shelf title are
 * widgets that paint themselves. A row's label shares its glyph state with the code that animates
 * it, so the swap to the check mark shows at the next repaint. The picker takes both its button's
 * place and its painted parts from one layout function, which keeps them aligned.
 */
#include "Modules/Color/ColorViewParts.h"

#include "Core/EffectiveScheme.h"
#include "Core/FilledButton.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/ShadowEffect.h"
#include "Core/TextStyle.h"
#include "Core/Theme.h"
#include "Modules/Color/ColorModuleView.h"
#include "Platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace ColorViewMetrics;

ButtonLabel colorValueLabel(const QString& label, const QString& value, bool emphasized,
                       const std::shared_ptr<ColorCopyGlyph>& glyph)
{
    const QFont valueFont = emphasized ? Theme::Font::monoLarge() : Theme::Font::mono();
    // The tallest of the value, the label and the glyph sets the height, rounded up to a whole
    // number, because all three are centred vertically in the same rectangle.
    const double height = std::ceil(std::max({QFontMetricsF(valueFont).height(),
                                              QFontMetricsF(Theme::Font::micro()).height(),
                                              Symbols::boxSize(kCopyGlyph)}));
    // Everything is captured by copy, including the shared pointer: the label keeps the glyph
    // state alive and reads it anew at each paint. A change to it therefore needs a repaint, not a
    // new label.
    return {QSizeF(kRowWidth, height), [=](QPainter& p, const QRectF& r, ColorScheme scheme) {
                p.save();
                p.setFont(Theme::Font::micro());
                p.setPen(Palette::tone(Palette::Tone::faint, scheme));
                p.drawText(QRectF(r.left(), r.top(), kRowLabelWidth, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
                p.setFont(valueFont);
                p.setPen(Palette::tone(Palette::Tone::strong, scheme));
                // In a row 208 wide with a glyph box of width w, the value starts at 30 + 10 = 40
                // and is 208 - 40 - w - 6 - 10 = 152 - w wide, which leaves 16 free before the
                // glyph.
                const double x = r.left() + kRowLabelWidth + kRowSpacing;
                const double box = Symbols::boxSize(kCopyGlyph);
                p.drawText(QRectF(x, r.top(), r.right() - x - box - 6 - kRowSpacing, r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, value);
                // The glyph is replaced with a quick shrink-and-fade of the old one into the new one.
                const QPointF centre(r.right() - box / 2, r.center().y());
                // Clamped because it serves as an opacity, and so does 1 - amount for the outgoing
                // glyph.
                const double amount = std::clamp(glyph->amount.value(), 0.0, 1.0);
                // The outgoing glyph comes first, so the incoming one lies on top. At amount 0.25
                // the old one has opacity 0.75 and scale 0.9, the new one opacity 0.25 and scale
                // 0.7.
                for (const bool copied : {!glyph->copied, glyph->copied}) {
                    const double shown = copied == glyph->copied ? amount : 1 - amount;
                    // Skips a glyph too faint to see; once the swap has finished, just the current
                    // one is drawn.
                    if (shown <= 0.01)
                        continue;
                    const QColor tint = copied ? Palette::semantic(Palette::Semantic::green, scheme)
                                               : Palette::tone(Palette::Tone::faint, scheme);
                    p.save();
                    p.setOpacity(shown);
                    // With the origin at the glyph's centre, the scaling below shrinks it in place
                    // instead of pulling it toward the row's corner.
                    p.translate(centre);
                    p.scale(0.6 + 0.4 * shown, 0.6 + 0.4 * shown);
                    Symbols::draw(p, QPointF(), copied ? QStringLiteral("checkmark") : QStringLiteral("square.on.square"),
                                  kCopyGlyph, QFont::DemiBold, tint);
                    p.restore();
                }
                p.restore();
            }};
}

ButtonLabel colorHeartLabel(bool favorite)
{
    // The favourite's pair holds the same accent twice, so the filled heart has one colour
    // whichever of the two is used; the empty heart follows the tone's own pair.
    const ColorPair color = favorite ? ColorPair{Theme::accentVivid, Theme::accentVivid} : Palette::tone(Palette::Tone::medium);
    return ButtonLabel::symbol(favorite ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 11, QFont::Medium,
                               color, QSizeF(kHeartFrame, kHeartFrame));
}


ColorBigSwatch::ColorBigSwatch(QWidget* parent) : QWidget(parent), shadow_(new ShadowEffect(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(kBigSwatch), int(kBigSwatch));
    // The widget takes ownership of the effect, so shadow_ needs no deletion here.
    setGraphicsEffect(shadow_);
}

// The effect holds a colour of its own, so it is set again with each new colour; otherwise the
// glow would stay in the previous one.
void ColorBigSwatch::setColor(const SampledColor& color)
{
    color_ = color;
    QColor glow = color.toColor();
    glow.setAlphaF(0.35f);
    shadow_->setShadow(glow, 12, QPointF(0, 4));
    update();
}

void ColorBigSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillPath(RoundedRect::continuous(r, 14), color_.toColor());
    // The inset is half the pen's 0.75 width, so the whole outline falls inside the widget instead
    // of losing its outer half at the edge.
    p.strokePath(RoundedRect::continuousInset(r, 14, 0.375), QPen(Palette::black(0.14), 0.75));
    p.setFont(Theme::Font::monospaced(10, QFont::DemiBold));
    p.setPen(ColorModuleView::hexLabelColor(color_));
    p.drawText(r.adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, color_.hex());
}

ColorPicker::ColorPicker(QWidget* parent) : QWidget(parent), button(new FilledButton(QStringLiteral("Pick Color"), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ColorPicker::Layout ColorPicker::layout() const
{
    const double box = Symbols::boxSize(20);
    const QFontMetricsF fm(Theme::Font::caption());
    const QSizeF text(std::ceil(fm.horizontalAdvance(message)), std::ceil(fm.height()));
    const QSizeF b = button->sizeHint();
    // Symbol, text and button are stacked with gaps of 14. With heights of 24, 16 and 28 the total
    // is 96; in a height of 150 the symbol starts at 27, the text at 65 and the button at 95,
    // ending 27 above the bottom. In a height below the total, top stays 0 and the stack runs over
    // at the bottom.
    const double total = box + 14 + text.height() + 14 + b.height();
    const double top = std::max(0.0, (height() - total) / 2);
    const double cx = width() / 2.0;
    return {QRectF(cx - box / 2, top, box, box),
            QRectF(cx - text.width() / 2, top + box + 14, text.width(), text.height()),
            QRectF(cx - b.width() / 2, top + box + 14 + text.height() + 14, b.width(), b.height())};
}

void ColorPicker::resizeEvent(QResizeEvent*)
{
    // Rounds outward to whole pixels, so the button never gets less room than its size hint.
    button->setGeometry(layout().button.toAlignedRect());
}

void ColorPicker::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = EffectiveScheme::of(this);
    const Layout l = layout();
    QPainter p(this);
    // The size 20 must match the one layout measures the box with, or the symbol would no longer
    // fit the space kept for it.
    Symbols::draw(p, l.symbol.center(), QStringLiteral("eyedropper"), 20, QFont::Light,
                  Palette::tone(Palette::Tone::faint, scheme));
    p.setFont(Theme::Font::caption());
    p.setPen(Palette::tone(Palette::Tone::medium, scheme));
    p.drawText(l.text, Qt::AlignCenter | Qt::TextSingleLine, message);
}

ColorShelfTitle::ColorShelfTitle(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ColorShelfTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The title is centred within the top 11 units, not within the widget's full height.
    sectionLabelStyle(EffectiveScheme::of(this))
        .draw(p, QRectF(0, 0, width(), kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
}
