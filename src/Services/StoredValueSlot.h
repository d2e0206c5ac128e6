#pragma once

#include <QString>
#include <QVariant>

class Defaults;

// One value that a service keeps under a key of the preferences and reads by rules of its own (a
// list of recent files, of colours). When the stored value cannot be used, the owner says so with
// markUnreadable(); its first write() then keeps the stored value under "<key>.unreadable" (the newest
// such only) before replacing it, so a damaged list is never lost to the next change.
//
//     StoredValueSlot slot{defaults, "colors.saved"};
//     auto list = decode(slot.read());
//     if (!list) slot.markUnreadable();
//     ...
//     slot.write(encode(list)); // on every change
class StoredValueSlot {
public:
    StoredValueSlot(Defaults& defaults, QString key);

    const QString& key() const { return key_; }
    QVariant read() const;
    void markUnreadable() { unreadable_ = true; }
    bool isUnreadable() const { return unreadable_; }
    // Writes `value` (an invalid one removes the key).
    void write(const QVariant& value);

    static QString unreadableKey(const QString& key) { return key + QStringLiteral(".unreadable"); }

private:
    Defaults& defaults_;
    QString key_;
    bool unreadable_ = false;
};
