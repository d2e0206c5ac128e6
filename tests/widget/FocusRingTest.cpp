/*
 * Renders a set of controls without and then with keyboard focus and counts the pixels that
 * changed into a clearly different colour. A control passes when enough of them did, in the light
 * and in the dark scheme. The table holds functions that build the controls, so each pass gets a
 * new one inside its own window, which owns it. The luminance and contrast helpers supply the
 * measure that ringPixels counts by.
 */
#include "Core/EffectiveScheme.h"
#include "Core/FocusRing.h"
#include "Core/GlyphButton.h"
#include "Core/InlineSearchField.h"
#include "Core/KeyField.h"
#include "Core/KitSwitch.h"
#include "Core/Motion.h"
#include "Core/NotchThemeSwatch.h"
#include "Core/Palette.h"
#include "Core/PopUpPicker.h"
#include "Core/SchemePalette.h"
#include "Core/SegmentedPicker.h"
#include "Onboarding/OnboardingFooter.h"
#include "Onboarding/ToolTour.h"
#include "Settings/AboutSettings.h"
#include "Settings/PrivacySettings.h"
#include "Settings/SettingsView.h"
#include "Settings/ShortcutRecorder.h"
#include "SettingsFixture.h"
#include "Core/SymbolButton.h"
#include "VisualArtifacts.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Relative luminance from 0 to 1. The channels are made linear first and then weighted, since the
// eye is most sensitive to green.
double luminance(QColor c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(QColor a, QColor b)
{
    double x = luminance(a), y = luminance(b);
    // The lighter one goes on top, so the ratio is at least 1 and the argument order does not
    // matter. White against black gives 1.05 / 0.05 = 21.
    if (x < y)
        std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

// `control` drawn over its window's background, as it sits in the window.
QImage render(QWidget* control, ColorScheme scheme)
{
    QImage img(control->size() * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    // Controls may leave parts of themselves unpainted; filling first makes those parts compare as
    // the window colour and not as transparent.
    img.fill(SchemePalette::windowColor(scheme));
    control->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Pixels that focus changed into a colour that stands out (3:1, the rule for a focus indicator) from
// what was there before.
int ringPixels(const QImage& before, const QImage& after)
{
    int n = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QColor a = before.pixelColor(x, y), b = after.pixelColor(x, y);
            // A faint change of shade is not counted, so a ring that is drawn but hard to see
            // still fails.
            if (a != b && contrast(a, b) >= 3)
                ++n;
        }
    }
    return n;
}

} // namespace

// Every control that takes the keyboard shows where it is, visibly, in both schemes.
TEST(FocusRing, EveryFocusableControlShowsAVisibleRing)
{
    // Without this the second picture could catch a ring that is still fading in.
    Motion::ScopedInstant instant;
    FocusRing::useStandardStyle(); // as the program's windows have it
    SettingsFixture fx;
    struct Control {
        const char* name;
        std::function<QWidget*(QWidget* window)> make;
    };
    const Control controls[] = {
        {"switch", [](QWidget* w) { return new KitSwitch(w); }},
        {"pop-up picker", [](QWidget* w) { return new PopUpPicker({QStringLiteral("1 s"), QStringLiteral("2 s")}, 88, w); }},
        {"segmented picker", [](QWidget* w) { return new SegmentedPicker({QStringLiteral("A"), QStringLiteral("B")}, 160, w); }},
        {"shortcut field", [](QWidget* w) { auto* k = new KeyField(w); k->setText(QStringLiteral("Super+Shift+V")); return k; }},
        {"theme swatch", [](QWidget* w) { return new NotchThemeSwatch(NotchTheme::ember, w); }},
        {"tour's Back", [](QWidget* w) { auto* b = new FooterBackButton(w); b->setShown(true); return b; }},
        {"tour's Continue", [](QWidget* w) { return new FooterMainButton(w); }},
        {"tour's tool picker", [](QWidget* w) { return new ToolTourPickerButton(VarekModule::color, NotchTheme::spectrum, w); }},
        {"Remove shortcut", [&](QWidget* w) {
             // The control under test sits inside a larger one; the window owns the recorder, so
             // the returned button stays valid.
             auto* r = new ShortcutRecorder(ShortcutAction::openClipboard, fx.shortcuts, w);
             return static_cast<QWidget*>(r->removeButton());
         }},
        {"push button", [](QWidget* w) { return new QPushButton(QStringLiteral("Check Now"), w); }},
        {"search field", [](QWidget* w) { return new InlineSearchField(QStringLiteral("Search"), w); }},
        {"Excluded Apps editor", [&](QWidget* w) {
             auto* page = new PrivacySettings(fx.services(), w);
             page->resize(560, 600);
             return static_cast<QWidget*>(page->editor());
         }},
        {"the selector's gear", [](QWidget* w) {
             auto* gear = new GlyphButton(QStringLiteral("gearshape"), QStringLiteral("Settings"), false, [] {}, w);
             gear->setFocusPolicy(Qt::StrongFocus); // as the selector makes it
             return gear;
         }},
    };
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const Control& c : controls) {
            SCOPED_TRACE(std::string(c.name) + (scheme == ColorScheme::dark ? " (dark)" : " (light)"));
            QWidget window;
            // Palette and scheme are set before the control is made, so it is built under the
            // scheme being tested.
            window.setPalette(SettingsView::schemePalette(scheme));
            EffectiveScheme::setOverride(&window, scheme);
            QWidget* control = c.make(&window);
            control->adjustSize();
            if (control->size().isEmpty())
                control->resize(control->sizeHint());
            window.resize(400, 120);
            window.show();
            // A widget has keyboard focus only while its window is the active one.
            QApplication::setActiveWindow(&window);
            // A control may hand its focus to an inner widget, and then it is that widget's policy
            // that decides whether Tab reaches it.
            const QWidget* taker = control->focusProxy() ? control->focusProxy() : control;
            ASSERT_NE(taker->focusPolicy() & Qt::TabFocus, 0) << "not reachable with Tab";
            // Showing the window may already have focused the control; moving focus away makes the
            // first picture a truly unfocused one.
            window.setFocus();
            const QImage before = render(control, scheme);
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
            const QImage after = render(control, scheme);
            // Counted in device pixels of a picture at twice the size, so 40 is a short stretch of
            // a thin line.
            EXPECT_GE(ringPixels(before, after), 40) << "no visible focus ring";
        }
    }
}
