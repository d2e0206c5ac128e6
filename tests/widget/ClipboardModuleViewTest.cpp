#include "Core/EmptyStateView.h"
#include "Core/Motion.h"
#include "Core/GlyphButton.h"
#include "Core/InlineSearchField.h"
#include "RecordingPanel.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardModuleView.h"
#include "Modules/Clipboard/ClipboardRow.h"
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleHeightKey.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"
#include "Utilities/RelativeTime.h"
#include "support/FakeClipboardHistory.h"
#include "support/TestImages.h"
#include "support/TestSupport.h"
#include "support/WidgetRender.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Works from the real clock, not from the fixture's fake one; minutesAgo(2) is the current
// reference time less 120 seconds.
double minutesAgo(double minutes)
{
    return ClipItem::referenceSeconds(QDateTime::currentDateTimeUtc()) - minutes * 60;
}

// Every call makes a fresh id, so entries with equal text stay distinct. The kind is text here;
// tests that need a link change it afterwards.
ClipItem textEntry(const QString& text, double minutes = 1, bool pinned = false,
                   std::optional<QString> app = std::nullopt)
{
    ClipItem e;
    e.id = QUuid::createUuid();
    e.kind = ClipItem::Kind::text;
    e.text = text;
    e.date = minutesAgo(minutes);
    e.pinned = pinned;
    e.appName = std::move(app);
    return e;
}

// Newest first: "entry 0" is one minute old, "entry 1" two minutes, so list order and dates agree.
QList<ClipItem> texts(int n)
{
    QList<ClipItem> out;
    for (int i = 0; i < n; ++i)
        out.append(textEntry(QStringLiteral("entry %1").arg(i), i + 1));
    return out;
}

class ClipboardModuleViewTest : public ::testing::Test {
protected:
    ClipboardModuleViewTest() : settings(defaults)
    {
        // Entry dates come from the real clock, so the fake wall clock starts at the same moment;
        // otherwise the ages shown in the rows would be off.
        clock.setWallNow(QDateTime::currentDateTimeUtc());
    }

    // May be called several times in one test; each call replaces history and view, while settings
    // and the counters carry over. The default height of 402 is the tallest the view asks for in
    // the height test.
    ClipboardModuleView& open(const QList<ClipItem>& items, QSize size = {640, 402})
    {
        history = std::make_unique<FakeClipboardHistory>(settings, items);
        view = std::make_unique<ClipboardModuleView>([this] { ++backs; }, *history->service, settings, haptics, &panel);
        EffectiveScheme::setOverride(view.get(), ColorScheme::dark);
        view->resize(size);
        view->show();
        return *view;
    }
    // The event goes straight to the search field's line edit and is handled before this returns,
    // so no window activation is needed. Pass `text` when the key is meant to type a character.
    void press(Qt::Key key, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view->searchField()->lineEdit(), &e);
    }
    // Searches the built rows alone: an entry scrolled far out of view gives null even though the
    // history still holds it.
    ClipboardRow* rowTitled(const QString& title) const
    {
        for (ClipboardRow* r : view->rows())
            if (r->item().title() == title)
                return r;
        return nullptr;
    }
    QString selectedTitle() const
    {
        const auto s = view->model().selection();
        for (ClipboardRow* r : view->rows())
            if (s && r->item().id == *s)
                return r->item().title();
        return QStringLiteral("<none>");
    }

    // Opens the row's context menu the way a right click does and, once it is up, runs `whileOpen` and
    // then chooses `entry` with the keyboard. The menu's loop and every deferred deletion run out.
    QStringList chooseFromMenu(ClipboardRow* row, const QString& entry, const std::function<void()>& whileOpen = {})
    {
        QStringList shown;
        // Sending the context menu event blocks until the menu closes, so the choice is queued
        // beforehand and runs inside the menu's own loop.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu up, `shown` stays empty and a caller that compares the entries fails.
            if (!menu)
                return;
            if (whileOpen)
                whileOpen();
            for (QAction* a : menu->actions()) {
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
                // The loop goes on after a match so that `shown` lists the whole menu.
                if (a->text() == entry)
                    menu->setActiveAction(a);
            }
            // Return triggers the active entry and closes the menu, which lets the blocked
            // sendEvent below return.
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at(100, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
        QApplication::sendEvent(row, &event);
        // One pass can queue work for the next, hence the repeats. Deferred deletions wait for a
        // return to the event loop, which a test body does not make, so they are sent by hand.
        for (int i = 0; i < 3; ++i) {
            drainEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return shown;
    }

    FakeClock clock;
    ScopedClock installClock{&clock};
    Motion::ScopedInstant instant;
    MemoryDefaults defaults;
    SettingsStore settings;
    FakeHaptics haptics;
    RecordingPanel panel;
    std::unique_ptr<FakeClipboardHistory> history;
    // Declared after the history so that it is destroyed first; it holds a reference to the
    // history's service.
    std::unique_ptr<ClipboardModuleView> view;
    int backs = 0;
};

// The rightmost column of the band `top` … `bottom` of a row's image, right of its preview, that differs
// from the row's own fill there.
int inkRight(const QImage& image, int top, int bottom)
{
    const int left = 42;
    // The pixel at (42, top) stands for the fill, so it must be free of ink: were it part of a
    // glyph, the fill itself would count as ink.
    const QRgb background = image.pixel(left, top);
    // Stays -1 when the whole band has the fill's colour.
    int right = -1;
    // The last 12 columns are left out of the search, and `bottom` itself is not scanned.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < image.width() - 12; ++x)
            if (image.pixel(x, y) != background)
                right = std::max(right, x);
    return right;
}

} // namespace

TEST_F(ClipboardModuleViewTest, HeightsEmptyStatesAndHeader)
{
    struct Case {
        int entries;
        double height;
    };
    // Each row adds 44: one entry gives 198 and five give 198 + 4 * 44 = 374. Six would need 418
    // and are held at the limit of 402, the same as twenty. The empty state has its own height of
    // 246.
    for (const Case c : {Case{0, 246}, {1, 198}, {5, 374}, {6, 402}, {20, 402}}) {
        SCOPED_TRACE(c.entries);
        open(texts(c.entries));
        EXPECT_EQ(ModuleHeightKey::merged(view.get()), c.height);
        // Only the rows in and near the visible part of the list are built.
        if (c.entries <= 6)
            EXPECT_EQ(view->rows().size(), c.entries);
        else
            EXPECT_LT(view->rows().size(), 12);
        EXPECT_EQ(view->headerActions()->isHidden(), c.entries == 0);
    }

    open({});
    EXPECT_TRUE(view->list()->isHidden());
    EXPECT_EQ(view->emptyState()->symbol(), "list.clipboard");
    EXPECT_EQ(view->emptyState()->message(), "No copied items yet");
    EXPECT_EQ(view->emptyState()->hint(), "Anything you copy shows up here");

    // A query matching nothing: its own empty state without a hint, and the full count in the header.
    open(texts(3));
    view->searchField()->setText(QStringLiteral("zebra"));
    EXPECT_EQ(view->emptyState()->symbol(), "magnifyingglass");
    EXPECT_EQ(view->emptyState()->message(), "Nothing matches");
    EXPECT_EQ(view->emptyState()->hint(), std::nullopt);
    // The header depends on the history, not on the matches: three entries are still there, so its
    // actions stay.
    EXPECT_FALSE(view->headerActions()->isHidden());
    EXPECT_EQ(ModuleHeightKey::merged(view.get()), 246);

    // "Clear history" keeps the pins; the header goes only with the last entry.
    open({textEntry("a"), textEntry("b", 2, true)});
    // Of the two entries "a" goes and the pinned "b" stays, which leaves the history non-empty and
    // the header in place.
    view->clearButton()->click();
    ASSERT_EQ(view->rows().size(), 1);
    EXPECT_EQ(view->rows().first()->item().title(), "b");
    EXPECT_FALSE(view->headerActions()->isHidden());
}

TEST_F(ClipboardModuleViewTest, HistoryTextIsDrawnPlain)
{
    // A copied HTML snippet keeps its markup on screen: wider than the text it would render as.
    auto titleInk = [this](const QString& text) {
        open({textEntry(text)});
        ClipboardRow* row = view->rows().first();
        EXPECT_EQ(row->titleText(), text);
        // The first row is selected on opening, and a selected row shows its buttons; these would
        // count as ink beyond the title.
        row->setSelected(false);
        const QImage image = renderWidget(row, ColorScheme::dark, 1);
        return inkRight(image, 8, 20);
    };
    const int markup = titleInk(QStringLiteral("<b>bold</b>"));
    const int plain = titleInk(QStringLiteral("bold"));
    // If the markup were interpreted, both titles would read "bold" and end at nearly the same
    // column; the literal tags must push the end at least 21 pixels further.
    EXPECT_GT(markup, plain + 20);

    // The app name reaches the subtitle, so it needs the same check as the title.
    open({textEntry("x", 1, false, QStringLiteral("<i>Editor</i>"))});
    EXPECT_TRUE(view->rows().first()->subtitleText().contains("<i>Editor</i>"));
}

TEST_F(ClipboardModuleViewTest, AppearingSelectsTheFirstAndHoverNeverScrolls)
{
    open(texts(20), {640, 402});
    EXPECT_EQ(selectedTitle(), "entry 0");
    EXPECT_EQ(view->scrollOffset(), 0);

    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(selectedTitle(), "entry 10");
    // Kept for the comparison after the hover: selecting by keyboard moves the list, selecting by
    // pointer must not.
    const int scrolled = view->scrollOffset();
    EXPECT_GT(scrolled, 0); // the keyboard brings the row to the centre

    // The pointer resting on another row selects it and leaves the list where it is.
    ClipboardRow* other = rowTitled("entry 12");
    // The row is two below the selected one, close enough to the visible part to have been built.
    ASSERT_NE(other, nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(other, &enter);
    EXPECT_EQ(selectedTitle(), "entry 12");
    EXPECT_EQ(view->scrollOffset(), scrolled);
    EXPECT_TRUE(other->isSelected());
    EXPECT_FALSE(other->pinButton()->isHidden());
}

TEST_F(ClipboardModuleViewTest, ReturnWritesBackAndDismisses)
{
    open({textEntry("first"), textEntry("second", 2)});
    // Opening selects "first", so a single Down reaches "second".
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(history->pasteboard.contents.string, "second");
    EXPECT_EQ(panel.dismissals, 1);
    EXPECT_EQ(haptics.count, 1);

    settings.setHapticFeedback(false);
    view->rows().first()->setSelected(true);
    // "first" is still the top row here, so using "second" has not moved it up. The click lands at
    // x 200, in the text part to the right of the preview.
    QTest::mouseClick(view->rows().first(), Qt::LeftButton, {}, QPoint(200, 20)); // a click uses the row
    EXPECT_EQ(history->pasteboard.contents.string, "first");
    EXPECT_EQ(panel.dismissals, 2);
    // The dismissal count rose to 2 while this one stayed at 1: with the setting off, using an
    // entry still works but gives no haptic.
    EXPECT_EQ(haptics.count, 1);
}

TEST_F(ClipboardModuleViewTest, ListKeysActWhileTheSearchFieldHasFocus)
{
    open({textEntry("apple"), textEntry("apricot", 2), textEntry("banana", 3)});
    // Passing the text makes the line edit insert the letter; "ap" then keeps apple and apricot
    // and drops banana.
    press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_P, QStringLiteral("p"));
    EXPECT_EQ(view->searchField()->text(), "ap");
    ASSERT_EQ(view->rows().size(), 2);

    // With the cursor in front of "ap", a Delete handled by the line edit would remove the "a". At
    // the end of the text it would change nothing and the check below would prove little.
    view->searchField()->lineEdit()->setCursorPosition(0);
    press(Qt::Key_Down);
    EXPECT_EQ(selectedTitle(), "apricot");
    press(Qt::Key_Delete); // deletes the entry, not a character of the query
    EXPECT_EQ(view->searchField()->text(), "ap");
    ASSERT_EQ(view->rows().size(), 1);
    // The deleted row was the last match, so the selection moves to the one that is left.
    EXPECT_EQ(selectedTitle(), "apple");
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(selectedTitle(), "apple");

    view->searchField()->setText(QString());
    for (const ClipItem& e : history->service->items())
        history->service->deleteItem(e);
    press(Qt::Key_Return); // nothing to use: consumed, nothing written
    press(Qt::Key_Delete);
    EXPECT_EQ(panel.dismissals, 0);
}

// The row's menu runs its own loop inside the row's event handler: what it chooses rebuilds the list,
// and the row under the menu must survive until the handler is done.
TEST_F(ClipboardModuleViewTest, RowMenuActionsRebuildTheList)
{
    // Kept by name for their ids. Each choice rebuilds the list, so rows are looked up by id again
    // instead of holding on to a row pointer.
    const ClipItem first = textEntry("first");
    const ClipItem second = textEntry("second", 2);
    const ClipItem third = textEntry("third", 3);
    open({first, second, third});

    EXPECT_EQ(chooseFromMenu(view->row(second.id), "Pin"), QStringList({"Copy Again", "Pin", "-", "Delete"}));
    ASSERT_EQ(view->rows().size(), 3);
    // "second" is older than "first" and still comes before it once pinned.
    EXPECT_EQ(view->rows().first()->item().id, second.id); // pinned first
    EXPECT_TRUE(view->rows().first()->item().pinned);
    // The toggle keeps its place at index 1 and changes its wording with the entry's state.
    EXPECT_EQ(chooseFromMenu(view->row(second.id), "Unpin").at(1), "Unpin");
    EXPECT_FALSE(view->row(second.id)->item().pinned);

    chooseFromMenu(view->row(second.id), "Delete");
    ASSERT_EQ(history->service->items().size(), 2);
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_EQ(view->row(second.id), nullptr);

    // The list rebuilt under the open menu, its own entry gone: the choice finds nothing to act on.
    chooseFromMenu(view->row(third.id), "Delete", [&] { history->service->deleteItem(third); });
    // Two entries were left and the callback removed "third"; a count of 1 shows that the late
    // choice deleted nothing else.
    EXPECT_EQ(history->service->items().size(), 1);
    EXPECT_EQ(view->rows().size(), 1);

    chooseFromMenu(view->row(first.id), "Copy Again");
    EXPECT_EQ(history->pasteboard.contents.string, "first");
    EXPECT_EQ(panel.dismissals, 1);
}

// The panel grows while the tool appears: the newest entry is selected and fully in view once it has.
TEST_F(ClipboardModuleViewTest, NewestRowInViewAfterTheAppearAnimation)
{
    // Six entries are the first count whose natural height exceeds 402, seven go slightly further,
    // and sixty are far more than fit in view.
    for (int entries : {6, 7, 60}) {
        SCOPED_TRACE(entries);
        // Opens at 120, lower than the 198 a single entry asks for, so the first layout has almost
        // no room for the list.
        open(texts(entries), {588, 120});
        for (int h = 140; h <= 402; h += 20)
            view->resize(588, std::min(h, 402));
        // The loop steps from 140 to 400, so the final height is set here.
        view->resize(588, 402);
        EXPECT_EQ(selectedTitle(), "entry 0");
        EXPECT_EQ(view->scrollOffset(), 0);
        // A row's position less the scroll offset is its distance from the top of the visible
        // area; 0 means nothing of it is cut off.
        EXPECT_EQ(view->rows().first()->y() - view->scrollOffset(), 0);
    }
}

// Rows are built for what is in view: moving to the end of a long list builds the last rows and lets
// go of the first ones.
TEST_F(ClipboardModuleViewTest, RowsFollowTheScrolling)
{
    open(texts(200));
    // The number built at the top of the list serves as the upper bound after scrolling.
    const qsizetype built = view->rows().size();
    for (int i = 0; i < 199; ++i)
        press(Qt::Key_Down);
    drainEvents();
    // Rows that were let go remain children of the host until their deletion is delivered; without
    // this the last count would include them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(selectedTitle(), "entry 199");
    EXPECT_EQ(view->rows().last()->item().title(), "entry 199");
    EXPECT_LE(view->rows().size(), built);
    // Compares the rows the view keeps track of with those that exist, so a row dropped from the
    // list but left alive would show up.
    EXPECT_EQ(view->host()->findChildren<ClipboardRow*>().size(), view->rows().size());
}

TEST_F(ClipboardModuleViewTest, EveryRowTellsItsAgeFromOneNow)
{
    // Ages 7 s, 17 s, 27 s … apart from the 45 s and one-minute steps. Rows drawn or built later (as the
    // list scrolls) still tell their age from the moment the list was shown.
    QList<ClipItem> items;
    for (int i = 0; i < 40; ++i)
        items.append(textEntry(QStringLiteral("entry %1").arg(i), (7 + 10.0 * i) / 60));
    open(items);
    const QDateTime shown = clock.wallNow();
    clock.advance(25);
    const auto check = [&](const QDateTime& now) {
        for (ClipboardRow* row : view->rows()) {
            SCOPED_TRACE(row->item().title().toStdString());
            EXPECT_TRUE(row->subtitleText().endsWith(RelativeTime::string(row->item().dateTime(), now)))
                << row->subtitleText().toStdString();
        }
    };
    check(shown);
    for (int i = 0; i < 39; ++i)
        press(Qt::Key_Down);
    drainEvents();
    EXPECT_EQ(view->rows().last()->item().title(), "entry 39");
    check(shown);
    // Shown again, the list takes a new now for all its rows.
    view->hide();
    clock.advance(40);
    view->show();
    check(clock.wallNow());
}

TEST_F(ClipboardModuleViewTest, RowParts)
{
    ClipItem image;
    image.id = QUuid::createUuid();
    image.kind = ClipItem::Kind::image;
    image.imageData = pngBytes(40, 20, QColor(40, 180, 220));
    image.imageType = QStringLiteral("public.png");
    image.date = minutesAgo(0);
    // Takes over everything from the valid image; only the id and the bytes differ, so the
    // fallback symbol comes from data that cannot be decoded.
    ClipItem broken = image;
    broken.id = QUuid::createUuid();
    broken.imageData = QByteArray("not an image");
    ClipItem noFiles;
    noFiles.id = QUuid::createUuid();
    noFiles.kind = ClipItem::Kind::files;
    noFiles.paths = QStringList();
    noFiles.date = minutesAgo(0);
    ClipItem link = textEntry("https://example.org/a");
    link.kind = ClipItem::Kind::link;
    open({image, broken, noFiles, link, textEntry("pinned", 9, true)});

    // No symbol means the preview shows the picture itself.
    EXPECT_EQ(view->row(image.id)->previewSymbol(), std::nullopt);
    EXPECT_EQ(view->row(broken.id)->previewSymbol(), "photo");
    EXPECT_EQ(view->row(noFiles.id)->previewSymbol(), "doc");
    EXPECT_EQ(view->row(link.id)->previewSymbol(), "link");
    EXPECT_TRUE(view->row(image.id)->subtitleText().endsWith("now"));

    // The pinned entry is the oldest and was passed last, yet its row comes first.
    ClipboardRow* pinned = view->rows().first();
    ASSERT_TRUE(pinned->item().pinned);
    pinned->setSelected(true);
    EXPECT_EQ(pinned->pinButton()->symbol(), "pin.slash");
    EXPECT_EQ(pinned->pinButton()->toolTip(), "Unpin");
    pinned->pinButton()->click();
    // The service's own list still has the entry at the end, where it was passed in; putting pins
    // first shows in the rows.
    EXPECT_FALSE(history->service->items().last().pinned);
    pinned->deleteButton()->click();
    EXPECT_EQ(history->service->items().size(), 4);
}

// The file icon is the desktop's own, often a white page: on the light tile it needs an edge as dark
// as the symbols of the other kinds.
TEST_F(ClipboardModuleViewTest, FileIconStandsOutInBothSchemes)
{
    // Must outlive the rendering: the directory and its file are removed when it goes out of
    // scope.
    QTemporaryDir files;
    QFile(files.filePath("notes.txt")).open(QIODevice::WriteOnly);
    ClipItem docs;
    docs.id = QUuid::createUuid();
    docs.kind = ClipItem::Kind::files;
    docs.paths = QStringList{files.filePath("notes.txt")};
    docs.date = minutesAgo(1);
    const ClipItem text = textEntry("words", 2);
    // The strongest difference from the tile's fill inside the tile, in grey levels.
    const auto contrast = [](const QImage& image) {
        // The tile is 28 wide, starts at x 9 and is centred in a row 42 high, so its top is 7. An
        // inset of 3 on each side leaves 22 by 22 pixels from (12, 10) and keeps the tile's edge
        // out of the measurement.
        const QRect tile(9 + 3, (42 - 28) / 2 + 3, 22, 22);
        // The corner of the inset area is taken as the tile's fill, so it has to lie outside the
        // icon or symbol.
        const int ground = qGray(image.pixel(tile.topLeft()));
        int most = 0;
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x)
                most = std::max(most, qAbs(qGray(image.pixel(x, y)) - ground));
        return most;
    };
    open({docs, text});
    ASSERT_EQ(view->row(docs.id)->previewSymbol(), std::nullopt) << "no icon theme: nothing to check";
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        // Both rows are drawn unselected so that they are compared on the same fill.
        view->row(docs.id)->setSelected(false);
        view->row(text.id)->setSelected(false);
        const int icon = contrast(renderWidget(view->row(docs.id), scheme, 1));
        const int symbol = contrast(renderWidget(view->row(text.id), scheme, 1));
        // The icon needs at least 80 percent of the symbol's contrast: for a symbol at 150 grey
        // levels, 120 is enough.
        EXPECT_GE(icon, symbol * 8 / 10) << "icon " << icon << ", symbol " << symbol;
    }
}

// Saves pictures of the view's states in both schemes for looking at; the one expectation is on
// the state left at the end.
TEST_F(ClipboardModuleViewTest, Renders)
{
    QTemporaryDir files;
    QFile(files.filePath("Quarterly report.pdf")).open(QIODevice::WriteOnly);
    QFile(files.filePath("notes.txt")).open(QIODevice::WriteOnly);

    ClipItem image;
    image.id = QUuid::createUuid();
    image.kind = ClipItem::Kind::image;
    QImage picture(120, 80, QImage::Format_ARGB32);
    // The hue runs from left to right, and the brightness falls from 0.95 at the top to 0.555 in
    // the last line.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixelColor(x, y, QColor::fromHsvF(x / 120.0f, 0.55f, 0.95f - y / 200.0f));
    QByteArray bytes;
    // The buffer writes into `bytes`, so the picture has to be saved before the bytes are handed
    // to the entry.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    image.imageData = bytes;
    image.imageType = QStringLiteral("public.png");
    image.date = minutesAgo(3);
    image.appName = QStringLiteral("Image Viewer");
    ClipItem docs;
    docs.id = QUuid::createUuid();
    docs.kind = ClipItem::Kind::files;
    docs.paths = QStringList{files.filePath("Quarterly report.pdf"), files.filePath("notes.txt")};
    docs.date = minutesAgo(12);
    docs.appName = QStringLiteral("Files");
    ClipItem link = textEntry("https://quillbay.invalid/docs/getting-started", 0.2, false, QStringLiteral("Browser"));
    link.kind = ClipItem::Kind::link;
    const QList<ClipItem> items{
        link,
        textEntry("<b>Release notes</b> for the next version, drafted in the editor", 7, false, QStringLiteral("Editor")),
        image,
        docs,
        textEntry("ssh deploy@build-04 -p 2222", 90, true, QStringLiteral("Terminal")),
    };

    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString s = scheme == ColorScheme::dark ? "dark" : "light";
        // 246 and, below, 374 are the heights the view asks for with no entries and with five.
        open({}, {588, 246});
        saveArtifact("frame", "clipboard-empty-" + s, renderWidget(view.get(), scheme));

        open(items, {588, 374});
        saveArtifact("frame", "clipboard-selected-" + s, renderWidget(view.get(), scheme));

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // The pinned entry comes first, followed by link, text and image, so index 3 is the image
        // row.
        QApplication::sendEvent(view->rows().at(3), &enter);
        saveArtifact("frame", "clipboard-hovered-" + s, renderWidget(view.get(), scheme));

        view->searchField()->setText(QStringLiteral("re"));
        saveArtifact("frame", "clipboard-searching-" + s, renderWidget(view.get(), scheme));
        view->searchField()->setText(QStringLiteral("zebra"));
        saveArtifact("frame", "clipboard-nomatch-" + s, renderWidget(view.get(), scheme));
    }
    // The last step of the loop searched for "zebra", so no row is left.
    EXPECT_EQ(view->rows().size(), 0);
}
