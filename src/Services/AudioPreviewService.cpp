/*
 * Previews one local file at a time and ignores end notices that no longer matter. A toggle stops
 * the current playback, takes a new generation number and passes it to the output inside the end
 * callback; stopping and ending advance the number too, so a late callback finds a mismatch. The
 * path is set only after the output reports that it plays.
 */
#include "Services/AudioPreviewService.h"

#include "Platform/AudioOutput.h"
#include "Platform/Feedback.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QPointer>

AudioPreviewService::AudioPreviewService(AudioOutput& output, Beep& beep, Haptics& haptics, SettingsStore& settings,
                                         QObject* parent)
    : QObject(parent), output_(output), beep_(beep), haptics_(haptics), settings_(settings)
{
}

AudioPreviewService& AudioPreviewService::shared()
{
    return ProcessInstance<AudioPreviewService>::get();
}

void AudioPreviewService::toggle(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (playingPath_ && *playingPath_ == path) {
        stop();
        return;
    }
    stop();
    if (path.isEmpty()) {
        beep_.beep();
        return;
    }
    // stop() has already advanced the number: from 4 it makes 5 and this playback owns 6, so a
    // callback still holding 4 changes nothing.
    const quint64 generation = ++generation_;
    QPointer<AudioPreviewService> self(this);
    const AudioOutput::Result result = output_.play(path, [self, generation] {
        if (self)
            self->ended(generation);
    });
    if (result != AudioOutput::Result::playing) {
        beep_.beep();
        return;
    }
    playingPath_ = path;
    Q_EMIT playingPathChanged();
    if (settings_.hapticFeedback())
        haptics_.perform();
}

void AudioPreviewService::stop(const QString& path)
{
    if (playingPath_ && *playingPath_ == path)
        stop();
}

void AudioPreviewService::stop()
{
    ++generation_;
    output_.stop();
    clear();
}

void AudioPreviewService::ended(quint64 generation)
{
    // A notice of a playback that was stopped or replaced since.
    if (generation != generation_)
        return;
    ++generation_;
    clear();
}

void AudioPreviewService::clear()
{
    if (!playingPath_)
        return;
    playingPath_.reset();
    Q_EMIT playingPathChanged();
}
