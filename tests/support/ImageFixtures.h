#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Image files made at test time with the command-line tools install-deps brings: vips, ImageMagick
// (called by its versioned name: `convert` in PATH is not always ImageMagick) and exiftool.
namespace ImageFixtures {

inline const QString kConvert = QStringLiteral("convert-im6.q16");
inline const QString kVips = QStringLiteral("vips");
inline const QString kExiftool = QStringLiteral("exiftool");

// Runs a tool and returns its standard output; `ok` false when it did not exit with 0.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(120000);
    const bool good = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = good;
    if (!good)
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(u' ')),
                 p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One exiftool tag value, printed plainly (-s3); empty when the file has none.
inline QString exifValue(const QString& path, const QString& tag, bool numeric = false)
{
    QStringList args{QStringLiteral("-s3")};
    if (numeric)
        args << QStringLiteral("-n");
    args << QStringLiteral("-") + tag << path;
    return QString::fromUtf8(run(kExiftool, args)).trimmed();
}

} // namespace ImageFixtures
