#pragma once

#include "Core/RawEnum.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

class QIODevice;

// The Base64 text of history images, kept between saves: image bytes never change, so their text is
// made once (or taken from the file they were read from). Keyed by the bytes' storage, which the cache
// holds, so a key can never come to mean other bytes. A save drops what it did not use. One thread at
// a time.
class ClipImageText {
public:
    QByteArray base64(const QByteArray& image);
    // `base64` may view the bytes of `owner` (the file it was read from), which are then kept.
    void remember(const QByteArray& image, QByteArrayView base64, const QByteArray& owner);
    // Drops every text not asked for since the last call.
    void dropUnused();
    qsizetype size() const { return texts_.size(); }

private:
    struct Text {
        QByteArray image;
        QByteArray base64;
        QByteArray owner;
        bool used = false;
    };
    QHash<const char*, Text> texts_;
};

// One entry of the clipboard history. Only the fields of its kind are set by capture; entries read
// from the history file are taken as they are, whatever fields they carry.
struct ClipItem {
    class Kind : public RawEnum<Kind, 4> {
    public:
        enum Case : quint8 { text, link, image, files };
        static constexpr std::array<Names, 4> kNames{{
            {"text", "", ""},
            {"link", "", ""},
            {"image", "", ""},
            {"files", "", ""},
        }};
        QB_RAW_ENUM_BODY(Kind)
    };

    QUuid id;
    Kind kind = Kind::text;
    std::optional<QString> text;      // text and link: as read, untrimmed
    std::optional<QStringList> paths; // files: file-system paths in the owner's order
    std::optional<QByteArray> imageData;
    std::optional<QString> imageType; // "public.png" or "public.tiff"
    double date = 0;                  // last capture, in seconds since 2001-01-01 00:00:00 UTC
    bool pinned = false;
    std::optional<QString> appName;   // the frontmost application at the first capture

    QString title() const;
    // The title as far as the first `maxChars` characters of the text after its leading white space
    // reach: what a row can show, at a cost that does not grow with the text.
    QString titlePrefix(qsizetype maxChars) const;
    QString detail() const;
    QList<QUrl> urls() const;
    QDateTime dateTime() const;

    // Field by field; image bytes shared between two entries compare equal without reading them.
    bool operator==(const ClipItem& other) const;

    // Seconds since 2001-01-01 00:00:00 UTC, the history file's time scale.
    static double referenceSeconds(const QDateTime& time);

    // The history file: a compact JSON array of entries. Decoding takes the array whole: one bad entry
    // fails it all. It reads the text as a stream, straight into entries (no document of it is built),
    // and decodes long image text on every core. Nothing of the text is kept, except, with `images`,
    // the Base64 of each image (the file's own bytes), remembered there for the next write.
    // writeHistory streams entry by entry, so a large history is never held twice.
    static std::optional<QList<ClipItem>> decodeHistory(const QByteArray& json, ClipImageText* images = nullptr);
    static bool writeHistory(QIODevice& out, const QList<ClipItem>& items, ClipImageText* images = nullptr);
    static QByteArray encodeHistory(const QList<ClipItem>& items);
};
