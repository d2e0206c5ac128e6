/*
 * Tests the onboarding tour at two levels, on fakes and a clock that the tests advance by hand.
 * The controller tests open real top-level windows and follow the foreground session, the stored
 * completion flag and the panel request through show and close. The page tests mostly use a view
 * without its window, move it with setStep or the footer, and then look up the current page by
 * type. Under instant motion a result can be read straight after the call, while animated tests
 * must advance the clock first. Closing does part of its work through the event loop, so
 * drainEvents comes before the checks.
 */
#include "Core/KitSwitch.h"
#include "Core/Motion.h"
#include "Core/MotionTicker.h"
#include "Core/NotchThemeSwatch.h"
#include "Core/SchemeLabel.h"
#include "Core/SegmentedPicker.h"
#include "Onboarding/NotchDemo.h"
#include "Onboarding/OnboardingFooter.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindowController.h"
#include "Onboarding/ToolTour.h"
#include "OnboardingFixture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int onboardingWindows()
{
    int n = 0;
    // The comparison adds 1 for a visible match and 0 otherwise, so a hidden window that still
    // exists is not counted.
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == QStringLiteral("onboardingWindow") && w->isVisible();
    return n;
}

int count(const QStringList& calls, const char* what)
{
    // Only entries equal to the whole string count, not those that merely contain it.
    return int(calls.count(QString::fromLatin1(what)));
}

} // namespace

TEST(OnboardingWindowController, FirstShowBuildsOneFramelessWindowInOneSession)
{
    // The fixture is declared before the controller, so the controller is destroyed first, while
    // the settings and fakes it was given still exist.
    OnboardingFixture fx;
    Motion::ScopedInstant instant;
    OnboardingWindowController controller(fx.services());
    controller.show();
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(onboardingWindows(), 1);
    EXPECT_EQ(controller.window()->size(), QSize(600, 560));
    EXPECT_TRUE(controller.window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(controller.window()->testAttribute(Qt::WA_TranslucentBackground)); // no compositor here
    // One open window means one foreground session: depth 1 with the Regular policy here, and
    // depth 0 with Accessory once it has closed.
    EXPECT_EQ(ForegroundSession::depth(), 1);
    EXPECT_EQ(fx.app.policy, Application::Policy::Regular);
    EXPECT_EQ(controller.view()->step(), 0);

    // "Welcome…" while it is open: the same window, the same page, no second session.
    controller.view()->setStep(3);
    // The step was moved to 3 beforehand so that a rebuilt view, which would start on step 0,
    // could not pass for the old one.
    QWidget* first = controller.window();
    controller.show();
    EXPECT_EQ(controller.window(), first);
    EXPECT_EQ(controller.view()->step(), 3);
    EXPECT_EQ(ForegroundSession::depth(), 1);
    EXPECT_EQ(onboardingWindows(), 1);

    controller.window()->close();
    drainEvents();
    EXPECT_EQ(ForegroundSession::depth(), 0);
    EXPECT_EQ(fx.app.policy, Application::Policy::Accessory);

    // Shown again after completion: a new window on the first page.
    controller.show();
    // The view is fetched from the controller again, because the earlier one went with its window.
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_EQ(controller.view()->step(), 0);
    controller.window()->close();
    drainEvents();
}

TEST(OnboardingWindowController, TranslucentOnlyWithACompositor)
{
    OnboardingFixture fx;
    Motion::ScopedInstant instant;
    // The fake reports a compositor before the controller is built, so the window sees it from the
    // start.
    fx.panelWindow.compositor = true;
    OnboardingWindowController controller(fx.services());
    controller.show();
    EXPECT_TRUE(controller.window()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(controller.view()->isTranslucent());
    controller.window()->close();
    drainEvents();

    // Without one the backdrop is the same tint, made opaque.
    const auto glass = OnboardingView::backdrop(ColorScheme::dark, NotchTheme::spectrum, true);
    const auto solid = OnboardingView::backdrop(ColorScheme::dark, NotchTheme::spectrum, false);
    EXPECT_LT(glass.material.alphaF(), 1);
    EXPECT_EQ(solid.material.alphaF(), 1);
    // QColor::rgb() leaves the alpha out, so this compares the tint alone, although the two alphas
    // differ.
    EXPECT_EQ(solid.material.rgb(), glass.material.rgb());
    for (bool translucent : {false, true}) {
        OnboardingView view(fx.services(), [] {}, translucent);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from a transparent image makes the alpha read below the view's own, with
        // nothing from a background mixed in.
        image.fill(Qt::transparent);
        view.render(&image);
        // The sample is taken near the right edge of the 600 pixel wide window. Solid must give
        // exactly 255, glass anything from 201 to 254.
        const int alpha = qAlpha(image.pixel(590, 250));
        if (translucent) {
            EXPECT_LT(alpha, 255);
        } else {
            EXPECT_EQ(alpha, 255);
        }
        EXPECT_GT(alpha, 200); // either way the tint all but covers what lies below
    }
}

TEST(OnboardingWindowController, ClosingOnAnyPageCompletesOnceAndPersists)
{
    enum class Way { closeButton, windowManager, escape, controlW };
    // Four ways of closing on five pages make 20 runs. Each run has its own fixture, so a
    // completion flag stored by one cannot satisfy the next.
    const std::pair<Way, const char*> ways[] = {
        {Way::closeButton, "close button"}, {Way::windowManager, "window manager"},
        {Way::escape, "Escape"}, {Way::controlW, "Ctrl+W"}};
    for (const auto& [way, name] : ways) {
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE(QStringLiteral("%1 on step %2").arg(name).arg(step).toStdString());
            OnboardingFixture fx;
            Motion::ScopedInstant instant;
            OnboardingWindowController controller(fx.services());
            controller.show();
            controller.view()->setStep(step);
            // Key handling may depend on which window is active, so the window is activated before
            // Escape or Ctrl+W is sent.
            QApplication::setActiveWindow(controller.window());
            // Calls recorded while opening are dropped, so the count of "accessory" below covers
            // the closing alone.
            fx.app.calls.clear();
            switch (way) {
            case Way::closeButton: controller.view()->closeButton()->click(); break;
            case Way::windowManager: controller.window()->close(); break; // Alt+F4, a taskbar
            case Way::escape: QTest::keyClick(controller.window(), Qt::Key_Escape); break;
            case Way::controlW: QTest::keyClick(controller.window(), Qt::Key_W, Qt::ControlModifier); break;
            }
            drainEvents();
            // The controller forgets its window after closing, so a pointer taken from it earlier
            // must not be used past this point.
            EXPECT_EQ(controller.window(), nullptr);
            EXPECT_EQ(onboardingWindows(), 0);
            EXPECT_TRUE(fx.settings.hasCompletedOnboarding());
            // A second store reading the same defaults shows that the flag was written out, not
            // just held by the first store.
            EXPECT_TRUE(SettingsStore(fx.defaults).hasCompletedOnboarding());
            EXPECT_EQ(count(fx.app.calls, "accessory"), 1);
            EXPECT_EQ(ForegroundSession::depth(), 0);
            // Closing early completes onboarding but does not open the panel. Only the main button
            // on the last page does that.
            EXPECT_EQ(fx.panel.presentations, 0);
        }
    }
}

TEST(OnboardingWindowController, GetStartedClosesAndPresentsTheSelectorOnce)
{
    // Clicked, or pressed with Return and Enter from whatever has the focus.
    for (bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "mouse");
        OnboardingFixture fx;
        Motion::ScopedInstant instant;
        OnboardingWindowController controller(fx.services());
        controller.show();
        QApplication::setActiveWindow(controller.window());
        OnboardingView* view = controller.view();
        // Even presses send Return and odd ones Enter, so the five presses go Return, Enter,
        // Return, Enter, Return, and the finishing one is Return.
        const auto press = [&](int i) {
            if (!keyboard)
                return view->footer()->mainButton()->click();
            // With no focused widget the key goes to the window itself, since keyClick needs a
            // widget to send to.
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : controller.window();
            QTest::keyClick(focused, i % 2 ? Qt::Key_Enter : Qt::Key_Return);
        };
        // Presses 0 to 3 lead from step 0 to step 4. The fifth press is made separately because it
        // finishes the tour instead of moving on.
        for (int i = 0; i < 4; ++i) {
            press(i);
            ASSERT_EQ(view->step(), i + 1);
        }
        EXPECT_EQ(view->footer()->mainTitle(), QStringLiteral("Get Started"));
        EXPECT_EQ(fx.panel.presentations, 0);
        view->footer()->backButton()->setFocus(); // Return still means the main button
        // This closes the window, so the local view pointer is not used again after the events are
        // drained.
        press(4);
        drainEvents();
        EXPECT_EQ(controller.window(), nullptr);
        EXPECT_EQ(onboardingWindows(), 0);
        EXPECT_TRUE(SettingsStore(fx.defaults).hasCompletedOnboarding());
        EXPECT_EQ(ForegroundSession::depth(), 0);
        EXPECT_EQ(fx.panel.presentations, 1);
        // No module is named in the request, and the panel is asked to take the focus as for a
        // deliberate opening, not one caused by hovering.
        EXPECT_EQ(fx.panel.lastModule, std::nullopt);
        EXPECT_TRUE(fx.panel.lastTakeFocus);
        EXPECT_FALSE(fx.panel.lastHoverInitiated);
    }
}

TEST(OnboardingWindowController, QuittingWhileOpenLeavesOnboardingIncomplete)
{
    OnboardingFixture fx;
    Motion::ScopedInstant instant;
    OnboardingWindowController controller(fx.services());
    controller.show();
    // The order matters: terminate comes first, so the close that follows belongs to quitting. A
    // close without it would mark onboarding as completed, as the tests above show.
    fx.app.terminate();
    controller.window()->close();
    drainEvents();
    EXPECT_FALSE(fx.settings.hasCompletedOnboarding());
    // The key must be missing altogether. A stored false would pass the check above but not this
    // one.
    EXPECT_FALSE(fx.defaults.values.contains(QString::fromLatin1(SettingsStore::kHasCompletedOnboarding)));
}

namespace {

// Holds one view without a window, starting on the welcome page. Steps 1 to 4 are reach, tools,
// look and ready, and a test names the page type it expects to find there.
struct Tour : ::testing::Test {
    OnboardingView& view()
    {
        // The view is built on first use, so a test can set the motion mode or change settings
        // beforehand and have the first page see them.
        if (!view_)
            view_ = std::make_unique<OnboardingView>(fx.services(), [this] { ++finished; }, false);
        return *view_;
    }
    template <class T>
    T* page()
    {
        // The cast gives null when another page is current, so it also serves as a check of which
        // page is shown. Call it again after a step change rather than keeping the old pointer.
        return qobject_cast<T*>(view().page());
    }

    // Declared before the view, so it is destroyed after the view that works on its services.
    OnboardingFixture fx;
    std::unique_ptr<OnboardingView> view_;
    // Counts how often the view reports that the tour is over.
    int finished = 0;
};

} // namespace

TEST_F(Tour, FooterFollowsTheStep)
{
    Motion::ScopedInstant instant;
    OnboardingFooter* footer = view().footer();
    EXPECT_FALSE(footer->backButton()->isShown());
    EXPECT_EQ(footer->mainTitle(), QStringLiteral("Continue"));
    for (int step = 1; step <= 4; ++step) {
        footer->mainButton()->click();
        EXPECT_EQ(view().step(), step);
        EXPECT_TRUE(footer->backButton()->isShown());
        // Exactly one dot is strong. On step 2, for example, dot 2 has opacity 0.65 and dots 0, 1,
        // 3 and 4 have 0.16.
        for (int dot = 0; dot < 5; ++dot)
            EXPECT_DOUBLE_EQ(footer->dotOpacity(dot), dot == step ? 0.65 : 0.16);
    }
    EXPECT_EQ(footer->mainTitle(), QStringLiteral("Get Started"));
    // Four clicks only reach the last page. It would take a fifth, on "Get Started", to finish.
    EXPECT_EQ(finished, 0);
    footer->backButton()->click();
    EXPECT_EQ(view().step(), 3);
    EXPECT_EQ(footer->mainTitle(), QStringLiteral("Continue"));
    EXPECT_NE(page<LookPage>(), nullptr);
}

TEST(OnboardingTransition, InFromTheRightOutToTheLeft)
{
    // The incoming page sits at 16 × (1 − t) with opacity t, the outgoing one at −16 × t with
    // opacity 1 − t. At t = 0.5 that gives 8 and −8, both at half opacity.
    EXPECT_EQ(OnboardingView::transitionFrame(0), (OnboardingView::TransitionFrame{16, 0, 0, 1}));
    EXPECT_EQ(OnboardingView::transitionFrame(0.5), (OnboardingView::TransitionFrame{8, 0.5, -8, 0.5}));
    EXPECT_EQ(OnboardingView::transitionFrame(1), (OnboardingView::TransitionFrame{0, 1, -16, 0}));
}

TEST_F(Tour, GoingBackSlidesTheNewPageInFromTheRight)
{
    // Passing false keeps the animations on, so positions change only as the fake clock is
    // advanced.
    Motion::ScopedInstant animated(false);
    view().show();
    view().setStep(3);
    // One second lets the move from step 0 to step 3 finish. Otherwise its outgoing page could be
    // mistaken for the one the back button leaves behind.
    fx.clock.advance(1);
    drainEvents();
    ASSERT_EQ(view().outgoingPage(), nullptr);
    view().footer()->backButton()->click();
    fx.clock.advance(0.05);
    // The current page changes at once, and the old one stays available as the outgoing page until
    // the slide has ended.
    ASSERT_NE(page<ToolTour>(), nullptr);
    ASSERT_NE(view().outgoingPage(), nullptr);
    EXPECT_NE(qobject_cast<LookPage*>(view().outgoingPage()), nullptr);
    // Mid-way the new page is still right of its place and the old one already left of it.
    const auto frame = view().transitionLayer()->frame();
    EXPECT_TRUE(view().transitionLayer()->isVisible());
    EXPECT_GT(frame.incomingOffset, 0);
    EXPECT_LT(frame.incomingOffset, 16);
    EXPECT_LT(frame.outgoingOffset, 0);
    EXPECT_GT(frame.incomingOpacity, 0);
    EXPECT_LT(frame.incomingOpacity, 1);
    // The footer springs with it: the dots are on their way.
    EXPECT_GT(view().footer()->dotOpacity(2), 0.16);
    EXPECT_LT(view().footer()->dotOpacity(2), 0.65);
    fx.clock.advance(1.5);
    drainEvents();
    EXPECT_EQ(view().outgoingPage(), nullptr);
    EXPECT_FALSE(view().transitionLayer()->isVisible());
    // With the transition layer hidden, the page widget itself has to be visible and in its final
    // place.
    EXPECT_TRUE(view().page()->isVisible());
    EXPECT_EQ(view().page()->pos(), QPoint(0, 0));
    // Settled: nothing keeps the frame ticker running.
    EXPECT_FALSE(MotionTicker::shared().isRunning());
}

TEST_F(Tour, AppearanceChangesTheWholeWindowAtOnce)
{
    Motion::ScopedInstant instant;
    view().setStep(3);
    LookPage* look = page<LookPage>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(EffectiveScheme::of(look), ColorScheme::light);
    // The test sets the index and then emits activated itself to stand for a choice by the user.
    // Index 2 is the dark appearance.
    look->appearancePicker()->setCurrentIndex(2);
    Q_EMIT look->appearancePicker()->activated(2);
    EXPECT_EQ(fx.settings.appearance(), AppearancePreference::dark);
    EXPECT_EQ(EffectiveScheme::of(look), ColorScheme::dark);
    view().setStep(0);
    // The page is looked up anew after the step change, so this shows that a page opened later
    // gets the scheme as well.
    EXPECT_EQ(EffectiveScheme::of(view().page()), ColorScheme::dark);
    // Back on the system preference the view follows the desktop again, which is then switched to
    // dark and to light to show that it tracks both.
    fx.settings.setAppearance(AppearancePreference::system);
    fx.appearance.set(ColorScheme::dark);
    EXPECT_EQ(EffectiveScheme::of(view().page()), ColorScheme::dark);
    fx.appearance.set(ColorScheme::light);
    EXPECT_EQ(EffectiveScheme::of(view().page()), ColorScheme::light);
}

TEST(OnboardingLook, StoredThemeIsSelectedAndASwatchWritesIt)
{
    OnboardingFixture fx({{QStringLiteral("appearance.notchTheme"), QStringLiteral("frost")}});
    Motion::ScopedInstant instant;
    LookPage look(fx.services());
    // The page is built alone here, without the view that would otherwise give it a scheme, so the
    // test has to set one.
    EffectiveScheme::setOverride(&look, fx.scheme.scheme()); // as inside the window
    look.resize(600, 494);
    look.show();
    drainEvents();
    // Six swatches in four columns make a row of four and a row of two. Index 5 is 4 + 1, so it
    // lies directly below index 1.
    EXPECT_EQ(look.columns(), 4);
    ASSERT_EQ(look.swatches().size(), 6);
    for (NotchThemeSwatch* s : look.swatches())
        EXPECT_EQ(s->isSelected(), s->theme() == NotchTheme::frost) << s->theme().rawValue().toStdString();
    // Second row, second cell.
    EXPECT_GT(look.swatches()[5]->y(), look.swatches()[0]->y());
    EXPECT_EQ(look.swatches()[5]->x(), look.swatches()[1]->x());
    look.swatches()[2]->click();
    EXPECT_EQ(fx.settings.notchTheme(), NotchTheme::aurora);
    // Read through a fresh store, so the click must have reached the defaults.
    EXPECT_EQ(SettingsStore(fx.defaults).notchTheme(), NotchTheme::aurora);
    EXPECT_TRUE(look.swatches()[2]->isSelected());
    EXPECT_FALSE(look.swatches()[5]->isSelected());
}

TEST_F(Tour, ToolTourAdvancesUntilTheUserTakesOver)
{
    Motion::ScopedInstant instant;
    view().setStep(2);
    ToolTour* tour = page<ToolTour>();
    ASSERT_NE(tour, nullptr);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Clipboard"));
    // A tool stays for 3.4 seconds. At 3.39 the first is still up, at 3.41 the second has come,
    // and a further 3.4 makes 6.81, just past the second change at 6.8.
    fx.clock.advance(3.39);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Clipboard"));
    fx.clock.advance(0.02);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Color"));
    EXPECT_TRUE(tour->pickerButtons()[1]->isChecked());
    fx.clock.advance(3.4);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Assets"));
    EXPECT_EQ(tour->highlightTexts()[1], QStringLiteral("Drag them straight into Ardour, GIMP or Kdenlive"));

    // The switch: off hides the tool, dims the card, stops the advance.
    tour->enabledSwitch()->click();
    EXPECT_FALSE(fx.settings.enabledModules().contains(VarekModule::assets));
    EXPECT_DOUBLE_EQ(tour->cardOpacity(), 0.55);
    EXPECT_EQ(tour->enabledSwitch()->toolTip(), QStringLiteral("Hidden from the notch"));
    // Ten seconds would be enough for two more changes, so an unchanged title means that the
    // advance has stopped.
    fx.clock.advance(10);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Assets"));

    // Leaving and coming back: Clipboard again, advancing again, Assets still off.
    view().setStep(3);
    view().setStep(2);
    // Returning to the step gives a new page, so the old pointer is replaced. The automatic
    // advance starts over, while the disabled tool stays in the settings.
    tour = page<ToolTour>();
    EXPECT_EQ(tour->titleText(), QStringLiteral("Clipboard"));
    EXPECT_DOUBLE_EQ(tour->cardOpacity(), 1.0);
    // 6.81 seconds pass the changes at 3.4 and 6.8, which leads from Clipboard over Color to
    // Assets.
    fx.clock.advance(3.4 * 2 + 0.01);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Assets"));
    EXPECT_FALSE(tour->enabledSwitch()->isChecked());
    EXPECT_DOUBLE_EQ(tour->cardOpacity(), 0.55);
    // Choosing a tool by hand stops the advance just as the switch did, so the title below must
    // survive another ten seconds.
    tour->pickerButtons()[4]->click();
    EXPECT_EQ(tour->titleText(), QStringLiteral("Image Info"));
    EXPECT_TRUE(tour->pickerButtons()[4]->isChecked());
    fx.clock.advance(10);
    EXPECT_EQ(tour->titleText(), QStringLiteral("Image Info"));
}

TEST_F(Tour, WelcomeTaglineBreaksAfterTheComma)
{
    Motion::ScopedInstant instant;
    view().show();
    // The label has its real height only once the window is shown and laid out.
    drainEvents();
    WelcomePage* welcome = page<WelcomePage>();
    ASSERT_NE(welcome, nullptr);
    SchemeLabel* tagline = welcome->tagline();
    EXPECT_EQ(tagline->text(), QStringLiteral("Essential tools for creative work,\none notch away."));
    const double line = QFontMetricsF(tagline->font()).lineSpacing();
    // Between 1.5 and 2.5 line spacings means two lines. A tagline without its break, or one that
    // wraps again, would fall outside.
    EXPECT_GT(tagline->height(), 1.5 * line);
    EXPECT_LT(tagline->height(), 2.5 * line);
    EXPECT_TRUE(tagline->alignment() & Qt::AlignHCenter);
}

namespace {

// Whether the top pixel row of `row` is drawn at `x`.
bool drawnAtTop(QWidget* row, int x)
{
    QImage image(row->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the background out, so a filled backdrop
    // cannot be taken for a divider.
    row->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return qAlpha(image.pixel(x, 0)) > 0;
}

} // namespace

TEST_F(Tour, DividersOnlyFromTheSecondRow)
{
    Motion::ScopedInstant instant;
    view().show();
    view().setStep(1);
    // The rows need their laid-out size before drawnAtTop renders them, because its image is as
    // large as the row.
    drainEvents();
    ReachPage* reach = page<ReachPage>();
    ASSERT_NE(reach, nullptr);
    ASSERT_EQ(reach->rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        HowRow* row = reach->rows()[i];
        EXPECT_EQ(row->isFirst(), i == 0);
        // The probe 20 pixels past the inset lies on the divider and the one 4 pixels before it
        // does not. Row 0 must be empty at both.
        EXPECT_EQ(drawnAtTop(row, int(HowRow::dividerInset) + 20), i > 0);
        // Never under the icon column.
        EXPECT_FALSE(drawnAtTop(row, int(HowRow::dividerInset) - 4));
    }
    view().setStep(4);
    drainEvents();
    ReadyPage* ready = page<ReadyPage>();
    ASSERT_NE(ready, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ShortcutLine* line = ready->lines()[i];
        EXPECT_EQ(drawnAtTop(line, int(ShortcutLine::dividerInset) + 20), i > 0);
        EXPECT_FALSE(drawnAtTop(line, int(ShortcutLine::dividerInset) - 4));
    }
}

TEST_F(Tour, ShortcutsPageFollowsTheShortcutsAtOnce)
{
    Motion::ScopedInstant instant;
    view().setStep(4);
    ReadyPage* ready = page<ReadyPage>();
    ASSERT_NE(ready, nullptr);
    // The lines are taken once and read again after each change, so the page has to update these
    // lines in place.
    const auto& lines = ready->lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]->action(), ShortcutAction::toggleNotch);
    EXPECT_EQ(lines[0]->keyCap(), QStringLiteral("Not set"));
    // This action has a default shortcut, which is why the combo can be dereferenced, while
    // toggleNotch starts without one.
    EXPECT_EQ(lines[1]->keyCap(), fx.shortcuts.combo(ShortcutAction::openClipboard)->display());
    fx.shortcuts.set(std::nullopt, ShortcutAction::openClipboard);
    EXPECT_EQ(lines[1]->keyCap(), QStringLiteral("Not set"));
    const KeyCombo recorded{45, 0x1000 | 0x800}; // Control-Option-N
    fx.shortcuts.set(recorded, ShortcutAction::toggleNotch);
    EXPECT_EQ(lines[0]->keyCap(), recorded.display());
    EXPECT_EQ(lines[0]->keyCap(), QStringLiteral("Ctrl+Alt+?")); // the null keyboard names no letter
    EXPECT_EQ(ReadyPage::privacyNote(), QStringLiteral("Everything stays on this computer. No account, no analytics — "
                                                       "the only network use is the update check."));
}

TEST_F(Tour, ReachPageDemoTakesTheCurrentTheme)
{
    Motion::ScopedInstant instant;
    // Set before the first call to view(), so the demo must pick the stored theme up when its page
    // is built.
    fx.settings.setNotchTheme(NotchTheme::ember);
    view().setStep(1);
    ASSERT_NE(page<ReachPage>(), nullptr);
    EXPECT_EQ(page<ReachPage>()->demo()->theme(), NotchTheme::ember);
    EXPECT_FALSE(page<ReachPage>()->demo()->isOpen());
    // The demo opens by itself on the clock, even under instant motion: closed on arrival, open
    // 0.71 seconds later.
    fx.clock.advance(0.71);
    EXPECT_TRUE(page<ReachPage>()->demo()->isOpen());
}

TEST(OnboardingNotchDemo, OnlyTheCardFollowsTheAppearance)
{
    // Open, in frost (whose colours differ by scheme elsewhere): the notch is the same in both schemes.
    auto render = [](ColorScheme scheme) {
        QImage image(NotchDemo::frame, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The last argument is how far the notch is open, and 1.0 is fully open. Only the scheme
        // differs between the two images.
        NotchDemo::paint(p, QRectF(QPointF(0, 0), QSizeF(NotchDemo::frame)), NotchTheme::frost, scheme, 1.0);
        return image;
    };
    const QImage light = render(ColorScheme::light);
    const QImage dark = render(ColorScheme::dark);
    // Inside the outline, clear of its rounded bottom corners and its rim.
    const QRect notch(150 - 104 + 17, 0, 208 - 34, 86 - 2);
    // The compared area starts at x = 150 − 104 + 17 = 63 and is 174 wide and 84 high, so it stays
    // 17 pixels inside the body at each side and 2 above its bottom.
    EXPECT_EQ(light.copy(notch), dark.copy(notch));
    EXPECT_NE(light.pixel(20, 120), dark.pixel(20, 120)); // the card
    // The tiles show over the black body once open.
    EXPECT_GT(qRed(dark.pixel(150 - 147 / 2 + 15, (86 - 42) / 2 + 15)), qRed(dark.pixel(150, 80)));
}

TEST_F(Tour, TheSwitchSlidesToTheStateItSets)
{
    Motion::ScopedInstant animated(false);
    view().show();
    view().setStep(2);
    // The slide to this page has to end first, or the picture taken below could show the
    // transition instead of the page.
    fx.clock.advance(1);
    drainEvents();
    ToolTour* tour = page<ToolTour>();
    ASSERT_NE(tour, nullptr);
    KitSwitch* s = tour->enabledSwitch();
    // The knob position runs from 0 for off to 1 for on.
    EXPECT_DOUBLE_EQ(s->currentLook().knobX, 1);
    QTest::mouseClick(s, Qt::LeftButton, {}, s->rect().center());
    fx.clock.advance(1);
    EXPECT_FALSE(s->isChecked());
    EXPECT_DOUBLE_EQ(s->currentLook().knobX, 0);
    // The opacity is still an animated value, so it is compared with a small tolerance instead of
    // exactly.
    EXPECT_NEAR(tour->cardOpacity(), 0.55, 1e-3);
    // What is drawn: the knob (white) on the leading side of the track, not the trailing one.
    drainEvents();
    const QImage shot = view().grab().toImage();
    // The left edge of the switch at half its height, in the view's coordinates. The samples at 30
    // and 70 percent of its width then fall on either side of the middle.
    const QPoint at = s->mapTo(&view(), QPoint(0, s->height() / 2));
    const QColor leading = shot.pixelColor(at + QPoint(int(s->width() * 0.3), 0));
    const QColor trailing = shot.pixelColor(at + QPoint(int(s->width() * 0.7), 0));
    EXPECT_GT(leading.lightness(), trailing.lightness());
}
