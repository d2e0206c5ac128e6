/*
 * Shows the tools as rows that can be switched on and off and reordered by dragging or from the
 * keyboard. Both ways of reordering end in the store's moveModule(), and the rows follow when
 * moduleOrderChanged calls placeRows(), so the store's order leads and the layout copies it. A
 * tool's raw value ties the parts together: it is the key in rows_, the row's object name and the
 * text a drag carries. The switches work apart from this, adding their tool to the enabled set or
 * taking it out.
 */
#include "Settings/ModulesSettings.h"
#include "Modules/ModuleTexts.h"

#include "Core/KitSwitch.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Core/SchemeLabel.h"
#include "Core/EffectiveScheme.h"
#include "Core/Theme.h"
#include "Platform/Symbols.h"
#include "Services/SettingsStore.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Paints one symbol in the middle of a fixed box. The colour is looked up at each paint, so a
// repaint after a change of scheme picks up the new one.
class SymbolView final : public QWidget {
public:
    SymbolView(QString symbol, double points, QFont::Weight weight, Palette::Semantic tone, int width, QWidget* parent = nullptr)
        : QWidget(parent), symbol_(std::move(symbol)), points_(points), weight_(weight), tone_(tone)
    {
        // The caller sets the width, so the titles beside the symbols line up from row to row. The
        // 2 covers the fraction that int() cuts off: a box of 15.6 gives a height of 17.
        setFixedSize(width, int(Symbols::boxSize(points)) + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Symbols::draw(p, QRectF(rect()).center(), symbol_, points_, weight_,
                      Palette::semantic(tone_, EffectiveScheme::of(this)));
    }

private:
    QString symbol_;
    double points_;
    QFont::Weight weight_;
    Palette::Semantic tone_;
};

// One tool: handle, symbol, title over summary, switch. The whole row is a drag source and a drop target.
class ModuleSettingsRow final : public QWidget {
public:
    ModuleSettingsRow(VarekModule module, ModulesSettings& page, SettingsStore& settings, QWidget* parent = nullptr)
        : QWidget(parent), module_(module), page_(page)
    {
        setAcceptDrops(true);
        // shownOrder() turns this name back into a tool, so it has to stay the exact raw value.
        setObjectName(module.rawValue());
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 9, 12, 8);
        line->setSpacing(10);
        line->addWidget(new SymbolView(QStringLiteral("line.3.horizontal"), 10, QFont::Medium, Palette::Semantic::tertiary, 12));
        line->addWidget(new SymbolView(ModuleTexts::symbol(module), 12, QFont::Normal, Palette::Semantic::secondary, 18));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(new SchemeLabel(ModuleTexts::title(module), Theme::Font::system(12.5, QFont::Normal), Palette::Semantic::primary));
        texts->addWidget(new SchemeLabel(ModuleTexts::summary(module), Theme::Font::system(11, QFont::Normal), Palette::Semantic::secondary));
        line->addLayout(texts, 1);
        line->addSpacing(8);
        enable_ = new KitSwitch;
        enable_->setAccessibleName(ModuleTexts::title(module));
        enable_->setCheckedSilently(settings.enabledModules().contains(module));
        // Changes this tool's membership alone instead of writing a whole set, so the other rows'
        // choices are left as they are.
        QObject::connect(enable_, &QAbstractButton::toggled, this, [&settings, module](bool on) {
            if (on)
                settings.insertEnabledModule(module);
            else
                settings.removeEnabledModule(module);
        });
        // The signal concerns the whole set, so the row looks up its own tool again. This also
        // covers changes made outside the page.
        QObject::connect(&settings, &SettingsStore::enabledModulesChanged, enable_,
                         [this, &settings] { enable_->setCheckedSilently(settings.enabledModules().contains(module_)); });
        line->addWidget(enable_);
        // From the keyboard the row moves up and down with Alt+Up and Alt+Down, its switch keeping the focus.
        for (const auto& [keys, step] : {std::pair(QKeySequence(Qt::ALT | Qt::Key_Up), -1),
                                         std::pair(QKeySequence(Qt::ALT | Qt::Key_Down), 1)}) {
            // The scope limits the keys to the row that holds the focus, itself or through its
            // switch. With window scope every row would claim the same keys, and Qt treats such a
            // match as ambiguous and does not emit activated.
            auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            // `step` is a structured binding, which C++17 lambdas cannot capture directly; the
            // initializer makes an ordinary copy.
            QObject::connect(shortcut, &QShortcut::activated, this, [this, step = step] { page_.moveBy(module_, step); });
        }
    }

    KitSwitch* enableSwitch() const { return enable_; }
    // placeRows() calls this after each placement, since a move can put another row at the top,
    // where no divider is painted.
    void setFirst(bool first)
    {
        first_ = first;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!first_)
            paintRowDivider(this);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            pressAt_ = e->position().toPoint();
        QWidget::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // An empty pressAt_ means that no left press began here or that its drag has already
        // started. Horizontal and vertical travel are added: with a start distance of 10, moving 6
        // across and 4 down is enough.
        if (!pressAt_ || (e->position().toPoint() - *pressAt_).manhattanLength() < QApplication::startDragDistance())
            return QWidget::mouseMoveEvent(e);
        // Must come before exec(), which takes over the mouse: the release may never reach this
        // row, and a leftover press point would let a later move start a second drag.
        pressAt_.reset();
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // The raw value is what moveFor() parses when the drag enters another row. The drag takes
        // ownership of the data, and Qt disposes of the drag itself.
        data->setText(module_.rawValue());
        drag->setMimeData(data);
        // The rows move under the pointer while this runs; none of them is destroyed before it returns.
        drag->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        pressAt_.reset();
        QWidget::mouseReleaseEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (!e->mimeData()->hasText())
            return e->ignore();
        // Any text is accepted here, since a widget that refuses the enter event gets no move or
        // drop events. Text that names no tool is sorted out later by moveFor().
        e->acceptProposedAction();
        // Copied because the event and its data are valid only during this handler, while the
        // queued call runs after it.
        const QString text = e->mimeData()->text();
        // Reordering moves this row in the layout; do it once the event has been answered.
        QPointer<ModulesSettings> page(&page_);
        const VarekModule target = module_;
        QMetaObject::invokeMethod(&page_, [page, text, target] {
            if (page)
                page->dragEntered(text, target);
        }, Qt::QueuedConnection);
    }
    // Keeps the drag accepted without reordering: the order changes once per row entered, not with
    // each movement inside it.
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        // The order already changed while the drag moved over the rows.
        e->acceptProposedAction();
    }

private:
    VarekModule module_;
    ModulesSettings& page_;
    KitSwitch* enable_;
    // Where the left button went down, in row coordinates; empty after the release and once a drag
    // has started.
    std::optional<QPoint> pressAt_;
    bool first_ = false;
};

} // namespace

ModulesSettings::ModulesSettings(SettingsServices services, QWidget* parent) : QWidget(parent), services_(services)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* group = new SettingsGroup(QStringLiteral("Tools"), QStringLiteral("Drag to reorder, or press Alt+Up and Alt+Down on a tool. The order here is the order in the notch."), this);
    auto* list = new QWidget;
    list_ = new QVBoxLayout(list);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // One row is made for each known tool, whatever the stored order. The rows join the layout in
    // placeRows(), which therefore has to run after this loop.
    for (VarekModule m : VarekModule::allCases())
        rows_.insert(m.rawValue(), new ModuleSettingsRow(m, *this, services_.settings, list));
    group->addContent(list);
    column->addWidget(group);
    column->addStretch(1);
    placeRows();
    connect(&services_.settings, &SettingsStore::moduleOrderChanged, this, &ModulesSettings::placeRows);
}

// With the order A, B, C, D, dragging A onto C gives (0, 2) and leads to B, C, A, D. The dragged
// row can then lie under the pointer; entering it gives no move, because the dragged tool equals
// the target.
std::optional<std::pair<qsizetype, qsizetype>> ModulesSettings::moveFor(const VarekModuleList& order,
                                                                         const QString& draggedText, VarekModule target)
{
    const std::optional<VarekModule> dragged = VarekModule::fromRawValue(draggedText);
    if (!dragged || *dragged == target)
        return std::nullopt;
    const qsizetype from = order.indexOf(*dragged);
    const qsizetype to = order.indexOf(target);
    if (from < 0 || to < 0)
        return std::nullopt;
    return std::make_pair(from, to);
}

void ModulesSettings::dragEntered(const QString& draggedText, VarekModule target)
{
    // The order is read now and not when the event came in, because an earlier queued entry may
    // have changed the indexes since.
    const auto move = moveFor(services_.settings.moduleOrder(), draggedText, target);
    if (!move)
        return;
    Motion::withAnimation(Motion::quick(), [&] { services_.settings.moveModule(move->first, move->second); });
}

void ModulesSettings::moveBy(VarekModule module, int step)
{
    const VarekModuleList order = services_.settings.moduleOrder();
    const qsizetype from = order.indexOf(module);
    const qsizetype to = from + step;
    // With six tools, index 0 moved up gives -1 and index 5 moved down gives 6, and both are
    // refused. `from` needs its own test: a tool missing from the order has -1, and one step down
    // would make that a valid-looking 0.
    if (from < 0 || to < 0 || to >= order.size())
        return;
    Motion::withAnimation(Motion::quick(), [&] { services_.settings.moveModule(from, to); });
}

void ModulesSettings::placeRows()
{
    // The same row widgets, moved into the store's order: a row may be the source of a running drag.
    const VarekModuleList order = services_.settings.moduleOrder();
    // Counts the rows placed, not the tools visited, so a tool without a row leaves no gap and the
    // first row shown still gets the first flag.
    int index = 0;
    for (VarekModule m : order) {
        auto* row = static_cast<ModuleSettingsRow*>(rows_.value(m.rawValue()));
        if (!row)
            continue;
        // Going from A, B, C to C, A, B, the first pass takes C out and puts it at 0, after which
        // A and B are already right. The places before `index` are final at each step. Removing a
        // widget from a layout neither deletes it nor changes its parent, and on the first run it
        // does nothing.
        list_->removeWidget(row);
        list_->insertWidget(index, row);
        row->setFirst(index == 0);
        ++index;
    }
    // Tab goes down the switches in the order shown.
    QWidget* previous = nullptr;
    for (VarekModule m : order) {
        QWidget* current = switchFor(m);
        // Each call links one pair, so the pairs have to be made from top to bottom. `previous`
        // stays on the last switch found, which keeps the chain whole across a tool without one.
        if (previous && current)
            QWidget::setTabOrder(previous, current);
        if (current)
            previous = current;
    }
}

// Null for a tool that has no row. The cast holds because the constructor fills rows_ with
// ModuleSettingsRow objects and nothing else.
KitSwitch* ModulesSettings::switchFor(VarekModule module) const
{
    auto* row = static_cast<ModuleSettingsRow*>(rows_.value(module.rawValue()));
    return row ? row->enableSwitch() : nullptr;
}

// Reads the layout and not the store, so it tells what is on screen. Items without a widget or
// with a name that is no tool's raw value are left out.
VarekModuleList ModulesSettings::shownOrder() const
{
    VarekModuleList out;
    for (int i = 0; i < list_->count(); ++i) {
        if (QWidget* w = list_->itemAt(i)->widget()) {
            if (auto m = VarekModule::fromRawValue(w->objectName()))
                out.append(*m);
        }
    }
    return out;
}
