/*
 * Plays one preview at a time by letting an audio sink pull samples from a decoder wrapped as a
 * device. Starting a playback first tears down the one before, and each start or stop changes a
 * generation number that callbacks must match. The end is noticed through the sink's state
 * changes, then handled from the event loop, where the sink and feed are released before the
 * caller's notice runs. A stop by hand, or a start that fails, gives no such notice.
 */
#include "Media/QtAudioOutput.h"

#include "Platform/LogCategories.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>

// What the sink pulls from: the decoder's samples until it has no more.
class QtAudioOutput::Feed final : public QIODevice {
public:
    explicit Feed(std::unique_ptr<PcmSource> source) : source_(std::move(source)) {}

    bool isSequential() const override { return true; }
    bool atEnd() const override { return done_; }
    bool failed() const { return failed_; }
    bool isDone() const { return done_; }

protected:
    // An error and a normal end both reach the sink as 0 bytes, so either way it runs dry and goes
    // idle. The difference is kept in `failed_`, and the source is not read again after either.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (done_)
            return 0;
        if (maxSize <= 0)
            return 0;
        const qint64 n = source_->read(data, maxSize);
        if (n > 0)
            return n;
        failed_ = n < 0;
        done_ = true;
        return 0;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<PcmSource> source_;
    bool done_ = false;
    bool failed_ = false;
};

QtAudioOutput::QtAudioOutput(PcmOpener opener, QObject* parent) : QObject(parent), opener_(std::move(opener)) {}

QtAudioOutput::~QtAudioOutput()
{
    release();
}

AudioOutput::Result QtAudioOutput::play(const QString& path, std::function<void()> ended)
{
    stop();
    // Taken after stop() has advanced the number too, so the value captured below belongs to this
    // playback alone.
    const quint64 generation = ++generation_;
    const QString name = QFileInfo(path).fileName();

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    // When 48000 Hz stereo is not supported, the device's own rate is used with one or two
    // channels: a six-channel device gets 2. The sample format stays 16-bit, which is what the
    // source delivers.
    if (!device.isNull() && !device.isFormatSupported(format)) {
        const QAudioFormat preferred = device.preferredFormat();
        format.setSampleRate(preferred.sampleRate() > 0 ? preferred.sampleRate() : 48000);
        format.setChannelCount(std::clamp(preferred.channelCount(), 1, 2));
    }

    // Opened before the device is checked, so a file that cannot be decoded gives `cannotCreate`
    // even on a machine with no sound output.
    std::unique_ptr<PcmSource> source = opener_ ? opener_(path, format.sampleRate(), format.channelCount()) : nullptr;
    if (!source) {
        qCInfo(lcAudioOutput) << "cannot play" << name << "- it cannot be decoded";
        return Result::cannotCreate;
    }
    if (device.isNull()) {
        qCInfo(lcAudioOutput) << "cannot play" << name << "- there is no sound output";
        return Result::cannotStart;
    }

    auto feed = std::make_unique<Feed>(std::move(source));
    feed->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    auto sink = std::make_unique<QAudioSink>(device, format);
    connect(sink.get(), &QAudioSink::stateChanged, this, [this, generation] { sinkStateChanged(generation); });
    // The members are filled before start(), because the sink may change state during that call
    // and sinkStateChanged() ignores a signal that finds no sink or feed.
    feed_ = std::move(feed);
    sink_ = std::move(sink);
    ended_ = std::move(ended);
    // A short buffer: the preview starts and stops within a tenth of a second of the click.
    sink_->setBufferSize(qsizetype(format.bytesForDuration(100'000)));
    sink_->start(feed_.get());
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        qCInfo(lcAudioOutput) << "cannot play" << name << "- the sound output refused it:" << int(sink_->error());
        // The caller learns of this failure from the return value alone. A finish() that start()
        // may have queued finds no sink and does nothing.
        ended_ = nullptr;
        release();
        return Result::cannotStart;
    }
    qCInfo(lcAudioOutput) << "playing" << name;
    return Result::playing;
}

void QtAudioOutput::sinkStateChanged(quint64 generation)
{
    if (generation != generation_ || !sink_ || !feed_)
        return;
    const QAudio::State state = sink_->state();
    // A sink also goes idle when data is merely late, so idle counts as the end only once the feed
    // is done.
    const bool ranOut = state == QAudio::IdleState && feed_->isDone();
    const bool broke = state == QAudio::StoppedState && sink_->error() != QAudio::NoError;
    if (!ranOut && !broke)
        return;
    if (feed_->failed())
        qCInfo(lcAudioOutput) << "a preview ended on a decode error";
    // Never from inside the sink's own signal: the notice may start another playback.
    QPointer<QtAudioOutput> self(this);
    QMetaObject::invokeMethod(this, [self, generation] {
        if (self)
            self->finish(generation);
    }, Qt::QueuedConnection);
}

void QtAudioOutput::finish(quint64 generation)
{
    if (generation != generation_ || !sink_)
        return;
    // The order matters: the notice may call play(), which fills `ended_`, `sink_` and `feed_`
    // anew. It is therefore moved to a local and the old playback released first, and no member is
    // touched after the call.
    std::function<void()> ended = std::move(ended_);
    ended_ = nullptr;
    release();
    if (ended)
        ended();
}

void QtAudioOutput::stop()
{
    // Makes any finish() still queued for the old playback stale.
    ++generation_;
    ended_ = nullptr;
    release();
}

void QtAudioOutput::release()
{
    if (sink_) {
        // Disconnected first, so the state changes caused by reset() and stop() do not come back
        // as an end of playback.
        sink_->disconnect(this);
        // Dropped, not played out: stop means silence now.
        sink_->reset();
        sink_->stop();
    }
    // The sink goes before the feed, since it holds a plain pointer to the feed and reads from it.
    sink_.reset();
    feed_.reset();
}
