#include "Modules/Clipboard/ClipItem.h"

#include "Utilities/ReferenceDate.h"
#include "Utilities/StrictUuid.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

qsizetype graphemeCount(const QString& s)
{
    if (s.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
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

QString qstr(const json& j)
{
    return QString::fromStdString(j.get_ref<const std::string&>());
}

// An optional member: absent or null is none; any other type than `expected` fails the entry.
bool optionalMember(const json& entry, const char* name, json::value_t expected, const json** out)
{
    *out = nullptr;
    const auto it = entry.find(name);
    if (it == entry.end() || it->is_null())
        return true;
    if (it->type() != expected)
        return false;
    *out = &*it;
    return true;
}

std::optional<ClipItem> decodeEntry(const json& j)
{
    if (!j.is_object())
        return std::nullopt;
    ClipItem item;

    const auto id = j.find("id");
    if (id == j.end() || !id->is_string() || !StrictUuid::isCanonical(id->get_ref<const std::string&>()))
        return std::nullopt;
    item.id = QUuid::fromString(qstr(*id));

    const auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string())
        return std::nullopt;
    const auto k = ClipItem::Kind::fromRawValue(qstr(*kind));
    if (!k)
        return std::nullopt;
    item.kind = *k;

    const auto date = j.find("date");
    if (date == j.end() || !date->is_number())
        return std::nullopt;
    item.date = date->get<double>();

    const auto pinned = j.find("pinned");
    if (pinned == j.end() || !pinned->is_boolean())
        return std::nullopt;
    item.pinned = pinned->get<bool>();

    const json* v = nullptr;
    if (!optionalMember(j, "text", json::value_t::string, &v))
        return std::nullopt;
    if (v)
        item.text = qstr(*v);

    if (!optionalMember(j, "paths", json::value_t::array, &v))
        return std::nullopt;
    if (v) {
        QStringList paths;
        for (const json& p : *v) {
            if (!p.is_string())
                return std::nullopt;
            paths.append(qstr(p));
        }
        item.paths = paths;
    }

    if (!optionalMember(j, "imageData", json::value_t::string, &v))
        return std::nullopt;
    if (v) {
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(v->get_ref<const std::string&>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        item.imageData = std::move(decoded.decoded);
    }

    if (!optionalMember(j, "imageType", json::value_t::string, &v))
        return std::nullopt;
    if (v)
        item.imageType = qstr(*v);

    if (!optionalMember(j, "appName", json::value_t::string, &v))
        return std::nullopt;
    if (v)
        item.appName = qstr(*v);

    return item;
}

json encodeEntry(const ClipItem& item)
{
    json o = json::object();
    o["id"] = StrictUuid::canonical(item.id).toStdString();
    o["kind"] = item.kind.rawValue().toStdString();
    o["date"] = item.date;
    o["pinned"] = item.pinned;
    if (item.text)
        o["text"] = item.text->toStdString();
    if (item.paths) {
        json paths = json::array();
        for (const QString& p : *item.paths)
            paths.push_back(p.toStdString());
        o["paths"] = std::move(paths);
    }
    if (item.imageType)
        o["imageType"] = item.imageType->toStdString();
    if (item.appName)
        o["appName"] = item.appName->toStdString();
    return o;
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
    const json j = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!j.is_array())
        return std::nullopt;
    QList<ClipItem> items;
    items.reserve(static_cast<qsizetype>(j.size()));
    for (const json& e : j) {
        auto item = decodeEntry(e);
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

bool ClipItem::writeHistory(QIODevice& out, const QList<ClipItem>& items)
{
    auto put = [&out](const char* data, qsizetype size) { return out.write(data, size) == size; };
    bool ok = put("[", 1);
    for (qsizetype i = 0; ok && i < items.size(); ++i) {
        const ClipItem& item = items.at(i);
        if (i > 0)
            ok = put(",", 1);
        const std::string entry = encodeEntry(item).dump(-1, ' ', false, json::error_handler_t::replace);
        if (!item.imageData) {
            ok = ok && put(entry.data(), static_cast<qsizetype>(entry.size()));
            continue;
        }
        // Base64 needs no escaping: the image goes in as it is, after the other members, instead of
        // through the JSON writer's character-by-character escaping.
        const QByteArray base64 = item.imageData->toBase64();
        ok = ok && put(entry.data(), static_cast<qsizetype>(entry.size()) - 1) && put(",\"imageData\":\"", 14)
            && put(base64.constData(), base64.size()) && put("\"}", 2);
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
