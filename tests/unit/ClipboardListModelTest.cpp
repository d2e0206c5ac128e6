#include "FakeActiveApplication.h"
#include "FakeBackground.h"
#include "FakeClock.h"
#include "FakePasteboard.h"
#include "RecordingPanel.h"
#include "FakePlatform.h"
#include "MemoryDefaults.h"
#include "Modules/Clipboard/ClipboardListModel.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QLocale>

#include <gtest/gtest.h>

namespace {

ClipItem entry(const QString& text, double date, bool pinned = false, std::optional<QString> app = std::nullopt)
{
    ClipItem e;
    e.id = QUuid::createUuid();
    e.text = text;
    e.date = date;
    e.pinned = pinned;
    e.appName = std::move(app);
    return e;
}

QStringList titles(const QList<ClipItem>& items)
{
    QStringList out;
    for (const ClipItem& e : items)
        out.append(e.title());
    return out;
}

// A model over a service whose history file holds `items`.
class ClipboardListModelTest : public ::testing::Test {
protected:
    // The file has to be closed, and so complete, before the service is built, because the service
    // reads it in its constructor. No polling is started, so the history changes just by what a
    // test does.
    void load(const QList<ClipItem>& items)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(ClipItem::encodeHistory(items));
        f.close();
        service = std::make_unique<ClipboardService>(settings, pasteboard, app, clock, background, path);
        model = std::make_unique<ClipboardListModel>(*service, settings, haptics, &panel);
    }

    // current() falls back to the first result when the selected entry is filtered out, so its id
    // is compared with the selection to tell a real selection from the fallback.
    QString selectedTitle() const
    {
        const auto c = model->current();
        return model->selection() && c && c->id == *model->selection() ? c->title() : QStringLiteral("<none>");
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("clipboard.json"));
    MemoryDefaults defaults;
    SettingsStore settings{defaults};
    FakePasteboard pasteboard;
    FakeActiveApplication app;
    FakeClock clock;
    FakeBackground background;
    FakeHaptics haptics;
    RecordingPanel panel;
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<ClipboardListModel> model;
};

} // namespace

TEST(ClipboardListModelRules, ResultsAreSortedThenFiltered)
{
    const QList<ClipItem> history{
        entry("newest", 50),
        entry("old pin", 1, true),
        entry("tie a", 20, false, "Editor"),
        entry("tie b", 20),
        entry("Alpha Beta", 30, false, "Terminal"),
        entry("new pin", 40, true),
    };
    struct Case {
        const char* query;
        QStringList expected;
    };
    // Pinned entries come first, then newer dates before older ones; the two entries dated 20 keep
    // their order from the history. Spaces and tabs around the query are dropped, and case is
    // ignored.
    const Case cases[] = {
        {"", {"new pin", "old pin", "newest", "Alpha Beta", "tie a", "tie b"}},
        {" \t ", {"new pin", "old pin", "newest", "Alpha Beta", "tie a", "tie b"}},
        {"ALPHA", {"Alpha Beta"}},
        {"\t beta  ", {"Alpha Beta"}},
        {"beta\n", {}},                   // newlines are part of the query
        {"editor", {"tie a"}},            // the source application's name
        {"term", {"Alpha Beta"}},
        {"characters", {}},               // the detail is not searched
        {"pin", {"new pin", "old pin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(titles(ClipboardListModel::results(history, QString::fromUtf8(c.query))), c.expected);
    }
}

TEST(ClipboardListModelRules, SearchFindsWhatLowerCasingEveryTitleFound)
{
    // What the search has always found: the lower-cased title (trimmed, newlines as spaces) or
    // application name holding the lower-cased query. The search now matches in place; long texts
    // put the match past the first blocks it reads at once, and near the end.
    const QString filler(37, u'x');
    QList<ClipItem> history;
    for (const QString& text : {u"Stra\u00DFe"_qs, u"\u00C9COLE du soir"_qs, u"line one\nline two"_qs,
                                u" \u00A0 padded \u00A0\n"_qs, u"\U00010400 deseret"_qs, u"Kelvin \u212A"_qs,
                                u"tab\there"_qs, filler + u"Needle"_qs + filler, filler + filler + u"end ON"_qs,
                                u"caf\u00E9 CAF\u00C9"_qs})
        history.append(entry(text, 1));
    history.append(entry("plain", 1, false, u"\u00C9diteur"_qs));
    ClipItem files;
    files.id = QUuid::createUuid();
    files.kind = ClipItem::Kind::files;
    files.paths = QStringList{"/home/me/Report.PDF"};
    history.append(files);

    const QStringList queries = {u"stra\u00DFe"_qs, u"STRASSE"_qs, u"\u00E9cole"_qs, u"one line"_qs, u"one\nline"_qs,
                                 u"padded"_qs, u"\u00A0 padded"_qs, u"\U00010428"_qs, u"kelvin k"_qs, u"tab\th"_qs,
                                 u"needle"_qs, u"xneedlex"_qs, u"xxxxxxxxxxxxxxxxxxxxneedle"_qs, u"end on"_qs,
                                 u"on\u00E9"_qs, u"CAF\u00C9 caf"_qs, u"\u00E9dit"_qs, u"report.pdf"_qs, u"image"_qs,
                                 u"e"_qs, u"zz"_qs};
    const QLocale locale;
    for (const QString& query : queries) {
        SCOPED_TRACE(query.toStdString());
        QStringList expected;
        for (const ClipItem& e : history) {
            if (locale.toLower(e.title()).contains(locale.toLower(query))
                || locale.toLower(e.appName.value_or(QString())).contains(locale.toLower(query)))
                expected.append(e.title());
        }
        EXPECT_EQ(titles(ClipboardListModel::results(history, query)), expected);
    }
}

TEST(ClipboardListModelRules, ContentHeightAndEmptyStates)
{
    // From one to five rows the height grows by 44 a row: 154 + 44 = 198 and 154 + 5 * 44 = 374.
    // Six rows would need 418 and are held at 402. An empty list has a height of its own, larger
    // than that of one row.
    const std::pair<int, int> heights[] = {{0, 246}, {1, 198}, {5, 374}, {6, 402}, {60, 402}};
    for (auto [n, h] : heights)
        EXPECT_EQ(ClipboardListModel::contentHeight(n), h) << n;

    const auto none = ClipboardListModel::emptyState(true);
    EXPECT_EQ(none.symbol, "list.clipboard");
    EXPECT_EQ(none.message, "No copied items yet");
    EXPECT_EQ(none.hint, "Anything you copy shows up here");
    const auto noMatch = ClipboardListModel::emptyState(false);
    EXPECT_EQ(noMatch.symbol, "magnifyingglass");
    EXPECT_EQ(noMatch.message, "Nothing matches");
    EXPECT_TRUE(noMatch.hint.isEmpty());
}

TEST_F(ClipboardListModelTest, ArrowKeysMoveAndClampAndOnlyNonHoverChangesScroll)
{
    load({entry("one", 3), entry("two", 2), entry("three", 1)});
    QSignalSpy scrolls(model.get(), &ClipboardListModel::scrollRequested);

    // Without a selection, down selects the second row and up the first.
    EXPECT_TRUE(model->handleKey(ClipboardListModel::Key::down));
    EXPECT_EQ(selectedTitle(), "two");
    model->hover(model->results().at(0).id);
    EXPECT_EQ(selectedTitle(), "one");
    EXPECT_EQ(scrolls.count(), 1) << "hovering selects without scrolling";

    model->appear();
    EXPECT_EQ(selectedTitle(), "one");
    model->handleKey(ClipboardListModel::Key::up);
    EXPECT_EQ(selectedTitle(), "one");
    // Two presses reach the last row and two more stay there. With the one signal from before,
    // that makes 3, so appear() and the clamped up press added none.
    for (int i = 0; i < 4; ++i)
        model->handleKey(ClipboardListModel::Key::down);
    EXPECT_EQ(selectedTitle(), "three");
    EXPECT_EQ(scrolls.count(), 3); // down to "two", down to "three"; the clamped presses change nothing
    EXPECT_EQ(scrolls.last().at(0).value<QUuid>(), model->results().at(2).id);
}

TEST_F(ClipboardListModelTest, SelectionFollowsItsEntryAndFallsBackToTheFirstResult)
{
    load({entry("apple", 3), entry("banana", 2), entry("cherry", 1)});
    model->hover(model->results().at(1).id);
    model->setQuery(QStringLiteral("a"));
    EXPECT_EQ(titles(model->results()), (QStringList{"apple", "banana"}));
    EXPECT_EQ(model->current()->title(), "banana");

    // Filtered out: Return and delete act on the first result, the arrows start from index 0.
    model->setQuery(QStringLiteral("ch"));
    EXPECT_EQ(model->current()->title(), "cherry");
    model->setQuery(QStringLiteral("pp"));
    // The selected banana is hidden, so the move starts at index 0 and is clamped to the sole
    // result, which becomes selected.
    model->handleKey(ClipboardListModel::Key::down);
    EXPECT_EQ(selectedTitle(), "apple");
    // The query narrows the results, not the history: 3 entries remain while the height is that of
    // one row.
    EXPECT_EQ(model->historyCount(), 3);
    EXPECT_EQ(model->contentHeight(), 198);
    model->setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(model->contentHeight(), 246);
    EXPECT_EQ(model->emptyState().message, "Nothing matches");
}

TEST_F(ClipboardListModelTest, ReturnWritesBackGivesFeedbackWhenOnAndCloses)
{
    load({entry("first", 2), entry("second", 1)});
    for (bool feedback : {true, false}) {
        SCOPED_TRACE(feedback);
        settings.setHapticFeedback(feedback);
        haptics.count = 0;
        panel.dismissals = 0;
        model->appear();
        model->handleKey(ClipboardListModel::Key::down);
        EXPECT_TRUE(model->handleKey(ClipboardListModel::Key::returnKey));
        EXPECT_EQ(pasteboard.contents.string, QStringLiteral("second"));
        EXPECT_EQ(haptics.count, feedback ? 1 : 0);
        EXPECT_EQ(panel.dismissals, 1);
        EXPECT_EQ(selectedTitle(), "second");
        EXPECT_EQ(titles(service->items()), (QStringList{"first", "second"})) << "using does not reorder";
    }
}

TEST_F(ClipboardListModelTest, DeletingRepairsTheSelectionOnlyWhenTheSelectedRowGoes)
{
    load({entry("a", 4), entry("b", 3), entry("c", 2), entry("d", 1)});
    model->appear();
    model->handleKey(ClipboardListModel::Key::down);
    QSignalSpy scrolls(model.get(), &ClipboardListModel::scrollRequested);

    model->deleteItem(model->results().at(3)); // "d", not selected
    EXPECT_EQ(selectedTitle(), "b");
    EXPECT_EQ(scrolls.count(), 0);

    EXPECT_TRUE(model->handleKey(ClipboardListModel::Key::forwardDelete)); // "b"
    EXPECT_EQ(titles(service->items()), (QStringList{"a", "c"}));
    // The selection goes to the first result, not to the neighbour c, and that does ask for a
    // scroll.
    EXPECT_EQ(selectedTitle(), "a");
    EXPECT_EQ(scrolls.count(), 1);

    model->clearHistory();
    model->deleteItem(entry("gone", 0));
    EXPECT_TRUE(model->results().isEmpty());
    EXPECT_EQ(model->emptyState().symbol, "list.clipboard");
    // With nothing to act on, the keys still count as handled, but nothing is written and the
    // panel stays open.
    EXPECT_TRUE(model->handleKey(ClipboardListModel::Key::returnKey));
    EXPECT_TRUE(model->handleKey(ClipboardListModel::Key::forwardDelete));
    EXPECT_EQ(pasteboard.ownWrites, 0);
    EXPECT_EQ(panel.dismissals, 0);
}

TEST_F(ClipboardListModelTest, ClearHistoryKeepsPinnedEntries)
{
    load({entry("loose", 2), entry("pinned", 1, true)});
    QSignalSpy results(model.get(), &ClipboardListModel::resultsChanged);
    model->clearHistory();
    EXPECT_EQ(titles(model->results()), QStringList{"pinned"});
    EXPECT_EQ(model->historyCount(), 1);
    // Checked before the pin is toggled, so it counts the clearing alone.
    EXPECT_EQ(results.count(), 1);
    model->togglePin(model->results().first());
    EXPECT_FALSE(service->items().first().pinned);
}
