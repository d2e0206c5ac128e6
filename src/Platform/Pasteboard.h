#pragma once

#include "Platform/Facility.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Reads of the clipboard's contents as one owner offers them, made inside Pasteboard::read(). The calls
// may block on the owner, so they are only ever made there, never on the main thread; together they
// spend one time budget. Once failed() is true every further call returns nothing.
class PasteboardReader {
public:
    virtual ~PasteboardReader() = default;

    // The owner's type names, without the protocol's own pseudo types.
    virtual QStringList types() = 0;
    // The copied files, local files only, in the owner's order.
    virtual QList<QUrl> fileURLs() = 0;
    // The bytes offered under `type`; none when the owner does not offer that type or offers more
    // than `maxBytes` (which are then not read at all).
    virtual std::optional<QByteArray> data(const QString& type, qsizetype maxBytes) = 0;
    virtual std::optional<QString> string() = 0;

    // The owner did not answer within the budget, went away or changed the contents while they were
    // read: what was read is not the copy, not even part of it.
    virtual bool failed() const = 0;
};

// The desktop's general clipboard. Each write replaces the contents with that one value. The change
// count moves once for every change of the contents, whoever made it; for our own writes it has moved
// by the time the write returns. The contents are read asynchronously (read()), so that an owner that
// is slow or never answers cannot hold up the caller.
class Pasteboard {
public:
    // The image type names the history file stores; reads and writeData() take them as well as
    // the desktop's own type names.
    static constexpr const char* png = "public.png";
    static constexpr const char* tiff = "public.tiff";

    using ReadWork = std::function<void(PasteboardReader& reader)>;

    virtual ~Pasteboard() = default;

    virtual qint64 changeCount() const = 0;
    // Calls `changed` on the main thread each time the count moves (our own writes too), from inside
    // the move: a watcher hears of a copy when it happens, and nothing wakes while nothing is copied.
    // One watcher; an empty function ends the watch.
    virtual void watchChanges(std::function<void()> changed) = 0;

    // Reads the current contents: `work` gets a reader of them, possibly on another thread, so it
    // touches nothing but what it captured; afterwards `done` runs on the main thread, unless
    // `receiver` is gone by then. Called on the main thread.
    virtual void read(ReadWork work, QObject* receiver, std::function<void()> done) = 0;

    virtual void clear() = 0;
    virtual void writeString(const QString& text) = 0;
    virtual void writeData(const QByteArray& bytes, const QString& type) = 0;
    virtual void writeFileURLs(const QList<QUrl>& urls) = 0;

    static Pasteboard& shared() { return Platform::get<Pasteboard>(); }
};
