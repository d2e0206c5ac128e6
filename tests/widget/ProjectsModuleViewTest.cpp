/*
 * Drives the projects tool with real folders in a temporary directory and a fake shelf for the
 * store, dialogs, workspace and background work. Pinned folders go into the store and the view
 * shows them as rows; clicks, keys, drags and menu actions on those rows are then checked against
 * the store's order, the folders opened and the number of times the panel was dismissed. Opening
 * and revealing wait for background work, so the tests call env.settle() before they look at the
 * result.
 */
#include "RecordingPanel.h"
#include "Core/DropWell.h"
#include "Core/EffectiveScheme.h"
#include "Core/FilledButton.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "KitTestSupport.h"
#include "MemoryDefaults.h"
#include "Platform/Facility.h"
#include "Modules/ModuleHeightKey.h"
#include "Modules/Projects/ProjectsModuleView.h"
#include "Services/SettingsStore.h"
#include "Utilities/StrictUuid.h"
#include "support/FakeShelf.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Owns the store, the fakes and one view per test. The view is declared last and so is destroyed
// first, while the projects, settings and panel it was given still exist.
class ProjectsViewTest : public ::testing::Test {
protected:
    ProjectsViewTest() : settings(defaults) {}

    // Creates the folders on disk before pinning them, because opening a row depends on its folder
    // being there. The names go to the store in one call and keep their order.
    void pin(const QStringList& names)
    {
        QList<QUrl> urls;
        for (const QString& n : names) {
            QDir().mkpath(files.filePath(n));
            urls.append(QUrl::fromLocalFile(files.filePath(n)));
        }
        env.projects().add(urls);
    }
    // Builds the view on first use, so a test can pin folders before or after the view exists. The
    // dark override keeps the desktop's scheme out of the result, and later calls return the same
    // view.
    ProjectsModuleView& view()
    {
        if (!view_) {
            view_ = std::make_unique<ProjectsModuleView>(
                [] {}, ProjectsModuleView::Services{env.projects(), settings, &panel});
            EffectiveScheme::setOverride(view_.get(), ColorScheme::dark);
            view_->resize(640, 336);
            view_->show();
        }
        return *view_;
    }
    // Gives -1 when the view publishes no height, which no expected height can match. Calling it
    // builds the view if needed.
    double published() { return ModuleHeightKey::merged(&view()).value_or(-1); }
    // Reads the store and not the widgets, so a reorder that only moved rows on screen would not
    // pass.
    QStringList order()
    {
        QStringList out;
        for (const Project& p : env.projects().projects())
            out.append(p.displayName);
        return out;
    }
    // A row drag entering `row`, as the drag machinery delivers it.
    static void dragOver(QWidget* row, const QString& text)
    {
        QMimeData data;
        data.setText(text);
        // Only the enter event is sent, with no drop after it: the reorder has to happen while the
        // drag is still under way. Acceptance is expected for foreign text too, which the row
        // takes without acting on it.
        QDragEnterEvent enter(QRect(row->rect()).center(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(row, &enter);
        EXPECT_TRUE(enter.isAccepted());
    }

    ScopedClock installClock{&env.clock};
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeShelf env{settings};
    RecordingPanel panel;
    QTemporaryDir files;
    std::unique_ptr<ProjectsModuleView> view_;
};

} // namespace

TEST_F(ProjectsViewTest, AnEmptyListOffersToChooseAFolder)
{
    EXPECT_TRUE(view().dropWell()->isVisibleTo(&view()));
    ASSERT_NE(view().chooseButton(), nullptr);
    EXPECT_EQ(view().chooseButton()->text(), QStringLiteral("Choose Folder…"));
    EXPECT_EQ(view().addButton()->toolTip(), QStringLiteral("Add project folder"));
    EXPECT_EQ(published(), 272);
    // The button's click reaches the Application facility, so a fake has to be installed before
    // it. The fixture does not install one itself.
    FakeApplication application;
    Platform::ScopedInstall<Application> installApp(&application);
    view().chooseButton()->click();
    EXPECT_EQ(env.dialogs.opened, 1);
    // Answers the open dialog with no folder chosen, so the request does not stay open when the
    // test ends.
    env.dialogs.answerFolders(std::nullopt);
}

TEST_F(ProjectsViewTest, RowsPublishTheirHeightAndScrollFromFive)
{
    pin({"A"});
    EXPECT_EQ(published(), 166);
    // Six rows would need more room than the tool may take. The height stops at 336, which is also
    // the height the view was given, and the remaining rows are reached by scrolling.
    pin({"B", "C", "D", "E", "F"});
    EXPECT_EQ(published(), 336);
    EXPECT_EQ(view().rows().size(), 6);
    EXPECT_GT(view().scrollArea()->widget()->height(), view().scrollArea()->height());
}

TEST_F(ProjectsViewTest, AClickOpensTheFolderAndClosesThePanelUnlessRenamingOrMissing)
{
    pin({"A", "B"});
    ProjectRow* a = view().rows().at(0);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(60, 20));
    // The folder is looked at by a worker for user files first, never on the main thread.
    EXPECT_TRUE(env.workspace.opened.isEmpty());
    env.settle();
    ASSERT_EQ(env.workspace.opened.size(), 1);
    EXPECT_EQ(env.workspace.opened.first(), QUrl::fromLocalFile(files.filePath("A")));
    EXPECT_EQ(panel.dismissals, 1);

    // While the name is being edited a click on the row must not open the folder. Nothing has
    // settled yet at the next check, but the count taken after the later settle() covers this
    // click as well.
    view().beginRename(a->project());
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(300, 20));
    EXPECT_EQ(env.workspace.opened.size(), 1);

    // The folder disappears after it was pinned. The worker finds it missing, so the counts stay
    // at one opening and one dismissal, both from the first click.
    QDir(files.filePath("B")).removeRecursively();
    QTest::mouseClick(view().rows().at(1), Qt::LeftButton, {}, QPoint(60, 20));
    env.settle();
    EXPECT_EQ(env.workspace.opened.size(), 1);
    EXPECT_EQ(panel.dismissals, 1);
}

TEST_F(ProjectsViewTest, RenamingInPlace)
{
    pin({"Site"});
    ProjectRow* row = view().rows().first();
    // The row's buttons appear on hover. By position, 0 starts the rename and 1 shows the folder.
    hover(row, true);
    ASSERT_EQ(row->hoverButtons().size(), 3);
    EXPECT_EQ(row->hoverButtons().at(1)->toolTip(), QStringLiteral("Show in File Manager"));
    row->hoverButtons().at(0)->click(); // "pencil"
    ASSERT_NE(row->nameField(), nullptr);
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("Site"));
    // The hover buttons give way to the name field for as long as the rename lasts, even with the
    // pointer still over the row.
    EXPECT_FALSE(row->hoverButtons().first()->isVisibleTo(row));
    row->nameField()->selectAll();
    // The spaces around the typed name are trimmed when Return commits it: "  Client  " is stored
    // as "Client".
    QTest::keyClicks(row->nameField(), QStringLiteral("  Client  "));
    QTest::keyClick(row->nameField(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(env.projects().projects().first().displayName, QStringLiteral("Client"));
    EXPECT_EQ(row->nameField(), nullptr);

    // An empty name is the folder's own.
    view().beginRename(row->project());
    row->nameField()->clear();
    // QLineEdit::clear() emits textChanged but not textEdited, which is for typing. Setting the
    // draft as well makes it empty either way.
    view().setDraftName(QString());
    QTest::keyClick(row->nameField(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(env.projects().projects().first().displayName, QStringLiteral("Site"));
}

TEST_F(ProjectsViewTest, RowsReorderLiveAsTheDragEntersThem)
{
    pin({"A", "B", "C", "D"});
    // The list keeps the rows at their first positions: at(0) stays A's widget wherever it moves,
    // while view().rows() gives the current order.
    const QList<ProjectRow*> rows = view().rows();
    const QString a = StrictUuid::canonical(rows.at(0)->project().id);
    // The first row dragged down over the second, then the third.
    dragOver(rows.at(1), a);
    EXPECT_EQ(order(), (QStringList{"B", "A", "C", "D"}));
    dragOver(rows.at(2), a);
    EXPECT_EQ(order(), (QStringList{"B", "C", "A", "D"}));
    // The widgets follow without being rebuilt.
    EXPECT_EQ(view().rows().at(2), rows.at(0));
    EXPECT_LT(rows.at(2)->y(), rows.at(0)->y());

    // The number of pending writes is the baseline for three drags that must change nothing: a row
    // over itself, text that is no id, and a well-formed id that belongs to no project.
    const int writes = env.background.pendingWrites(env.projectsPath());
    dragOver(rows.at(0), a); // over itself
    dragOver(rows.at(3), QStringLiteral("not a uuid"));
    dragOver(rows.at(3), StrictUuid::canonical(QUuid::createUuid()));
    EXPECT_EQ(order(), (QStringList{"B", "C", "A", "D"}));
    EXPECT_EQ(env.background.pendingWrites(env.projectsPath()), writes);

    // The fourth up onto the second.
    dragOver(view().rows().at(1), StrictUuid::canonical(rows.at(3)->project().id));
    EXPECT_EQ(order(), (QStringList{"B", "D", "C", "A"}));
}

TEST_F(ProjectsViewTest, DroppedFoldersArePinnedAndFilesAloneAreRefused)
{
    QDir().mkpath(files.filePath("X"));
    QDir().mkpath(files.filePath("Y"));
    QFile f(files.filePath("note.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Sends the enter event and then the drop, as a real drag does, and answers with the
    // acceptance of the drop alone.
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view(), &enter);
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(drop({QUrl::fromLocalFile(files.filePath("note.txt"))}));
    // One folder is enough for the drop to be taken. The file among them is skipped, so the list
    // holds X and Y and no entry for note.txt.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(files.filePath("X")), QUrl::fromLocalFile(files.filePath("Y")),
                      QUrl::fromLocalFile(files.filePath("note.txt"))}));
    EXPECT_EQ(order(), (QStringList{"X", "Y"}));
    EXPECT_FALSE(view().isTargeted());
}

TEST_F(ProjectsViewTest, TheContextMenuInItsOrder)
{
    QStringList titles;
    for (const auto& e : ProjectRow::menuEntries())
        titles.append(e.title);
    EXPECT_EQ(titles, (QStringList{"Open in File Manager", "Show in File Manager", "Rename…", "", "Remove"}));
    pin({"A"});
    // The pointer is good for the three actions below but not after the last one, which removes
    // the row from the view.
    ProjectRow* row = view().rows().first();
    row->perform(ProjectRow::MenuEntry::Action::reveal);
    env.settle();
    EXPECT_EQ(env.workspace.revealed, QStringList{files.filePath("A")});
    row->perform(ProjectRow::MenuEntry::Action::open);
    EXPECT_EQ(panel.dismissals, 0); // the menu's open keeps the panel
    row->perform(ProjectRow::MenuEntry::Action::remove);
    drainEvents();
    EXPECT_TRUE(view().rows().isEmpty());
}

TEST_F(ProjectsViewTest, RowsAnswerTheKeyboard)
{
    pin({"A", "B", "C"});
    view();
    // Qt gives keyboard focus only within the active window, so without this the row could not
    // report hasFocus().
    QApplication::setActiveWindow(&view());
    ProjectRow* a = view().rows().at(0);
    a->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(order(), (QStringList{"B", "A", "C"}));
    // A goes from the second place to the last. The same key once more finds no row below and
    // leaves the order as it is, without wrapping round.
    QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier); // already last
    EXPECT_EQ(order(), (QStringList{"B", "C", "A"}));
    QTest::keyClick(a, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(order(), (QStringList{"B", "A", "C"}));
    EXPECT_TRUE(a->hasFocus());

    // The Menu key and Shift+F10 open the row's menu (rename, show, remove).
    for (const auto& [key, mods] : {std::pair(Qt::Key_Menu, Qt::KeyboardModifiers()),
                                    std::pair(Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier))}) {
        QStringList shown;
        // The menu runs its own event loop inside keyClick(), so the timer is set beforehand and
        // fires while the menu is open. It records the titles and closes the menu, which lets
        // keyClick() return.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    shown.append(action->text());
                menu->close();
            }
        });
        QTest::keyClick(a, key, mods);
        EXPECT_EQ(shown, (QStringList{"Open in File Manager", "Show in File Manager", "Rename…", "", "Remove"}));
    }
    // Return opens the folder as a click does.
    QTest::keyClick(a, Qt::Key_Return);
    env.settle();
    ASSERT_EQ(env.workspace.opened.size(), 1);
    EXPECT_EQ(env.workspace.opened.first(), QUrl::fromLocalFile(files.filePath("A")));
    EXPECT_EQ(panel.dismissals, 1);
}
