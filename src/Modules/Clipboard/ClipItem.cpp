#include "Modules/Clipboard/ClipItem.h"

#include "Platform/ForkJoin.h"
#include "Platform/JsonReader.h"
#include "Platform/JsonWriter.h"
#include "Utilities/ReferenceDate.h"
#include "Utilities/StrictUuid.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Characters below U+0300 are letters, digits, signs and controls: none of them combines, joins or is
// prepended, so between two of them there is always a cluster boundary (CR LF aside). Text made of them
// is counted by that rule at memory speed; only the stretches holding other characters go through the
// boundary finder, so the count stays exact whatever the script.
qsizetype graphemeCount(const QString& s)
{
    const char16_t* d = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype size = s.size();
    const auto plain = [](char16_t c) { return c < 0x300; };
    qsizetype n = 0;
    qsizetype i = 0; // a cluster starts at i
    while (i < size) {
        // Sixteen Latin-1 characters without a CR, followed by a plain one: sixteen clusters.
        constexpr qsizetype kBlock = 16;
        if (i + kBlock < size && plain(d[i + kBlock])) {
            quint64 w[4];
            std::memcpy(w, d + i, sizeof w);
            constexpr quint64 kHigh = 0xFF00FF00FF00FF00ull;
            constexpr quint64 kCr = 0x000D000D000D000Dull;
            constexpr quint64 kOnes = 0x0001000100010001ull;
            constexpr quint64 kSigns = 0x8000800080008000ull;
            const auto hasCr = [&](quint64 x) {
                x ^= kCr;
                return ((x - kOnes) & ~x & kSigns) != 0;
            };
            if (!((w[0] | w[1] | w[2] | w[3]) & kHigh) && !hasCr(w[0]) && !hasCr(w[1]) && !hasCr(w[2]) && !hasCr(w[3])) {
                n += kBlock;
                i += kBlock;
                continue;
            }
        }
        if (plain(d[i]) && (i + 1 == size || plain(d[i + 1]))) {
            ++n;
            i += (d[i] == u'\r' && i + 1 < size && d[i + 1] == u'\n') ? 2 : 1;
            continue;
        }
        // A stretch up to the next certain boundary: two plain characters side by side (not CR LF).
        qsizetype end = i + 1;
        while (end < size && !(plain(d[end - 1]) && plain(d[end]) && !(d[end - 1] == u'\r' && d[end] == u'\n')))
            ++end;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.constData() + i, end - i);
        while (finder.toNextBoundary() != -1)
            ++n;
        i = end;
    }
    return n;
}

// The last component of a path, trailing slashes aside ("/a/b/" → "b", "/" → "/").
QString lastComponent(const QString& path)
{
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == u'/')
        --end;
    const QString trimmed = path.left(end);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

// The text after the last dot of a name; none for a name without one or that only starts with one.
QString pathExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1);
}

bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->size() == b->size() && a->constData() == b->constData())
        return true;
    return *a == *b;
}

// Standard Base64 with padding, decoded in one pass: the form the writer makes. Anything else (no
// padding, for one) is left to Qt's slower decoder.
bool decodeCanonicalBase64(QByteArrayView in, QByteArray* out)
{
    static const auto table = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        return t;
    }();
    const qsizetype n = in.size();
    if (n % 4 != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const int pad = n == 0 ? 0 : (p[n - 1] == '=') + (p[n - 1] == '=' && p[n - 2] == '=');
    out->resize(n / 4 * 3 - pad);
    auto* o = reinterpret_cast<unsigned char*>(out->data());
    const qsizetype full = pad ? n - 4 : n;
    for (qsizetype i = 0; i < full; i += 4) {
        const int a = table[p[i]], b = table[p[i + 1]], c = table[p[i + 2]], d = table[p[i + 3]];
        if ((a | b | c | d) < 0)
            return false;
        const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
        *o++ = static_cast<unsigned char>(v >> 16);
        *o++ = static_cast<unsigned char>(v >> 8);
        *o++ = static_cast<unsigned char>(v);
    }
    if (pad) {
        const qsizetype i = n - 4;
        const int a = table[p[i]], b = table[p[i + 1]], c = pad == 2 ? 0 : table[p[i + 2]];
        if ((a | b | c) < 0)
            return false;
        const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6);
        *o++ = static_cast<unsigned char>(v >> 16);
        if (pad == 1)
            *o++ = static_cast<unsigned char>(v >> 8);
    }
    return true;
}

// Standard Base64 with padding, as QByteArray::toBase64 makes it, of `n` bytes into `o`
// (4 characters for every 3 bytes begun): twelve bits at a time from a table of character pairs.
char* encodeBase64(const unsigned char* p, qsizetype n, char* o)
{
    static const auto pairs = [] {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::array<std::array<char, 2>, 4096> t{};
        for (int i = 0; i < 4096; ++i)
            t[i] = {alphabet[i >> 6], alphabet[i & 63]};
        return t;
    }();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (unsigned(p[i]) << 16) | (unsigned(p[i + 1]) << 8) | unsigned(p[i + 2]);
        std::memcpy(o, pairs[v >> 12].data(), 2);
        std::memcpy(o + 2, pairs[v & 0xFFF].data(), 2);
        o += 4;
    }
    if (const qsizetype rest = n - i) {
        const unsigned v = (unsigned(p[i]) << 16) | (rest == 2 ? unsigned(p[i + 1]) << 8 : 0u);
        std::memcpy(o, pairs[v >> 12].data(), 2);
        o[2] = rest == 2 ? pairs[v & 0xFFF][0] : '=';
        o[3] = '=';
        o += 4;
    }
    return o;
}

// Writes an image as Base64 without ever holding its whole text: piece by piece through one buffer
// kept for the whole save. Encoding runs at several GB/s, a small share of what writing the text costs.
class Base64Writer {
public:
    explicit Base64Writer(QIODevice& out) : out_(out) {}

    bool write(const QByteArray& bytes)
    {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qsizetype size = bytes.size();
        piece_.resize(kPiece / 3 * 4);
        // Every piece but the image's last is whole groups of three bytes, so their texts join into
        // the image's text.
        for (qsizetype start = 0; start < size; start += kPiece) {
            const qsizetype length = encodeBase64(in + start, std::min(kPiece, size - start), piece_.data()) - piece_.data();
            if (out_.write(piece_.constData(), length) != length)
                return false;
        }
        return true;
    }

private:
    static constexpr qsizetype kPiece = 3 * 64 * 1024; // 256 KiB of text a write
    QIODevice& out_;
    QByteArray piece_;
};

// Image text at least this long, read in place from the file, is decoded after the whole file was
// read, on several threads at once.
constexpr qsizetype kDeferredImageText = 64 * 1024;

bool viewsInto(QByteArrayView view, const QByteArray& file)
{
    return view.data() >= file.constData() && view.data() + view.size() <= file.constData() + file.size();
}

// Decodes `text` as Base64: the writer's own form at once, any other by Qt's decoder.
std::optional<QByteArray> decodeImageText(QByteArrayView text)
{
    QByteArray image;
    if (decodeCanonicalBase64(text, &image))
        return image;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), text.size()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// An optional string member: null is none.
bool readOptionalString(JsonReader& r, std::optional<QString>* out)
{
    if (r.peek() == JsonReader::Type::null) {
        out->reset();
        return r.readNull();
    }
    QString s;
    if (!r.readString(&s))
        return false;
    *out = std::move(s);
    return true;
}

bool readPaths(JsonReader& r, std::optional<QStringList>* out)
{
    if (r.peek() == JsonReader::Type::null) {
        out->reset();
        return r.readNull();
    }
    QStringList paths;
    bool ok = r.enterArray();
    while (ok && r.nextElement()) {
        QString p;
        ok = r.readString(&p);
        paths.append(std::move(p));
    }
    *out = std::move(paths);
    return ok && !r.failed();
}

// "imageData": decoded at once when short; a long text read in place is left in `deferred`.
bool readImageData(JsonReader& r, const QByteArray& file, std::optional<QByteArray>* out,
                   std::optional<QByteArrayView>* deferred)
{
    deferred->reset();
    if (r.peek() == JsonReader::Type::null) {
        out->reset();
        return r.readNull();
    }
    QByteArrayView bytes;
    QByteArray storage;
    if (!r.readStringBytes(&bytes, &storage))
        return false;
    if (bytes.size() >= kDeferredImageText && viewsInto(bytes, file)) {
        *out = QByteArray();
        *deferred = bytes;
        return true;
    }
    auto image = decodeImageText(bytes);
    if (!image)
        return false;
    *out = std::move(*image);
    return true;
}

// One entry object; the reader stands on it. Members may come in any order, unknown ones are skipped,
// a repeated one counts as its last. A long image text is left in `deferred` for the caller to decode.
std::optional<ClipItem> decodeEntry(JsonReader& r, const QByteArray& file, std::optional<QByteArrayView>* deferred)
{
    if (!r.enterObject())
        return std::nullopt;
    ClipItem item;
    bool hasId = false, hasKind = false, hasDate = false, hasPinned = false;
    QByteArray key;

    while (r.nextMember(&key)) {
        bool ok = true;
        if (key == "id") {
            QByteArrayView bytes;
            QByteArray storage;
            ok = r.readStringBytes(&bytes, &storage)
                && StrictUuid::isCanonical(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
            if (ok)
                item.id = QUuid::fromString(QLatin1String(bytes.data(), bytes.size()));
            hasId = ok;
        } else if (key == "kind") {
            QString raw;
            const auto k = r.readString(&raw) ? ClipItem::Kind::fromRawValue(raw) : std::nullopt;
            ok = k.has_value();
            if (ok)
                item.kind = *k;
            hasKind = ok;
        } else if (key == "date") {
            JsonReader::Number n;
            ok = hasDate = r.readNumber(&n);
            item.date = n.real;
        } else if (key == "pinned") {
            ok = hasPinned = r.readBool(&item.pinned);
        } else if (key == "text") {
            ok = readOptionalString(r, &item.text);
        } else if (key == "imageType") {
            ok = readOptionalString(r, &item.imageType);
        } else if (key == "appName") {
            ok = readOptionalString(r, &item.appName);
        } else if (key == "paths") {
            ok = readPaths(r, &item.paths);
        } else if (key == "imageData") {
            ok = readImageData(r, file, &item.imageData, deferred);
        } else {
            ok = r.skipValue();
        }
        if (!ok)
            return std::nullopt;
    }
    if (r.failed() || !hasId || !hasKind || !hasDate || !hasPinned)
        return std::nullopt;
    return item;
}

// An entry's members but the image, by name: the order the file has always had. The object is left
// open for the image's text.
void encodeEntry(JsonWriter& out, const ClipItem& item)
{
    out.beginObject();
    if (item.appName)
        out.member(u"appName", QStringView(*item.appName));
    // JSON has no infinity (a date read as one came from a number too large for a double): the
    // largest finite one keeps the file readable.
    out.member(u"date", std::isfinite(item.date) ? item.date
                                                 : std::copysign(std::numeric_limits<double>::max(), item.date));
    out.member(u"id", StrictUuid::canonical(item.id));
    if (item.imageType)
        out.member(u"imageType", QStringView(*item.imageType));
    out.member(u"kind", item.kind.rawValue());
    if (item.paths) {
        out.key(u"paths").beginArray();
        for (const QString& p : *item.paths)
            out.value(QStringView(p));
        out.endArray();
    }
    out.member(u"pinned", item.pinned);
    if (item.text)
        out.member(u"text", QStringView(*item.text));
}

} // namespace

QString ClipItem::title() const
{
    switch (kind) {
    case Kind::text:
    case Kind::link:
        return text.value_or(QString()).trimmed().replace(u'\n', u' ');
    case Kind::image:
        return QStringLiteral("Image");
    case Kind::files: {
        const QStringList p = paths.value_or(QStringList());
        if (p.size() == 1)
            return lastComponent(p.first());
        return QStringLiteral("%1 items").arg(p.size());
    }
    }
    return {};
}

QString ClipItem::titlePrefix(qsizetype maxChars) const
{
    if ((kind != Kind::text && kind != Kind::link) || !text)
        return title();
    const QString& s = *text;
    qsizetype start = 0;
    while (start < s.size() && s.at(start).isSpace())
        ++start;
    if (s.size() - start <= maxChars)
        return title();
    // Cut before a low surrogate so no half character is left at the end.
    qsizetype end = start + maxChars;
    if (s.at(end).isLowSurrogate())
        --end;
    return s.mid(start, end - start).replace(u'\n', u' ');
}

QString ClipItem::detail() const
{
    switch (kind) {
    case Kind::text: {
        const qsizetype n = graphemeCount(text.value_or(QString()));
        return QStringLiteral("%1 character%2").arg(n).arg(n == 1 ? "" : "s");
    }
    case Kind::link: {
        const QUrl url(text.value_or(QString()), QUrl::StrictMode);
        const QString host = url.isValid() ? url.host() : QString();
        return host.isEmpty() ? QStringLiteral("Link") : host;
    }
    case Kind::image: {
        if (imageData) {
            QByteArray bytes = *imageData;
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            const QSize size = reader.canRead() ? reader.size() : QSize();
            if (size.isValid())
                return QStringLiteral("%1 \u00D7 %2").arg(size.width()).arg(size.height());
        }
        return QStringLiteral("Image");
    }
    case Kind::files:
        if (!paths || paths->isEmpty())
            return QStringLiteral("Files");
        return pathExtension(lastComponent(paths->first())).toUpper();
    }
    return {};
}

QList<QUrl> ClipItem::urls() const
{
    QList<QUrl> out;
    for (const QString& p : paths.value_or(QStringList()))
        out.append(QUrl::fromLocalFile(p));
    return out;
}

QDateTime ClipItem::dateTime() const
{
    return ReferenceDate::dateTime(date);
}

double ClipItem::referenceSeconds(const QDateTime& time)
{
    return ReferenceDate::seconds(time);
}

bool ClipItem::operator==(const ClipItem& o) const
{
    return id == o.id && kind == o.kind && date == o.date && pinned == o.pinned && text == o.text
        && paths == o.paths && imageType == o.imageType && appName == o.appName
        && sameBytes(imageData, o.imageData);
}

std::optional<QList<ClipItem>> ClipItem::decodeHistory(const QByteArray& bytes)
{
    JsonReader r(bytes);
    if (!r.enterArray())
        return std::nullopt;
    QList<ClipItem> items;
    struct Deferred {
        qsizetype index;
        QByteArrayView text;
        std::optional<QByteArray> image;
    };
    std::vector<Deferred> deferred;
    while (r.nextElement()) {
        std::optional<QByteArrayView> text;
        auto item = decodeEntry(r, bytes, &text);
        if (!item)
            return std::nullopt;
        if (text)
            deferred.push_back({items.size(), *text});
        items.append(std::move(*item));
    }
    if (!r.finish())
        return std::nullopt;

    // Most of a history of images is their Base64: decoded on every core.
    const int shares =
        std::clamp(QThread::idealThreadCount(), 1, static_cast<int>(std::max<size_t>(deferred.size(), 1)));
    forkJoin(shares, [&deferred, shares](int share) {
        for (size_t i = static_cast<size_t>(share); i < deferred.size(); i += static_cast<size_t>(shares))
            deferred[i].image = decodeImageText(deferred[i].text);
    });
    for (Deferred& d : deferred) {
        if (!d.image)
            return std::nullopt;
        ClipItem& item = items[d.index];
        item.imageData = std::move(*d.image);
    }
    return items;
}

bool ClipItem::writeHistory(QIODevice& out, const QList<ClipItem>& items)
{
    auto put = [&out](const char* data, qsizetype size) { return out.write(data, size) == size; };
    Base64Writer images(out);
    bool ok = put("[", 1);
    for (qsizetype i = 0; ok && i < items.size(); ++i) {
        const ClipItem& item = items.at(i);
        if (i > 0)
            ok = put(",", 1);
        JsonWriter entry;
        entry.realsKeepAPoint();
        encodeEntry(entry, item);
        const QByteArray& text = entry.text();
        if (!item.imageData) {
            ok = ok && put(text.constData(), text.size()) && put("}", 1);
            continue;
        }
        // Base64 needs no escaping: the image goes in as it is, after the other members, instead of
        // through the JSON writer's character-by-character escaping.
        ok = ok && put(text.constData(), text.size()) && put(",\"imageData\":\"", 14)
            && images.write(*item.imageData) && put("\"}", 2);
    }
    return ok && put("]", 1);
}

QByteArray ClipItem::encodeHistory(const QList<ClipItem>& items)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeHistory(buffer, items);
    return bytes;
}
