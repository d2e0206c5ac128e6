#pragma once

#include "Platform/Facility.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The desktop's general clipboard. Reads see the current owner's contents; each write replaces the
// contents with that one value. The change count moves once for every change of the contents,
// whoever made it; for our own writes it has moved by the time the write returns.
class Pasteboard {
public:
    // The image type names the history file stores; data() and writeData() take them as well as
    // the desktop's own type names.
    static constexpr const char* png = "public.png";
    static constexpr const char* tiff = "public.tiff";

    virtual ~Pasteboard() = default;

    virtual qint64 changeCount() const = 0;
    // The owner's type names, without the protocol's own pseudo types.
    virtual QStringList types() const = 0;
    // The copied files, local files only, in the owner's order.
    virtual QList<QUrl> fileURLs() const = 0;
    // The bytes offered under `type`; none when the owner does not offer that type.
    virtual std::optional<QByteArray> data(const QString& type) const = 0;
    virtual std::optional<QString> string() const = 0;

    virtual void clear() = 0;
    virtual void writeString(const QString& text) = 0;
    virtual void writeData(const QByteArray& bytes, const QString& type) = 0;
    virtual void writeFileURLs(const QList<QUrl>& urls) = 0;

    static Pasteboard& shared() { return Platform::get<Pasteboard>(); }
};
