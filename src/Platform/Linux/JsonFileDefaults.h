#pragma once

#include "Platform/Defaults.h"

#include <QMap>

// Preferences in one JSON file ($XDG_CONFIG_HOME/Quillbay/defaults.json). Whole and real numbers stay
// apart (60 and 60.0 are different kinds), bytes are {"$data": base64}. The file is rewritten
// atomically with mode 0600 on every change; an unreadable file reads as empty.
class JsonFileDefaults final : public Defaults {
public:
    explicit JsonFileDefaults(QString path);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

    QString path() const { return path_; }
    static QString defaultPath();

    // The JSON text of a value map, and back; exposed for the round-trip test.
    static QByteArray encode(const QMap<QString, QVariant>& values);
    static QMap<QString, QVariant> decode(const QByteArray& json);

private:
    void load();
    void save() const;

    QString path_;
    QMap<QString, QVariant> values_;
};
