/*
 * Reads the program's widgets through QAccessible the way a screen reader would, checking role,
 * name, value, state and actions. The fixture installs three sets of accessibility factories once,
 * and its helpers turn a widget into its accessible interface. Actions are queued instead of run
 * at once, so tests that press something call drain() before they look at the effect. States are
 * read again after a widget changes, to show that the interface follows the widget.
 */
#include "Core/GlyphButton.h"
#include "Core/InlineSearchField.h"
#include "Core/KeyField.h"
#include "Core/KitAccessibility.h"
#include "Core/KitSwitch.h"
#include "Core/MetadataRow.h"
#include "Core/PopUpPicker.h"
#include "Core/SegmentedPicker.h"
#include "Core/SymbolButton.h"
#include "Modules/ModuleAccessibility.h"
#include "Core/SoftButton.h"
#include "MemoryDefaults.h"
#include "Modules/ModuleStrip.h"
#include "Modules/RecentFilesStrip.h"
#include "Services/SettingsStore.h"
#include "Onboarding/OnboardingFooter.h"
#include "Onboarding/ToolTour.h"
#include "Settings/SettingsAccessibility.h"
#include "Settings/SettingsView.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The factories the program installs. (Offscreen, Qt sends no accessibility events: the events are
// checked over AT-SPI in the e2e suite.)
class AccessibilityTest : public ::testing::Test {
protected:
    // The initializer of the function's static runs once per process, so the factories are not
    // installed again when the suite is repeated.
    static void SetUpTestSuite()
    {
        static const bool installed = [] {
            KitAccessibility::install();
            ModuleAccessibility::install();
            SettingsAccessibility::install();
            return true;
        }();
        (void)installed;
    }
    // Qt caches the interface and deletes it with its object, so callers must not delete it or use
    // it after the widget is gone. A null object gives a null interface.
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    static QString name(QAccessibleInterface* i) { return i->text(QAccessible::Name); }
    static QString value(QAccessibleInterface* i) { return i->text(QAccessible::Value); }
    // Runs what an action queued.
    static void drain() { QCoreApplication::sendPostedEvents(); }
};

TEST_F(AccessibilityTest, KitControlsReadWithTheirNameRoleAndValue)
{
    GlyphButton gear(QStringLiteral("gearshape"), QStringLiteral("Settings"), false, {});
    KitSwitch toggle;
    toggle.setAccessibleName(QStringLiteral("Launch at login"));
    KeyField keys;
    keys.setAccessibleName(QStringLiteral("Open Clipboard"));
    keys.setText(QStringLiteral("Super+Shift+V"));
    PopUpPicker delay({QStringLiteral("0.5 s"), QStringLiteral("1 s")}, 150);
    delay.setAccessibleName(QStringLiteral("Open on hover"));
    delay.setCurrentIndex(1);
    MetadataRow tempo(QStringLiteral("Tempo"), QStringLiteral("120 BPM"));

    struct Case {
        const char* what;
        QWidget* widget;
        QAccessible::Role role;
        QString name;
        // Null and empty differ here: a null value also demands that the control offers no text
        // interface.
        QString value; // null: none
    } cases[] = {
        {"an icon button is named by its help", &gear, QAccessible::Button, QStringLiteral("Settings"), {}},
        {"a switch is a check box", &toggle, QAccessible::CheckBox, QStringLiteral("Launch at login"), {}},
        {"a shortcut field's value is its combination", &keys, QAccessible::Button, QStringLiteral("Open Clipboard"),
         QStringLiteral("Super+Shift+V")},
        {"a pop-up's value is its choice", &delay, QAccessible::ComboBox, QStringLiteral("Open on hover"), QStringLiteral("1 s")},
        {"an inspector row's value is its value", &tempo, QAccessible::StaticText, QStringLiteral("Tempo"),
         QStringLiteral("120 BPM")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* i = of(c.widget);
        // ASSERT, since everything after it goes through the pointer.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(name(i), c.name);
        EXPECT_EQ(value(i), c.value);
        // A screen reader on AT-SPI reads a value as the control's text.
        QAccessibleTextInterface* text = i->textInterface();
        // QString compares null and empty as equal, so the check of the value alone could not tell
        // a missing value from an empty one. This one does: a value such as "1 s" requires a text
        // interface, and a null one forbids it.
        ASSERT_EQ(text != nullptr, !c.value.isNull());
        if (text) {
            // Reading from 0 to characterCount() also checks that the count covers the whole
            // value.
            EXPECT_EQ(text->text(0, text->characterCount()), c.value);
        }
    }
    EXPECT_TRUE(of(&toggle)->state().checkable);
    // Readers speak a button's description, not its text.
    EXPECT_EQ(of(&keys)->text(QAccessible::Description), QStringLiteral("Super+Shift+V"));
    // value(0) gives an empty string for an empty list, so a button without actions fails the
    // comparison instead of crashing.
    EXPECT_EQ(of(&gear)->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());

    // The value was "1 s" in the table above; after this change the same widget must read "0.5 s",
    // so the value cannot be fixed when the interface is made.
    delay.setCurrentIndex(0);
    EXPECT_EQ(value(of(&delay)), QStringLiteral("0.5 s"));
}

TEST_F(AccessibilityTest, ThePressOfAnIconButtonRunsFromTheEventLoop)
{
    // Incremented by the button's callback, which makes the moment of the click visible: 0
    // straight after doAction(), 1 once the queue has run.
    int clicks = 0;
    GlyphButton trash(QStringLiteral("trash"), QStringLiteral("Delete"), true, [&] { ++clicks; });
    of(&trash)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Inside the screen reader's request nothing runs: a press may open a menu with a loop of its own.
    EXPECT_EQ(clicks, 0);
    drain();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibilityTest, TheSearchFieldAndItsConcealedClearButtonAreNamed)
{
    InlineSearchField search(QStringLiteral("Search history"));
    // Invisible is also the state of a child whose window is not shown. Without this call the
    // clear button would stay invisible after text is entered, and the last check would fail.
    search.show();
    EXPECT_EQ(name(of(search.lineEdit())), QStringLiteral("Search history"));
    QAccessibleInterface* clear = of(search.clearButton());
    EXPECT_EQ(name(clear), QStringLiteral("Clear search"));
    EXPECT_TRUE(clear->state().invisible) << "hidden while there is no text";
    // The interface obtained earlier is kept and asked again, so its state must come from the
    // button as it is now.
    search.setText(QStringLiteral("abc"));
    EXPECT_FALSE(clear->state().invisible);
}

TEST_F(AccessibilityTest, ASegmentedPickerIsAGroupOfRadioButtons)
{
    SegmentedPicker picker({QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")}, 240);
    // The picker is never shown, so no layout gives it a size; the test does.
    picker.resize(picker.sizeHint());
    picker.setCurrentIndex(2);
    // Connected after setCurrentIndex(2), so that call cannot add to the count checked at the end.
    QSignalSpy activated(&picker, &SegmentedPicker::activated);
    QAccessibleInterface* group = of(&picker);
    ASSERT_EQ(group->childCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* segment = group->child(i);
        EXPECT_EQ(segment->role(), QAccessible::RadioButton);
        // Parent, child and index must agree, or a reader moving through the tree would lose its
        // place. Segments are no widgets the test could reach by itself; it gets them from the
        // group.
        EXPECT_EQ(segment->parent(), group);
        EXPECT_EQ(group->indexOfChild(segment), i);
        // Exactly one of the three is checked: index 2, "System", which is also the value of the
        // group.
        EXPECT_EQ(segment->state().checked, i == 2) << i;
        names << name(segment);
    }
    EXPECT_EQ(names, picker.titles());
    EXPECT_EQ(value(group), QStringLiteral("System"));

    // A press through accessibility has to act like a user's choice: it moves the index from 2 to
    // 0 and emits activated once.
    group->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    drain();
    EXPECT_EQ(picker.currentIndex(), 0);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_TRUE(group->child(0)->state().checked);
}

TEST_F(AccessibilityTest, TheSettingsSidebarIsAPageTabListWithItsSelection)
{
    SettingsSidebar sidebar(SettingsSection::general);
    sidebar.resize(sidebar.sizeHint());
    QAccessibleInterface* list = of(&sidebar);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    // ASSERT, because the loop below uses child(i) without a null check for each of the six
    // sections.
    ASSERT_EQ(list->childCount(), 6);
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list->child(i)->role(), QAccessible::PageTab);
        EXPECT_EQ(list->child(i)->state().selected, i == 0);
        names << name(list->child(i));
    }
    EXPECT_EQ(names, (QStringList{"General", "Modules", "Shortcuts", "Appearance", "Privacy", "About"}));

    // Child 4 is "Privacy" in the order of names above, counted from 0. The selection must move
    // there and leave child 0.
    list->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    drain();
    EXPECT_EQ(sidebar.selected(), SettingsSection::privacy);
    EXPECT_TRUE(list->child(4)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
}

TEST_F(AccessibilityTest, TheToolStripTilesAreTabsAndTheActiveOneIsSelected)
{
    ModuleStrip strip;
    // The order given here is the order of the tabs: clipboard 0, color 1, assets 2.
    strip.setModules({VarekModule::clipboard, VarekModule::color, VarekModule::assets});
    strip.resize(strip.sizeHint());
    QList<VarekModule> selected;
    QObject::connect(&strip, &ModuleStrip::selected, [&](VarekModule m) { selected.append(m); });
    QAccessibleInterface* tabs = of(&strip);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 3);
    EXPECT_EQ(name(tabs->child(1)), QStringLiteral("Color"));
    EXPECT_FALSE(tabs->child(1)->state().selected);

    // Sets the active tab from the program's side. The list compared at the end holds assets
    // alone, so this call must not emit selected.
    strip.setActive(VarekModule::color);
    EXPECT_TRUE(tabs->child(1)->state().selected);

    // Unlike setActive(), a press does emit selected, once, with the module of the pressed tile.
    tabs->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    drain();
    EXPECT_EQ(selected, QList<VarekModule>{VarekModule::assets});
}

TEST_F(AccessibilityTest, RecentFilesAreNamedChipsOrAListOfRowsWithTheirSummaries)
{
    QTemporaryDir dir;
    QList<RecentFile> items;
    for (const char* file : {"a.png", "b.png", "c.png", "d.png"}) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        // The temporary QFile creates an empty file and closes it at the end of the statement, so
        // each path in the list exists on disk.
        QFile(path).open(QIODevice::WriteOnly);
        items.append({path, QString::fromLatin1(file), QStringLiteral("64 × 48 · PNG"), 1});
    }
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    bool expanded = false;
    RecentFilesStrip strip({.symbol = QStringLiteral("photo")}, {.setExpanded = [&](bool on) { expanded = on; }},
                           settings, nullptr, nullptr);
    // The strip starts collapsed but gets the expanded height at once, so there is room for the
    // rows later.
    strip.resize(600, int(RecentFilesStrip::kExpandedHeight));
    strip.setItems(items);

    // value() gives null when there is no such entry, and a null object has no interface, so an
    // empty strip ends at the ASSERT.
    QAccessibleInterface* chip = of(strip.entries().value(0));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->role(), QAccessible::Button);
    EXPECT_EQ(name(chip), QStringLiteral("a.png"));
    EXPECT_EQ(chip->text(QAccessible::Description), QStringLiteral("64 × 48 · PNG"));
    QAccessibleInterface* toggle = of(strip.toggleButton());
    // The number is the count of items, the four staged above, not the count of those that fit.
    EXPECT_EQ(name(toggle), QStringLiteral("Show all · 4"));
    EXPECT_TRUE(toggle->state().expandable);
    EXPECT_TRUE(toggle->state().collapsed);

    strip.setExpanded(true);
    // Fetched from entries() again, because expanding turns the chips into list rows with another
    // role. Index 3 is the last of the four files.
    QAccessibleInterface* row = of(strip.entries().value(3));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(name(row), QStringLiteral("d.png"));
    EXPECT_EQ(row->text(QAccessible::Description), QStringLiteral("64 × 48 · PNG"));
    EXPECT_EQ(row->parent()->role(), QAccessible::List);
    EXPECT_EQ(name(row->parent()), QStringLiteral("Recent files"));
    // The toggle's interface was obtained while collapsed; its name and state must have changed
    // with the strip.
    EXPECT_EQ(name(toggle), QStringLiteral("Show less"));
    EXPECT_TRUE(toggle->state().expanded);
}

TEST_F(AccessibilityTest, TheTourPickerReadsTheShownToolAsCheckedAndTheFirstPageHasNoBack)
{
    // Two buttons, one of them selected, so a button that always read as checked would fail on the
    // other.
    ToolTourPickerButton shown(VarekModule::color, NotchTheme::spectrum);
    ToolTourPickerButton other(VarekModule::assets, NotchTheme::spectrum);
    shown.setSelected(true);
    EXPECT_EQ(of(&shown)->role(), QAccessible::RadioButton);
    EXPECT_EQ(name(of(&shown)), QStringLiteral("Color"));
    EXPECT_TRUE(of(&shown)->state().checked);
    EXPECT_FALSE(of(&other)->state().checked);

    QWidget footer;
    // Owned by the footer, which deletes it at the end of the test.
    auto* back = new FooterBackButton(&footer);
    // With its parent on screen, the button's invisibility can come only from its own hidden
    // state.
    footer.show();
    EXPECT_TRUE(of(back)->state().invisible) << "no Back on the first page";
    back->setShown(true);
    EXPECT_FALSE(of(back)->state().invisible);
}

TEST_F(AccessibilityTest, AWindowIsAWindowNamedByItsTitle)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillbay Settings"));
    EXPECT_EQ(of(&window)->role(), QAccessible::Window);
    EXPECT_EQ(name(of(&window)), QStringLiteral("Quillbay Settings"));
    // A plain QWidget with a parent is not a window, so the Window role must depend on being top
    // level and not on the class.
    QWidget inner(&window);
    EXPECT_EQ(of(&inner)->role(), QAccessible::Client);
}

} // namespace
