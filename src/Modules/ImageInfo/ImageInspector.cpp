/*
 * Holds the one image being inspected and announces changes to it by signals. A load reads the
 * properties, publishes them through show(), records the file, and hands a slow preview to a
 * background task whose result returns through show() as well. Successful loads and clears raise
 * loadToken_, by which a late preview of an earlier image is recognised. A failed load leaves the
 * shown image in place and raises a timed notice.
 */
#include "Modules/ImageInfo/ImageInspector.h"

#include "Core/Motion.h"
#include "Media/ImageReader.h"
#include "Modules/ModuleDescriptor.h"
#include "Platform/Background.h"
#include "Platform/Defaults.h"
#include "Platform/Feedback.h"
#include "Platform/LogCategories.h"
#include "Services/SettingsStore.h"
#include "Utilities/ProcessInstance.h"

#include <QFileInfo>
#include <QPointer>

ImageInspector::ImageInspector(const ImageReader& reader, SettingsStore& settings, Haptics& haptics, Clock& clock,
                               Background& background, Defaults& defaults, QObject* parent)
    : QObject(parent), reader_(reader), settings_(settings), haptics_(haptics), clock_(clock),
      background_(background),
      recents_(defaults, clock,
               QString::fromLatin1(ModuleDescriptor::of(VarekModule::imageInfo).recentFilesKey), RecentFiles::kLimit),
      presence_(background)
{
}

ImageInspector& ImageInspector::shared()
{
    return ProcessInstance<ImageInspector>::get();
}

QString ImageInspector::summary(const ImageInfo& info)
{
    return QStringLiteral("%1 × %2 · %3").arg(info.pixelWidth).arg(info.pixelHeight).arg(info.format);
}

bool ImageInspector::readerUnavailable() const
{
    return reader_.unavailable();
}

void ImageInspector::setRejected(bool rejected)
{
    // Several notice timers may set false one after another; the signal goes out for a real change
    // and not for a repeat.
    if (rejected_ == rejected)
        return;
    rejected_ = rejected;
    Q_EMIT rejectedChanged();
}

void ImageInspector::reject()
{
    Motion::withAnimation(Motion::quick(), [this] { setRejected(true); });
    // Drops the handles of timers that have run out, so the list does not grow with each
    // rejection.
    std::erase_if(notices_, [](const TaskHandle& t) { return !t.isActive(); });
    QPointer<ImageInspector> self(this);
    notices_.push_back(clock_.after(kRejectionSeconds, [self] {
        if (self)
            Motion::withAnimation(Motion::fade(), [&] { self->setRejected(false); });
    }));
}

void ImageInspector::show(std::optional<ImageInfo> info, std::optional<QUrl> url, QImage thumbnail)
{
    // cacheKey() identifies the image data and does not compare pixels, so the same picture
    // decoded again counts as new. Two null images both give 0 and match.
    if (info_ == info && url_ == url) {
        // The same image, its thumbnail made later: only the picture changes.
        if (thumbnail_.cacheKey() == thumbnail.cacheKey())
            return;
        thumbnail_ = std::move(thumbnail);
        Q_EMIT thumbnailChanged();
        return;
    }
    info_ = std::move(info);
    url_ = std::move(url);
    thumbnail_ = std::move(thumbnail);
    Q_EMIT infoChanged();
}

bool ImageInspector::load(const std::optional<QUrl>& url)
{
    // A missing or non-local URL gives an empty path and is rejected like an unreadable file, but
    // without a log line.
    const QString path = url && url->isLocalFile() ? url->toLocalFile() : QString();
    std::optional<ImageInfo> info;
    if (!path.isEmpty() && reader_.supports(path))
        info = reader_.read(path);
    if (!info) {
        if (!path.isEmpty())
            qCInfo(lcImageInspector) << "cannot read" << url->fileName() << "as an image";
        reject();
        return false;
    }
    // Raised after the read has succeeded, so a rejected file does not cancel a preview still
    // being made for the image on show.
    const quint64 token = ++loadToken_;
    // A preview that would stall the panel is made off the main thread and follows the properties.
    const bool quick = reader_.thumbnailIsQuick(*info, kThumbnailPixels);
    QImage thumbnail = quick ? reader_.thumbnail(path, kThumbnailPixels) : QImage();
    Motion::withAnimation(Motion::glide(), [&] {
        setRejected(false);
        show(info, *url, thumbnail);
    });
    recents_.record(*url, summary(*info));
    if (settings_.hapticFeedback())
        haptics_.perform();

    if (!quick) {
        QPointer<ImageInspector> self(this);
        // The task uses the reader through a plain pointer, so the reader has to outlive it.
        const ImageReader* reader = &reader_;
        background_.run(Background::Priority::UserInitiated, [self, reader, path, token] {
            const QImage image = reader->thumbnail(path, kThumbnailPixels);
            if (!self)
                return;
            Background::deliver(self.data(), [self, token, image] {
                // If A loads with token 1 and B with token 2, A's preview arrives carrying 1 and
                // is dropped. Passing the stored info and URL back leads show() into its
                // same-image branch, so the card is not rebuilt.
                if (token == self->loadToken_ && self->info_)
                    Motion::withAnimation(Motion::quick(), [&] { self->show(self->info_, self->url_, image); });
            });
        });
    }
    return true;
}

void ImageInspector::open(const RecentFile& item)
{
    QPointer<ImageInspector> self(this);
    // The item is captured by value because the answer may come after the caller's reference has
    // ended. A file that is gone loses its entry, and the shown image stays.
    presence_.whenChecked(item.path, [self, item](bool present) {
        if (!self)
            return;
        if (present) {
            self->load(QUrl::fromLocalFile(item.path));
            return;
        }
        self->recents_.remove(item);
        self->reject();
    });
}

void ImageInspector::clear()
{
    // A preview still in progress now carries an old token and is ignored on arrival.
    ++loadToken_;
    Motion::withAnimation(Motion::glide(), [this] { show(std::nullopt, std::nullopt, QImage()); });
}
