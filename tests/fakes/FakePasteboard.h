#pragma once

#include "Platform/Pasteboard.h"

#include <QMap>
#include <QPointer>

#include <deque>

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
        bump();
    }
    void copyText(const QString& text, const QStringList& extraTypes = {})
    {
        copy({.string = text, .extraTypes = extraTypes});
    }

    qint64 changeCount() const override { return count; }
    void watchChanges(std::function<void()> changed) override { changed_ = std::move(changed); }
    bool watched() const { return bool(changed_); }

    // Reads run at once, on the caller's thread, with `done` right after; while `holdReads` is set
    // they wait for finishReads(), as a slow owner would make them. `readsFail` makes every read
    // end failed after whatever it got.
    void read(ReadWork work, QObject* receiver, std::function<void()> done) override
    {
        held_.push_back({std::move(work), QPointer<QObject>(receiver), std::move(done)});
        ++readsStarted;
        if (!holdReads)
            finishReads();
    }
    int finishReads()
    {
        int n = 0;
        while (!held_.empty()) {
            Held h = std::move(held_.front());
            held_.pop_front();
            Reader reader(*this);
            h.work(reader);
            if (h.receiver)
                h.done();
            ++n;
        }
        return n;
    }
    int heldReads() const { return static_cast<int>(held_.size()); }

    void clear() override { own({}); }
    void writeString(const QString& text) override { own({.string = text}); }
    void writeData(const QByteArray& bytes, const QString& type) override { own({.data = {{type, bytes}}}); }
    void writeFileURLs(const QList<QUrl>& urls) override { own({.files = urls}); }

    Contents contents;
    qint64 count = 0;
    int ownWrites = 0; // clear() included
    int contentReads = 0; // calls on a reader
    int readsStarted = 0;
    bool holdReads = false;
    bool readsFail = false;

private:
    class Reader final : public PasteboardReader {
    public:
        explicit Reader(FakePasteboard& p) : p_(p) {}
        QStringList types() override
        {
            ++p_.contentReads;
            const Contents& c = p_.contents;
            QStringList t;
            if (c.string)
                t.append(QStringLiteral("text/plain"));
            if (!c.files.isEmpty())
                t.append(QStringLiteral("text/uri-list"));
            t += c.data.keys();
            return t + c.extraTypes;
        }
        QList<QUrl> fileURLs() override
        {
            ++p_.contentReads;
            QList<QUrl> local;
            for (const QUrl& u : p_.contents.files) {
                if (u.isLocalFile())
                    local.append(u);
            }
            return local;
        }
        std::optional<QByteArray> data(const QString& type, qsizetype maxBytes) override
        {
            ++p_.contentReads;
            const auto it = p_.contents.data.find(type);
            if (it == p_.contents.data.end() || it->size() > maxBytes)
                return std::nullopt;
            return *it;
        }
        std::optional<QString> string() override
        {
            ++p_.contentReads;
            return p_.contents.string;
        }
        bool failed() const override { return p_.readsFail; }

    private:
        FakePasteboard& p_;
    };
    struct Held {
        ReadWork work;
        QPointer<QObject> receiver;
        std::function<void()> done;
    };

    void own(Contents c)
    {
        contents = std::move(c);
        ++ownWrites;
        bump();
    }
    void bump()
    {
        ++count;
        if (changed_)
            changed_();
    }

    std::deque<Held> held_;
    std::function<void()> changed_;
};
