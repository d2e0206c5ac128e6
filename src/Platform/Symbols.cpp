/*
 * Turns symbol names into tinted images built from the icon theme. render() looks the name up in
 * the table, loads the theme icon as a mask, thickens, hollows or slashes it, fills it with the
 * colour and caches the result. draw() picks the scale from the painter, calls render() and
 * centres the image on a point. The cache and the one-time theme setup are static and have no
 * lock, so calls must not run at the same time on several threads.
 */
#include "Platform/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPaintDevice>
#include <QPainter>
#include <QStandardPaths>

#include <array>
#include <cmath>

namespace {

using Entry = Symbols::Entry;

// Every symbol the program draws. Icons are Adwaita's symbolic set, which other freedesktop themes
// follow by name.
constexpr std::array kTable{
    Entry{"arrow.down.doc", "document-save-symbolic"},
    Entry{"arrow.up.forward.app", "send-to-symbolic"},
    Entry{"checkmark", "object-select-symbolic"},
    Entry{"checkmark.circle", "selection-mode-symbolic"},
    Entry{"checkmark.seal.fill", "emblem-default-symbolic"},
    Entry{"circle.lefthalf.filled", "night-light-symbolic"},
    Entry{"command", "input-keyboard-symbolic"},
    Entry{"cursorarrow", "input-mouse-symbolic"},
    Entry{"doc", "text-x-generic-symbolic"},
    Entry{"exclamationmark.triangle", "dialog-warning-symbolic"},
    Entry{"eyedropper", "color-select-symbolic"},
    Entry{"eyedropper.halffull", "color-select-symbolic"},
    Entry{"folder", "folder-symbolic"},
    Entry{"folder.badge.plus", "folder-new-symbolic"},
    Entry{"folder.fill", "folder-symbolic"},
    Entry{"gearshape", "emblem-system-symbolic"},
    Entry{"hand.raised", "preferences-system-privacy-symbolic"},
    Entry{"heart", "emote-love-symbolic", false, true},
    Entry{"heart.fill", "emote-love-symbolic"},
    Entry{"info.circle", "help-about-symbolic"},
    Entry{"line.3.horizontal", "open-menu-symbolic"},
    Entry{"link", "mail-attachment-symbolic"},
    Entry{"list.clipboard", "edit-paste-symbolic"},
    Entry{"magnifyingglass", "system-search-symbolic"},
    Entry{"minus.circle", "radio-mixed-symbolic"},
    Entry{"pencil", "document-edit-symbolic"},
    Entry{"photo", "image-x-generic-symbolic"},
    Entry{"pin", "view-pin-symbolic"},
    Entry{"pin.fill", "view-pin-symbolic"},
    Entry{"pin.slash", "view-pin-symbolic", true},
    Entry{"play.fill", "media-playback-start-symbolic"},
    Entry{"plus", "list-add-symbolic"},
    Entry{"square.grid.2x2", "view-grid-symbolic"},
    Entry{"square.on.square", "edit-copy-symbolic"},
    Entry{"stop.fill", "media-playback-stop-symbolic"},
    Entry{"text.alignleft", "format-justify-left-symbolic"},
    Entry{"trash", "user-trash-symbolic"},
    Entry{"tray.and.arrow.down", "document-save-symbolic"},
    Entry{"tray.full", "package-x-generic-symbolic"},
    Entry{"waveform", "audio-x-generic-symbolic"},
    Entry{"xmark", "window-close-symbolic"},
    Entry{"xmark.circle.fill", "edit-delete-symbolic"},
};

// How much a weight thickens the icon, as a fraction of its box.
double emboldening(QFont::Weight weight)
{
    // Tested from heaviest to lightest, so a weight takes the first step it reaches. Bold at 24
    // pixels gives 0.035 * 24 = 0.84 pixels.
    if (weight >= QFont::Black)
        return 0.05;
    if (weight >= QFont::Bold)
        return 0.035;
    if (weight >= QFont::DemiBold)
        return 0.02;
    if (weight >= QFont::Medium)
        return 0.01;
    return 0;
}

QImage iconMask(const QString& iconName, int px)
{
    const QIcon icon = QIcon::fromTheme(iconName);
    if (icon.isNull())
        return {};
    // A ratio of 1.0 makes px count real pixels; render() deals with the device ratio itself.
    QPixmap pm = icon.pixmap(QSize(px, px), 1.0);
    if (pm.isNull())
        return {};
    QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(1.0);
    // A theme may only have a smaller bitmap than was asked for, so the result is brought to the
    // box size here.
    if (img.size() != QSize(px, px))
        img = img.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

bool hasInk(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y) {
        // Reading the line as QRgb relies on the 32-bit format iconMask() converts to.
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

std::span<const Symbols::Entry> Symbols::table()
{
    return kTable;
}

const Symbols::Entry* Symbols::entry(QStringView symbol)
{
    // Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid
    // for the whole run.
    for (const Entry& e : kTable) {
        if (symbol == QLatin1String(e.symbol))
            return &e;
    }
    return nullptr;
}

std::optional<QString> Symbols::iconName(QStringView symbol)
{
    if (const Entry* e = entry(symbol))
        return QString::fromLatin1(e->icon);
    return std::nullopt;
}

void Symbols::ensureIconTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    QStringList paths = QIcon::themeSearchPaths();
    QStringList wanted{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        wanted.append(dir + QStringLiteral("/icons"));
    wanted.append(QStringLiteral("/usr/share/icons"));
    for (const QString& dir : wanted) {
        // New folders go after the ones Qt already searches, which keep their precedence.
        if (!paths.contains(dir) && QFileInfo(dir).isDir())
            paths.append(dir);
    }
    QIcon::setThemeSearchPaths(paths);

    const QString theme = QIcon::themeName();
    // hicolor is only the common fallback theme, so it is treated like no theme at all. A real
    // desktop theme is kept, and Adwaita fills in the icons it lacks.
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

double Symbols::boxSize(double pointSize)
{
    return pointSize * 1.2;
}

QImage Symbols::render(QStringView symbol, double pointSize, QFont::Weight weight, const QColor& color,
                       qreal devicePixelRatio)
{
    const Entry* e = entry(symbol);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!e || !(pointSize > 0))
        return {};
    ensureIconTheme();

    // Rounded up to whole pixels: 13 points at ratio 2 is 15.6 * 2 = 31.2, so 32.
    const int px = std::max(1, static_cast<int>(std::ceil(boxSize(pointSize) * devicePixelRatio)));
    // Holds everything that changes the result. The ratio is needed beside px: 10 points at 2 and
    // 20 points at 1 both give 24 pixels, but the images carry different ratios.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(QLatin1String(e->symbol))
                            .arg(px)
                            .arg(static_cast<int>(weight))
                            .arg(color.rgba64(), 0, 16)
                            .arg(devicePixelRatio);
    static QHash<QString, QImage> cache;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;

    const QImage base = iconMask(QString::fromLatin1(e->icon), px);
    // A missing or fully transparent icon is not cached, so the next call tries the theme again.
    if (base.isNull() || !hasInk(base))
        return {};

    QImage out(px, px, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(0, 0, base);
        // Eight more copies, shifted by d in steps of 45 degrees, widen the shape evenly on all
        // sides. Their colours do not matter, as only the alpha survives the fill below.
        if (const double d = emboldening(weight) * px; d > 0) {
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                p.drawImage(QPointF(d * std::cos(a), d * std::sin(a)), base);
            }
        }
        if (e->hollow) {
            // Keep a rim about a sixth of the box wide.
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            // A copy at 0.6 size is erased from the middle. With px 30 it is 18 wide and starts at
            // x 6 and y 6.6, a little below centre.
            const double s = 0.6;
            p.translate(px * (1 - s) / 2, px * (1 - s) / 2 + px * 0.02);
            p.scale(s, s);
            p.drawImage(0, 0, base);
            p.resetTransform();
        }
        // First cuts a gap wider than the stroke drawn later. With px 40 the gap is 8 wide and the
        // stroke 3.4, leaving 2.3 clear on either side.
        if (e->slashed) {
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, px * 0.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(px * 0.14, px * 0.1), QPointF(px * 0.86, px * 0.9));
        }
        // SourceIn keeps the alpha painted so far and replaces its colour, so this must come after
        // the shape is finished.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), color);
        if (e->slashed) {
            // SourceIn would confine the stroke to existing ink, and the gap has none. Drawing it
            // after the fill also keeps a translucent colour from being applied to it twice.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setPen(QPen(color, px * 0.085, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(px * 0.14, px * 0.1), QPointF(px * 0.86, px * 0.9));
        }
    }
    // Set only after painting, because the coordinates above are plain pixels.
    out.setDevicePixelRatio(devicePixelRatio);
    // Emptied as a whole, with no order of use kept; at most 1025 images are held.
    if (cache.size() > 1024)
        cache.clear();
    cache.insert(key, out);
    return out;
}

qreal Symbols::deviceScale(const QPainter& painter)
{
    // The determinant is the area scale, so its root gives the length scale even under rotation or
    // mirroring.
    const qreal scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    // Quarter steps keep a smooth zoom from filling the cache with near-equal sizes: 1.1 becomes
    // 1.25. Rounding up means the image is shrunk, not stretched, up to the limit of 8.
    return std::clamp(std::ceil(scale * 4) / 4, 1.0, 8.0);
}

bool Symbols::draw(QPainter& painter, const QPointF& centre, QStringView symbol, double pointSize,
                   QFont::Weight weight, const QColor& color)
{
    const qreal dpr = deviceScale(painter);
    const QImage img = render(symbol, pointSize, weight, color, dpr);
    if (img.isNull())
        return false;
    // Taken from the real pixel width, not boxSize(), so pixels are not resampled for the
    // rounding: 32 pixels at ratio 2 are drawn 16 wide, not 15.6.
    const double edge = img.width() / dpr;
    painter.drawImage(QRectF(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge), img);
    return true;
}
