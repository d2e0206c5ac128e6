#include "Modules/Clipboard/ClipboardListModel.h"

#include "Platform/Feedback.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Services/PanelControl.h"
#include "Services/SettingsStore.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A query looked for in place, ignoring case (by case folding, code point by code point), in text
// that is never copied or lower-cased: one keystroke over a history holding a 100 MB entry reads it
// once. Where a title turns newlines into spaces, a space of the query also matches a newline.
class Matcher {
public:
    explicit Matcher(QStringView query)
    {
        for (char32_t c : query.toUcs4())
            folded_.push_back(QChar::toCaseFolded(c));
        hasNewline_ = std::find(folded_.begin(), folded_.end(), U'\n') != folded_.end();
        // The first and the last character pick the places worth comparing (a folded character takes
        // as many UTF-16 units as those it matches).
        if (!folded_.empty()) {
            filters_.push_back({0, Filter::of(folded_.front())});
            qsizetype last = 0;
            for (size_t i = 0; i + 1 < folded_.size(); ++i)
                last += QChar::requiresSurrogates(folded_[i]) ? 2 : 1;
            if (last > 0)
                filters_.push_back({last, Filter::of(folded_.back())});
        }
    }

    bool foundIn(QStringView text, bool newlinesAreSpaces) const
    {
        if (folded_.empty())
            return true;
        if (newlinesAreSpaces && hasNewline_)
            return false; // such a title has none
        const char16_t* d = text.utf16();
        const qsizetype size = text.size();
        qsizetype i = 0;
#if defined(__SSE2__)
        // Eight places at a time: only where the first and the last character could match is the rest
        // compared.
        const qsizetype reach = filters_.back().offset;
        for (; i + 8 + reach <= size; i += 8) {
            unsigned mask = 0xFFFF;
            for (const Placed& f : filters_)
                mask &= f.filter.mask(d + i + f.offset, newlinesAreSpaces);
            while (mask) {
                const int bit = __builtin_ctz(mask);
                if (matchesAt(d, size, i + bit / 2, newlinesAreSpaces))
                    return true;
                mask &= ~(3u << bit);
            }
        }
#endif
        for (; i < size; ++i) {
            if (matchesAt(d, size, i, newlinesAreSpaces))
                return true;
        }
        return false;
    }

private:
    // Which UTF-16 units could fold to one character of the query: for an ASCII character its own
    // case forms (a space: also a newline), and any unit outside ASCII, which the full compare decides.
    struct Filter {
        char16_t ascii = 0; // 0: the character is not ASCII once folded
        bool letter = false;

        static Filter of(char32_t folded)
        {
            Filter f;
            if (folded < 0x80) {
                f.ascii = static_cast<char16_t>(folded);
                f.letter = folded >= u'a' && folded <= u'z';
            }
            return f;
        }
#if defined(__SSE2__)
        // Two bits per unit of the eight at `p`, as _mm_movemask_epi8 gives them.
        unsigned mask(const char16_t* p, bool newlinesAreSpaces) const
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i hit = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))),
                                                        _mm_setzero_si128()),
                                        _mm_set1_epi16(-1)); // outside ASCII
            if (ascii) {
                const __m128i unit = letter ? _mm_or_si128(v, _mm_set1_epi16(0x20)) : v;
                hit = _mm_or_si128(hit, _mm_cmpeq_epi16(unit, _mm_set1_epi16(short(ascii))));
                if (ascii == u' ' && newlinesAreSpaces)
                    hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\n')));
            }
            return static_cast<unsigned>(_mm_movemask_epi8(hit));
        }
#endif
    };

    bool matchesAt(const char16_t* d, qsizetype size, qsizetype at, bool newlinesAreSpaces) const
    {
        qsizetype i = at;
        for (char32_t want : folded_) {
            if (i >= size)
                return false;
            char32_t c = d[i++];
            if (QChar::isHighSurrogate(c) && i < size && QChar::isLowSurrogate(d[i]))
                c = QChar::surrogateToUcs4(static_cast<char16_t>(c), d[i++]);
            if (c == U'\n' && newlinesAreSpaces)
                c = U' ';
            if (QChar::toCaseFolded(c) != want)
                return false;
        }
        return true;
    }

    struct Placed {
        qsizetype offset; // in UTF-16 units from where a match starts
        Filter filter;
    };
    std::vector<char32_t> folded_;
    std::vector<Placed> filters_;
    bool hasNewline_ = false;
};

// Whether the entry's title (as title() makes it) or its application's name holds the query.
bool matches(const ClipItem& e, const Matcher& query)
{
    const bool textual = e.kind == ClipItem::Kind::text || e.kind == ClipItem::Kind::link;
    const bool inTitle = textual ? query.foundIn(QStringView(e.text.value_or(QString())).trimmed(), true)
                                 : query.foundIn(e.title(), false);
    return inTitle || (e.appName && query.foundIn(*e.appName, false));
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
    const QString needle = trimSpacesAndTabs(query);
    if (needle.isEmpty())
        return sorted;
    const Matcher matcher(needle);
    sorted.removeIf([&](const ClipItem& e) { return !matches(e, matcher); });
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
