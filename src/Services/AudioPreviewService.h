#pragma once

#include <QObject>
#include <QUrl>

#include <optional>

class AudioOutput;
class Beep;
class Haptics;
class SettingsStore;

// The program's one preview player: the audio tool, its recents and the shelf all play through it, so
// starting one preview stops any other. A file that cannot play beeps and leaves it idle. Each playback
// has a generation number: the end notice of an earlier one that arrives late is dropped, so it can never
// stop a newer preview. Main thread only.
class AudioPreviewService final : public QObject {
    Q_OBJECT

public:
    AudioPreviewService(AudioOutput& output, Beep& beep, Haptics& haptics, SettingsStore& settings,
                        QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static AudioPreviewService& shared();


    // The path of the file being previewed (the URL's local path), none while idle.
    const std::optional<QString>& playingPath() const { return playingPath_; }
    bool isPlaying(const QString& path) const { return playingPath_ == path; }

    // Stops the file when it is the one playing; otherwise stops what plays and starts the file.
    void toggle(const QUrl& url);
    // Stops the preview only when it is of `path` (compared exactly).
    void stop(const QString& path);
    // Stops whatever plays.
    void stop();

Q_SIGNALS:
    void playingPathChanged();

private:
    void clear();
    void ended(quint64 generation);

    AudioOutput& output_;
    Beep& beep_;
    Haptics& haptics_;
    SettingsStore& settings_;
    std::optional<QString> playingPath_;
    quint64 generation_ = 0;
};
