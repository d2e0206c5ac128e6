#include "Modules/Clipboard/ClipboardModuleView.h"

#include "Core/EffectiveScheme.h"
#include "Core/EmptyStateView.h"
#include "Core/GlyphButton.h"
#include "Core/InlineSearchField.h"
#include "Core/Palette.h"
#include "Core/Theme.h"
#include "Modules/Clipboard/ClipboardRow.h"
#include "Modules/ModuleChrome.h"
#include "Modules/Clipboard/ClipboardService.h"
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

// A row with its animated place in the list.
struct ClipboardModuleView::Placed {
    ClipboardRow* row = nullptr;
    Animated<double> y{0};
};

ClipboardModuleView::ClipboardModuleView(std::function<void()> onBack, ClipboardService& service,
                                         SettingsStore& settings, Haptics& haptics, QWidget* parent)
    : QWidget(parent), model_(service, settings, haptics)
{
    setAttribute(Qt::WA_TranslucentBackground);
    chrome_ = new ModuleChrome(VarekModule::clipboard, std::move(onBack), settings, this);

    content_ = new QWidget;
    content_->setAttribute(Qt::WA_TranslucentBackground);
    search_ = new InlineSearchField(QStringLiteral("Search history"), content_);
    connect(search_, &InlineSearchField::textChanged, &model_, &ClipboardListModel::setQuery);

    list_ = new QScrollArea(content_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setWidgetResizable(false);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    host_ = new QWidget;
    host_->setAttribute(Qt::WA_TranslucentBackground);
    list_->setWidget(host_);
    // setWidget() turns background filling on; on the translucent panel window that fill copies a
    // clear colour straight into the window and punches a hole through the glass behind the list.
    host_->setAutoFillBackground(false);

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

    scroll_.setOnChange([this] { list_->verticalScrollBar()->setValue(static_cast<int>(std::lround(scroll_.value()))); });
    connect(&model_, &ClipboardListModel::resultsChanged, this, &ClipboardModuleView::rebuild);
    connect(&model_, &ClipboardListModel::selectionChanged, this, [this] {
        for (const auto& p : std::as_const(placed_))
            p->row->setSelected(model_.selection() == p->row->item().id);
    });
    connect(&model_, &ClipboardListModel::scrollRequested, this, &ClipboardModuleView::scrollTo);
    content_->installEventFilter(this);
    search_->lineEdit()->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    rebuild();
}

ClipboardModuleView::~ClipboardModuleView() = default;

QList<ClipboardRow*> ClipboardModuleView::rows() const
{
    QList<ClipboardRow*> out;
    for (const QUuid& id : order_)
        out.append(placed_.value(id)->row);
    return out;
}

ClipboardRow* ClipboardModuleView::row(const QUuid& id) const
{
    const auto p = placed_.value(id);
    return p ? p->row : nullptr;
}

int ClipboardModuleView::scrollOffset() const
{
    return list_->verticalScrollBar()->value();
}

std::optional<ClipItem> ClipboardModuleView::find(const QUuid& id) const
{
    for (const ClipItem& e : model_.results())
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

void ClipboardModuleView::rebuild()
{
    const QList<ClipItem> results = model_.results();
    QList<QUuid> order;
    QHash<QUuid, std::shared_ptr<Placed>> placed;
    for (const ClipItem& e : results) {
        std::shared_ptr<Placed> p = placed_.take(e.id);
        if (!p) {
            p = std::make_shared<Placed>();
            const QUuid id = e.id;
            p->row = new ClipboardRow(e, {[this, id] { use(id); }, [this, id] { togglePin(id); },
                                          [this, id] { remove(id); }, [this, id] { model_.hover(id); }},
                                      host_);
            p->y.setOnChange([this, raw = p.get()] {
                raw->row->move(static_cast<int>(kListPadding), static_cast<int>(std::lround(raw->y.value())));
            });
            p->y.jumpTo(static_cast<double>(order.size()) * kRowPitch);
            p->row->move(static_cast<int>(kListPadding), static_cast<int>(std::lround(p->y.value())));
            p->row->show();
        } else {
            p->row->setItem(e);
        }
        p->row->setSelected(model_.selection() == e.id);
        order.append(e.id);
        placed.insert(e.id, p);
    }
    for (const auto& gone : std::as_const(placed_))
        delete gone->row;
    placed_ = std::move(placed);
    order_ = std::move(order);

    const bool historyEmpty = model_.historyCount() == 0;
    const ClipboardListModel::EmptyState state = model_.emptyState();
    empty_->setContent(state.symbol, state.message,
                       state.hint.isEmpty() ? std::nullopt : std::optional<QString>(state.hint));
    empty_->setVisible(results.isEmpty());
    list_->setVisible(!results.isEmpty());
    static_cast<HistoryCount*>(count_)->setCount(model_.historyCount());
    actions_->setVisible(!historyEmpty);
    placeRows();
    chrome_->reportContentHeight(model_.contentHeight());
}

void ClipboardModuleView::placeRows()
{
    const int width = list_->viewport()->width();
    const double rowsHeight = order_.isEmpty() ? 0 : static_cast<double>(order_.size()) * kRowPitch - 2;
    host_->resize(width, static_cast<int>(std::ceil(rowsHeight + kListPadding)));
    for (qsizetype i = 0; i < order_.size(); ++i) {
        const auto& p = placed_.value(order_[i]);
        p->row->resize(std::max(0, width - 2 * static_cast<int>(kListPadding)), ClipboardRow::kHeight);
        p->y.set(static_cast<double>(i) * kRowPitch);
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

void ClipboardModuleView::scrollTo(const QUuid& id)
{
    const qsizetype index = order_.indexOf(id);
    if (index < 0)
        return;
    const double viewport = list_->viewport()->height();
    const double centre = static_cast<double>(index) * kRowPitch + ClipboardRow::kHeight / 2.0;
    const double most = std::max(0.0, host_->height() - viewport);
    const double target = std::clamp(centre - viewport / 2, 0.0, most);
    scroll_.jumpTo(list_->verticalScrollBar()->value());
    scroll_.animateTo(target, Motion::quick());
}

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
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && routeKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == content_ && event->type() == QEvent::Resize) {
        layoutContent();
    } else if (watched == list_->viewport() && event->type() == QEvent::Resize) {
        placeRows();
    }
    return QWidget::eventFilter(watched, event);
}

void ClipboardModuleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_.appear();
    search_->setFocused(true);
}

void ClipboardModuleView::resizeEvent(QResizeEvent*)
{
    chrome_->setGeometry(rect());
}
