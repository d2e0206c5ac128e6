#pragma once

#include "Services/FilePresence.h"
#include "Media/AudioInfo.h"
#include "Platform/Clock.h"
#include "Services/RecentFiles.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class AudioMetadataReading;
class AudioPreviewService;
class Background;
class Defaults;
class Haptics;
class SettingsStore;
class TempoDetecting;

// The state of the Audio info tool: the shown file and its properties, the reading and tempo detection
// in progress, the two-second rejection notice, and the tool's recent files. Files are read and their
// tempo detected off the main thread; only the newest load is shown (an earlier read that ends later is
// dropped), and a tempo is applied only by the newest detection while its file is still shown.
// Main thread only.
class AudioInspector final : public QObject {
    Q_OBJECT

public:
    static constexpr double kRejectionSeconds = 2;

    AudioInspector(const AudioMetadataReading& reader, const TempoDetecting& detector, AudioPreviewService& preview,
                   SettingsStore& settings, Haptics& haptics, Clock& clock, Background& background, Defaults& defaults,
                   QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static AudioInspector& shared();


    const std::optional<AudioInfo>& info() const { return info_; }
    const std::optional<QUrl>& url() const { return url_; }
    bool isReading() const { return reading_; }
    bool rejected() const { return rejected_; }
    // Audio cannot be read at all here (the media libraries could not be loaded).
    bool readerUnavailable() const;
    std::optional<double> estimatedBPM() const { return estimatedBPM_; }
    bool isDetectingBPM() const { return detecting_; }
    bool bpmDoubled() const { return doubled_; }
    void setBpmDoubled(bool doubled);
    RecentFiles& recents() { return recents_; }
    // Which recent files are still there, as the workers for user files last saw them.
    FilePresence& presence() { return presence_; }
    const RecentFiles& recents() const { return recents_; }

    // The tagged tempo, else the estimate; doubled on request.
    std::optional<double> displayedBPM() const;
    // The shown tempo was detected, not tagged.
    bool bpmIsEstimate() const;

    // Inspects the file; `done` hears (on the main thread) whether its properties are now shown. Overlapping
    // loads run alongside each other, and only the newest one's result is applied.
    void load(const std::optional<QUrl>& url, std::function<void(bool)> done = {});
    // Shows a recent file again, or forgets it and raises the notice when it is gone.
    void open(const RecentFile& item, std::function<void()> done = {});
    // Forgets the shown file; a preview of it stops.
    void clear();

    // "03:00 · MP3".
    static QString summary(const AudioInfo& info);

Q_SIGNALS:
    void infoChanged();     // info and url
    void readingChanged();
    void rejectedChanged();
    void tempoChanged();    // estimatedBPM, isDetectingBPM, bpmDoubled

private:
    void reject();
    void finishLoad(quint64 token, const QUrl& url, std::optional<AudioInfo> result, std::function<void(bool)> done);
    void detectTempoIfNeeded(const QUrl& url, std::optional<double> tagged);
    void setReading(bool reading);
    void setRejected(bool rejected);
    void setTempo(std::optional<double> estimate, bool detecting, bool doubled);

    const AudioMetadataReading& reader_;
    const TempoDetecting& detector_;
    AudioPreviewService& preview_;
    SettingsStore& settings_;
    Haptics& haptics_;
    Clock& clock_;
    Background& background_;

    std::optional<AudioInfo> info_;
    std::optional<QUrl> url_;
    bool reading_ = false;
    bool rejected_ = false;
    std::optional<double> estimatedBPM_;
    bool detecting_ = false;
    bool doubled_ = false;
    RecentFiles recents_;
    FilePresence presence_;
    quint64 loadToken_ = 0;
    quint64 detection_ = 0; // the running detection's token; a newer one or clear() moves it on
    std::vector<TaskHandle> notices_;
};
