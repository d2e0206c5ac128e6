// Draws the program's logo and application icon from our own shapes and palette, so the pictures in
// resources/ can be regenerated at any time:  qb-render-brand <resources folder>
#include "Core/Blur.h"
#include "Core/NotchShape.h"
#include "Core/NotchTheme.h"
#include "Core/RoundedRect.h"
#include "Core/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace {

// The fill is required because a new QImage holds uninitialised pixels, and everything drawn later
// is blended with what is already there.
QImage canvas(int edge)
{
    QImage img(edge, edge, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The mark: the notch outline in the brand sweep around a hardware-black core, with a glowing seam.
void drawLogo(QPainter& p, const QRectF& box)
{
    // Every length below is a fraction of the box width, so the mark scales freely. The box height
    // is never read, so callers must pass a square.
    const double s = box.width();
    const QRectF outer(box.left() + 0.14 * s, box.top() + 0.30 * s, 0.72 * s, 0.36 * s);
    const double k = 0.055 * s;
    const NotchShape outerShape{0.16 * s, 0.08 * s};
    const QPainterPath outerPath = outerShape.path(outer);

    LinearGradient sweep = LinearGradient::evenlySpaced(NotchTheme(NotchTheme::spectrum).colors(),
                                                        LinearGradient::topLeading, LinearGradient::bottomTrailing);
    p.fillPath(outerPath, QBrush(sweep.in(outerPath.boundingRect())));

    // A soft light along the top edge of the rim gives it some depth.
    QLinearGradient sheen(outer.topLeft(), outer.bottomLeft());
    sheen.setStops({{0, QColor::fromRgbF(1, 1, 1, 0.28f)}, {0.5, QColor::fromRgbF(1, 1, 1, 0)}});
    p.fillPath(outerPath, sheen);

    // The top edge is not moved, so the rim shows at the left, right and bottom only. As the
    // outline moves inward by k, the bottom radius shrinks by k and the top radius grows by k,
    // which keeps the rim even around the curves.
    const QRectF inner = outer.adjusted(k, 0, -k, -k);
    const NotchShape innerShape{outerShape.bottomRadius - k, outerShape.topRadius + k};
    const QPainterPath innerPath = innerShape.path(inner);
    QLinearGradient core(inner.topLeft(), inner.bottomLeft());
    core.setStops({{0, Theme::hardware}, {1, QColor::fromRgbF(0.085f, 0.07f, 0.11f)}});
    p.fillPath(innerPath, core);

    const double seamH = 0.024 * s;
    // The seam starts 0.7 of the inner bottom radius from the left and is 1.4 radii narrower than
    // the core, which centres it. Its top lies 0.07 s above the core's bottom and it is 0.024 s
    // high, leaving 0.046 s below it.
    const QRectF seam(inner.left() + innerShape.bottomRadius * 0.7, inner.bottom() - 0.07 * s,
                      inner.width() - 1.4 * innerShape.bottomRadius, seamH);
    const LinearGradient seamGradient = NotchTheme(NotchTheme::spectrum).seamGradient(ColorScheme::dark);
    const QPainterPath capsule = RoundedRect::capsule(seam);
    const Blur::Result glow = Blur::blurred(seam, 0.03 * s, 1.0, [&](QPainter& g) {
        g.fillPath(capsule, QBrush(seamGradient.in(seam)));
    });
    p.save();
    // The clip keeps the glow inside the core; without it the blur would spill over the coloured
    // rim.
    p.setClipPath(innerPath);
    p.drawImage(glow.rect, glow.image);
    // The second pass strengthens the glow: where one pass covers 0.5, two cover 0.75.
    p.drawImage(glow.rect, glow.image);
    p.fillPath(capsule, QBrush(seamGradient.in(seam)));
    p.restore();
}

QImage logo(int edge)
{
    QImage img = canvas(edge);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawLogo(p, QRectF(0, 0, edge, edge));
    return img;
}

// The application icon: the mark on a dark tile with a magenta glow and a corner wash.
QImage appIcon(int edge)
{
    // Drawn at four times the size or more and reduced at the end, so thin lines survive in small
    // icons. Edge 16 is drawn at 512, edge 256 at 1024. All lengths below refer to this larger
    // canvas.
    const int big = std::max(edge * 4, 512);
    QImage img = canvas(big);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is scaled.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double s = big;
        const QRectF tile(0.06 * s, 0.06 * s, 0.88 * s, 0.88 * s);
        const QPainterPath tilePath = RoundedRect::continuous(tile, 0.2 * tile.width());

        const Blur::Result drop = Blur::blurred(tile, 0.02 * s, 1.0, [&](QPainter& g) {
            g.fillPath(tilePath, QColor::fromRgbF(0, 0, 0, 0.45f));
        });
        // The shadow goes down before the tile, shifted slightly downward, so the tile covers all
        // but its soft edge.
        p.drawImage(drop.rect.translated(0, 0.012 * s), drop.image);

        QLinearGradient body(tile.topLeft(), tile.bottomLeft());
        body.setStops({{0, QColor::fromRgbF(0.13f, 0.11f, 0.17f)}, {1, QColor::fromRgbF(0.035f, 0.03f, 0.045f)}});
        p.fillPath(tilePath, body);

        p.save();
        p.setClipPath(tilePath);
        const RadialGradient falloff = NotchTheme::cornerFalloff(tile.width() * 0.8);
        // The wash needs a layer of its own: DestinationIn multiplies what is already painted by
        // the falloff's alpha, and on the icon itself that would erase parts of the tile.
        QImage wash = canvas(big);
        {
            QPainter w(&wash);
            w.fillRect(tile, QBrush(LinearGradient::evenlySpaced(NotchTheme(NotchTheme::spectrum).colors(),
                                                                 LinearGradient::bottomLeading,
                                                                 LinearGradient::topTrailing).in(tile)));
            w.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            w.fillRect(tile, QBrush(falloff.in(tile)));
        }
        p.setOpacity(0.32);
        // Plus adds the wash to the tile's colours, so it can only brighten them. The restore
        // below also resets opacity, mode and clip for the steps that follow.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.drawImage(0, 0, wash);
        p.restore();

        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 0.006 * s));
        // The path is inset by half the pen width, 0.003 s of 0.006 s, so the stroke's outer edge
        // meets the tile's edge instead of crossing it.
        p.drawPath(RoundedRect::continuousInset(tile, 0.2 * tile.width(), 0.003 * s));

        const QRectF markBox(0.1 * s, 0.06 * s, 0.8 * s, 0.8 * s);
        // The cast drops the fraction: a 512 canvas gives a box of 409.6 and a mark of 409 pixels.
        // Drawing it into markBox stretches it back to the exact size.
        QImage mark = logo(static_cast<int>(markBox.width()));
        const Blur::Result glow = Blur::blurred(markBox, 0.05 * s, 1.0, [&](QPainter& g) {
            // Painting on the copy detaches it, so the mark keeps its own colours for the final
            // draw. SourceIn swaps the colour for magenta but keeps the mark's alpha, giving a
            // silhouette to blur.
            QImage tinted = mark;
            QPainter t(&tinted);
            t.setCompositionMode(QPainter::CompositionMode_SourceIn);
            t.fillRect(tinted.rect(), Theme::magenta);
            t.end();
            g.drawImage(markBox, tinted);
        });
        p.save();
        p.setClipPath(tilePath);
        p.setOpacity(0.55);
        p.drawImage(glow.rect, glow.image);
        p.restore();
        p.drawImage(markBox, mark);
    }
    return img.scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The application icon as a vector drawing for the scalable theme folder: the same tile, sweep, core
// and seam, with the glows as SVG blurs.
QString svgPath(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            d += QStringLiteral("M%1 %2").arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2);
        else if (e.isLineTo())
            d += QStringLiteral("L%1 %2").arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2);
        else if (e.isCurveTo()) {
            // Qt stores a cubic curve as three elements: the first control point, the second, and
            // the end point. A curve at index 1 also uses 2 and 3, and the loop goes on at 4.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(e.x, 0, 'f', 2).arg(e.y, 0, 'f', 2)
                     .arg(c2.x, 0, 'f', 2).arg(c2.y, 0, 'f', 2)
                     .arg(to.x, 0, 'f', 2).arg(to.y, 0, 'f', 2);
            i += 2;
        }
    }
    // The single Z closes the last subpath; an empty path yields just Z.
    return d + QLatin1Char('Z');
}

QString svgStops(const QList<QColor>& colors)
{
    // Stops are spread evenly: three colours land at 0, 0.5 and 1. A single colour goes to 0,
    // which avoids dividing by zero. The names carry no alpha, so translucent colours come out
    // opaque.
    QString out;
    for (int i = 0; i < colors.size(); ++i)
        out += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>")
                   .arg(colors.size() > 1 ? double(i) / (colors.size() - 1) : 0.0)
                   .arg(colors[i].name());
    return out;
}

QString appIconSvg()
{
    // This must stay equal to the 512 written out in the SVG header and the wash rectangle, since
    // all coordinates are computed from it.
    const double s = 512;
    const QRectF tile(0.06 * s, 0.06 * s, 0.88 * s, 0.88 * s);
    const QString tileD = svgPath(RoundedRect::continuous(tile, 0.2 * tile.width()));

    // The mark, laid out as drawLogo lays it out in its 0.8 s box.
    const QRectF box(0.1 * s, 0.06 * s, 0.8 * s, 0.8 * s);
    // Here m takes the place of s in drawLogo. The proportions are repeated by hand, so a change
    // to the mark there has to be made here too.
    const double m = box.width();
    const QRectF outer(box.left() + 0.14 * m, box.top() + 0.30 * m, 0.72 * m, 0.36 * m);
    const double k = 0.055 * m;
    const NotchShape outerShape{0.16 * m, 0.08 * m};
    const QRectF inner = outer.adjusted(k, 0, -k, -k);
    const NotchShape innerShape{outerShape.bottomRadius - k, outerShape.topRadius + k};
    const QRectF seam(inner.left() + innerShape.bottomRadius * 0.7, inner.bottom() - 0.07 * m,
                      inner.width() - 1.4 * innerShape.bottomRadius, 0.024 * m);
    const QList<QColor> sweep = NotchTheme(NotchTheme::spectrum).colors();
    const QList<QColor> seamColors = {Theme::pink, Theme::purple, Theme::cyan};

    QString svg;
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n<defs>\n");
    // The hex colours are the PNG tile's fractions times 255: 0.13, 0.11 and 0.17 become 21, 1c
    // and 2b.
    svg += QStringLiteral("<linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#211c2b\"/><stop offset=\"1\" stop-color=\"#09080b\"/></linearGradient>\n");
    svg += QStringLiteral("<linearGradient id=\"sweep\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">%1</linearGradient>\n").arg(svgStops(sweep));
    svg += QStringLiteral("<linearGradient id=\"wash\" x1=\"0\" y1=\"1\" x2=\"1\" y2=\"0\">%1</linearGradient>\n").arg(svgStops(sweep));
    svg += QStringLiteral("<linearGradient id=\"seam\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">%1</linearGradient>\n").arg(svgStops(seamColors));
    svg += QStringLiteral("<linearGradient id=\"core\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"#16121c\"/></linearGradient>\n").arg(Theme::hardware.name());
    svg += QStringLiteral("<clipPath id=\"tile\"><path d=\"%1\"/></clipPath>\n").arg(tileD);
    svg += QStringLiteral("<filter id=\"glow\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feGaussianBlur stdDeviation=\"%1\"/></filter>\n").arg(0.025 * s);
    // A filter cuts off whatever leaves its region, and the percentages are relative to the shape.
    // The seam is only about 9.8 units high, so it needs 300% above and below to hold a blur of
    // about 6.1.
    svg += QStringLiteral("<filter id=\"seamGlow\" x=\"-50%\" y=\"-300%\" width=\"200%\" height=\"700%\"><feGaussianBlur stdDeviation=\"%1\"/></filter>\n").arg(0.015 * m);
    svg += QStringLiteral("</defs>\n");
    // SVG paints in document order, so the lines from here on stack from the tile at the bottom to
    // the sharp seam on top.
    svg += QStringLiteral("<path d=\"%1\" fill=\"url(#body)\"/>\n").arg(tileD);
    svg += QStringLiteral("<g clip-path=\"url(#tile)\"><rect x=\"0\" y=\"0\" width=\"512\" height=\"512\" fill=\"url(#wash)\" opacity=\"0.12\"/>\n");
    // The blur applies to the path and the clip to the surrounding group, so the glow is blurred
    // first and then cut at the tile's edge. The group ends here, leaving the mark unclipped.
    svg += QStringLiteral("<path d=\"%1\" fill=\"%2\" opacity=\"0.5\" filter=\"url(#glow)\"/></g>\n")
               .arg(svgPath(outerShape.path(outer)), Theme::magenta.name());
    svg += QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.1\" stroke-width=\"3\"/>\n").arg(tileD);
    svg += QStringLiteral("<path d=\"%1\" fill=\"url(#sweep)\"/>\n").arg(svgPath(outerShape.path(outer)));
    svg += QStringLiteral("<path d=\"%1\" fill=\"url(#core)\"/>\n").arg(svgPath(innerShape.path(inner)));
    const QString seamD = svgPath(RoundedRect::capsule(seam));
    svg += QStringLiteral("<path d=\"%1\" fill=\"url(#seam)\" filter=\"url(#seamGlow)\"/>\n").arg(seamD);
    svg += QStringLiteral("<path d=\"%1\" fill=\"url(#seam)\"/>\n").arg(seamD);
    svg += QStringLiteral("</svg>\n");
    return svg;
}

bool saveText(const QString& text, const QString& path)
{
    // Opening a file does not create its folders. A failure here is not checked, but shows up when
    // the open fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool save(const QImage& img, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is named explicitly, so it does not depend on the file's suffix.
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while the application object is constructed, so this has to come
    // first. It lets the tool run without a display, while a platform already chosen by the caller
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes the options it recognises
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: qb-render-brand <resources folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = save(logo(512), out.filePath(QStringLiteral("Logo.png")));
    // The call stands to the left of the && so that it runs even after an earlier failure; one bad
    // file does not stop the others, but the exit status still becomes 1.
    ok = save(appIcon(512), out.filePath(QStringLiteral("AppIcon.png"))) && ok;
    // Each size is rendered afresh rather than reduced from one master. The one argument fills
    // both places in the folder name, so 16 gives 16x16.
    for (int edge : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString dir = QStringLiteral("icons/hicolor/%1x%1/apps/quillbay.png").arg(edge);
        ok = save(appIcon(edge), out.filePath(dir)) && ok;
    }
    ok = saveText(appIconSvg(), out.filePath(QStringLiteral("icons/hicolor/scalable/apps/quillbay.svg"))) && ok;
    return ok ? 0 : 1;
}
