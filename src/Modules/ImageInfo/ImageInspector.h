#pragma once

#include "Services/FilePresence.h"
#include "Media/ImageInfo.h"
#include "Platform/Clock.h"
#include "Services/RecentFiles.h"

#include <QImage>
#include <QObject>
#include <QUrl>

#include <optional>
#include <vector>

class Background;
class Defaults;
class Haptics;
class ImageReader;
class SettingsStore;

// The state of the Image info tool: the shown image's properties and its preview, the two-second
// rejection notice, and the tool's recent files. A load reads the header on the main thread and makes
// the 240-pixel preview there too when that is quick; a large image's preview is made off the main
// thread and shown when it is ready. Main thread only.
class ImageInspector final : public QObject {
    Q_OBJECT

public:
    static constexpr double kRejectionSeconds = 2;
    static constexpr int kThumbnailPixels = 240;

    ImageInspector(const ImageReader& reader, SettingsStore& settings, Haptics& haptics, Clock& clock,
                   Background& background, Defaults& defaults, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static ImageInspector& shared();


    const std::optional<ImageInfo>& info() const { return info_; }
    const std::optional<QUrl>& url() const { return url_; }
    const QImage& thumbnail() const { return thumbnail_; }
    bool rejected() const { return rejected_; }
    // Images cannot be read at all here (the media libraries could not be loaded).
    bool readerUnavailable() const;
    RecentFiles& recents() { return recents_; }
    // Which recent files are still there, as the workers for user files last saw them.
    FilePresence& presence() { return presence_; }
    const RecentFiles& recents() const { return recents_; }

    // True when the image is now shown.
    bool load(const std::optional<QUrl>& url);
    void open(const RecentFile& item);
    void clear();

    // "1920 × 1080 · PNG".
    static QString summary(const ImageInfo& info);

Q_SIGNALS:
    void infoChanged();      // info, url and thumbnail
    void thumbnailChanged(); // the thumbnail alone, of the image already shown
    void rejectedChanged();

private:
    void reject();
    void setRejected(bool rejected);
    void show(std::optional<ImageInfo> info, std::optional<QUrl> url, QImage thumbnail);

    const ImageReader& reader_;
    SettingsStore& settings_;
    Haptics& haptics_;
    Clock& clock_;
    Background& background_;

    std::optional<ImageInfo> info_;
    std::optional<QUrl> url_;
    QImage thumbnail_;
    bool rejected_ = false;
    RecentFiles recents_;
    FilePresence presence_;
    quint64 loadToken_ = 0;
    std::vector<TaskHandle> notices_;
};
