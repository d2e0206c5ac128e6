#pragma once

#include "Services/RecentFile.h"

#include "Services/StoredValueSlot.h"

#include <QObject>
#include <QUrl>

class Clock;
class Defaults;

// One info tool's recent files, newest first, one entry per path, kept in the user defaults as the
// stored form of RecentFile. A stored list is taken as it is (not trimmed, not filtered); one that cannot
// be read whole gives an empty list and is left in place until the next change overwrites it.
// Main thread only.
class RecentFiles final : public QObject {
    Q_OBJECT

public:
    static constexpr int kLimit = 20;

    RecentFiles(Defaults& defaults, Clock& clock, QString key, int limit = kLimit, QObject* parent = nullptr);

    const QList<RecentFile>& items() const { return items_; }
    const QString& key() const { return slot_.key(); }
    int limit() const { return limit_; }

    // Puts the file first (replacing an entry with the same path) and keeps at most `limit` entries.
    void record(const QUrl& url, const QString& summary);
    // Forgets every entry with the item's path; the other fields are not compared.
    void remove(const RecentFile& item);
    void clear();

Q_SIGNALS:
    void itemsChanged();

private:
    void setItems(QList<RecentFile> items);
    void persist();

    StoredValueSlot slot_;
    Clock& clock_;
    const int limit_;
    QList<RecentFile> items_;
};
