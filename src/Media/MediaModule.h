#pragma once

#include "Media/AudioMetadataReading.h"
#include "Media/FileThumbnailing.h"
#include "Media/ImageReader.h"
#include "Media/TempoDetecting.h"
#include "Platform/AudioOutput.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class Background;
class MediaLibrary;

// The media libraries, opened when first needed. A read, thumbnail or playback asked for before the
// module is open waits for it, on whatever thread asked; prepare() opens it on a worker ahead of that,
// as soon as it is likely to be needed. Whether a name is an image or audio is judged without it. When
// the module cannot be opened, reads give nothing, thumbnails are null, playback cannot start, and
// failed() says why the tools have nothing to show. The readers are safe from any thread; output() and
// prepare() are for the main thread.
class MediaModule final {
public:
    // Opens the module and returns its library, blocking; none when it cannot be opened.
    using Opener = std::function<MediaLibrary*()>;

    MediaModule(Opener opener, Background& background);
    ~MediaModule();
    MediaModule(const MediaModule&) = delete;
    MediaModule& operator=(const MediaModule&) = delete;

    // Starts opening the module on a worker, unless it is open or opening already.
    void prepare();
    // The module is open (never blocks).
    bool isOpen() const;
    // The module could not be opened: known once an attempt ended (never blocks).
    bool failed() const;

    const ImageReader& images() const { return images_; }
    const AudioMetadataReading& audio() const { return audio_; }
    const TempoDetecting& tempo() const { return tempo_; }
    const FileThumbnailing& thumbnails() const { return thumbnails_; }
    AudioOutput& output() { return output_; }

private:
    enum class State { closed, opening, open, failed };

    // Opens the module when no one has yet, waits while another thread does; none when it cannot be.
    MediaLibrary* library() const;

    class Images final : public ImageReader {
    public:
        explicit Images(const MediaModule& m) : m_(m) {}
        bool supports(const QString& path) const override;
        std::optional<ImageInfo> read(const QString& path) const override;
        QImage thumbnail(const QString& path, int maxPixel) const override;
        bool thumbnailIsQuick(const ImageInfo& info, int maxPixel) const override;
        bool unavailable() const override { return m_.failed(); }

    private:
        const MediaModule& m_;
    };
    class Audio final : public AudioMetadataReading {
    public:
        explicit Audio(const MediaModule& m) : m_(m) {}
        bool supports(const QString& path) const override;
        std::optional<AudioInfo> read(const QString& path) const override;
        bool unavailable() const override { return m_.failed(); }

    private:
        const MediaModule& m_;
    };
    class Tempo final : public TempoDetecting {
    public:
        explicit Tempo(const MediaModule& m) : m_(m) {}
        std::optional<double> detect(const QString& path) const override;

    private:
        const MediaModule& m_;
    };
    class Thumbnails final : public FileThumbnailing {
    public:
        explicit Thumbnails(const MediaModule& m) : m_(m) {}
        QImage thumbnail(const QString& path, int maxPixel) const override;

    private:
        const MediaModule& m_;
    };
    // The module's output, made at the first playback.
    class Output final : public AudioOutput {
    public:
        explicit Output(const MediaModule& m) : m_(m) {}
        ~Output() override;
        Result play(const QString& path, std::function<void()> ended) override;
        void stop() override;

    private:
        const MediaModule& m_;
        std::unique_ptr<AudioOutput> output_;
    };

    Opener opener_;
    Background& background_;
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    mutable State state_ = State::closed;
    mutable MediaLibrary* library_ = nullptr;

    Images images_{*this};
    Audio audio_{*this};
    Tempo tempo_{*this};
    Thumbnails thumbnails_{*this};
    Output output_{*this};
};
