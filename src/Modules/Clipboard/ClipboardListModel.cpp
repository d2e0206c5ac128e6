/*
 * Sorts and filters the clipboard history into the list the tool shows, keeps the selection by
 * entry id, and turns keys, hovering and clicks into calls on the service, the settings, the
 * haptics and the panel. The history stays in the service; the sorted list is cached in results_
 * and dropped when the service reports a change or the query changes. The cache is dropped before
 * the signals go out, because listeners read the results from inside them. Selection changes go
 * through select(), which emits selectionChanged first and scrollRequested after it.
 */
#include "Modules/Clipboard/ClipboardListModel.h"

#include "Platform/Feedback.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"

#include <QLocale>

#include <algorithm>

namespace {

QString trimSpacesAndTabs(const QString& s)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && blank(s.at(start)))
        ++start;
    while (end > start && blank(s.at(end - 1)))
        --end;
    return s.mid(start, end - start);
}

} // namespace

ClipboardListModel::ClipboardListModel(ClipboardService& service, SettingsStore& settings, Haptics& haptics,
                                       PanelControl* panel, QObject* parent)
    : QObject(parent), service_(service), settings_(settings), haptics_(haptics), panel_(panel)
{
    connect(&service_, &ClipboardService::itemsChanged, this, [this] {
        // A listener that calls results() from the signal must find the cache empty, or it would
        // get the old list.
        results_.reset();
        Q_EMIT resultsChanged();
    });
}

QList<ClipItem> ClipboardListModel::results(const QList<ClipItem>& items, const QString& query)
{
    QList<ClipItem> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ClipItem& a, const ClipItem& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.date > b.date;
    });
    // Only the ends are trimmed: " a b " searches for "a b", and a query of blanks alone gives the
    // whole list.
    const QString needle = trimSpacesAndTabs(query);
    if (needle.isEmpty())
        return sorted;
    const QLocale locale;
    const QString folded = locale.toLower(needle);
    // The match runs on the whole title, so an entry can be found by text beyond what its row
    // shows.
    sorted.removeIf([&](const ClipItem& e) {
        return !locale.toLower(e.title()).contains(folded)
            && !locale.toLower(e.appName.value_or(QString())).contains(folded);
    });
    return sorted;
}

int ClipboardListModel::contentHeight(qsizetype resultCount)
{
    if (resultCount <= 0)
        return 246;
    constexpr int kSearchRow = 40;
    constexpr int kFrameRows = 106;
    // One result gives 52 + 40 + 106 = 198. Five give 228 + 146 = 374; from six on (272, cut to
    // 256) the height stays at 402 and the list scrolls.
    const qsizetype rows = std::min<qsizetype>(resultCount * 44 + 8, 256);
    return static_cast<int>(rows) + kSearchRow + kFrameRows;
}

ClipboardListModel::EmptyState ClipboardListModel::emptyState(bool historyEmpty)
{
    if (historyEmpty)
        return {QStringLiteral("list.clipboard"), QStringLiteral("No copied items yet"),
                QStringLiteral("Anything you copy shows up here")};
    return {QStringLiteral("magnifyingglass"), QStringLiteral("Nothing matches"), QString()};
}

void ClipboardListModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    results_.reset();
    Q_EMIT queryChanged();
    Q_EMIT resultsChanged();
}

QList<ClipItem> ClipboardListModel::results() const
{
    // Sorting and matching read every entry's title: once per change of the history or the query, not
    // once per key press or frame.
    if (!results_)
        results_ = results(service_.items(), query_);
    // The caller gets its own list, which stays valid when a later change drops the cache.
    return *results_;
}

std::optional<ClipItem> ClipboardListModel::current() const
{
    const QList<ClipItem> list = results();
    if (list.isEmpty())
        return std::nullopt;
    // The selected id may be filtered out or deleted, so the first result stands in without the
    // selection itself changing.
    const auto it = std::find_if(list.begin(), list.end(), [&](const ClipItem& e) { return e.id == selection_; });
    return it != list.end() ? *it : list.first();
}

ClipboardListModel::EmptyState ClipboardListModel::emptyState() const
{
    return emptyState(service_.items().isEmpty());
}

qsizetype ClipboardListModel::historyCount() const
{
    return service_.items().size();
}

void ClipboardListModel::select(std::optional<QUuid> id, bool scroll)
{
    // Repeated hovering or a move past either end stops here and emits nothing, not even a scroll
    // request.
    if (id == selection_)
        return;
    selection_ = id;
    Q_EMIT selectionChanged();
    if (scroll && id)
        Q_EMIT scrollRequested(*id);
}

void ClipboardListModel::appear()
{
    const QList<ClipItem> list = results();
    select(list.isEmpty() ? std::nullopt : std::optional<QUuid>(list.first().id), true);
}

void ClipboardListModel::hover(const QUuid& id)
{
    select(id, false);
}

void ClipboardListModel::move(int step)
{
    const QList<ClipItem> list = results();
    if (list.isEmpty())
        return;
    const auto it = std::find_if(list.begin(), list.end(), [&](const ClipItem& e) { return e.id == selection_; });
    // With nothing selected in the list, counting starts at the first row: down goes to the
    // second, up stays on the first.
    const qsizetype from = it == list.end() ? 0 : it - list.begin();
    const qsizetype to = std::clamp<qsizetype>(from + step, 0, list.size() - 1);
    select(list.at(to).id, true);
}

bool ClipboardListModel::handleKey(Key key)
{
    switch (key) {
    case Key::up:
        move(-1);
        break;
    case Key::down:
        move(1);
        break;
    case Key::returnKey:
        if (const auto item = current())
            use(*item);
        break;
    case Key::forwardDelete:
        if (const auto item = current())
            deleteItem(*item);
        break;
    }
    // True even for an empty list, so the caller does not pass the key on.
    return true;
}

void ClipboardListModel::use(const ClipItem& item)
{
    service_.copy(item);
    if (settings_.hapticFeedback())
        haptics_.perform();
    if (panel_)
        panel_->dismiss();
}

void ClipboardListModel::togglePin(const ClipItem& item)
{
    service_.togglePin(item);
}

void ClipboardListModel::deleteItem(const ClipItem& item)
{
    const bool wasSelected = selection_ == item.id;
    service_.deleteItem(item);
    // Deleting another entry leaves the selection and the scroll position alone.
    if (!wasSelected)
        return;
    const QList<ClipItem> list = results();
    select(list.isEmpty() ? std::nullopt : std::optional<QUuid>(list.first().id), true);
}

void ClipboardListModel::clearHistory()
{
    service_.clear(false);
}
