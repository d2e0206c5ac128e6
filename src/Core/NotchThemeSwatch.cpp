/*
 * Paints a theme tile: a small layered preview, a selection ring and a caption. Scheme, theme and
 * width are first resolved into a Look of plain colours, gradients and strengths, which the
 * preview painter then stacks from the desktop up to the rim. The widget keeps that finished
 * preview as an image and redraws only the ring and caption while the selection animates. A free
 * function at the end works out how many tiles fit in a row.
 */
#include "Core/NotchThemeSwatch.h"

#include "Core/Blur.h"
#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/Motion.h"
#include "Platform/ForkJoin.h"
#include "Core/Palette.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QColor grey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

QFont captionFont(bool selected)
{
    return Theme::Font::system(11, selected ? QFont::DemiBold : QFont::Normal);
}

// A gradient layer confined by a mask gradient (destination-in), ready to composite.
QImage maskedLayer(const QSize& px, qreal dpr, const QRectF& box, const QBrush& fill, const QPainterPath* stroke,
                   double strokeWidth, const RadialGradient& mask)
{
    QImage layer(px, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing);
    if (stroke) {
        lp.setPen(QPen(fill, strokeWidth));
        lp.drawPath(*stroke);
    } else {
        lp.fillRect(box, fill);
    }
    // Destination-in multiplies what the layer already holds by the mask's alpha. That needs a
    // layer of its own, since applied on the target it would also fade everything painted
    // underneath.
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.fillRect(box, mask.in(box));
    return layer;
}

} // namespace

// Resolves every scheme-dependent value once, so paintPreview() needs neither scheme nor theme.
// `width` only sets the reach of the wash: a 117-point preview gives 0.72 × 117, so the wash is
// clear about 84 points from its centre. The rim's reach stays at 120 at any width.
NotchThemeSwatch::Look NotchThemeSwatch::look(ColorScheme scheme, NotchTheme theme, double width)
{
    const bool dark = scheme == ColorScheme::dark;
    Look l;
    l.desktopTop = grey(dark ? 0.44 : 0.95);
    l.desktopBottom = grey(dark ? 0.10 : 0.52);
    l.desktopBlocks = dark ? Palette::white(0.5) : Palette::black(0.5);
    l.desktopBlur = 4;
    l.tint = dark ? Palette::black(0.688) : Palette::white(0.7224);
    l.wash = LinearGradient::evenlySpaced(theme.colors(scheme), LinearGradient::bottomLeading, LinearGradient::topTrailing);
    l.washMask = NotchTheme::cornerFalloff(0.72 * width);
    // Adding light suits the dark glass. Under the light tint the desktop already lies between
    // about 0.87 and 0.99, where adding would clip the colours towards white, so there the wash is
    // laid over normally.
    l.washPlusLighter = dark;
    l.washOpacity = theme.cornerOpacity(scheme) * 1.5;
    l.sheen.stops = {{0, Palette::white(0.13)}, {0.5, Palette::white(0)}, {1, Palette::white(0)}};
    l.sheen.start = LinearGradient::top;
    l.sheen.end = LinearGradient::bottom;
    l.seam = theme.seamGradient(scheme);
    l.seamGlow = withOpacity(theme.glow(scheme), 0.55);
    l.seamGlowRadius = 6;
    l.rim = LinearGradient::evenlySpaced(theme.colors(scheme), LinearGradient::topLeading, LinearGradient::bottomTrailing);
    l.rimMask = NotchTheme::cornerFalloff(120);
    l.rimOpacity = 0.18;
    return l;
}

NotchThemeSwatch::Ring NotchThemeSwatch::ring(ColorScheme scheme, double selected)
{
    const QColor accent = Palette::semantic(Palette::Semantic::accent, scheme);
    const QColor separator = Palette::semantic(Palette::Semantic::separator, scheme);
    // The amount drives colour and width together: 0 gives a 0.5-point separator line, 0.5 a
    // 1.25-point blend, 1 a 2-point accent ring.
    return {mix(separator, accent, selected), 0.5 + 1.5 * selected};
}

QColor NotchThemeSwatch::captionColor(ColorScheme scheme, double selected)
{
    return mix(Palette::semantic(Palette::Semantic::secondary, scheme), Palette::semantic(Palette::Semantic::primary, scheme),
               selected);
}

// The stand-in desktop, blurred. Blurred it has no detail finer than a point, so it is drawn at one
// pixel per point whatever the density and scaled up smoothly.
static QImage blurredDesktop(const QRectF& box, const NotchThemeSwatch::Look& look)
{
    QImage desktop(QSize(int(std::ceil(box.width())), int(std::ceil(box.height()))), QImage::Format_ARGB32_Premultiplied);
    {
        // This painter lives in its own scope so that it has ended before the blur rewrites the
        // image's pixels.
        QPainter dp(&desktop);
        dp.setRenderHint(QPainter::Antialiasing);
        LinearGradient g;
        g.stops = {{0, look.desktopTop}, {1, look.desktopBottom}};
        g.start = LinearGradient::topLeading;
        g.end = LinearGradient::bottomTrailing;
        dp.fillRect(box, g.in(box));
        const QSizeF block(22, 14);
        // Three blocks of 22 and two gaps of 5 make 76, so in a box 117 wide the row starts at
        // 58.5 − 38 = 20.5.
        const double rowWidth = 3 * block.width() + 2 * 5;
        double x = box.center().x() - rowWidth / 2;
        for (int i = 0; i < 3; ++i, x += block.width() + 5)
            dp.fillPath(RoundedRect::continuous(QRectF(QPointF(x, box.center().y() - block.height() / 2), block), 3),
                        look.desktopBlocks);
    }
    Blur::blurImage(desktop, Blur::sigmaForRadius(look.desktopBlur));
    return desktop;
}

// Composes all layers in an off-screen image and lays it on the painter in one step, so the
// additive layers add only to the preview's own pixels and not to what `painter` already holds. An
// empty rect draws nothing.
void NotchThemeSwatch::paintPreview(QPainter& painter, const QRectF& rect, const Look& look)
{
    const qreal dpr = std::max<qreal>(1, painter.device() ? painter.device()->devicePixelRatioF() : 1);
    const QRectF box(QPointF(0, 0), rect.size());
    const QSize px(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr)));
    if (px.isEmpty())
        return;

    // 1. The stand-in desktop.
    const QImage desktop = blurredDesktop(box, look);

    QImage out(px, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    // A new QImage has undefined pixels, and the corners outside the rounded clip are never
    // painted, so they must be cleared first.
    out.fill(Qt::transparent);
    {
        QPainter op(&out);
        op.setRenderHint(QPainter::Antialiasing);
        const QPainterPath clip = RoundedRect::continuous(box, radius);
        op.setClipPath(clip);
        op.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn at the image's own size, not stretched to the box: its size was rounded up to
        // whole points, and one pixel has to stay one point. The clip cuts off any excess.
        op.drawImage(QRectF(0, 0, desktop.width(), desktop.height()), desktop);
        // 2. The glass: tint, the corner wash, the sheen.
        op.fillRect(box, look.tint);
        // The wash is a smooth gradient under a smooth mask: one pixel per point is enough.
        const QImage wash = maskedLayer(desktop.size(), 1, box, look.wash.in(box), nullptr, 0, look.washMask);
        // Opacity and blend mode are restored after the wash, otherwise they would carry over to
        // the sheen and the seam.
        op.save();
        op.setOpacity(look.washOpacity);
        if (look.washPlusLighter)
            op.setCompositionMode(QPainter::CompositionMode_Plus);
        op.drawImage(QRectF(0, 0, wash.width(), wash.height()), wash);
        op.restore();
        op.save();
        op.setCompositionMode(QPainter::CompositionMode_Plus);
        op.fillRect(box, look.sheen.in(box));
        op.restore();
        // 3. The seam and its glow.
        const QRectF seam(box.left() + 9, box.bottom() - 7 - 2, box.width() - 18, 2);
        // In a box 45 high the seam runs from y 36 to 38, 9 in from either side. Its glow goes
        // down first so the crisp line stays on top of it.
        const Blur::Result glow = Blur::blurred(seam, Blur::sigmaForRadius(look.seamGlowRadius), dpr, [&](QPainter& gp) {
            gp.fillPath(RoundedRect::capsule(seam), look.seamGlow);
        });
        if (!glow.isNull())
            op.drawImage(glow.rect, glow.image);
        op.fillPath(RoundedRect::capsule(seam), look.seam.in(seam));
        // The rim needs no clip: a stroke 1 wide, centred 0.5 inside the outline, just reaches it.
        op.setClipping(false);
        // The coloured rim, strongest at the bottom-leading corner.
        const QPainterPath edge = RoundedRect::continuousInset(box, radius, 0.5);
        const QImage rim = maskedLayer(px, dpr, box, look.rim.in(box), &edge, 1, look.rimMask);
        op.setOpacity(look.rimOpacity);
        op.drawImage(box, rim);
    }
    painter.drawImage(rect, out);
}

NotchThemeSwatch::NotchThemeSwatch(NotchTheme theme, QWidget* parent) : QAbstractButton(parent), theme_(theme)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(theme.subtitle());
    setAccessibleName(theme.title());
    setAccessibleDescription(theme.subtitle());
    // Checked is how accessibility tools read "selected"; only setSelected() changes it.
    setCheckable(true);
    // Each change of the animated amount schedules a repaint; paintEvent() reads the current value
    // from there.
    selection_.setOnChange([this] { update(); });
}

// The only place the selection changes. Clicks leave the checked state alone because
// nextCheckState() is overridden to do nothing, so the owner has to call this in response. Setting
// the same value again returns early and leaves a running animation untouched.
void NotchThemeSwatch::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    setChecked(selected);
    selection_.set(selected ? 1 : 0);
}

QSize NotchThemeSwatch::sizeHint() const
{
    // Measured with the heavier selected font whatever the state, so the tile's height does not
    // depend on the selection.
    const QFontMetricsF fm(captionFont(true));
    return {int(minimumWidth), int(std::ceil(previewHeight + spacing + fm.height()))};
}

QSize NotchThemeSwatch::minimumSizeHint() const
{
    return sizeHint();
}

void NotchThemeSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const QRectF preview(0.5, 0.5, width() - 1, previewHeight - 1);
    const qreal dpr = devicePixelRatioF();
    const QSize px(int(std::ceil(preview.width() * dpr)), int(std::ceil(preview.height() * dpr)));
    // The theme is not part of this test because it is fixed at construction. The first paint
    // misses on size, as the image starts out null; the initial value of cachedScheme_ therefore
    // does not matter.
    if (cache_.size() != px || cachedScheme_ != scheme || cache_.devicePixelRatio() != dpr) {
        cache_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        const Look l = look(scheme, theme_, preview.width());
        const QSizeF size = preview.size();
        // The job holds `l` by reference and writes into cache_, which is drawn right below, so it
        // must have finished by the time forkJoin() returns.
        std::vector<std::function<void()>> job{[this, &l, size] {
            QPainter cp(&cache_);
            paintPreview(cp, QRectF(QPointF(0, 0), size), l);
        }};
        forkJoin(job);
        cachedScheme_ = scheme;
    }
    p.drawImage(preview.topLeft(), cache_);

    const double amount = selection_.value();
    const Ring r = ring(scheme, amount);
    p.setPen(QPen(r.color, r.width));
    p.setBrush(Qt::NoBrush);
    // Insetting by half the stroke keeps the ring's outer edge on the preview's outline, so it
    // thickens inwards as it animates from 0.5 to 2.
    p.drawPath(RoundedRect::continuousInset(preview, radius, r.width / 2));
    if (hasFocus()) {
        p.setPen(FocusRing::pen(scheme));
        p.drawPath(RoundedRect::continuousInset(preview, radius, FocusRing::width / 2));
    }

    // The weight switches at once with the selection, while the colour follows the animated
    // amount.
    p.setFont(captionFont(selected_));
    p.setPen(captionColor(scheme, amount));
    p.drawText(QRectF(0, previewHeight + spacing, width(), height() - previewHeight - spacing),
               Qt::AlignHCenter | Qt::AlignTop, theme_.title());
}

int adaptiveColumns(double width, double minimum, double spacing)
{
    // Written as negated comparisons so that NaN, like zero and negative values, also ends in one
    // column.
    if (!(width > 0) || !(minimum > 0))
        return 1;
    // n columns need n − 1 gaps, hence one spacing is added to the width. With 118 and 10, a width
    // of 502 gives 512 / 128 = 4 columns, while 501 gives 3.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}
