/*
 * Drives a tool that inspects one file: a drop well or the file's card, a strip of recent files
 * below it, and choose and clear buttons in the header. Its content comes from virtual hooks, so a
 * derived class calls start() once it can answer them, then fileChanged() or recentsChanged() when
 * its data changes. Both place the children by hand in layoutContent() and report the wanted
 * height to the chrome. A resize of the content comes back through the event filter and repeats
 * the layout.
 */
#include "Modules/InspectorToolView.h"

#include "Core/DropWell.h"
#include "Core/EffectiveScheme.h"
#include "Core/GlyphButton.h"
#include "Core/Motion.h"
#include "Core/Palette.h"
#include "Modules/ModuleChrome.h"
#include "Modules/FileDropTarget.h"
#include "Services/SettingsStore.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

// The 0.5-point line between the main area and the recents.
class Hairline final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const ColorScheme scheme = EffectiveScheme::of(this);
        // The line stops 12 points short of either edge, so a width of 320 gives 296. The lower
        // bound of 0 covers a widget narrower than the two insets.
        p.fillRect(QRectF(12, 0, std::max(0, width() - 24), 0.5),
                   scheme == ColorScheme::dark ? Palette::white(0.07) : Palette::black(0.06));
    }
};

// Fades `widget` in under the running transaction; at once without one. The effect goes when the fade
// ends, so a resting card draws straight to the panel.
void fadeIn(QWidget* widget)
{
    const std::optional<Motion::Animation> animation = Motion::currentAnimation();
    if (!animation || Motion::isInstant())
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto opacity = std::make_shared<Animated<double>>(0.0);
    QPointer<QWidget> target(widget);
    QPointer<QGraphicsOpacityEffect> shown(effect);
    // The change callback takes a raw pointer and the finish callback the shared one. That second
    // reference, held by the animator itself, keeps it alive after this function returns.
    opacity->setOnChange([shown, raw = opacity.get()] {
        if (shown)
            shown->setOpacity(std::clamp(raw->value(), 0.0, 1.0));
    });
    // Removing the effect also deletes it, after which the guarded pointer above reads null.
    // Moving the shared pointer out ends the animator's hold on itself; dropping it right here
    // would destroy the callback while it is still running.
    opacity->setOnFinished([target, opacity]() mutable {
        if (target && target->graphicsEffect())
            target->setGraphicsEffect(nullptr);
        // The animator is released after this call returns.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [keep = std::move(opacity)] {}, Qt::QueuedConnection);
    });
    opacity->animateTo(1.0, *animation);
}

} // namespace

InspectorToolView::InspectorToolView(VarekModule module, std::function<void()> onBack, Heights heights,
                                     SettingsStore& settings, RecentFilesStrip::Options recents,
                                     AudioPreviewService* preview, RecentThumbnails* thumbnails, FilePresence* presence,
                                     QString chooseHelp, QWidget* parent)
    : QWidget(parent), heights_(heights), settings_(settings)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The hook's answer goes back to the drop target as whether the files were taken. Only the
    // first URL is passed on, and an empty list arrives as nullopt.
    dropTarget_ = new FileDropTarget(this, [this](const QList<QUrl>& urls) {
        return drop(urls.isEmpty() ? std::nullopt : std::optional<QUrl>(urls.constFirst()));
    });
    chrome_ = new ModuleChrome(module, std::move(onBack), settings, this);
    content_ = new QWidget;
    content_->setAttribute(Qt::WA_TranslucentBackground);
    // The content's size can change apart from this widget's, so the layout follows the content's
    // own resize events.
    content_->installEventFilter(this);
    hairline_ = new Hairline(content_);
    strip_ = new RecentFilesStrip(std::move(recents),
                                  RecentFilesStrip::Actions{
                                      [this](const RecentFile& item) { openRecent(item); },
                                      [this](const RecentFile& item) { removeRecent(item); },
                                      [this] {
                                          // Collapsed first, without animation, then emptied.
                                          Motion::Transaction none(std::nullopt);
                                          // This runs recentsChanged() while the files are still
                                          // listed, so the strip is closed before it empties and
                                          // starts collapsed when files appear again.
                                          setShowingAll(false);
                                          clearRecents();
                                      },
                                      [this](bool expanded) { setShowingAll(expanded); },
                                  },
                                  settings, preview, thumbnails, presence, content_);
    chrome_->setContent(content_);

    actions_ = new QWidget;
    actions_->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    choose_ = new GlyphButton(QStringLiteral("folder"), chooseHelp, false, [this] { choose(); }, actions_);
    clear_ = new GlyphButton(QStringLiteral("xmark"), QStringLiteral("Clear"), false, [this] { clearFile(); }, actions_);
    choose_->setSettings(&settings);
    clear_->setSettings(&settings);
    row->addWidget(choose_, 0, Qt::AlignVCenter);
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    chrome_->setActions(actions_);
}

InspectorToolView::~InspectorToolView() = default;

// Kept out of the constructor because the hooks called here are virtual: during the base
// constructor they would not reach the derived class.
void InspectorToolView::start()
{
    // What is there when the tool opens is simply there: only later changes fade in.
    Motion::Transaction none(std::nullopt);
    // The well has to exist before fileChanged(), which sets its visibility without a null check.
    well_ = new DropWell(makeWellContent(), content_);
    dropTarget_->setWell(well_);
    fileChanged();
    recentsChanged();
}

double InspectorToolView::contentHeight(Heights heights, bool fileShown, bool hasRecents, bool expanded)
{
    // With heights of 154 and 186, a shown file without recents gives 186 and an empty tool 154;
    // the strip's height, collapsed or expanded, is added when there are recents.
    const double base = fileShown ? heights.shown : heights.empty;
    return base + (hasRecents ? RecentFilesStrip::height(expanded) : 0);
}

double InspectorToolView::contentHeight() const
{
    // Counts the strip's items, not recentItems(), so the strip must have received its list before
    // the height is published.
    return contentHeight(heights_, hasFile(), !strip_->items().isEmpty(), showingAll_);
}

void InspectorToolView::fileChanged()
{
    // The old card lives on until the event loop deletes it, so it is hidden at once to keep it
    // from showing beside its successor. A change of file replaces the card as a whole.
    if (card_) {
        card_->hide();
        card_->deleteLater();
        card_ = nullptr;
    }
    if (hasFile()) {
        card_ = makeCard();
        card_->setParent(content_);
        // Setting a parent leaves a widget hidden, so it has to be shown explicitly.
        card_->show();
        fadeIn(card_);
    }
    // Card and well exclude each other: the well is visible exactly when there is no card.
    well_->setVisible(!card_);
    clear_->setVisible(hasFile());
    // The header lays its actions out again for the new width.
    actions_->adjustSize();
    chrome_->setActions(actions_);
    layoutContent();
    publish();
}

void InspectorToolView::recentsChanged()
{
    const QList<RecentFile> items = recentItems();
    strip_->setItems(items);
    strip_->setExpanded(showingAll_);
    // Must be read before the visibility changes below. The strip fades in when it goes from no
    // files to some, and not when a file joins a list already on show.
    const bool appears = strip_->isHidden() && !items.isEmpty();
    strip_->setVisible(!items.isEmpty());
    if (appears)
        fadeIn(strip_);
    hairline_->setVisible(!items.isEmpty());
    layoutContent();
    publish();
}

void InspectorToolView::setShowingAll(bool showing)
{
    if (showingAll_ == showing)
        return;
    showingAll_ = showing;
    recentsChanged();
}

void InspectorToolView::publish()
{
    // The hooks measure the content alone, so the height of the chrome's frame is added here.
    chrome_->reportContentHeight(contentHeight() + ModuleChrome::kFrameHeight);
}

void InspectorToolView::layoutContent()
{
    const int w = content_->width();
    const int h = content_->height();
    // isHidden() reads the strip's own state, so the result is right even while the whole view is
    // off screen, where isVisible() would be false.
    const bool recents = !strip_->isHidden();
    const int stripH = recents ? int(RecentFilesStrip::height(showingAll_)) : 0;
    // The strip keeps its full height and the main area gets the rest: a content height of 246
    // with a strip of 60 leaves 186. When the content is shorter than the strip, the main area
    // shrinks to 0 and does not go negative.
    const int mainH = std::max(0, h - stripH);
    // The content may be resized before start() has made the well.
    if (well_) {
        const int inset = int(kWellInset);
        well_->setGeometry(inset, inset, std::max(0, w - 2 * inset), std::max(0, mainH - 2 * inset));
    }
    if (card_)
        card_->setGeometry(0, 0, w, mainH);
    // The hairline sits on top of the strip's own top padding.
    hairline_->setGeometry(0, mainH, w, 1);
    strip_->setGeometry(0, mainH, w, stripH);
}

bool InspectorToolView::isTargeted() const
{
    return dropTarget_->isTargeted();
}

void InspectorToolView::resizeEvent(QResizeEvent*)
{
    // The chrome fills the whole view; the content inside it is laid out when its own resize event
    // arrives.
    chrome_->setGeometry(rect());
}

bool InspectorToolView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize)
        layoutContent();
    // The resize is observed and not consumed, so the content still handles it.
    return QWidget::eventFilter(watched, event);
}
