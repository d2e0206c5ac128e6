/*
 * Drives the settings window through its real widgets, section by section. A test builds a
 * SettingsFixture, opens a section, finds a control by its row title or through the page, and uses
 * it by mouse or keyboard. It then checks the store, the list of written keys or the fakes, as
 * well as what the window shows. The fixture is declared before the view, so the services outlive
 * the widgets that refer to them. Work that the window puts off runs in drainEvents().
 */
#include "Core/KeyField.h"
#include "Core/KitSwitch.h"
#include "Core/Motion.h"
#include "Core/NotchThemeSwatch.h"
#include "Core/Palette.h"
#include "Core/PopUpPicker.h"
#include "Core/SchemeLabel.h"
#include "Core/SegmentedPicker.h"
#include "Core/SymbolButton.h"
#include "SettingsFixture.h"
#include "VisualArtifacts.h"
#include "Services/AppPaths.h"
#include "Settings/AboutSettings.h"
#include "Settings/AppearanceSettings.h"
#include "Settings/GeneralSettings.h"
#include "Settings/ModulesSettings.h"
#include "Settings/PrivacySettings.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/ShortcutRecorder.h"
#include "Settings/ShortcutSettings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Searches the whole tree below `root` for an exact title and gives the first match, or null. A
// test can therefore also use it to show that a row is absent.
SettingsRow* rowTitled(QWidget* root, const QString& title)
{
    for (SettingsRow* row : root->findChildren<SettingsRow*>()) {
        if (row->title() == title)
            return row;
    }
    return nullptr;
}

// Null covers both a missing row and a control of another type than T.
template <class T>
T* controlOf(QWidget* root, const QString& title)
{
    SettingsRow* row = rowTitled(root, title);
    return row ? qobject_cast<T*>(row->trailing()) : nullptr;
}

// Makes a text entry dated now, with an id of its own, so that two entries with the same text
// would still be two entries.
ClipItem entry(const QString& text, bool pinned)
{
    ClipItem e;
    e.id = QUuid::createUuid();
    e.kind = ClipItem::Kind::text;
    e.text = text;
    e.date = ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc());
    e.pinned = pinned;
    return e;
}

// QTest's key functions take no scan code, but the recorder finds a key by the physical key
// pressed. The event is therefore built by hand with the native scan code filled in.
void sendKey(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint32 scanCode, const QString& text = {})
{
    QKeyEvent e(type, key, mods, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(to, &e);
}

// Holds only the motion setting. The services come from a SettingsFixture inside each test,
// because the tests start from different stored values and entries.
class SettingsWindow : public ::testing::Test {
protected:
    Motion::ScopedInstant instant;
};

} // namespace

TEST_F(SettingsWindow, OpeningEverySectionWritesNothing)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::general);
    view->show();
    for (SettingsSection s : SettingsSection::allCases()) {
        SCOPED_TRACE(s.rawValue().toStdString());
        // Visiting a section builds its page and fills its controls. Setting a control's first
        // value must not pass for an edit by the user, so after the tour there may be no write, no
        // login change and no request to the network.
        view->setSection(s);
        drainEvents();
        EXPECT_EQ(view->page()->objectName(), s.rawValue());
        EXPECT_EQ(view->detailTitle(), s.title());
    }
    EXPECT_EQ(fx.defaults.writeCount(), 0) << fx.defaults.writes.join(u' ').toStdString();
    EXPECT_EQ(fx.loginItem.registers + fx.loginItem.unregisters, 0);
    EXPECT_FALSE(fx.network.hasPending());
}

TEST_F(SettingsWindow, SidebarAlwaysKeepsOneSectionSelected)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::modules);
    view->show();
    SettingsSidebar* bar = view->sidebar();
    // The y position is five pixels into the second entry, as rows count from 0. The about entry
    // below is number 5 by the same rule.
    const int modulesY = SettingsSidebar::topInset + SettingsSidebar::rowHeight * 1 + 5;
    // Ctrl+click on the selected entry would clear the selection in an ordinary list. Here it
    // leaves the section as it was, since the window needs a page to show.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::ControlModifier, QPoint(60, modulesY));
    EXPECT_EQ(view->section(), SettingsSection::modules);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, 2000 / 10 * 10)); // below the entries
    EXPECT_EQ(view->section(), SettingsSection::modules);
    const int aboutY = SettingsSidebar::topInset + SettingsSidebar::rowHeight * 5 + 5;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, aboutY));
    EXPECT_EQ(view->section(), SettingsSection::about);
    EXPECT_EQ(view->page()->objectName(), QStringLiteral("about"));
    bar->setFocus();
    // Up moves from about to the entry before it, privacy, and the page follows at once without
    // Return.
    QTest::keyClick(bar, Qt::Key_Up);
    EXPECT_EQ(view->section(), SettingsSection::privacy);
    EXPECT_EQ(bar->width(), 184);
}

TEST_F(SettingsWindow, OneToggleIsOneStoreWriteAndTheStoreMovesTheSwitch)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::general);
    view->show();
    auto* show = controlOf<KitSwitch>(view->page(), QStringLiteral("Show automatically"));
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isChecked());
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_FALSE(fx.settings.showAutomatically());
    // The list of writes is compared whole, so a second write of the same key, or a write of
    // another one, would fail as well.
    EXPECT_EQ(fx.defaults.writes, QStringList{QStringLiteral("general.showAutomatically")});
    // Space from the keyboard flips it too.
    show->setFocus();
    QTest::keyClick(show, Qt::Key_Space);
    EXPECT_TRUE(fx.settings.showAutomatically());
    // A change made elsewhere moves the switch without writing again.
    fx.defaults.writes.clear();
    fx.settings.setHapticFeedback(false);
    EXPECT_FALSE(controlOf<KitSwitch>(view->page(), QStringLiteral("Haptic feedback"))->isChecked());
    // The one write is the store's own. If moving the switch counted as a toggle, the key would be
    // written a second time.
    EXPECT_EQ(fx.defaults.writes, QStringList{QStringLiteral("general.haptics")});
}

TEST_F(SettingsWindow, GeneralFooterAndAnUnofferedDelay)
{
    // 0.7 is not among the choices. It lies 0.2 from 0.5 and 0.3 from 1, so the picker shows 0.5
    // s, at index 2. Showing it must not round the stored value.
    SettingsFixture fx({{QStringLiteral("general.hoverOpenDelay"), 0.7}});
    auto view = fx.view(SettingsSection::general);
    auto* page = static_cast<GeneralSettings*>(view->page());
    auto* delay = controlOf<PopUpPicker>(page, QStringLiteral("Open on hover"));
    ASSERT_NE(delay, nullptr);
    // A delay none of the choices offers shows the nearest one; the stored value stays in force.
    EXPECT_EQ(delay->currentIndex(), 2);
    EXPECT_EQ(delay->titles().value(delay->currentIndex()), QStringLiteral("0.5 s"));
    EXPECT_EQ(delay->width(), 150);
    EXPECT_EQ(fx.settings.hoverOpenDelay(), 0.7);
    // A value beyond the last choice shows that last one, 2 s, and the store still answers 30.
    fx.settings.setHoverOpenDelay(30);
    EXPECT_EQ(delay->titles().value(delay->currentIndex()), QStringLiteral("2 s"));
    EXPECT_EQ(fx.settings.hoverOpenDelay(), 30);
    EXPECT_FALSE(page->behaviorGroup()->footer());
    // The footer depends on two things: it appears when the automatic display is off and no
    // shortcut opens the notch. Setting a shortcut removes it again, and both changes arrive while
    // the page is open.
    fx.settings.setShowAutomatically(false);
    EXPECT_EQ(page->behaviorGroup()->footer(),
              QStringLiteral("With this off, set an Open Notch shortcut so you can still reach your tools."));
    fx.shortcuts.set(KeyCombo{45, 0x900}, ShortcutAction::toggleNotch);
    EXPECT_FALSE(page->behaviorGroup()->footer());
    auto* strength = controlOf<SegmentedPicker>(page, QStringLiteral("Animation intensity"));
    ASSERT_NE(strength, nullptr);
    EXPECT_EQ(strength->width(), 240);
    EXPECT_EQ(strength->titles(), QStringList({"Subtle", "Standard", "Expressive"}));
    EXPECT_EQ(strength->currentIndex(), 1);
}

TEST_F(SettingsWindow, RefusedLoginChangeShowsTheRealState)
{
    SettingsFixture fx;
    // The fake refuses the registration but still counts the attempt, so the count shows that the
    // click did reach it.
    fx.loginItem.failWith = QStringLiteral("read-only folder");
    auto view = fx.view(SettingsSection::general);
    view->show();
    auto* page = static_cast<GeneralSettings*>(view->page());
    KitSwitch* login = page->launchAtLoginSwitch();
    EXPECT_FALSE(login->isChecked());
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_EQ(fx.loginItem.registers, 1);
    EXPECT_FALSE(login->isChecked()); // nothing changed on disk, so the switch does not claim it did
    // Putting the switch back after the refusal must not count as another click, or a second
    // attempt would show here.
    EXPECT_EQ(fx.loginItem.registers, 1);

    fx.loginItem.failWith.clear();
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_TRUE(login->isChecked());
    EXPECT_EQ(fx.loginItem.current, LoginItem::Status::Enabled);
}

TEST_F(SettingsWindow, RecorderSwallowsKeysAndLetsThemGoWhenHidden)
{
    SettingsFixture fx;
    // The fake keyboard maps scan codes to key codes, and key codes to names. Scan code 38 is key
    // 0, named "a", and 55 is key 9, named "v"; the events below carry these scan codes.
    fx.hotKeys.scanCodes = {{38, 0}, {55, 9}};
    fx.hotKeys.names = {{0, QStringLiteral("a")}, {9, QStringLiteral("v")}, {8, QStringLiteral("c")}};
    fx.shortcuts.start();
    // The keys below are sent to this unrelated field and not to the recorder, which shows that a
    // recording takes the keys of the whole program.
    QLineEdit other;
    other.show();
    auto view = fx.view(SettingsSection::shortcuts);
    view->show();
    auto* page = static_cast<ShortcutSettings*>(view->page());
    ShortcutRecorder* notch = page->recorders().value(0);
    ASSERT_NE(notch, nullptr);
    EXPECT_EQ(notch->label(), QStringLiteral("Not set"));
    EXPECT_EQ(page->recorders().value(1)->label(), QStringLiteral("Super+Shift+V"));

    QTest::mouseClick(notch->field(), Qt::LeftButton);
    EXPECT_TRUE(notch->isRecording());
    EXPECT_EQ(notch->field()->text(), QStringLiteral("Press keys…"));
    // While recording, the registered hot keys are let go, so that pressing one of them records it
    // instead of running its action.
    EXPECT_TRUE(fx.hotKeys.isSuspended());
    fx.hotKeys.press(2); // a registered combination: let go, so nothing fires

    // Qt sends ShortcutOverride ahead of a key press. Accepting it makes Qt deliver the key as an
    // ordinary press and keeps a shortcut elsewhere in the program from taking it.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&other, &override);
    EXPECT_TRUE(override.isAccepted());
    sendKey(&other, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, QStringLiteral("a"));
    EXPECT_TRUE(other.text().isEmpty()); // swallowed
    EXPECT_TRUE(notch->isRecording());   // a bare key is no shortcut
    // A modifier pressed alone ends nothing: the recorder waits for the key that goes with it.
    sendKey(&other, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50);
    EXPECT_TRUE(notch->isRecording());
    // Shift and a letter are enough for a combination. Scan code 38 becomes key 0, and the
    // recording ends with the combination stored, shown as "Shift+A" and registered while the hot
    // keys are resumed.
    sendKey(&other, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, 38, QStringLiteral("A"));
    EXPECT_FALSE(notch->isRecording());
    EXPECT_EQ(fx.shortcuts.combo(ShortcutAction::toggleNotch), (KeyCombo{0, 0x200}));
    EXPECT_EQ(notch->label(), QStringLiteral("Shift+A"));
    EXPECT_FALSE(fx.hotKeys.isSuspended());
    EXPECT_TRUE(fx.hotKeys.registered.contains(1));
    EXPECT_TRUE(notch->removeButton()->isVisibleTo(notch));

    // The clipboard's combination, for Pick Color: refused and named.
    ShortcutRecorder* color = page->recorders().value(2);
    QTest::mouseClick(color->field(), Qt::LeftButton);
    // Scan code 55 is key 9, which with Super+Shift is already the clipboard's combination. The
    // recording ends, the note names the owner, and Pick Color keeps the combination it had.
    sendKey(&other, QEvent::KeyPress, Qt::Key_V, Qt::MetaModifier | Qt::ShiftModifier, 55, QStringLiteral("V"));
    EXPECT_FALSE(color->isRecording());
    EXPECT_EQ(color->conflict(), ShortcutAction::openClipboard);
    EXPECT_EQ(color->conflictNote()->text(), QStringLiteral("Used by Open Clipboard"));
    EXPECT_EQ(color->label(), QStringLiteral("Super+Shift+C"));
    // This click does two things: it clears the note and starts a new recording, which the change
    // of section below then interrupts.
    QTest::mouseClick(color->field(), Qt::LeftButton); // clicking again removes the note
    EXPECT_FALSE(color->conflict());

    // Leaving the section while recording lets the keyboard go.
    EXPECT_TRUE(color->isRecording());
    // Nothing may be asked of the recorder after the section has changed, so the check uses the
    // static count of recordings instead of the pointer.
    view->setSection(SettingsSection::general);
    EXPECT_EQ(ShortcutRecorder::recordingCount(), 0);
    EXPECT_FALSE(fx.hotKeys.isSuspended());
    // The same field that had its keys swallowed before now receives what is typed.
    sendKey(&other, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 56, QStringLiteral("b"));
    EXPECT_EQ(other.text(), QStringLiteral("b"));
    drainEvents();
}

TEST_F(SettingsWindow, RecorderClearsAndEscapeKeeps)
{
    SettingsFixture fx;
    fx.shortcuts.start();
    auto view = fx.view(SettingsSection::shortcuts);
    view->show();
    ShortcutRecorder* clip = static_cast<ShortcutSettings*>(view->page())->recorders().value(1);
    QTest::mouseClick(clip->field(), Qt::LeftButton);
    // Escape ends the recording and leaves the stored combination alone; it is not recorded as a
    // key itself.
    sendKey(clip, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9);
    EXPECT_FALSE(clip->isRecording());
    EXPECT_EQ(fx.shortcuts.combo(ShortcutAction::openClipboard), (KeyCombo{9, 0x300}));
    QTest::mouseClick(clip->field(), Qt::LeftButton);
    // Backspace clears the shortcut, and it does so with a modifier held as well, where another
    // key would have been recorded as a combination.
    sendKey(clip, QEvent::KeyPress, Qt::Key_Backspace, Qt::MetaModifier, 22);
    EXPECT_FALSE(fx.shortcuts.combo(ShortcutAction::openClipboard));
    EXPECT_EQ(clip->label(), QStringLiteral("Not set"));
    EXPECT_FALSE(clip->removeButton()->isVisibleTo(clip));
    // Clearing stores an explicit null. A cleared shortcut can so be told from one that was never
    // set, which shows its default.
    EXPECT_EQ(fx.defaults.values.value(QStringLiteral("shortcut.openClipboard")).toByteArray(), QByteArrayLiteral("null"));
    // Closing the window ends a recording too.
    QTest::mouseClick(clip->field(), Qt::LeftButton);
    EXPECT_EQ(ShortcutRecorder::recordingCount(), 1);
    view->close();
    EXPECT_EQ(ShortcutRecorder::recordingCount(), 0);
    EXPECT_FALSE(fx.hotKeys.isSuspended());
}

TEST_F(SettingsWindow, ModulesMoveWithAltUpAndDownFromTheKeyboard)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::modules);
    view->show();
    QApplication::setActiveWindow(view.get());
    auto* page = static_cast<ModulesSettings*>(view->page());
    using M = VarekModule;
    KitSwitch* assets = page->switchFor(M::assets);
    // The focus is on the row's switch, so the steps also show that Alt+arrow moves the row while
    // the control inside it has the focus.
    assets->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        VarekModuleList order;
    };
    // The default order is clipboard, color, assets and so on. The first Up takes assets past
    // color, the second past clipboard, and the third finds it at the top and changes nothing.
    const Step steps[] = {
        {Qt::Key_Up, {M::clipboard, M::assets, M::color, M::projects, M::imageInfo, M::audioInfo}},
        {Qt::Key_Up, {M::assets, M::clipboard, M::color, M::projects, M::imageInfo, M::audioInfo}},
        {Qt::Key_Up, {M::assets, M::clipboard, M::color, M::projects, M::imageInfo, M::audioInfo}}, // at the top
        {Qt::Key_Down, {M::clipboard, M::assets, M::color, M::projects, M::imageInfo, M::audioInfo}},
    };
    for (const Step& s : steps) {
        // The key goes to the widget that has the focus now. The moved row has to keep the focus,
        // or the next step would move some other row.
        QTest::keyClick(QApplication::focusWidget(), s.key, Qt::AltModifier);
        EXPECT_EQ(fx.settings.moduleOrder(), s.order);
        EXPECT_EQ(page->shownOrder(), s.order);
        EXPECT_TRUE(assets->hasFocus()) << "the moved row keeps the focus";
        EXPECT_TRUE(assets->isChecked()) << "Alt+arrow does not toggle the switch";
    }
    // Tab then walks the switches in the order shown.
    QTest::keyClick(assets, Qt::Key_Tab);
    // After the steps the order is clipboard, assets, color, so Tab from assets leads to color.
    // The two Backtabs go back over assets to clipboard, which shows that the tab order was
    // updated with the rows.
    EXPECT_EQ(QApplication::focusWidget(), page->switchFor(M::color));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), page->switchFor(M::clipboard));
}

TEST_F(SettingsWindow, ModulesReorderMovesTheSameRows)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::modules);
    view->show();
    auto* page = static_cast<ModulesSettings*>(view->page());
    QWidget* clipboardRow = page->rowFor(VarekModule::clipboard);
    // Clipboard, at index 0, enters the row of assets at index 2 and takes that place; color and
    // assets each move up by one.
    page->dragEntered(QStringLiteral("clipboard"), VarekModule::assets);
    using M = VarekModule;
    const VarekModuleList expected{M::color, M::assets, M::clipboard, M::projects, M::imageInfo, M::audioInfo};
    EXPECT_EQ(fx.settings.moduleOrder(), expected);
    EXPECT_EQ(page->shownOrder(), expected);
    EXPECT_EQ(page->rowFor(VarekModule::clipboard), clipboardRow); // moved, not rebuilt
    // Text dragged in from another program names no module and leaves the order alone.
    page->dragEntered(QStringLiteral("some text from elsewhere"), VarekModule::color);
    EXPECT_EQ(fx.settings.moduleOrder(), expected);

    fx.defaults.writes.clear();
    QTest::mouseClick(page->switchFor(VarekModule::projects), Qt::LeftButton);
    EXPECT_FALSE(fx.settings.enabledModules().contains(VarekModule::projects));
    EXPECT_EQ(fx.settings.moduleOrder(), expected);
    // One toggle writes both lists, the order first, even though the order has the same value as
    // before.
    EXPECT_EQ(fx.defaults.writes, QStringList({"modules.order", "modules.enabled"}));
}

TEST_F(SettingsWindow, AppearancePickerAndSwatches)
{
    // The stored theme name is unknown, so the page falls back to spectrum and marks that swatch
    // alone.
    SettingsFixture fx({{QStringLiteral("appearance.notchTheme"), QStringLiteral("neon")}});
    auto view = fx.view(SettingsSection::appearance);
    view->show();
    auto* page = static_cast<AppearanceSettings*>(view->page());
    auto selected = [&] {
        QStringList out;
        for (NotchThemeSwatch* s : page->swatches())
            if (s->isSelected())
                out.append(s->theme().rawValue());
        return out;
    };
    EXPECT_EQ(selected(), QStringList{QStringLiteral("spectrum")});
    // The card promises no blur: X11 has none.
    QStringList footers;
    for (SettingsGroup* g : page->findChildren<SettingsGroup*>())
        footers.append(g->footer().value_or(QString()));
    EXPECT_TRUE(footers.contains(QStringLiteral(
        "Open, the notch is tinted glass: the windows behind it show through, unblurred, while a compositor runs. "
        "Closed, it stays black in either appearance — it has to pass for the bezel.")))
        << qPrintable(footers.join(u'|'));
    QTest::mouseClick(page->swatches().value(3), Qt::LeftButton);
    EXPECT_EQ(fx.settings.notchTheme(), NotchTheme::ember);
    EXPECT_EQ(selected(), QStringList{QStringLiteral("ember")});
    // A click on the selected swatch must not turn it off, as it would with a plain toggle: one
    // theme stays selected.
    QTest::mouseClick(page->swatches().value(3), Qt::LeftButton); // the selected one again: no change
    EXPECT_EQ(selected(), QStringList{QStringLiteral("ember")});
    EXPECT_EQ(page->swatches().value(5)->toolTip(), QStringLiteral("Clear glass with a breath of ice"));
    EXPECT_EQ(page->swatches().value(5)->accessibleName(), QStringLiteral("Frost"));

    // The swatches share the width of the row in whole pixels. A remainder can make one of them a
    // pixel wider, which is why a difference of 1 is allowed.
    const int w = page->swatches().value(0)->width();
    for (NotchThemeSwatch* s : page->swatches())
        EXPECT_NEAR(s->width(), w, 1);

    EXPECT_EQ(EffectiveScheme::of(page), ColorScheme::light);
    // The position within the picker decides the segment: x 200 lands on the dark one and x 40,
    // used further down, on System.
    QTest::mouseClick(page->schemePicker(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    EXPECT_EQ(fx.settings.appearance(), AppearancePreference::dark);
    EXPECT_EQ(EffectiveScheme::of(page), ColorScheme::dark);
    EXPECT_EQ(view->window()->palette().color(QPalette::Window), SettingsView::schemePalette(ColorScheme::dark).color(QPalette::Window));
    // Back to System: the window follows the desktop again, live.
    QTest::mouseClick(page->schemePicker(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(fx.settings.appearance(), AppearancePreference::system);
    EXPECT_EQ(EffectiveScheme::of(page), ColorScheme::light);
    // The desktop changes while the window is open. With System chosen the palette has to change
    // with it, without the page being built again.
    fx.appearance.set(ColorScheme::dark);
    EXPECT_EQ(EffectiveScheme::of(page), ColorScheme::dark);
    EXPECT_EQ(view->palette().color(QPalette::Text), SettingsView::schemePalette(ColorScheme::dark).color(QPalette::Text));
}

TEST_F(SettingsWindow, PrivacyClearAsksFirstAndThenEmptiesPinsToo)
{
    // One entry is pinned and one is not, so an empty list at the end shows that pins are cleared
    // too.
    SettingsFixture fx({}, {entry(QStringLiteral("kept"), true), entry(QStringLiteral("loose"), false)});
    auto view = fx.view(SettingsSection::privacy);
    view->show();
    auto* clear = controlOf<QPushButton>(view->page(), QStringLiteral("Clear history now"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), QStringLiteral("Clear…"));
    // The answer is the index of the button, in the order the alert lists them, and is set before
    // the click because the fake replies during it. 0 is Clear and 1 is Cancel.
    fx.alerts.answer = 1; // Cancel
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_EQ(fx.alerts.shown.size(), 1);
    EXPECT_EQ(fx.alerts.shown[0].message, QStringLiteral("Clear clipboard history?"));
    EXPECT_EQ(fx.alerts.shown[0].informativeText, QStringLiteral("This removes every item, including pinned ones."));
    EXPECT_EQ(fx.alerts.shown[0].buttons, QStringList({"Clear", "Cancel"}));
    EXPECT_EQ(fx.history->service->items().size(), 2);
    // Closing the alert without a button gives -1. It must count as a refusal, so both entries are
    // still there.
    fx.alerts.answer = -1; // closed some other way
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(fx.history->service->items().size(), 2);
    fx.alerts.answer = 0; // Clear
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(fx.history->service->items().isEmpty());

    auto* limit = controlOf<PopUpPicker>(view->page(), QStringLiteral("Items to keep"));
    EXPECT_EQ(limit->titles(), QStringList({"20", "40", "60", "100", "200"}));
    // Index 2 is 60, the number of items kept when nothing is stored.
    EXPECT_EQ(limit->currentIndex(), 2);
    EXPECT_EQ(limit->width(), 88);
}

TEST_F(SettingsWindow, PrivacyHistorySwitchStartsAndStopsPolling)
{
    SettingsFixture fx;
    // The service has to be running first; otherwise it would not be watching in any case, and
    // switching it off would prove nothing.
    fx.history->service->start();
    auto view = fx.view(SettingsSection::privacy);
    view->show();
    auto* remember = controlOf<KitSwitch>(view->page(), QStringLiteral("Remember clipboard history"));
    QTest::mouseClick(remember, Qt::LeftButton);
    EXPECT_FALSE(fx.settings.clipboardEnabled());
    EXPECT_FALSE(fx.history->service->isWatching());
    // Switching the history on again resumes the watching without another call to start().
    QTest::mouseClick(remember, Qt::LeftButton);
    EXPECT_TRUE(fx.history->service->isWatching());
}

TEST_F(SettingsWindow, ExcludedAppsStartWithThePasswordManagersAndSayWhatToType)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::privacy);
    view->show();
    auto* page = static_cast<PrivacySettings*>(view->page());
    // The editor holds one app per line, so splitting the text at line breaks gives the stored
    // list back in its order.
    const QStringList shown = page->editor()->toPlainText().split(u'\n');
    EXPECT_EQ(shown, SettingsStore::defaultExcludedApps());
    for (const char* id : {"KeePassXC", "kwalletmanager5", "org.gnome.seahorse.Application", "1password", "bitwarden"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(id))) << id;
    for (const QString& id : shown)
        EXPECT_FALSE(id.startsWith(QStringLiteral("com.agilebits")) || id.startsWith(QStringLiteral("com.apple"))) << qPrintable(id);
    QStringList footers;
    // A group without a footer adds an empty string, so that the failure message can print the
    // whole list joined.
    for (SettingsGroup* g : page->findChildren<SettingsGroup*>())
        footers.append(g->footer().value_or(QString()));
    EXPECT_TRUE(footers.contains(QStringLiteral(
        "Copies made in these apps are never recorded. One app per line: its menu entry's file name without "
        "\".desktop\" (as in /usr/share/applications), or its window class, the second name that \"xprop WM_CLASS\" "
        "prints. When unsure, add both.")))
        << qPrintable(footers.join(u'|'));
}

TEST_F(SettingsWindow, ExcludedAppsEditorKeepsWhatIsTypedAndStoresItClean)
{
    SettingsFixture fx({{QStringLiteral("clipboard.excludedApps"), QStringList{"org.one"}}});
    auto view = fx.view(SettingsSection::privacy);
    view->show();
    auto* page = static_cast<PrivacySettings*>(view->page());
    QPlainTextEdit* editor = page->editor();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("org.one"));
    editor->setFocus();
    // The cursor is put at the end first, so that Return opens a new line below the stored one.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    // The list is stored with every keystroke. The second line is kept as "org.two" in the store
    // while the editor goes on showing its two leading spaces.
    QTest::keyClicks(editor, QStringLiteral("  org.two"));
    // Typed text stays as typed while the list it means is stored.
    EXPECT_EQ(fx.settings.excludedApps(), QStringList({"org.one", "org.two"}));
    EXPECT_EQ(editor->textCursor().position(), editor->toPlainText().size());
    // Trailing spaces do not change the stored list, but they stay in the editor. Writing the
    // cleaned list back would remove them under the user's hands and move the cursor.
    QTest::keyClicks(editor, QStringLiteral("  "));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("org.one\n  org.two  "));
    EXPECT_EQ(editor->textCursor().position(), editor->toPlainText().size());

    // Text with Windows line ends gives the same clean names: no carriage return is left in them,
    // and the empty last line adds no entry.
    editor->setPlainText(QStringLiteral("com.bitwarden.desktop\r\norg.keepassxc.KeePassXC\r\n"));
    EXPECT_EQ(fx.settings.excludedApps(), QStringList({"com.bitwarden.desktop", "org.keepassxc.KeePassXC"}));
    // An emptied editor means that no app is excluded. The store must keep the empty list and not
    // return to the default one.
    editor->clear();
    EXPECT_TRUE(fx.settings.excludedApps().isEmpty());
    EXPECT_TRUE(fx.defaults.values.value(QStringLiteral("clipboard.excludedApps")).toStringList().isEmpty());

    EXPECT_EQ(page->clipboardGroup()->footer(),
              PrivacySettings::historyFooter(AppPaths::support(), QDir::homePath()));
}

TEST_F(SettingsWindow, ExcludedAppsEditorNeverMovesWhatIsTypedInTheMiddleOfALine)
{
    // Cleaning the list removes characters before the cursor; the typing goes on where it was.
    struct Case {
        const char* shown;
        int line, column;
        const char* typed;
        const char* text;
        QStringList stored;
    };
    // In the first case the typed space is dropped from the stored name, yet "ab" still lands
    // after it. In the second the blank line is left out of the list but stays in the text. In the
    // third, column 6 counts the two leading spaces, so "x" goes between "org." and "one".
    const Case cases[] = {
        {"org.one", 0, 0, " ab", " aborg.one", {"aborg.one"}},
        {"org.one\n\norg.two", 2, 4, "xy", "org.one\n\norg.xytwo", {"org.one", "org.xytwo"}},
        {"  org.one\norg.two", 0, 6, "x", "  org.xone\norg.two", {"org.xone", "org.two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh fixture for each case, so that no list stored by the case before is carried
        // over.
        SettingsFixture fx;
        auto view = fx.view(SettingsSection::privacy);
        view->show();
        QPlainTextEdit* editor = static_cast<PrivacySettings*>(view->page())->editor();
        editor->setPlainText(QString::fromUtf8(c.shown));
        editor->setFocus();
        // Lines count from 0. The cursor starts at the beginning of the line and moves right by
        // the column, so a column of 0 leaves it there.
        QTextCursor cursor(editor->document()->findBlockByNumber(c.line));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, c.column);
        editor->setTextCursor(cursor);
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor->toPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(fx.settings.excludedApps(), c.stored);
    }
}

TEST_F(SettingsWindow, AboutSkipAndDownload)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::about);
    view->show();
    auto* page = static_cast<AboutSettings*>(view->page());
    EXPECT_EQ(page->statusRow()->title(), QStringLiteral("Version 1.0"));
    EXPECT_TRUE(page->checkNowButton()->isVisibleTo(page));
    EXPECT_FALSE(page->skipButton()->isVisibleTo(page));

    QTest::mouseClick(page->checkNowButton(), Qt::LeftButton);
    EXPECT_EQ(page->statusRow()->title(), QStringLiteral("Checking…"));
    // The button is disabled while the answer is awaited, so a second click cannot start a second
    // check.
    EXPECT_FALSE(page->checkNowButton()->isEnabled());
    ASSERT_TRUE(fx.network.hasPending());
    // The feed offers 2.0 against the fixture's own 1.0. The page then swaps Check Now for Skip
    // and Download.
    fx.network.answerFeed(R"({"version":"2.0","url":"https://updates.example.org/r/2.0"})");
    EXPECT_EQ(page->statusRow()->title(), QStringLiteral("Version 2.0 is available"));
    EXPECT_EQ(page->statusRow()->subtitle(), QStringLiteral("You're on 1.0."));
    EXPECT_TRUE(page->downloadButton()->isVisibleTo(page));
    EXPECT_FALSE(page->checkNowButton()->isVisibleTo(page));

    QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(fx.workspace.opened, QList<QUrl>{QUrl(QStringLiteral("https://updates.example.org/r/2.0"))});
    // Download just opens the page in the browser. The update stays on offer, since opening a page
    // installs nothing, and Skip can still be used.
    EXPECT_TRUE(fx.updates.state().isAvailable());

    QTest::mouseClick(page->skipButton(), Qt::LeftButton);
    EXPECT_EQ(fx.settings.skippedUpdateVersion(), QStringLiteral("2.0"));
    // Skipping the offered version brings the service back to the current state, and the row shows
    // the time of the last check in place of the offer.
    EXPECT_EQ(fx.updates.state(), UpdateService::State::current());
    EXPECT_TRUE(page->statusRow()->subtitle().value_or(QString()).startsWith(QStringLiteral("Last checked ")));

    fx.settings.setAutoCheckUpdates(false);
    QTest::mouseClick(page->quitButton(), Qt::LeftButton);
    // Quitting goes through the Application facility, so the fake counts the request and the test
    // goes on running.
    EXPECT_EQ(fx.app.terminations, 1);
}

TEST_F(SettingsWindow, AnEndlessVersionLeavesSkipAndDownloadInThePane)
{
    // A digit and a wide letter are tried, because the room that a text needs depends on its
    // characters and not just on their number.
    for (const QChar c : {u'7', u'W'}) {
        SCOPED_TRACE(QString(c).toStdString());
        SettingsFixture fx;
        auto view = fx.view(SettingsSection::about);
        view->show();
        auto* page = static_cast<AboutSettings*>(view->page());
        QTest::mouseClick(page->checkNowButton(), Qt::LeftButton);
        const QString version = QStringLiteral("2.0.") + QString(10000, c);
        fx.network.answerFeed(
            QStringLiteral(R"({"version":"%1","url":"https://updates.example.org/r/2"})").arg(version).toUtf8());
        ASSERT_TRUE(fx.updates.state().isAvailable());
        // The new title changes the layout, and the positions are read only after the posted
        // layout requests have been handled.
        QApplication::processEvents();
        for (QWidget* button : {static_cast<QWidget*>(page->skipButton()), static_cast<QWidget*>(page->downloadButton())}) {
            ASSERT_TRUE(button->isVisibleTo(page));
            // The button's rectangle is mapped into the view's coordinates. It has to lie wholly
            // inside the view, as a button pushed past the right edge would still call itself
            // visible.
            const QRect shown(button->mapTo(view.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(view->rect().contains(shown)) << shown.x() << " + " << shown.width() << " in " << view->width();
        }
        const QString title = page->statusRow()->title();
        // The title is shortened in the middle: it keeps the start of the version and the words
        // "is available", and stays under 60 characters although the version has more than 10000.
        EXPECT_TRUE(title.startsWith(QStringLiteral("Version 2.0.") + c)) << title.toStdString();
        EXPECT_TRUE(title.endsWith(QString(c) + QStringLiteral(" is available"))) << title.toStdString();
        EXPECT_LT(title.size(), 60);
        // The whole version is still there to read, and Skip remembers all of it.
        EXPECT_TRUE(page->statusRow()->toolTip().contains(version));
        VisualArtifacts::save(view->grab().toImage(), QStringLiteral("about-endless-version-") + c);
        QTest::mouseClick(page->skipButton(), Qt::LeftButton);
        // Skip compares against the stored version later, so the full text is stored and not the
        // shortened one on display.
        EXPECT_EQ(fx.settings.skippedUpdateVersion(), version);
    }
}

TEST_F(SettingsWindow, AboutWithoutAnUpdateSiteOffersNoCheck)
{
    SettingsFixture fx;
    // An empty address stands for a copy without an update site. The view is put together by hand
    // below, because the fixture's services() would hand over its own update service.
    UpdateService noSite{fx.settings, fx.clock, fx.network, QStringLiteral("1.0"), QUrl()};
    fx.updatesPtr = &noSite; // the store's switch reaches this service
    SettingsView view({fx.settings, fx.shortcuts, noSite, *fx.history->service, fx.scheme}, SettingsSection::about);
    view.resize(620, 452);
    view.show();
    auto* page = static_cast<AboutSettings*>(view.page());
    // The controls are not built at all, which is why null is expected here and not a hidden
    // button.
    EXPECT_EQ(page->checkNowButton(), nullptr);
    EXPECT_EQ(page->skipButton(), nullptr);
    EXPECT_EQ(page->downloadButton(), nullptr);
    EXPECT_EQ(rowTitled(page, QStringLiteral("Check for updates automatically")), nullptr);
    EXPECT_EQ(page->statusRow()->title(), QStringLiteral("Version 1.0"));
    EXPECT_EQ(page->statusRow()->subtitle(),
              QStringLiteral("This copy gets its updates from where it was installed."));
    // Whatever the stored switch says, nothing is due and nothing fails.
    fx.settings.setAutoCheckUpdates(false);
    // Switching off and on again makes the store call its callback both times, so the service is
    // asked to start its background checks even though it has no site. The clock then moves on,
    // and still no request may be waiting.
    fx.settings.setAutoCheckUpdates(true);
    fx.clock.advance(100000);
    EXPECT_FALSE(fx.network.hasPending());
    EXPECT_EQ(page->statusRow()->subtitle(),
              QStringLiteral("This copy gets its updates from where it was installed."));
    VisualArtifacts::save(view.grab().toImage(), QStringLiteral("about-without-update-site"));
}

TEST_F(SettingsWindow, ControlsAnswerTheKeyboard)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::general);
    view->show();
    QApplication::setActiveWindow(view.get());
    QWidget* page = view->page();
    auto* login = static_cast<GeneralSettings*>(page)->launchAtLoginSwitch();
    view->sidebar()->setFocus();
    // Tab leaves the sidebar for the first control of the page, the login switch, without stopping
    // anywhere in between.
    QTest::keyClick(view->sidebar(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), login);
    QTest::keyClick(login, Qt::Key_Space);
    EXPECT_EQ(fx.loginItem.current, LoginItem::Status::Enabled);

    auto* delay = controlOf<PopUpPicker>(page, QStringLiteral("Open on hover"));
    delay->setFocus();
    // Down changes the picker directly, with no menu opened: from the default of 1 s to the next
    // choice, 1.5 s.
    QTest::keyClick(delay, Qt::Key_Down);
    EXPECT_EQ(fx.settings.hoverOpenDelay(), 1.5);
    auto* strength = controlOf<SegmentedPicker>(page, QStringLiteral("Animation intensity"));
    strength->setFocus();
    QTest::keyClick(strength, Qt::Key_Right);
    EXPECT_EQ(fx.settings.animationIntensity(), AnimationIntensity::expressive);
    // Expressive is the last segment, so another Right stays there and does not wrap round to
    // Subtle.
    QTest::keyClick(strength, Qt::Key_Right); // already at the end
    EXPECT_EQ(fx.settings.animationIntensity(), AnimationIntensity::expressive);
    // The controls carry the title of their row as accessible name, as they show no text that says
    // what they set.
    EXPECT_EQ(strength->accessibleName(), QStringLiteral("Animation intensity"));
    EXPECT_EQ(login->accessibleName(), QStringLiteral("Launch at login"));
}

TEST_F(SettingsWindow, SwatchPixels)
{
    // Paints a swatch of its own into an image, without a window. The override fixes the scheme,
    // and the transparent fill matters because a new QImage holds undefined pixels.
    auto render = [](ColorScheme scheme, bool selected) {
        NotchThemeSwatch swatch(NotchTheme::aurora);
        EffectiveScheme::setOverride(&swatch, scheme);
        swatch.resize(160, swatch.sizeHint().height());
        swatch.setSelected(selected);
        QImage image(swatch.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        swatch.render(&image);
        return image;
    };
    const QImage dark = render(ColorScheme::dark, true);
    const QImage light = render(ColorScheme::light, false);
    // The glass over the stand-in desktop: dark tint in dark, light tint in light (top right, away from
    // the wash and the seam).
    EXPECT_LT(qGray(dark.pixel(140, 8)), 70);
    EXPECT_GT(qGray(light.pixel(140, 8)), 200);
    // The seam's middle carries the theme's colours; its ends fade out.
    const QColor seam = dark.pixelColor(80, 46 - 8);
    // The middle of the seam must be clearly more green and blue than red. The sum of two channels
    // is weighed against twice the third, with a margin of 0.3, so a grey line would fail.
    EXPECT_GT(seam.greenF() + seam.blueF(), 2 * seam.redF() + 0.3);
    // The selection ring: the accent on the leading edge, only when selected.
    const QColor accent = Palette::semantic(Palette::Semantic::accent, ColorScheme::dark);
    // One pixel in from the left edge, where the ring runs. The same pixel of the unselected light
    // swatch has to stay bright, which rules out a ring drawn regardless of the selection.
    const QColor ring = dark.pixelColor(1, 23);
    EXPECT_NEAR(ring.blueF(), accent.blueF(), 0.15);
    EXPECT_LT(ring.redF(), 0.3);
    EXPECT_GT(qGray(light.pixel(1, 23)), 150);
    // The cached repaint draws what the first paint drew.
    NotchThemeSwatch swatch(NotchTheme::aurora);
    EffectiveScheme::setOverride(&swatch, ColorScheme::dark);
    swatch.resize(160, swatch.sizeHint().height());
    swatch.setSelected(true);
    QImage first(swatch.size(), QImage::Format_ARGB32_Premultiplied), second = first;
    first.fill(Qt::transparent);
    second.fill(Qt::transparent);
    swatch.render(&first);
    // The same swatch is painted twice, so the second time can use what the first one cached. Both
    // are compared with each other and with the image from a separate swatch, so a stale or
    // half-drawn cache would show.
    swatch.render(&second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, dark);
}

TEST_F(SettingsWindow, PopUpMenuChoiceIsStoredOnceTheMenuHasClosed)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::general);
    view->show();
    auto* delay = controlOf<PopUpPicker>(view->page(), QStringLiteral("Open on hover"));
    ASSERT_EQ(delay->currentIndex(), 3); // 1 s
    bool sawMenu = false;
    // The menu runs its own event loop inside mouseClick(), which returns only when the menu has
    // closed. The timer therefore has to be set first; it fires while the menu is open and chooses
    // the next entry by keyboard.
    QTimer::singleShot(0, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        sawMenu = menu != nullptr;
        if (!menu)
            return;
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(delay, Qt::LeftButton);
    // Without this check a menu that did not open would leave the later expectations failing for a
    // reason hard to see.
    ASSERT_TRUE(sawMenu);
    EXPECT_EQ(delay->currentIndex(), 4);
    // The picker already shows the new choice, but the store still has 1 s. The change is posted,
    // and drainEvents() delivers it once the menu's loop has ended; only then does the single
    // write appear.
    EXPECT_EQ(fx.settings.hoverOpenDelay(), 1.0); // not while the menu unwinds
    drainEvents();
    EXPECT_EQ(fx.settings.hoverOpenDelay(), 1.5);
    EXPECT_EQ(fx.defaults.writes, QStringList{QStringLiteral("general.hoverOpenDelay")});
}

TEST_F(SettingsWindow, EverySectionFitsBesideTheScrollBar)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::general);
    view->show();
    for (SettingsSection s : SettingsSection::allCases()) {
        SCOPED_TRACE(s.rawValue().toStdString());
        view->setSection(s);
        // The layout of the new page is settled by queued events, so the widths are compared after
        // they have run.
        drainEvents();
        // Wider than the viewport, the column would lose its right margin under the scroll bar.
        QScrollArea* scroll = view->scrollArea();
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    }
}

TEST_F(SettingsWindow, AboutButtonsKeepTheFocusOffQuit)
{
    SettingsFixture fx;
    auto view = fx.view(SettingsSection::about);
    view->show();
    QApplication::setActiveWindow(view.get());
    auto* page = static_cast<AboutSettings*>(view->page());
    QScrollBar* scroll = view->scrollArea()->verticalScrollBar();
    // The page has to be taller than its viewport. If it could not scroll, a scroll value of 0
    // would hold in any case and the checks below would say nothing.
    ASSERT_GT(scroll->maximum(), 0);

    // Space on the focused "Check Now" disables it: the focus must not pass on to "Quit Quillbay",
    // where the next Space would end the program, nor scroll the page down to it.
    page->checkNowButton()->setFocus();
    // When the focused widget is disabled or hidden, Qt passes the focus to the next one in the
    // tab order, and the scroll area may follow it.
    QTest::keyClick(page->checkNowButton(), Qt::Key_Space);
    ASSERT_TRUE(fx.network.hasPending());
    EXPECT_FALSE(page->quitButton()->hasFocus());
    EXPECT_EQ(scroll->value(), 0);
    // The answer hides Check Now and shows Skip and Download, a second moment at which the focus
    // could move on to Quit.
    fx.network.answerFeed(R"({"version":"2.0","url":"https://updates.example.org/r/2.0"})");
    EXPECT_FALSE(page->quitButton()->hasFocus());

    // Skip hides itself and Download.
    page->skipButton()->setFocus();
    // Skip disappears while it has the focus. The focus has to go to Check Now, which is back on
    // the page, so that another Space starts a check and does not end the program.
    QTest::keyClick(page->skipButton(), Qt::Key_Space);
    EXPECT_EQ(fx.updates.state(), UpdateService::State::current());
    EXPECT_FALSE(page->quitButton()->hasFocus());
    EXPECT_TRUE(page->checkNowButton()->hasFocus());
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_EQ(fx.app.terminations, 0);
}
