#pragma once

#include "Platform/Pasteboard.h"

#include <QMap>

// A pasteboard in memory. copy() is another application's copy: it replaces the contents and moves
// the count. Our own writes replace the contents and move the count once, as the real one does.
class FakePasteboard final : public Pasteboard {
public:
    struct Contents {
        std::optional<QString> string;
        QList<QUrl> files;
        QMap<QString, QByteArray> data; // by type name, "public.png" and the like
        QStringList extraTypes;         // further types offered without data (markers)
    };

    void copy(Contents c)
    {
        contents = std::move(c);
        ++count;
    }
    void copyText(const QString& text, const QStringList& extraTypes = {})
    {
        copy({.string = text, .extraTypes = extraTypes});
    }

    qint64 changeCount() const override { return count; }
    QStringList types() const override
    {
        ++contentReads;
        QStringList t;
        if (contents.string)
            t.append(QStringLiteral("text/plain"));
        if (!contents.files.isEmpty())
            t.append(QStringLiteral("text/uri-list"));
        t += contents.data.keys();
        return t + contents.extraTypes;
    }
    QList<QUrl> fileURLs() const override
    {
        ++contentReads;
        QList<QUrl> local;
        for (const QUrl& u : contents.files) {
            if (u.isLocalFile())
                local.append(u);
        }
        return local;
    }
    std::optional<QByteArray> data(const QString& type) const override
    {
        ++contentReads;
        const auto it = contents.data.find(type);
        return it == contents.data.end() ? std::nullopt : std::optional<QByteArray>(*it);
    }
    std::optional<QString> string() const override
    {
        ++contentReads;
        return contents.string;
    }

    void clear() override { own({}); }
    void writeString(const QString& text) override { own({.string = text}); }
    void writeData(const QByteArray& bytes, const QString& type) override { own({.data = {{type, bytes}}}); }
    void writeFileURLs(const QList<QUrl>& urls) override { own({.files = urls}); }

    Contents contents;
    qint64 count = 0;
    int ownWrites = 0; // clear() included
    mutable int contentReads = 0;

private:
    void own(Contents c)
    {
        contents = std::move(c);
        ++count;
        ++ownWrites;
    }
};
