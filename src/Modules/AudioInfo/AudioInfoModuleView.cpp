/*
 * Shows one audio file's metadata as a card with a play badge and a tempo row, or a drop well
 * while there is no file. The inspector holds the file, its tempo and any refusal, and the preview
 * service holds what is playing. Signals from both bring changes here, where the slots read the
 * current state again instead of keeping a copy. User actions go the other way, into those
 * services.
 */
#include "Modules/AudioInfo/AudioInfoModuleView.h"

#include "Core/DropWell.h"
#include "Core/EmptyStateView.h"
#include "Core/MetadataRow.h"
#include "Core/Motion.h"
#include "Core/PlayBadge.h"
#include "Core/ProgressIndicator.h"
#include "Core/SoftButton.h"
#include "Core/Theme.h"
#include "Modules/AudioInfo/AudioInspector.h"
#include "Platform/Symbols.h"
#include "Services/AudioPreviewService.h"
#include "Services/FileChooser.h"
#include "Services/SettingsStore.h"
#include "Utilities/FileSize.h"

#include <QChildEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>

#include <cmath>

namespace {

RecentFilesStrip::Options recentsOptions()
{
    return {QStringLiteral("waveform"), false, true};
}

// The tempo cell: its row across the whole column, and the ×2 button just after the label. Beside the
// value, as a stack of its own, the button would leave the one-line row too little room for a tempo
// such as "≈ 128.4 BPM" in the large mono face.
class TempoHost final : public QWidget {
public:
    TempoHost()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Stays outside the layout, which holds the row alone. Null until makeCard assigns it, and
    // events can reach the host before that, so place() checks it.
    QPointer<QWidget> button;

    void place()
    {
        if (!button)
            return;
        // Takes the size hint afresh, as a new label can change the width. With a label 30.4 wide
        // the button starts at 31 + 6 = 37; a hint 14 high in a host 20 high puts it at y = 3.
        const QSize s = button->sizeHint();
        const double label = QFontMetricsF(Theme::Font::caption()).horizontalAdvance(QStringLiteral("Tempo"));
        button->setGeometry(int(std::ceil(label)) + 6, (height() - s.height()) / 2, s.width(), s.height());
        // updateTempo adds a new row after the button was made, and a later sibling is stacked on
        // top. Without this the row would cover the button and take its clicks.
        button->raise();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        // Polishing can change a child's font or style and with it the size hint, so the position
        // is worked out again.
        if (event->type() == QEvent::ChildPolished)
            place();
    }
};

} // namespace

AudioInfoModuleView::AudioInfoModuleView(std::function<void()> onBack, AudioInspector& inspector,
                                         AudioPreviewService& preview, SettingsStore& settings, PanelControl* panel,
                                         QWidget* parent)
    : InspectorToolView(VarekModule::audioInfo, std::move(onBack), kHeights, settings, recentsOptions(), &preview,
                        nullptr, &inspector.presence(), QStringLiteral("Choose an audio file…"), parent),
      inspector_(inspector), preview_(preview), settings_(settings), panel_(panel)
{
    // The tile's painter reads its opacity from glyph_, so each step of the fade has to ask for a
    // repaint. There may be no tile yet.
    glyph_.setOnChange([this] {
        if (tile_)
            tile_->update();
    });
    connect(&inspector_, &AudioInspector::infoChanged, this, &AudioInfoModuleView::fileChanged);
    connect(&inspector_, &AudioInspector::readingChanged, this, &AudioInfoModuleView::updateWell);
    connect(&inspector_, &AudioInspector::rejectedChanged, this, &AudioInfoModuleView::updateWell);
    // The tempo has a slot of its own: a result that arrives after the card is shown replaces one
    // row and leaves the rest of the card standing.
    connect(&inspector_, &AudioInspector::tempoChanged, this, &AudioInfoModuleView::updateTempo);
    connect(&inspector_.recents(), &RecentFiles::itemsChanged, this, &AudioInfoModuleView::recentsChanged);
    connect(&preview_, &AudioPreviewService::playingPathChanged, this, &AudioInfoModuleView::updatePlaying);
    // Comes after the connections and member initializers. updateWell then dereferences empty_, so
    // the well's content must exist by that point.
    start();
    updateWell();
}

AudioInfoModuleView::~AudioInfoModuleView() = default;

// Cells appear in the order appended. A value the file doesn't give leaves its cell out instead of
// showing a blank: without bit depth and bitrate, five of the seven remain.
QList<InspectorCell> AudioInfoModuleView::detailCells(const AudioInfo& info)
{
    QList<InspectorCell> cells;
    cells.append({QStringLiteral("Format"), info.format});
    if (const auto rate = info.sampleRateString())
        cells.append({QStringLiteral("Sample Rate"), *rate});
    if (info.bitDepth)
        cells.append({QStringLiteral("Bit Depth"), QStringLiteral("%1 bit").arg(*info.bitDepth)});
    if (const auto channels = info.channelsString())
        cells.append({QStringLiteral("Channels"), *channels});
    if (info.bitrateKbps)
        cells.append({QStringLiteral("Bitrate"), QStringLiteral("%1 kbps").arg(*info.bitrateKbps)});
    cells.append({QStringLiteral("Duration"), info.durationString()});
    cells.append({QStringLiteral("File Size"), formatFileSize(info.byteSize)});
    return cells;
}

// The cases are tried in order, so a running detection hides a tempo already known. `displayed` is
// printed as given: `doubled` only picks the button's text and help and multiplies nothing here.
// An estimate of 128.4 that isn't doubled gets the "≈ " prefix and "×2"; with no tempo, a file
// gets a dash and no file gets no cell.
std::optional<AudioInfoModuleView::TempoCell> AudioInfoModuleView::tempoCell(bool hasInfo, bool detecting,
                                                                             std::optional<double> displayed,
                                                                             bool estimate, bool doubled)
{
    if (detecting)
        return TempoCell{QStringLiteral("Listening…")};
    if (displayed) {
        return TempoCell{(estimate ? QStringLiteral("≈ ") : QString()) + AudioInfo::bpmString(*displayed), true,
                         doubled ? QStringLiteral("÷2") : QStringLiteral("×2"),
                         doubled ? QStringLiteral("Back to the detected tempo") : QStringLiteral("Read it as double time")};
    }
    if (hasInfo)
        return TempoCell{QStringLiteral("—")};
    return std::nullopt;
}

// Goes by the metadata, not the URL, which makes it the condition for makeCard and updateTempo to
// run.
bool AudioInfoModuleView::hasFile() const
{
    return inspector_.info().has_value();
}

QList<RecentFile> AudioInfoModuleView::recentItems() const
{
    return inspector_.recents().items();
}

bool AudioInfoModuleView::isPlayingCurrent() const
{
    return inspector_.url() && preview_.isPlaying(inspector_.url()->toLocalFile());
}

QWidget* AudioInfoModuleView::makeWellContent()
{
    auto* host = new QWidget;
    host->setAttribute(Qt::WA_TranslucentBackground);
    // updateWell relies on this arrangement: empty_ is a direct child of the host, index 0 is the
    // empty state and index 1 the progress indicator.
    auto* stack = new QStackedLayout(host);
    stack->setStackingMode(QStackedLayout::StackOne);
    empty_ = new EmptyStateView(QStringLiteral("waveform"), QStringLiteral("Drop an audio file here"));
    auto* readingHost = new QWidget;
    auto* centre = new QHBoxLayout(readingHost);
    centre->setContentsMargins(0, 0, 0, 0);
    reading_ = new ProgressIndicator;
    centre->addWidget(reading_, 0, Qt::AlignCenter);
    stack->addWidget(empty_);
    stack->addWidget(readingHost);
    return host;
}

void AudioInfoModuleView::updateWell()
{
    const bool reading = inspector_.isReading();
    auto* stack = static_cast<QStackedLayout*>(empty_->parentWidget()->layout());
    stack->setCurrentIndex(reading ? 1 : 0);
    // A missing reader is tested first, because a refusal then says nothing about the file itself.
    // The last branch puts the plain prompt back, so an old refusal doesn't linger.
    if (inspector_.rejected() && inspector_.readerUnavailable())
        empty_->setContent(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Audio can't be read"),
                           QStringLiteral("Quillbay's media support is missing; reinstall Quillbay"));
    else if (inspector_.rejected())
        empty_->setContent(QStringLiteral("exclamationmark.triangle"), QStringLiteral("That isn't an audio file"),
                           QStringLiteral("Try WAV, AIFF, MP3, M4A, FLAC or CAF"));
    else
        empty_->setContent(QStringLiteral("waveform"), QStringLiteral("Drop an audio file here"), std::nullopt);
}

QWidget* AudioInfoModuleView::makeCard()
{
    // Needs a file: the optional is dereferenced without a check.
    const AudioInfo& info = *inspector_.info();
    auto* tile = new InspectorTile;
    tile_ = tile;
    // Jumps instead of animating, so a new card opens in the right state: faint if its file is
    // already playing, full otherwise.
    glyph_.jumpTo(isPlayingCurrent() ? 0.25 : 1);
    tile->paintInside = [this](QPainter& p, const QRectF& bounds) {
        QColor c = Theme::accentVivid;
        c.setAlphaF(0.8);
        // The painter's opacity multiplies the colour's alpha: 0.8 at rest, 0.25 × 0.8 = 0.2 under
        // the badge while playing.
        p.setOpacity(glyph_.value());
        Symbols::draw(p, bounds.center(), QStringLiteral("waveform"), 30, QFont::Light, c);
    };
    // Cleared first, so that without a URL updatePlaying finds no badge instead of one from an
    // earlier card.
    badge_ = nullptr;
    if (inspector_.url()) {
        // Copied into the click handler: the badge keeps toggling the file its card was made for,
        // whatever the inspector holds later.
        const QUrl url = *inspector_.url();
        badge_ = new PlayBadge(isPlayingCurrent(), true, 30, [this, url] { preview_.toggle(url); }, tile);
        badge_->setGeometry(31, 31, 30, 30);
    }
    auto* card = new InspectorCard(tile);

    auto* host = new TempoHost;
    tempo_ = host;
    // Starts without a label; updateTempo below gives it one or hides it. tempo_ and double_ must
    // both be set before that call.
    double_ = new SoftButton(SoftButtonStyle{5, QMarginsF(5, 1, 5, 1)}, ButtonLabel(), host);
    host->button = double_.data();
    connect(double_, &QAbstractButton::clicked, this, [this] {
        Motion::withAnimation(Motion::quick(), [this] { inspector_.setBpmDoubled(!inspector_.bpmDoubled()); });
    });
    card->addWidget(tempo_);
    updateTempo();
    for (const InspectorCell& cell : detailCells(info))
        card->addCell(cell);
    return card;
}

void AudioInfoModuleView::updateTempo()
{
    // Tempo signals can come while no card is shown or after the file was cleared.
    if (!tempo_ || !hasFile())
        return;
    const auto cell = tempoCell(true, inspector_.isDetectingBPM(), inspector_.displayedBPM(),
                                inspector_.bpmIsEstimate(), inspector_.bpmDoubled());
    auto* layout = static_cast<QHBoxLayout*>(tempo_->layout());
    // The row is made anew: its value style (emphasized or not) is fixed at creation.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so each is disposed of separately.
        // deleteLater waits for the event loop; hiding and detaching the row at once keeps it from
        // showing beside its successor. The button is spared because it is reused.
        if (QWidget* w = item->widget(); w && w != double_) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    auto* row = new MetadataRow(QStringLiteral("Tempo"), cell ? cell->value : QString(), cell && cell->emphasized);
    row->setSettings(&settings_);
    layout->addWidget(row, 1);
    // "Listening…" and the dash carry no button text, so the button is hidden for them.
    const bool button = cell && !cell->button.isEmpty();
    if (button) {
        double_->setLabel(ButtonLabel::text(cell->button, Theme::Font::micro(), Palette::tone(Palette::Tone::faint)));
        double_->setToolTip(cell->help);
    }
    double_->setVisible(button);
    // Has to come last, once the label has settled the button's width and the new row lies above
    // it.
    static_cast<TempoHost*>(tempo_.data())->place();
}

void AudioInfoModuleView::updatePlaying()
{
    const bool playing = isPlayingCurrent();
    if (badge_)
        badge_->setPlaying(playing);
    // The waveform fades back behind the badge while this file plays, and returns when it stops or
    // another file takes over.
    glyph_.animateTo(playing ? 0.25 : 1, Motion::snap());
}

bool AudioInfoModuleView::drop(const std::optional<QUrl>& url)
{
    // Answered at once; the file is read afterwards.
    QPointer<AudioInspector> inspector(&inspector_);
    // Queued on this view, so the call is dropped if the view is destroyed first; the QPointer
    // covers the inspector going away. The answer is true even for no URL, and a refusal shows up
    // later through rejectedChanged.
    QMetaObject::invokeMethod(this, [inspector, url] {
        if (inspector)
            inspector->load(url);
    }, Qt::QueuedConnection);
    return true;
}

void AudioInfoModuleView::choose()
{
    QPointer<AudioInspector> inspector(&inspector_);
    FileChooser::pick(panel_, QStringLiteral("Choose an audio file to inspect."), {QStringLiteral("audio")},
                      [inspector](std::optional<QString> path) {
                          // No path means nothing was chosen, and the current file stays. The
                          // callback holds the inspector alone, so it doesn't depend on this view
                          // still existing.
                          if (path && inspector)
                              inspector->load(QUrl::fromLocalFile(*path));
                      });
}

void AudioInfoModuleView::clearFile()
{
    inspector_.clear();
}

void AudioInfoModuleView::openRecent(const RecentFile& item)
{
    QPointer<AudioInspector> inspector(&inspector_);
    // The item is captured by value, since the caller's reference need not last until the queued
    // call runs.
    QMetaObject::invokeMethod(this, [inspector, item] {
        if (inspector)
            inspector->open(item);
    }, Qt::QueuedConnection);
}

void AudioInfoModuleView::removeRecent(const RecentFile& item)
{
    // Nothing is refreshed here: the list's itemsChanged signal leads to recentsChanged.
    inspector_.recents().remove(item);
}

void AudioInfoModuleView::clearRecents()
{
    inspector_.recents().clear();
}
