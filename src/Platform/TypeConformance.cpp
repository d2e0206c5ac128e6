/*
 * Decides in three steps whether a path is of the asked kind: folders by the file system, then a
 * small table of suffixes, then the MIME database. A suffix found in the table settles the answer,
 * so the database is asked only about the rest.
 */
#include "Platform/TypeConformance.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// Extensions that shared-mime-info does not know, by kind: containers the audio reader opens.
struct ExtraExtension {
    const char* suffix;
    TypeConformance::Kind kind;
};
constexpr ExtraExtension kExtra[] = {
    {"caf", TypeConformance::Kind::Audio},  {"w64", TypeConformance::Kind::Audio},
    {"rf64", TypeConformance::Kind::Audio}, {"bwf", TypeConformance::Kind::Audio},
    {"eac3", TypeConformance::Kind::Audio}, {"ec3", TypeConformance::Kind::Audio},
    {"weba", TypeConformance::Kind::Audio}, {"asf", TypeConformance::Kind::Audiovisual},
};

// A type filed under another prefix still counts when one of its ancestors starts with `prefix`.
bool mimeIs(const QMimeType& mime, QLatin1String prefix)
{
    if (mime.name().startsWith(prefix))
        return true;
    const QStringList ancestors = mime.allAncestors();
    return std::any_of(ancestors.cbegin(), ancestors.cend(), [&](const QString& a) { return a.startsWith(prefix); });
}

} // namespace

namespace TypeConformance {

bool conforms(const QString& path, Kind kind, bool byExtensionOnly)
{
    if (kind == Kind::Folder)
        return QFileInfo(path).isDir();
    // The table is in lower case, so "Take.CAF" has to become "caf" to match.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const ExtraExtension& e : kExtra) {
        // A hit returns either way: "caf" conforms to Audio and Audiovisual but not to Image,
        // while "asf" conforms to Audiovisual alone.
        if (suffix == QLatin1String(e.suffix))
            return e.kind == kind || (kind == Kind::Audiovisual && e.kind == Kind::Audio);
    }
    static QMimeDatabase db;
    // MatchDefault may look into the file's content when the name does not settle the type;
    // MatchExtension does not.
    const QMimeType mime = db.mimeTypeForFile(path, byExtensionOnly ? QMimeDatabase::MatchExtension
                                                                    : QMimeDatabase::MatchDefault);
    switch (kind) {
    case Kind::Image:
        return mimeIs(mime, QLatin1String("image/"));
    case Kind::Audio:
        return mimeIs(mime, QLatin1String("audio/"));
    case Kind::Audiovisual:
        return mimeIs(mime, QLatin1String("audio/")) || mimeIs(mime, QLatin1String("video/"));
    case Kind::Folder:
        break;
    }
    return false;
}

} // namespace TypeConformance
