/*
 * Finds a PNG by name in an ordered list of folders and takes the first that decodes; the logo and
 * the fallback icon both rest on this lookup.
 */
#include "Core/Brand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>

namespace Brand {

QStringList searchFolders()
{
    QStringList folders{QStringLiteral(":/")};
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(dir + QStringLiteral("/quillbay"));
    // applicationDirPath() needs an application object, so without one the executable's folder is
    // left out.
    if (QCoreApplication::instance())
        folders.append(QCoreApplication::applicationDirPath());
    return folders;
}

std::optional<QImage> image(const QString& name, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (!QFile::exists(path))
            continue;
        QImageReader reader(path, "png");
        QImage img = reader.read();
        if (!img.isNull())
            return img; // an unreadable file counts as absent: the next folder may have it
    }
    return std::nullopt;
}

std::optional<QImage> image(const QString& name)
{
    return image(name, searchFolders());
}

const std::optional<QImage>& logo()
{
    // A failed lookup is kept as well, so the first call should come once the application object
    // exists and the folder list is complete.
    static const std::optional<QImage> cached = image(QStringLiteral("Logo"));
    return cached;
}

QIcon applicationIcon()
{
    QIcon fallback;
    // QPixmap needs a QGuiApplication. Without a picture the fallback stays a null icon.
    if (auto img = image(QStringLiteral("AppIcon")))
        fallback.addPixmap(QPixmap::fromImage(*img));
    return QIcon::fromTheme(QStringLiteral("quillbay"), fallback);
}

} // namespace Brand
