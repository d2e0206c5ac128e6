/*
 * Shows the clipboard history as a searchable list that keeps row widgets only for the entries
 * near the visible part. Search text goes to the model, whose resultsChanged runs rebuild; that
 * copies the results, then placeRows sizes the list and fillRows creates or drops rows. Row
 * callbacks carry an entry id, which is looked up in the copied results before the model acts on
 * it. Keyboard selection comes back as selectionChanged followed by scrollRequested, which centres
 * the row. results_ and order_ run in parallel by index, and placed_ holds the built rows by id,
 * so all three must change together.
 */
#include "Modules/Clipboard/ClipboardModuleView.h"

#include "Core/KitAccessibility.h"
#include "Core/EffectiveScheme.h"
#include "Core/EmptyStateView.h"
#include "Core/GlyphButton.h"
#include "Core/InlineSearchField.h"
#include "Core/Palette.h"
#include "Core/Theme.h"
#include "Core/GlassScroll.h"
#include "Modules/Clipboard/ClipboardRow.h"
#include "Modules/ModuleChrome.h"
#include "Modules/Clipboard/ClipboardService.h"
#include "Platform/Clock.h"
#include "Services/SettingsStore.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// The header's entry count, in the faint tone of the micro face.
class HistoryCount final : public QWidget {
public:
    using QWidget::QWidget;

    void setCount(qsizetype count)
    {
        const QString text = QString::number(count);
        if (text == text_)
            return;
        text_ = text;
        // The size hint follows the text, so going from 9 to 10 needs a new layout as well as a
        // repaint.
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(Theme::Font::micro());
        return {static_cast<int>(std::ceil(fm.horizontalAdvance(text_))), static_cast<int>(std::ceil(fm.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(Theme::Font::micro());
        p.setPen(Palette::tone(Palette::Tone::faint, EffectiveScheme::of(this)));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// Backspace and the left and right arrows give nullopt, so they go on editing the search text.
std::optional<ClipboardListModel::Key> listKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: return ClipboardListModel::Key::up;
    case Qt::Key_Down: return ClipboardListModel::Key::down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ClipboardListModel::Key::returnKey;
    case Qt::Key_Delete: return ClipboardListModel::Key::forwardDelete;
    default: return std::nullopt;
    }
}

} // namespace

// A built row with its index in the results and its animated place in the list.
struct ClipboardModuleView::Placed {
    // A child of host_, given up through release() in dropRow.
    ClipboardRow* row = nullptr;
    // Refreshed by rebuild before placeRows turns it into a position.
    qsizetype index = 0;
    Animated<double> y{0};
};

ClipboardModuleView::ClipboardModuleView(std::function<void()> onBack, ClipboardService& service,
                                         SettingsStore& settings, Haptics& haptics, PanelControl* panel,
                                         QWidget* parent)
    : QWidget(parent), model_(service, settings, haptics, panel)
{
    setAttribute(Qt::WA_TranslucentBackground);
    chrome_ = new ModuleChrome(VarekModule::clipboard, std::move(onBack), settings, this);

    content_ = new QWidget;
    content_->setAttribute(Qt::WA_TranslucentBackground);
    search_ = new InlineSearchField(QStringLiteral("Search history"), content_);
    connect(search_, &InlineSearchField::textChanged, &model_, &ClipboardListModel::setQuery);

    const GlassScroll glass = makeGlassScroll(content_);
    list_ = glass.area;
    host_ = glass.host;
    KitAccessibility::setRole(host_, QAccessible::List);
    host_->setAccessibleName(QStringLiteral("History"));

    empty_ = new EmptyStateView(QString(), QString(), std::nullopt, content_);
    chrome_->setContent(content_);

    actions_ = new QWidget;
    actions_->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    count_ = new HistoryCount(actions_);
    clear_ = new GlyphButton(QStringLiteral("trash"), QStringLiteral("Clear history"), true, [this] {
        Motion::withAnimation(Motion::quick(), [this] { model_.clearHistory(); });
    }, actions_);
    clear_->setSettings(&settings);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    chrome_->setActions(actions_);

    // Writing the bar makes it emit valueChanged, which runs fillRows, so rows are built and
    // dropped while a scroll animation runs.
    scroll_.setOnChange([this] { list_->verticalScrollBar()->setValue(static_cast<int>(std::lround(scroll_.value()))); });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillRows(); });
    connect(&model_, &ClipboardListModel::resultsChanged, this, &ClipboardModuleView::rebuild);
    // The model emits this before scrollRequested: a keyboard move clears centred_ here and
    // scrollTo sets it again right after, while hovering leaves it cleared.
    connect(&model_, &ClipboardListModel::selectionChanged, this, [this] {
        // A selection by the pointer leaves the list where it is, now and when its height changes.
        if (centred_ != model_.selection())
            centred_.reset();
        for (const auto& p : std::as_const(placed_))
            p->row->setSelected(model_.selection() == p->row->item().id);
    });
    connect(&model_, &ClipboardListModel::scrollRequested, this, &ClipboardModuleView::scrollTo);
    content_->installEventFilter(this);
    search_->lineEdit()->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // Comes last because it uses the list, the empty view, the count and the chrome created above.
    rebuild();
}

ClipboardModuleView::~ClipboardModuleView() = default;

// The built rows from top to bottom, not one for each result. placed_ is a hash without order,
// hence the sort by index.
QList<ClipboardRow*> ClipboardModuleView::rows() const
{
    QList<std::shared_ptr<Placed>> built = placed_.values();
    std::sort(built.begin(), built.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    QList<ClipboardRow*> out;
    for (const auto& p : built)
        out.append(p->row);
    return out;
}

// Null when the entry is not in the results, and also when it is listed but too far from the
// visible part to have a row.
ClipboardRow* ClipboardModuleView::row(const QUuid& id) const
{
    const auto p = placed_.value(id);
    return p ? p->row : nullptr;
}

int ClipboardModuleView::scrollOffset() const
{
    return list_->verticalScrollBar()->value();
}

// Returns a copy, so the entry handed to the model stays valid when the action leads to a rebuild
// that replaces results_. An id no longer listed gives nullopt, and the callers then do nothing.
std::optional<ClipItem> ClipboardModuleView::find(const QUuid& id) const
{
    for (const ClipItem& e : std::as_const(results_))
        if (e.id == id)
            return e;
    return std::nullopt;
}

void ClipboardModuleView::use(const QUuid& id)
{
    if (const auto item = find(id))
        model_.use(*item);
}

void ClipboardModuleView::remove(const QUuid& id)
{
    if (const auto item = find(id))
        Motion::withAnimation(Motion::quick(), [&] { model_.deleteItem(*item); });
}

void ClipboardModuleView::togglePin(const QUuid& id)
{
    if (const auto item = find(id))
        model_.togglePin(*item);
}

// The rows share one reading of the clock; it is kept in now_ so that rows built later by
// scrolling agree with those already there.
void ClipboardModuleView::takeNow()
{
    now_ = Clock::shared().wallNow();
    for (const auto& p : std::as_const(placed_))
        p->row->setNow(now_);
}

// Takes over new results while reusing the widgets of entries that stay. Entries that are gone
// must leave placed_ before placeRows, because their index no longer refers to results_.
void ClipboardModuleView::rebuild()
{
    takeNow();
    results_ = model_.results();
    QHash<QUuid, qsizetype> index;
    index.reserve(results_.size());
    order_.clear();
    order_.reserve(results_.size());
    for (qsizetype i = 0; i < results_.size(); ++i) {
        index.insert(results_[i].id, i);
        order_.append(results_[i].id);
    }
    // Rows of entries still listed move to their new places; the others go.
    for (auto it = placed_.begin(); it != placed_.end();) {
        const auto found = index.constFind(it.key());
        if (found == index.cend()) {
            dropRow(it.value());
            it = placed_.erase(it);
            continue;
        }
        const std::shared_ptr<Placed>& p = it.value();
        p->index = *found;
        // The entry may have kept its id but changed otherwise, for instance its pin or its date.
        p->row->setItem(results_[p->index]);
        p->row->setSelected(model_.selection() == it.key());
        ++it;
    }

    const bool historyEmpty = model_.historyCount() == 0;
    const ClipboardListModel::EmptyState state = ClipboardListModel::emptyState(historyEmpty);
    empty_->setContent(state.symbol, state.message,
                       state.hint.isEmpty() ? std::nullopt : std::optional<QString>(state.hint));
    // The message covers two cases. With 5 entries and a query matching none, the list hides and
    // "Nothing matches" shows, but the count and the trash button stay, since they follow the
    // history and not the results.
    empty_->setVisible(results_.isEmpty());
    list_->setVisible(!results_.isEmpty());
    static_cast<HistoryCount*>(count_)->setCount(model_.historyCount());
    actions_->setVisible(!historyEmpty);
    placeRows();
    // 3 results ask for 3 * 44 + 8 = 140, plus 40 and 106, so 286. From 6 results on the rows part
    // is held at 256, the total stays at 402 and the list scrolls.
    chrome_->reportContentHeight(ClipboardListModel::contentHeight(results_.size()));
}

// The caller still has to erase the entry from placed_. The change callback goes first, so that y
// can no longer move a row that has been given up.
void ClipboardModuleView::dropRow(const std::shared_ptr<Placed>& placed)
{
    // Never deleted on the spot: the row may be running its menu or be inside its own click.
    placed->y.setOnChange(nullptr);
    placed->row->release();
}

// `viewportChanged` is true only for a resize of the list's viewport; other callers leave the
// scroll position alone even if a row is centred.
void ClipboardModuleView::placeRows(bool viewportChanged)
{
    const int width = list_->viewport()->width();
    const double rowsHeight = order_.isEmpty() ? 0 : static_cast<double>(order_.size()) * kRowPitch - 2;
    // Rows start at y 0, so the padding is added once, below the last row. This must precede
    // centredOffset, which limits its result by the host's height.
    host_->resize(width, static_cast<int>(std::ceil(rowsHeight + kListPadding)));
    for (const auto& p : std::as_const(placed_)) {
        p->row->resize(std::max(0, width - 2 * static_cast<int>(kListPadding)), ClipboardRow::kHeight);
        // Uses set, where a new row in fillRows uses jumpTo: a row already on screen may travel to
        // its new place.
        p->y.set(static_cast<double>(p->index) * kRowPitch);
    }
    if (centred_ && viewportChanged) {
        // The list's height changed: the row brought to the centre stays there.
        const qsizetype index = order_.indexOf(*centred_);
        if (index < 0) {
            centred_.reset();
        } else {
            const double target = centredOffset(index);
            // A running scroll is sent to the new target instead of being cut short. At rest the
            // comparison is rounded, because the bar holds whole pixels.
            if (scroll_.isAnimating())
                scroll_.animateTo(target, Motion::quick());
            else if (std::lround(target) != scrollOffset())
                scroll_.jumpTo(target);
        }
    }
    // Needed even after a jump: a bar whose value does not change emits nothing, yet the width,
    // the height or the results may have changed.
    fillRows();
}

void ClipboardModuleView::fillRows()
{
    // With no results `last` would be -1, and std::clamp requires its lower bound not to exceed
    // the upper one. rebuild has already dropped the rows.
    if (order_.isEmpty())
        return;
    const double viewport = std::max(0, list_->viewport()->height());
    const double shown = list_->verticalScrollBar()->value();
    // During an animation the range spans both the present position and the target, so the rows
    // passed on the way and those at the end exist before the scroll gets there.
    const double heading = scroll_.isAnimating() ? scroll_.target() : shown;
    const double top = std::min(shown, heading);
    const double bottom = std::max(shown, heading) + viewport;
    // Two rows of margin on each side, so a short scroll never shows a gap before the rows follow.
    const qsizetype last = order_.size() - 1;
    // Measured in rows: a top edge at 10.4 gives 10 - 2 = 8, and a bottom edge at 16.2 gives 17 +
    // 2 = 19. Both are then held within 0 and `last`.
    const qsizetype first = std::clamp<qsizetype>(static_cast<qsizetype>(std::floor(top / kRowPitch)) - 2, 0, last);
    const qsizetype end = std::clamp<qsizetype>(static_cast<qsizetype>(std::ceil(bottom / kRowPitch)) + 2, 0, last);

    for (auto it = placed_.begin(); it != placed_.end();) {
        if (it.value()->index < first || it.value()->index > end) {
            dropRow(it.value());
            it = placed_.erase(it);
        } else {
            ++it;
        }
    }
    const int width = std::max(0, list_->viewport()->width() - 2 * static_cast<int>(kListPadding));
    for (qsizetype i = first; i <= end; ++i) {
        const ClipItem& e = results_[i];
        if (placed_.contains(e.id))
            continue;
        auto p = std::make_shared<Placed>();
        p->index = i;
        // The callbacks capture this copy, not `e`, since the row can outlive the present
        // results_.
        const QUuid id = e.id;
        p->row = new ClipboardRow(e, {[this, id] { use(id); }, [this, id] { togglePin(id); },
                                      [this, id] { remove(id); }, [this, id] { model_.hover(id); }},
                                  host_);
        p->row->setNow(now_);
        // Captures a plain pointer: a shared_ptr kept inside its own Placed would hold it alive
        // for good.
        p->y.setOnChange([raw = p.get()] {
            raw->row->move(static_cast<int>(kListPadding), static_cast<int>(std::lround(raw->y.value())));
        });
        // A new row appears in its place instead of sliding down from y 0.
        p->y.jumpTo(static_cast<double>(i) * kRowPitch);
        p->row->setGeometry(static_cast<int>(kListPadding), static_cast<int>(std::lround(p->y.value())), width,
                            ClipboardRow::kHeight);
        p->row->setSelected(model_.selection() == id);
        // Qt keeps a child hidden when it is added to a parent already visible, until it is shown.
        p->row->show();
        placed_.insert(id, p);
    }
}

void ClipboardModuleView::layoutContent()
{
    const int w = content_->width();
    const int h = content_->height();
    search_->setGeometry(12, 9, std::max(0, w - 24), static_cast<int>(InlineSearchField::kHeight));
    const QRect below(0, static_cast<int>(kSearchRow), w, std::max(0, h - static_cast<int>(kSearchRow)));
    list_->setGeometry(below);
    empty_->setGeometry(below);
    placeRows();
}

// The scroll value that puts the row's middle in the viewport's middle, as far as the list allows.
// In a viewport of 256, a row centre at 100 gives -28, so 0; a centre at 400 gives 272, but with a
// host 450 high the most is 194.
double ClipboardModuleView::centredOffset(qsizetype index) const
{
    const double viewport = list_->viewport()->height();
    const double centre = static_cast<double>(index) * kRowPitch + ClipboardRow::kHeight / 2.0;
    const double most = std::max(0.0, host_->height() - viewport);
    return std::clamp(centre - viewport / 2, 0.0, most);
}

void ClipboardModuleView::scrollTo(const QUuid& id)
{
    const qsizetype index = order_.indexOf(id);
    if (index < 0)
        return;
    centred_ = id;
    // The wheel and the bar move the list without telling scroll_, so it first takes the real
    // position; otherwise the animation would start from an old one.
    scroll_.jumpTo(list_->verticalScrollBar()->value());
    scroll_.animateTo(centredOffset(index), Motion::quick());
    // Called once the animation has its target, so that fillRows can include the destination.
    fillRows();
}

// Keys with Shift, Ctrl or the like are left to the search field; the keypad flag is let through
// because keypad Enter carries it. True means the key was consumed.
bool ClipboardModuleView::routeKey(QKeyEvent* event)
{
    const auto key = listKey(event);
    if (!key || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    if (*key == ClipboardListModel::Key::forwardDelete)
        Motion::withAnimation(Motion::quick(), [&] { model_.handleKey(*key); });
    else
        model_.handleKey(*key);
    return true;
}

void ClipboardModuleView::keyPressEvent(QKeyEvent* event)
{
    if (!routeKey(event))
        QWidget::keyPressEvent(event);
}

bool ClipboardModuleView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_->lineEdit()) {
        // The field keeps typing; the four list keys act on the list.
        if (event->type() == QEvent::ShortcutOverride && listKey(static_cast<QKeyEvent*>(event))) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled
            // below, instead of running a shortcut bound to it.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && routeKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == content_ && event->type() == QEvent::Resize) {
        layoutContent();
    } else if (watched == list_->viewport() && event->type() == QEvent::Resize) {
        placeRows(true);
    } else if (watched == list_->viewport() && event->type() == QEvent::Wheel) {
        centred_.reset(); // the user's own scrolling wins over keeping a row centred
    }
    return QWidget::eventFilter(watched, event);
}

void ClipboardModuleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Time has passed while the view was hidden, and rebuild runs only when the results change.
    takeNow();
    model_.appear();
    search_->setFocused(true);
}

void ClipboardModuleView::resizeEvent(QResizeEvent*)
{
    // Only the chrome is sized here; the content's own resize reaches layoutContent through the
    // event filter.
    chrome_->setGeometry(rect());
}
