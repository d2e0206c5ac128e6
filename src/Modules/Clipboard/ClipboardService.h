#pragma once

#include "Platform/Clock.h"
#include "Modules/Clipboard/ClipItem.h"

#include <QObject>

#include <memory>

class ActiveApplication;
class Background;
class Pasteboard;
class PasteboardReader;
class SerialWriter;
class SettingsStore;
struct HistoryFileState;

// The clipboard history: watches the pasteboard's change count while started, has each new copy read (off the main thread, where the backend allows) and turns it into an entry (newest
// first, with pins and a length limit), rewrites the history file after every change through a serial
// background writer, and writes a chosen entry back. Main thread only.
class ClipboardService final : public QObject {
    Q_OBJECT

public:
    // Copies carrying any of these types are concealed (passwords and other secrets): the four
    // conventions of other desktops, and the one Linux password managers set.
    static const QStringList& concealedTypes();
    // The largest image, in bytes, that is kept whole in the history.
    static constexpr qsizetype kImageLimit = 16 * 1024 * 1024;
    // A larger history file is not read (and is kept aside like any other unreadable one).
    static constexpr qint64 kHistoryFileLimit = qint64(2) * 1024 * 1024 * 1024;
    // A history file this large (images, most often) is read and decoded on a worker.
    static constexpr qint64 kBackgroundLoadSize = 8 * 1024 * 1024;

    // Loads the history from `historyPath`; a missing or unreadable file gives an empty history. An
    // unreadable one is kept as "<name>.unreadable" (0600, the newest only) by the save that replaces it.
    // A large file is loaded on a worker: until it is in, the list is empty, start() waits for it, and
    // clear, pin, delete and flushPendingWrites() finish the load first (on this thread when the worker
    // has not begun).
    ClipboardService(SettingsStore& settings, Pasteboard& pasteboard, ActiveApplication& activeApplication,
                     Clock& clock, Background& background, QString historyPath, QObject* parent = nullptr);
    // The program's one instance (the composition root's).
    static ClipboardService& shared();
    ~ClipboardService() override;

    static QString defaultHistoryPath();

    const QList<ClipItem>& items() const { return items_; }
    bool isWatching() const { return watching_; }
    bool isLoading() const { return load_ != nullptr; }
    // A change was seen and its contents are being read (off the main thread).
    bool isReading() const { return reading_; }
    QString historyPath() const { return historyPath_; }

    // What is on the pasteboard when watching starts is never captured.
    void start();
    void stop();

    void clear(bool includingPinned);
    void togglePin(const ClipItem& item);
    // Removes every entry with the item's id and saves, also when there was none.
    void deleteItem(const ClipItem& item);
    // Writes the entry back to the pasteboard; the write-back itself is never captured.
    void copy(const ClipItem& item);

    // Blocks until every save made so far is on disk (at quit).
    void flushPendingWrites();

Q_SIGNALS:
    void itemsChanged();

private:
    struct Load;
    struct Loaded;
    static Loaded loadFile(const QString& path);
    void adopt(Loaded loaded);
    void finishLoad();

    void setItems(QList<ClipItem> items);
    // A change of the count was reported: it is looked at on the next turn of the loop, after the
    // write that caused it (ours, maybe) has returned.
    void changed();
    void poll();
    void cancelRead();
    // These two run where the pasteboard reads, possibly a worker: they touch no member.
    static bool isConcealed(const QStringList& types);
    static std::optional<ClipItem> capture(PasteboardReader& reader, double date,
                                           const std::optional<QString>& appName);
    void insert(ClipItem entry);
    QList<ClipItem> trimmed(QList<ClipItem> items) const;
    void save();

    SettingsStore& settings_;
    Pasteboard& pasteboard_;
    ActiveApplication& activeApplication_;
    Clock& clock_;
    std::shared_ptr<SerialWriter> writer_;
    const QString historyPath_;
    // The writer's own: touched only by save jobs, one at a time.
    std::shared_ptr<HistoryFileState> file_;

    QList<ClipItem> items_;
    bool watching_ = false;
    TaskHandle check_;
    qint64 lastChangeCount_ = 0;
    bool reading_ = false;
    quint64 readGeneration_ = 0;
    std::shared_ptr<Load> load_; // set while a worker loads the file
    bool startWhenLoaded_ = false;
};
