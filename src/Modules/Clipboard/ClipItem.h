#pragma once

#include "Core/RawEnum.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

class QIODevice;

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
    // and decodes long image text on every core; nothing of the text is kept. writeHistory streams
    // entry by entry and an image's Base64 piece by piece, so neither the history nor an image's text
    // is ever held whole beside the entries.
    static std::optional<QList<ClipItem>> decodeHistory(const QByteArray& json);
    static bool writeHistory(QIODevice& out, const QList<ClipItem>& items);
    static QByteArray encodeHistory(const QList<ClipItem>& items);
};
