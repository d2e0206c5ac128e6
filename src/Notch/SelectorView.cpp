/*
 * Turns digit keys, arrows, Tab and clicks into a tool choice or a request for settings. The
 * settings store owns the list of active tools: modulesChanged copies it to the strip, while the
 * key handlers read it afresh and check the strip's ringed index against it. This widget, not the
 * tiles, holds the keyboard focus while the ring moves. The update dot is a sibling of the gear
 * and draws dotPresence_, so relayout has to place it after the gear.
 */
#include "Notch/SelectorView.h"

#include "Core/EmptyStateView.h"
#include "Core/GlyphButton.h"
#include "Core/ScaleFade.h"
#include "Core/Theme.h"
#include "Modules/ModuleStrip.h"
#include "Notch/NotchViewModel.h"
#include "Services/SettingsStore.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kStripTopPadding = 4;
constexpr int kGearTop = 10;
constexpr int kGearTrailing = 12;
constexpr double kDotSize = 6;

// The update dot over the gear; it never takes the pointer.
class UpdateDot final : public QWidget {
public:
    // Reads the presence through a reference at paint time and does not watch it: the owner's
    // change callback asks for the repaint.
    UpdateDot(const Animated<double>& presence, QWidget* parent) : QWidget(parent), presence_(presence)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double amount = presence_.value();
        if (amount <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0, 0, kDotSize, kDotSize);
        ScaleFade{amount, amount}.apply(p, r);
        p.setBrush(Theme::accentVivid);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r);
        p.setBrush(Qt::NoBrush);
        // The 0.5 pen is centred on its path, so a 0.25 inset keeps the rim's outer edge on the
        // 6-point circle instead of cutting it at the widget's border.
        p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.45), 0.5));
        p.drawEllipse(r.adjusted(0.25, 0.25, -0.25, -0.25));
    }

private:
    const Animated<double>& presence_;
};

} // namespace

SelectorView::SelectorView(NotchViewModel& viewModel, const Services& services, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), services_(services)
{
    setAttribute(Qt::WA_TranslucentBackground);
    strip_ = new ModuleStrip(this);
    strip_->setSettings(&settings());
    strip_->setContext(services_.modules);
    strip_->setOpenness(1);
    strip_->setPeekOpacity(0.42);
    strip_->setActive(std::nullopt);
    connect(strip_, &ModuleStrip::selected, this, [this](VarekModule m) { viewModel_.select(m); });

    empty_ = new EmptyStateView(QStringLiteral("square.grid.2x2"), QStringLiteral("No tools enabled"),
                                QStringLiteral("Choose your tools in Settings ▸ Modules"), this);

    gear_ = new GlyphButton(QStringLiteral("gearshape"), gearHelp(false), false, [this] { gearClicked(); }, this);
    gear_->setSettings(&settings());
    // Reached with Tab after the last tile, pressed with Space.
    gear_->setFocusPolicy(Qt::StrongFocus);
    dot_ = new UpdateDot(dotPresence_, this);
    dot_->resize(int(kDotSize), int(kDotSize));
    dotPresence_.setOnChange([this] { dot_->update(); });

    connect(&settings(), &SettingsStore::activeModulesChanged, this, &SelectorView::modulesChanged);
    connect(&updates(), &UpdateService::stateChanged, this, &SelectorView::updateStateChanged);
    // These run only once strip, notice, gear and dot exist, since modulesChanged ends in
    // relayout, which touches all four. finish() then settles the dot, so an update known at
    // construction shows without a fade-in.
    modulesChanged();
    updateStateChanged();
    dotPresence_.finish();
}

SelectorView::~SelectorView() = default;

SettingsStore& SelectorView::settings() const
{
    return *services_.settings;
}

UpdateService& SelectorView::updates() const
{
    return *services_.updates;
}

// With three tools, "3" gives modules[2], while "0", "4" and a letter (digit value -1) give none.
// One digit is read, so a tenth tool has no key.
std::optional<VarekModule> SelectorView::moduleForKey(const QString& text, const VarekModuleList& modules)
{
    if (text.isEmpty() || modules.isEmpty())
        return std::nullopt;
    // Whole code points, so a digit stored as a surrogate pair is read as one character.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.isEmpty())
        return std::nullopt;
    const int n = QChar::digitValue(char32_t(codePoints.first()));
    if (n < 1 || n > modules.size())
        return std::nullopt;
    return modules[n - 1];
}

SettingsSection SelectorView::gearSection(const UpdateService::State& state)
{
    return state.isAvailable() ? SettingsSection::about : SettingsSection::general;
}

QString SelectorView::gearHelp(bool updateAvailable)
{
    return updateAvailable ? QStringLiteral("Settings — an update is available") : QStringLiteral("Settings");
}

bool SelectorView::showsToolStrip() const
{
    // isHidden() rather than isVisible(): the latter is also false while the panel itself is not
    // on screen.
    return !strip_->isHidden();
}

void SelectorView::modulesChanged()
{
    const VarekModuleList modules = settings().activeModules();
    strip_->setModules(modules);
    const bool none = modules.isEmpty();
    strip_->setVisible(!none);
    empty_->setVisible(none);
    // With no tools nothing here takes keys.
    setFocusPolicy(none ? Qt::NoFocus : Qt::StrongFocus);
    // Changing the policy does not take away focus already held, so it is dropped here.
    if (none && hasFocus())
        clearFocus();
    relayout();
}

void SelectorView::updateStateChanged()
{
    const bool available = updates().state().isAvailable();
    // A state change that leaves availability alone must not restart the animation. The target is
    // compared too, so the flag and the dot cannot drift apart.
    if (available == updateAvailable_ && dotPresence_.target() == (available ? 1 : 0))
        return;
    updateAvailable_ = available;
    gear_->setToolTip(gearHelp(available));
    dotPresence_.animateTo(available ? 1 : 0, Motion::glide());
}

void SelectorView::gearClicked()
{
    // Read again at the click: the state may have moved since the last redraw.
    const SettingsSection section = gearSection(updates().state());
    if (services_.showSettings)
        services_.showSettings(section);
}

QRectF SelectorView::updateDotRect() const
{
    // In a view 300 wide the gear's right edge is at 288, so the dot spans 283 to 289 across and
    // starts at y 9, 1 above the gear's top of 10.
    const QRectF g = gear_->geometry();
    return {g.right() + 1 - kDotSize, g.top() - 1, kDotSize, kDotSize};
}

void SelectorView::relayout()
{
    const QRect area = rect();
    strip_->setGeometry(area.adjusted(0, int(kStripTopPadding), 0, 0));
    empty_->setGeometry(area);
    gear_->move(area.right() + 1 - kGearTrailing - gear_->width(), kGearTop);
    dot_->move(updateDotRect().topLeft().toPoint());
    dot_->raise();
}

void SelectorView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void SelectorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The ring shows once the keyboard moves, not on a panel opened by a click.
    strip_->setKeyboardTile(std::nullopt);
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

void SelectorView::keyPressEvent(QKeyEvent* event)
{
    // Modifiers are not looked at; an unmatched key travels on.
    const VarekModuleList modules = settings().activeModules();
    if (const std::optional<VarekModule> module = moduleForKey(event->text(), modules)) {
        event->accept();
        viewModel_.select(*module);
        return;
    }
    const std::optional<int> at = strip_->keyboardTile();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // With no ring yet, Right starts at the first tile and Left at the last. From a ringed end
        // tile the step leaves the row and moveKeyboard clamps it, so arrows stop at the ends.
        moveKeyboard(at ? *at + step : (step > 0 ? 0 : int(modules.size()) - 1));
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The ringed index can outlast a shorter list, so it is checked before use; without a
        // valid ring the key is ignored and goes to the parent.
        if (at && *at < modules.size()) {
            event->accept();
            viewModel_.select(modules[*at]);
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

void SelectorView::moveKeyboard(int index)
{
    const int count = int(settings().activeModules().size());
    if (count == 0)
        return;
    strip_->setKeyboardTile(std::clamp(index, 0, count - 1));
    if (!hasFocus())
        setFocus(Qt::TabFocusReason);
}

// QWidget's own version hands Tab to the parent, so the gear's Tab can arrive here too. With three
// tools and no ring, Tab visits 0, 1, 2, the gear, then 0 again; backwards it is 2, 1, 0, the
// gear, then 2.
bool SelectorView::focusNextPrevChild(bool next)
{
    // Tab walks the tiles, then the gear, then back round; the panel has nothing else to go to.
    const int count = int(settings().activeModules().size());
    if (count == 0)
        return QWidget::focusNextPrevChild(next);
    if (gear_->hasFocus()) {
        moveKeyboard(next ? 0 : count - 1);
        return true;
    }
    const std::optional<int> at = strip_->keyboardTile();
    const int target = at ? *at + (next ? 1 : -1) : (next ? 0 : count - 1);
    if (target < 0 || target >= count) {
        strip_->setKeyboardTile(std::nullopt);
        gear_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    moveKeyboard(target);
    return true;
}
