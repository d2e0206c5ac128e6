/*
 * Paints the back button as a cached picture made from the base button's hover amount and the
 * panel theme. A theme change only requests a repaint; the new theme then differs from the one in
 * the cache key, so the picture is drawn anew.
 */
#include "Modules/ModuleBackControl.h"

#include "Core/Brand.h"
#include "Core/Gradient.h"
#include "Core/RoundedRect.h"
#include "Core/ScaleFade.h"
#include "Services/SettingsStore.h"

#include <QPainter>

ModuleBackControl::ModuleBackControl(SettingsStore& settings, QWidget* parent) : KitButton(parent), settings_(settings)
{
    setFixedSize(kOuter, kOuter);
    setToolTip(QStringLiteral("Back to tools"));
    connect(&settings_, &SettingsStore::notchThemeChanged, this, [this] { update(); });
}

void ModuleBackControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double hover = hoverAmount();
    const NotchTheme theme = settings_.notchTheme();
    picture_.paint(painter, QRectF(rect()), PictureKey{hover, theme, size()}, [&](QPainter& p) {
        const Look l = look(hover);
        // The inset is (28 - 26) / 2 = 1 point. At full hover the square is 26 * 1.06 = 27.56
        // wide, 0.78 more on each side, so it still fits the widget.
        const double inset = (kOuter - kSize) / 2;
        const QRectF bounds = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        ScaleFade{l.scale, l.opacity}.apply(p, bounds);
        const QPainterPath clip = RoundedRect::continuous(bounds, kRadius);
        p.setClipPath(clip);
        if (const auto& logo = Brand::logo()) {
            p.drawImage(bounds, *logo);
        } else {
            p.fillPath(clip, LinearGradient::evenlySpaced(theme.colors(), LinearGradient::leading,
                                                          LinearGradient::trailing).in(bounds));
        }
    });
}
