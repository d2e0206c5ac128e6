#pragma once

#include "Platform/AudioOutput.h"

#include <QObject>

#include <memory>

class QAudioSink;

// The preview output over Qt Multimedia: a QAudioSink in pull mode reading a PcmSource through a small
// QIODevice. Every playback has a generation number, so an end notice of an older one that is still
// queued when a newer one starts is dropped. With nothing playing there is no sink and no timer.
class QtAudioOutput final : public QObject, public AudioOutput {
    Q_OBJECT

public:
    explicit QtAudioOutput(PcmOpener opener, QObject* parent = nullptr);
    ~QtAudioOutput() override;

    Result play(const QString& path, std::function<void()> ended) override;
    void stop() override;

private:
    class Feed;
    void sinkStateChanged(quint64 generation);
    void finish(quint64 generation);
    void release();

    PcmOpener opener_;
    std::unique_ptr<Feed> feed_;
    std::unique_ptr<QAudioSink> sink_;
    std::function<void()> ended_;
    quint64 generation_ = 0;
};
