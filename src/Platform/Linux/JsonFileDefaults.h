#pragma once

#include "Platform/Defaults.h"
#include "Platform/FileSaver.h"

#include <QMap>

// Preferences in one JSON file ($XDG_CONFIG_HOME/Quillbay/defaults.json). Whole and real numbers stay
// apart (60 and 60.0 are different kinds), bytes are {"$data": base64}. The file is rewritten
// atomically with mode 0600 on every change. An unreadable file (not a regular file, over 16 MiB, not
// a JSON object) reads as empty; a value nested too deep reads as absent; a number outside the double
// range reads as ±infinity. A file that was not read whole is kept as "defaults.json.unreadable" before
// the first write replaces it.
class JsonFileDefaults final : public Defaults {
public:
    explicit JsonFileDefaults(QString path);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

    QString path() const { return path_; }
    static QString defaultPath();

    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // The JSON text of a value map, and back; exposed for the round-trip test.
    struct Decoded {
        QMap<QString, QVariant> values;
        bool whole = true; // false: the text, or some value in it, could not be read
    };
    static QByteArray encode(const QMap<QString, QVariant>& values);
    static Decoded decodeText(const QByteArray& json);
    static QMap<QString, QVariant> decode(const QByteArray& json) { return decodeText(json).values; }

private:
    void load();
    void save();

    QString path_;
    FileSaver file_;
    QMap<QString, QVariant> values_;
};
