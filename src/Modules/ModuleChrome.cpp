/*
 * Arranges a tool's header, strip and content, and paints the title and summary itself. One
 * function computes the header geometry from the width and the texts; layoutChildren() places the
 * widgets by it and paintEvent() the text, so both must keep using it to stay aligned. A change to
 * the actions therefore needs a new layout and a repaint. Picking a tile goes up to the enclosing
 * ModuleContainer, and heights leave through ModuleHeightKey.
 */
#include "Modules/ModuleChrome.h"
#include "Modules/ModuleTexts.h"

#include "Core/EffectiveScheme.h"
#include "Core/Palette.h"
#include "Core/Theme.h"
#include "Modules/ModuleBackControl.h"
#include "Modules/ModuleContainer.h"
#include "Modules/ModuleHeightKey.h"
#include "Modules/ModuleStrip.h"
#include "Services/SettingsStore.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The glows of the strip's plates reach above its box and the tile titles a little below it: the strip
// widget reaches into the header and the content by this much, under their widgets, so that nothing is
// cut off. It lets clicks outside its tiles through.
constexpr double kStripOverlap = 14;
constexpr double kStripOverflow = 8;

} // namespace

ModuleChrome::ModuleChrome(VarekModule module, std::function<void()> onBack, SettingsStore& settings, QWidget* parent)
    : QWidget(parent), module_(module), settings_(settings)
{
    setAttribute(Qt::WA_TranslucentBackground);
    build(std::move(onBack));
}

ModuleChrome::~ModuleChrome() = default;

void ModuleChrome::build(std::function<void()> onBack)
{
    strip_ = new ModuleStrip(this);
    strip_->setSettings(&settings_);
    // Looked up once, during construction: the parent must already sit inside the container, or
    // the strip gets no context from here.
    if (ModuleContainer* container = ModuleContainer::enclosing(parentWidget()))
        strip_->setContext(&container->context());
    strip_->setOpenness(1);
    strip_->setPeekOpacity(0.42);
    strip_->setModules(settings_.activeModules());
    strip_->setActive(module_);
    // The top margin of 14 + 6 = 20 undoes the strip widget's reach into the header and adds the
    // padding, so the tiles begin at y = 30 + 20 = 50, 6 points below the header.
    strip_->setContentsMargins(0, static_cast<int>(kStripOverlap + kStripTopPadding), 0,
                               static_cast<int>(kStripOverflow));
    connect(strip_, &ModuleStrip::selected, this, &ModuleChrome::choose);
    connect(&settings_, &SettingsStore::activeModulesChanged, this,
            [this] { strip_->setModules(settings_.activeModules()); });

    back_ = new ModuleBackControl(settings_, this);
    // Left unconnected when empty, since calling an empty std::function throws.
    if (onBack)
        connect(back_, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
    connect(&settings_, &SettingsStore::notchThemeChanged, this, [this] { update(); });
    // Comes last because layoutChildren() uses strip_ and back_ without a null check.
    layoutChildren();
}

void ModuleChrome::choose(VarekModule module)
{
    // The open tool's own tile does nothing: no haptic, no new height request.
    if (module == module_)
        return;
    // Without an enclosing container the choice is dropped.
    if (ModuleContainer* container = ModuleContainer::enclosing(this))
        container->select(module);
}

void ModuleChrome::setContent(QWidget* content)
{
    // Setting the same widget again must stop here, or the delete below would destroy the widget
    // about to be shown.
    if (content == content_)
        return;
    // The QPointer is null if the widget was already destroyed elsewhere, so nothing is deleted
    // twice.
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->show();
    }
    layoutChildren();
}

void ModuleChrome::setActions(QWidget* actions)
{
    if (actions == actions_)
        return;
    delete actions_;
    actions_ = actions;
    if (actions_) {
        actions_->setParent(this);
        actions_->installEventFilter(this);
        actions_->raise();
        // setParent() hides a widget, so it has to be shown again, and before the layout:
        // headerLayout() reserves no room for hidden actions.
        actions_->show();
    }
    layoutChildren();
    update();
}

void ModuleChrome::reportContentHeight(double height)
{
    ModuleHeightKey::write(this, height);
}

// Works inward from both ends and gives the summary what is left. With width 400, a title 80 wide
// and actions 60 wide, the title spans 48 to 128 and the actions start at 328. The summary may
// then use 160 to 318, which is 158 points; without actions it ends at 388 and has 228.
ModuleChrome::HeaderLayout ModuleChrome::headerLayout(double width, const QString& title, const QString& summary,
                                                      std::optional<QSizeF> actions)
{
    HeaderLayout l;
    const double mid = kHeaderHeight / 2;
    const double left = kHeaderPadding;
    const double right = width - kHeaderPadding;
    l.back = QRectF(left, mid - 13, 26, 26);

    const QFontMetricsF titleMetrics(Theme::Font::title());
    const double titleWidth = std::ceil(titleMetrics.horizontalAdvance(title));
    const double titleHeight = std::ceil(titleMetrics.height());
    l.title = QRectF(l.back.right() + kHeaderSpacing, mid - titleHeight / 2, titleWidth, titleHeight);

    double trailing = right;
    if (actions) {
        l.actions = QRectF(right - actions->width(), mid - actions->height() / 2, actions->width(), actions->height());
        trailing = l.actions.left() - kHeaderSpacing;
    }
    const QFontMetricsF summaryMetrics(Theme::Font::caption());
    const double least = l.title.right() + kHeaderSpacing + kMinimumGap + kHeaderSpacing;
    const double room = trailing - least;
    // When there is no room, the summary rectangle stays empty, which is how paintEvent() knows to
    // skip it.
    if (room > 0 && !summary.isEmpty()) {
        l.summaryText = summaryMetrics.elidedText(summary, Qt::ElideRight, room);
        // Rounding up can pass the limit: a text of 157.8 in a room of 157.9 rounds to 158 and is
        // held at 157.9.
        const double w = std::min(room, std::ceil(summaryMetrics.horizontalAdvance(l.summaryText)));
        const double h = std::ceil(summaryMetrics.height());
        l.summary = QRectF(trailing - w, mid - h / 2, w, h);
    }
    return l;
}

ModuleChrome::HeaderLayout ModuleChrome::headerLayout() const
{
    std::optional<QSizeF> actions;
    // isHidden() rather than !isVisible(): a widget whose window is not on screen yet is not
    // visible either, and the first layout would leave no space for it.
    if (actions_ && !actions_->isHidden())
        actions = QSizeF(actions_->sizeHint());
    return headerLayout(width(), ModuleTexts::title(module_), ModuleTexts::summary(module_), actions);
}

void ModuleChrome::layoutChildren()
{
    const HeaderLayout l = headerLayout();
    // The control is wider than its square by (28 - 26) / 2 = 1 point per side. Moving it to (11,
    // 8) puts the painted square at (12, 9), where the layout has it.
    const int inset = (ModuleBackControl::kOuter - 26) / 2;
    back_->move(static_cast<int>(l.back.left()) - inset, static_cast<int>(l.back.top()) - inset);
    if (actions_)
        actions_->setGeometry(l.actions.toAlignedRect());
    // Spans y = 30 to 114: 14 points into the header and 8 into the content, which starts at 106.
    strip_->setGeometry(0, static_cast<int>(kHeaderHeight - kStripOverlap), width(),
                        static_cast<int>(kStripHeight + kStripOverlap + kStripOverflow));
    // The stacking order matters because of these overlaps: the back control reaches down to y =
    // 36, below the strip's top edge at 30, and must stay above it to get its clicks.
    strip_->lower();
    if (content_)
        content_->setGeometry(0, static_cast<int>(kFrameHeight), width(),
                              std::max(0, height() - static_cast<int>(kFrameHeight)));
    back_->raise();
    if (actions_)
        actions_->raise();
}

bool ModuleChrome::eventFilter(QObject* watched, QEvent* event)
{
    // The tool's controls come and go and change width (a count): the header follows.
    if (watched == actions_) {
        const QEvent::Type t = event->type();
        // Resize and Move are left out because layoutChildren() causes them itself by setting the
        // geometry. The event is not consumed.
        if (t == QEvent::Show || t == QEvent::Hide || t == QEvent::LayoutRequest) {
            layoutChildren();
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ModuleChrome::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void ModuleChrome::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ColorScheme scheme = EffectiveScheme::of(this);
    const HeaderLayout l = headerLayout();
    p.setFont(Theme::Font::title());
    p.setPen(Palette::tone(Palette::Tone::strong, scheme));
    // No clipping, so that glyphs reaching past the measured advance width are drawn whole.
    p.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, ModuleTexts::title(module_));
    if (!l.summary.isEmpty()) {
        p.setFont(Theme::Font::caption());
        p.setPen(Palette::tone(Palette::Tone::faint, scheme));
        p.drawText(l.summary, Qt::AlignRight | Qt::AlignVCenter, l.summaryText);
    }
}

QSize ModuleChrome::sizeHint() const
{
    // A widget without a size hint returns -1 for both sides; the std::max calls below keep that
    // out of the result.
    const QSize content = content_ ? content_->sizeHint() : QSize(0, 0);
    const QSizeF row = ModuleStrip::rowSize(static_cast<int>(strip_->modules().size()), 1);
    return {std::max(content.width(), static_cast<int>(std::ceil(row.width())) + 24),
            static_cast<int>(kFrameHeight) + std::max(0, content.height())};
}

QSize ModuleChrome::minimumSizeHint() const
{
    // No minimum width: in a narrow frame the summary shrinks and then disappears.
    return {0, static_cast<int>(kFrameHeight)};
}
