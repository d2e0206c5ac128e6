/*
 * Measures the contrast of ten interface texts from rendered pixels, in the light and the dark
 * scheme, and expects each to reach a minimum ratio. A measuring function builds a widget, renders
 * it at double scale and maps the text's box to device pixels; the pixel analysis then turns that
 * box into one ratio. The parameterised test picks a table entry by index and compares its ratio
 * with the entry's minimum. A missing label or empty summary yields 0 and a box without pixels
 * yields 1, so a text that can't be found fails instead of passing unnoticed.
 */
#include "Core/InlineSearchField.h"
#include "Modules/Clipboard/ClipboardRow.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleStrip.h"
#include "Modules/ModuleTile.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindowController.h"
#include "OnboardingFixture.h"
#include "SettingsFixture.h"
#include "support/WidgetRender.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// WCAG 2's relative luminance of an sRGB colour, and the contrast ratio of two.
double luminance(QRgb c)
{
    // Undoes the sRGB transfer curve. A channel value of 10 (10 / 255 = 0.039) is the last on the
    // linear branch; 11 takes the power branch.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    // Taking max and min makes the order of the arguments irrelevant. White on black gives 1.05 /
    // 0.05 = 21, while #777777 on white gives about 1.05 / 0.2345 = 4.48, just short of 4.5.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in `box` (in device pixels) of a screenshot: the pixel of highest contrast
// against the commonest pixel of the box, which is its background.
double textContrast(const QImage& shot, const QRect& box)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    // Clipping keeps pixel() inside the image when a caller's box reaches past the edge.
    const QRect r = box.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    // Antialiased glyph edges blend text into background and score lower, so the maximum stands
    // for the text's own colour. This holds only while the box excludes icons or borders that
    // contrast more than the text, and while background pixels outnumber those of any other
    // colour.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ratio(it.key(), background));
    return best;
}

constexpr qreal kDpr = 2;

// `local` is in the widget's own coordinates; a null rectangle means the whole widget. `root` must
// be the rendered widget, either `widget` itself or an ancestor. Rounding goes outwards: a local
// box (10.25, 4, 20 x 8) in a widget at (5, 3) becomes (30.5, 14, 40 x 16), then (30, 14, 41 x
// 16).
QRect deviceBox(QWidget* widget, QWidget* root, QRectF local = {})
{
    const QRectF r = local.isNull() ? QRectF(widget->rect()) : local;
    const QPointF at = widget->mapTo(root, QPoint(0, 0));
    return QRectF((r.topLeft() + at) * kDpr, r.size() * kDpr).toAlignedRect();
}

// Matches by prefix, so a text with a varying tail, such as the version, can still be found. The
// first match wins, so the prefix has to be unique within the window.
QLabel* labelStarting(QWidget* root, const QString& text)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text().startsWith(text))
            return l;
    return nullptr;
}

// One text of a window in one scheme: the window's section or page drawn as it shows, and the box.
double settingsText(SettingsSection section, const QString& text, ColorScheme scheme)
{
    SettingsFixture fx({}, {}, scheme);
    auto view = fx.view(section);
    view->show();
    QLabel* label = labelStarting(view.get(), text);
    if (!label)
        return 0;
    // The page lays out once shown; the label's own box, without its neighbours.
    QCoreApplication::sendPostedEvents();
    const QImage shot = renderWidget(view.get(), scheme, kDpr);
    // The name holds the section and scheme but not the text, so cases on the same section pass
    // the same name.
    saveArtifact(QStringLiteral("contrast"), section.rawValue() + QLatin1Char('-') +
                 (scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light")), shot);
    return textContrast(shot, deviceBox(label, view.get()));
}

double tourText(const QString& text, ColorScheme scheme)
{
    OnboardingFixture fx({}, scheme);
    OnboardingView view(fx.services(), [] {}, false);
    view.resize(OnboardingWindowController::kWidth, OnboardingWindowController::kHeight);
    view.show();
    // Delivers pending layout requests, so that the label has its final geometry before its box is
    // read.
    QCoreApplication::sendPostedEvents();
    QLabel* label = labelStarting(&view, text);
    if (!label)
        return 0;
    const QImage shot = renderWidget(&view, scheme, kDpr);
    return textContrast(shot, deviceBox(label, &view));
}

// The panel's texts, drawn by the panel's own views over its glass.
double tileLabel(ColorScheme scheme)
{
    ModuleStrip strip;
    strip.setModules({VarekModule::clipboard, VarekModule::color});
    strip.resize(strip.sizeHint());
    const QRectF tile = strip.tileRect(0);
    const double glyph = ModuleTile::glyphBox(1).height();
    const QImage shot = renderWidget(&strip, scheme, kDpr);
    // The box starts 4 below the glyph's height, to keep the glyph out of the measurement, and
    // extends 8 below the tile.
    return textContrast(shot, deviceBox(&strip, &strip, tile.adjusted(0, glyph + 4, 0, 8)));
}

double toolTagline(ColorScheme scheme)
{
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    ModuleChrome chrome(VarekModule::clipboard, [] {}, settings);
    chrome.resize(640, 160);
    const QRectF summary = chrome.headerLayout().summary;
    const QImage shot = renderWidget(&chrome, scheme, kDpr);
    // The empty check must come before deviceBox(), which would take a null rectangle as the whole
    // chrome and measure some other text.
    return summary.isEmpty() ? 0 : textContrast(shot, deviceBox(&chrome, &chrome, summary));
}

double rowDetail(ColorScheme scheme)
{
    ClipItem item;
    item.id = QUuid::createUuid();
    item.kind = ClipItem::Kind::text;
    item.text = QStringLiteral("Meeting notes");
    item.date = ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc()) - 120;
    ClipboardRow row(item, {});
    row.resize(420, ClipboardRow::kHeight);
    // The second line, right of the preview: the detail, the source and the age, in one tone.
    const double left = ClipboardRow::kPadding + ClipboardRow::kPreview + 6;
    // Starts 1 below the row's middle, which leaves out the first line; `left` keeps the preview's
    // colours out.
    const QRectF detail(left, ClipboardRow::kHeight / 2.0 + 1, 200, ClipboardRow::kHeight / 2.0 - ClipboardRow::kPadding);
    const QImage shot = renderWidget(&row, scheme, kDpr);
    return textContrast(shot, deviceBox(&row, &row, detail));
}

double searchPlaceholder(ColorScheme scheme)
{
    InlineSearchField field(QStringLiteral("Search history"));
    field.resize(300, static_cast<int>(InlineSearchField::kHeight));
    field.show();
    QCoreApplication::sendPostedEvents();
    const QImage shot = renderWidget(&field, scheme, kDpr);
    // Nothing is typed, so the line edit has only its placeholder to show. Its own box leaves out
    // the rest of the field.
    return textContrast(shot, deviceBox(field.lineEdit(), &field));
}

struct Case {
    // Used in the failure message and, with other characters replaced, as the test's name, so it
    // must stay unique after that replacement.
    const char* text;
    double minimum; // 4.5 for the secondary style, 3 for the tertiary
    std::function<double(ColorScheme)> measure;
};

class TextContrast : public ::testing::TestWithParam<std::tuple<int, ColorScheme>> {
public:
    static const std::vector<Case>& cases()
    {
        // A function-local static is built on first call, so the table is ready whenever the
        // instantiation below asks for its size. A new entry extends the range by itself.
        static const std::vector<Case> all{
            {"Settings row subtitle", 4.5,
             [](ColorScheme s) { return settingsText(SettingsSection::about, QStringLiteral("On launch, and every"), s); }},
            {"Settings section header", 4.5,
             [](ColorScheme s) { return settingsText(SettingsSection::about, QStringLiteral("UPDATES"), s); }},
            {"History is stored footnote", 3,
             [](ColorScheme s) { return settingsText(SettingsSection::privacy, QStringLiteral("History is stored"), s); }},
            {"Drag to reorder footnote", 3,
             [](ColorScheme s) { return settingsText(SettingsSection::modules, QStringLiteral("Drag to reorder"), s); }},
            {"the version", 3, [](ColorScheme s) { return settingsText(SettingsSection::about, QStringLiteral("Version "), s); }},
            {"panel tile label", 4.5, tileLabel},
            {"tool tagline", 4.5, toolTagline},
            {"clipboard row detail", 4.5, rowDetail},
            {"search placeholder", 4.5, searchPlaceholder},
            {"tour note", 3, [](ColorScheme s) { return tourText(QStringLiteral("A quick tour"), s); }},
        };
        return all;
    }
};

TEST_P(TextContrast, MeetsWcagMinimum)
{
    const auto [index, scheme] = GetParam();
    const Case& c = cases()[size_t(index)];
    const double measured = c.measure(scheme);
    EXPECT_GE(measured, c.minimum) << c.text << (scheme == ColorScheme::dark ? " (dark)" : " (light)") << ": "
                                   << measured << ":1";
}

INSTANTIATE_TEST_SUITE_P(, TextContrast,
                         ::testing::Combine(::testing::Range(0, int(TextContrast::cases().size())),
                                            ::testing::Values(ColorScheme::light, ColorScheme::dark)),
                         [](const auto& info) {
                             std::string name = TextContrast::cases()[size_t(std::get<0>(info.param))].text;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "tool tagline" in dark becomes "tool_tagline_dark". The cast
                             // matters because isalnum() is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name + (std::get<1>(info.param) == ColorScheme::dark ? "_dark" : "_light");
                         });

} // namespace
