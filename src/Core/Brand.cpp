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

QString desktopFileName()
{
    return QStringLiteral("io.quillbay.Quillbay");
}

QIcon applicationIcon()
{
    // The sizes window managers and task bars draw, from the pictures compiled in: every size ends up in
    // each window's _NET_WM_ICON, so the 512 px one (a megabyte there) stays out.
    QIcon icon;
    for (int edge : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/hicolor/%1x%1/apps/quillbay.png").arg(edge);
        if (!QFile::exists(path))
            continue;
        QImageReader reader(path, "png");
        const QImage img = reader.read();
        if (!img.isNull())
            icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

} // namespace Brand
