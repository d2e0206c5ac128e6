#pragma once

#include "Platform/Pasteboard.h"

#include <QObject>

class QMimeData;

// The X11 CLIPBOARD selection through QClipboard alone. PRIMARY is never read or counted: it changes
// with every text selection. The count moves on QClipboard::changed from other owners (which Qt's X11
// backend raises from XFixes selection-owner events, so nothing polls), and exactly once, before the
// call returns, for each of our own writes.
class QtPasteboard : public QObject, public Pasteboard {
    Q_OBJECT

public:
    explicit QtPasteboard(QObject* parent = nullptr);

    qint64 changeCount() const override { return changeCount_; }
    void watchChanges(std::function<void()> changed) override { changed_ = std::move(changed); }
    // Reads through QClipboard on the main thread, which blocks while the owner answers (up to Qt's
    // own timeout); the X11 backend reads on a worker instead.
    void read(ReadWork work, QObject* receiver, std::function<void()> done) override;

    void clear() override;
    void writeString(const QString& text) override;
    void writeData(const QByteArray& bytes, const QString& type) override;
    void writeFileURLs(const QList<QUrl>& urls) override;

    // The MIME type behind a stored type name ("public.png" → "image/png"); others pass unchanged.
    static QString mimeType(const QString& type);
    // Targets every X11 owner answers, and Qt's internal image format: none of them says what was copied.
    static bool isPseudoType(const QString& format);
    // Local file URLs from a text/uri-list or x-special/gnome-copied-files body; other lines are skipped.
    static QList<QUrl> localFileURLs(const QByteArray& body);

private:
    void replace(QMimeData* contents);
    void bump();

    std::function<void()> changed_;
    qint64 changeCount_ = 0;
    bool writing_ = false;
};
