/*
 * Takes a chosen file through a background read and, when the file carries no tempo of its own, a
 * background tempo detection, and signals each change of the resulting state. load() hands its
 * result to finishLoad(), which updates the shown file, records it as recent and starts
 * detectTempoIfNeeded(). Loads and detections each draw a number from their own counter, and a
 * delivered result counts only while its number is still current. State changes go through setters
 * that stay silent when nothing differs, mostly inside an animation.
 */
#include "Modules/AudioInfo/AudioInspector.h"

#include "Core/Motion.h"
#include "Media/AudioMetadataReading.h"
#include "Media/TempoDetecting.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/Background.h"
#include "Platform/Defaults.h"
#include "Platform/Feedback.h"
#include "Platform/LogCategories.h"
#include "Services/AudioPreviewService.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QFileInfo>
#include <QPointer>

// The services are held by reference, not owned, so they must outlive this object.
AudioInspector::AudioInspector(const AudioMetadataReading& reader, const TempoDetecting& detector,
                               AudioPreviewService& preview, SettingsStore& settings, Haptics& haptics, Clock& clock,
                               Background& background, Defaults& defaults, QObject* parent)
    : QObject(parent), reader_(reader), detector_(detector), preview_(preview), settings_(settings),
      haptics_(haptics), clock_(clock), background_(background),
      recents_(defaults, clock,
               QString::fromLatin1(ModuleDescriptor::of(VarekModule::audioInfo).recentFilesKey), RecentFiles::kLimit),
      presence_(background)
{
}

AudioInspector& AudioInspector::shared()
{
    return ProcessInstance<AudioInspector>::get();
}

QString AudioInspector::summary(const AudioInfo& info)
{
    return info.durationString() + QStringLiteral(" · ") + info.format;
}

std::optional<double> AudioInspector::displayedBPM() const
{
    // A tagged tempo wins over an estimate. Doubling works on the local copy, so an estimate of 87
    // shows as 174 while the stored value stays 87.
    std::optional<double> bpm = info_ && info_->bpm ? info_->bpm : estimatedBPM_;
    if (bpm && doubled_)
        *bpm *= 2;
    return bpm;
}

bool AudioInspector::bpmIsEstimate() const
{
    // False also when there is no tempo at all.
    return !(info_ && info_->bpm) && estimatedBPM_.has_value();
}

void AudioInspector::setBpmDoubled(bool doubled)
{
    setTempo(estimatedBPM_, detecting_, doubled);
}

void AudioInspector::setReading(bool reading)
{
    if (reading_ == reading)
        return;
    reading_ = reading;
    Q_EMIT readingChanged();
}

bool AudioInspector::readerUnavailable() const
{
    return reader_.unavailable();
}

void AudioInspector::setRejected(bool rejected)
{
    if (rejected_ == rejected)
        return;
    rejected_ = rejected;
    Q_EMIT rejectedChanged();
}

void AudioInspector::setTempo(std::optional<double> estimate, bool detecting, bool doubled)
{
    // Three values share one signal: all are stored before it is emitted, so a listener never sees
    // a new estimate beside an old flag.
    if (estimatedBPM_ == estimate && detecting_ == detecting && doubled_ == doubled)
        return;
    estimatedBPM_ = estimate;
    detecting_ = detecting;
    doubled_ = doubled;
    Q_EMIT tempoChanged();
}

void AudioInspector::reject()
{
    Motion::withAnimation(Motion::quick(), [this] { setRejected(true); });
    // Each notice has its own timer and nothing cancels it: the first to run out hides the notice.
    std::erase_if(notices_, [](const TaskHandle& t) { return !t.isActive(); });
    QPointer<AudioInspector> self(this);
    // The list keeps the handles of pending notices; expired ones were dropped just above, so it
    // does not grow with every rejection.
    notices_.push_back(clock_.after(kRejectionSeconds, [self] {
        if (self)
            Motion::withAnimation(Motion::fade(), [&] { self->setRejected(false); });
    }));
}

void AudioInspector::load(const std::optional<QUrl>& url, std::function<void(bool)> done)
{
    // A missing or non-local URL becomes an empty path. Rejection here comes before the token
    // moves, so the shown file, its preview and a read in progress are left alone.
    const QString path = url && url->isLocalFile() ? url->toLocalFile() : QString();
    if (path.isEmpty() || !reader_.supports(path)) {
        reject();
        if (done)
            done(false);
        return;
    }
    preview_.stop();
    const quint64 token = ++loadToken_;
    Motion::withAnimation(Motion::fade(), [this] { setReading(true); });

    QPointer<AudioInspector> self(this);
    // The worker uses this plain pointer before it checks `self`, so the reader has to outlive the
    // read even if the inspector does not.
    const AudioMetadataReading* reader = &reader_;
    const QUrl target = *url;
    background_.run(Background::Priority::UserInitiated, [self, reader, path, token, target, done = std::move(done)] {
        std::optional<AudioInfo> result = reader->read(path);
        if (!self)
            return;
        Background::deliver(self.data(), [self, token, target, result = std::move(result), done] {
            self->finishLoad(token, target, result, done);
        });
    });
}

void AudioInspector::finishLoad(quint64 token, const QUrl& url, std::optional<AudioInfo> result,
                                std::function<void(bool)> done)
{
    // A newer load started meanwhile: its result is the one to show.
    if (token != loadToken_) {
        // With loads 1 and 2 started, the end of 1 lands here, since 1 is not the current 2. The
        // reading flag stays on for load 2.
        if (done)
            done(false);
        return;
    }
    Motion::withAnimation(Motion::glide(), [&] {
        setReading(false);
        // The URL is set only together with properties, so a failed read empties both and the
        // previous file is no longer shown.
        const std::optional<QUrl> shownUrl = result ? std::optional<QUrl>(url) : std::nullopt;
        if (info_ != result || url_ != shownUrl) {
            info_ = result;
            url_ = shownUrl;
            Q_EMIT infoChanged();
        }
    });
    if (!result) {
        qCInfo(lcAudioInspector) << "cannot read" << url.fileName() << "as audio";
        reject();
        if (done)
            done(false);
        return;
    }
    recents_.record(url, summary(*result));
    // Comes after info_ is set, because the detection's delivery compares its file name with
    // info_.
    detectTempoIfNeeded(url, result->bpm);
    if (settings_.hapticFeedback())
        haptics_.perform();
    if (done)
        done(true);
}

void AudioInspector::detectTempoIfNeeded(const QUrl& url, std::optional<double> tagged)
{
    // Moves on even for a tagged file, so a detection still running for the previous file cannot
    // add its estimate.
    const quint64 token = ++detection_;
    if (tagged) {
        setTempo(std::nullopt, false, false);
        return;
    }
    setTempo(std::nullopt, true, false);

    QPointer<AudioInspector> self(this);
    const TempoDetecting* detector = &detector_;
    const QString path = url.toLocalFile();
    const QString name = url.fileName();
    // The detection always runs to its end; a result nobody waits for any more is dropped.
    background_.run(Background::Priority::UserInitiated, [self, detector, path, name, token] {
        const std::optional<double> bpm = detector->detect(path);
        if (!self)
            return;
        Background::deliver(self.data(), [self, name, token, bpm] {
            if (token != self->detection_)
                return;
            // A failed load empties info_ without moving detection_, so the token test alone would
            // let this estimate through.
            if (!self->info_ || self->info_->name != name)
                return;
            // doubled_ is read at delivery, which keeps a doubling chosen during detection. An
            // empty `bpm` just ends the detecting state.
            Motion::withAnimation(Motion::glide(), [&] { self->setTempo(bpm, false, self->doubled_); });
        });
    });
}

void AudioInspector::open(const RecentFile& item, std::function<void()> done)
{
    QPointer<AudioInspector> self(this);
    presence_.whenChecked(item.path, [self, item, done = std::move(done)](bool present) {
        if (!self)
            return;
        if (present) {
            // The load's verdict is ignored: `done` hears only that the attempt is over. A file
            // that exists but cannot be read stays among the recents.
            self->load(QUrl::fromLocalFile(item.path), [done](bool) {
                if (done)
                    done();
            });
            return;
        }
        self->recents_.remove(item);
        self->reject();
        if (done)
            done();
    });
}

void AudioInspector::clear()
{
    ++detection_;
    // Must precede the reset below, which discards the path needed to stop the preview.
    if (url_)
        preview_.stop(url_->toLocalFile());
    Motion::withAnimation(Motion::glide(), [this] {
        if (info_ || url_) {
            info_.reset();
            url_.reset();
            Q_EMIT infoChanged();
        }
        // The detection dropped above will not switch detecting_ off any more, so that happens
        // here.
        setTempo(std::nullopt, false, false);
    });
}
