#pragma once

#include "Platform/Defaults.h"

#include <QMap>
#include <QStringList>

// Preferences in memory; every write and removal is recorded so tests can check that none happened.
class MemoryDefaults final : public Defaults {
public:
    MemoryDefaults() = default;
    explicit MemoryDefaults(QMap<QString, QVariant> initial) : values(std::move(initial)) {}

    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& v) override
    {
        values.insert(key, v);
        writes.append(key);
    }
    void remove(const QString& key) override
    {
        values.remove(key);
        removals.append(key);
    }

    int writeCount() const { return static_cast<int>(writes.size() + removals.size()); }

    QMap<QString, QVariant> values;
    QStringList writes;
    QStringList removals;
};
