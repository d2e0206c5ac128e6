/*
 * Opens the media module at most once and forwards reads, tempo detection, thumbnails and playback
 * to the library it yields. The nested forwarding classes each refer back to the module and call
 * library(), which opens it or waits for whoever is doing so. One mutex guards state_ and
 * library_; the state goes from closed through opening to open or failed and then stays there.
 */
#include "Media/MediaModule.h"

#include "Media/MediaLibrary.h"
#include "Platform/Background.h"
#include "Platform/LogCategories.h"

MediaModule::MediaModule(Opener opener, Background& background)
    : opener_(std::move(opener)), background_(background)
{
}

MediaModule::~MediaModule() = default;

// The queued task holds a bare `this`, so the module must still exist when it runs. Two calls
// before the first task starts queue two tasks; the later one just gets the settled result.
void MediaModule::prepare()
{
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::closed)
            return;
    }
    // Whoever needs the module first opens it: this worker, or a reader that comes before it runs.
    background_.run(Background::Priority::UserInitiated, [this] { library(); });
}

bool MediaModule::isOpen() const
{
    const std::lock_guard lock(mutex_);
    return state_ == State::open;
}

bool MediaModule::failed() const
{
    const std::lock_guard lock(mutex_);
    return state_ == State::failed;
}

MediaLibrary* MediaModule::library() const
{
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return state_ != State::opening; });
    if (state_ == State::closed) {
        state_ = State::opening;
        // The opener runs unlocked, so isOpen() and failed() need not wait for it; `opening`, set
        // beforehand, keeps a second thread from calling it too.
        lock.unlock();
        MediaLibrary* library = opener_ ? opener_() : nullptr;
        lock.lock();
        library_ = library;
        state_ = library ? State::open : State::failed;
        if (!library)
            qCWarning(lcMediaModule, "The media module cannot be opened: images and audio cannot be read.");
        opened_.notify_all();
    }
    // Null after a failed attempt, which is not repeated.
    return library_;
}

bool MediaModule::Images::supports(const QString& path) const
{
    return ImageReader::namesImage(path);
}

std::optional<ImageInfo> MediaModule::Images::read(const QString& path) const
{
    if (MediaLibrary* library = m_.library())
        return library->images().read(path);
    return std::nullopt;
}

QImage MediaModule::Images::thumbnail(const QString& path, int maxPixel) const
{
    if (MediaLibrary* library = m_.library())
        return library->images().thumbnail(path, maxPixel);
    return {};
}

bool MediaModule::Images::thumbnailIsQuick(const ImageInfo& info, int maxPixel) const
{
    if (MediaLibrary* library = m_.library())
        return library->images().thumbnailIsQuick(info, maxPixel);
    // With no library, thumbnail() has only a null image to return, which costs nothing.
    return true;
}

bool MediaModule::Audio::supports(const QString& path) const
{
    return AudioMetadataReading::namesAudio(path);
}

std::optional<AudioInfo> MediaModule::Audio::read(const QString& path) const
{
    if (MediaLibrary* library = m_.library())
        return library->audio().read(path);
    return std::nullopt;
}

std::optional<double> MediaModule::Tempo::detect(const QString& path) const
{
    if (MediaLibrary* library = m_.library())
        return library->tempo().detect(path);
    return std::nullopt;
}

QImage MediaModule::Thumbnails::thumbnail(const QString& path, int maxPixel) const
{
    if (MediaLibrary* library = m_.library())
        return library->thumbnails().thumbnail(path, maxPixel);
    return {};
}

MediaModule::Output::~Output() = default;

AudioOutput::Result MediaModule::Output::play(const QString& path, std::function<void()> ended)
{
    if (!output_) {
        MediaLibrary* library = m_.library();
        if (!library)
            return Result::cannotCreate;
        output_ = library->makeOutput();
    }
    return output_->play(path, std::move(ended));
}

void MediaModule::Output::stop()
{
    // Stopping before the first playback does not open the module.
    if (output_)
        output_->stop();
}
