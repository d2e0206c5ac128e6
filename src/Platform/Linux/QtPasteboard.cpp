#include "Platform/Linux/QtPasteboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace {

constexpr auto kUriList = "text/uri-list";
constexpr auto kGnomeFiles = "x-special/gnome-copied-files";

const QMimeData* contents()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

} // namespace

QtPasteboard::QtPasteboard(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !writing_)
            bump();
    });
}

bool QtPasteboard::isPseudoType(const QString& format)
{
    static const QStringList pseudo{
        QStringLiteral("TARGETS"),   QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"), QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("application/x-qt-image"),
    };
    return pseudo.contains(format);
}

QString QtPasteboard::mimeType(const QString& type)
{
    if (type == QLatin1String(png))
        return QStringLiteral("image/png");
    if (type == QLatin1String(tiff))
        return QStringLiteral("image/tiff");
    return type;
}

QList<QUrl> QtPasteboard::localFileURLs(const QByteArray& body)
{
    QList<QUrl> urls;
    for (const QByteArray& raw : body.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isValid() && url.isLocalFile())
            urls.append(url);
    }
    return urls;
}

namespace {

// The Qt-only reader: QClipboard lives on the main thread, so this one reads there, the way Qt does.
class QtClipboardReader final : public PasteboardReader {
public:
    QStringList types() override
    {
        const QMimeData* md = contents();
        if (!md)
            return {};
        QStringList out = md->formats();
        out.removeIf(&QtPasteboard::isPseudoType);
        return out;
    }

    QList<QUrl> fileURLs() override
    {
        const QMimeData* md = contents();
        if (!md)
            return {};
        const QStringList formats = md->formats();
        QList<QUrl> urls;
        if (formats.contains(QLatin1String(kUriList)))
            urls = QtPasteboard::localFileURLs(md->data(QLatin1String(kUriList)));
        if (urls.isEmpty() && formats.contains(QLatin1String(kGnomeFiles)))
            urls = QtPasteboard::localFileURLs(md->data(QLatin1String(kGnomeFiles)));
        return urls;
    }

    std::optional<QByteArray> data(const QString& type, qsizetype maxBytes) override
    {
        const QMimeData* md = contents();
        const QString mime = QtPasteboard::mimeType(type);
        // Asking for a format the owner does not list would let Qt convert another image into it.
        if (!md || !md->formats().contains(mime))
            return std::nullopt;
        QByteArray bytes = md->data(mime);
        if (bytes.size() > maxBytes)
            return std::nullopt;
        return bytes;
    }

    std::optional<QString> string() override
    {
        const QMimeData* md = contents();
        if (!md || !md->hasText())
            return std::nullopt;
        return md->text();
    }

    bool failed() const override { return false; }
};

} // namespace

void QtPasteboard::read(ReadWork work, QObject* receiver, std::function<void()> done)
{
    QtClipboardReader reader;
    work(reader);
    // Always later, as from a worker: callers see one order whichever backend runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [receiver = QPointer<QObject>(receiver), done = std::move(done)] {
            if (receiver)
                done();
        },
        Qt::QueuedConnection);
}

void QtPasteboard::replace(QMimeData* newContents)
{
    // Qt reports our own change synchronously from inside setMimeData (and filters the X server's
    // later notice of it); that report is replaced by exactly one count of our own.
    writing_ = true;
    QGuiApplication::clipboard()->setMimeData(newContents, QClipboard::Clipboard);
    writing_ = false;
    bump();
}

void QtPasteboard::bump()
{
    ++changeCount_;
    if (changed_)
        changed_();
}

void QtPasteboard::clear()
{
    replace(nullptr);
}

void QtPasteboard::writeString(const QString& text)
{
    auto* md = new QMimeData;
    md->setText(text);
    replace(md);
}

void QtPasteboard::writeData(const QByteArray& bytes, const QString& type)
{
    auto* md = new QMimeData;
    md->setData(mimeType(type), bytes);
    replace(md);
}

void QtPasteboard::writeFileURLs(const QList<QUrl>& urls)
{
    // File managers read either list; offering both makes pasting files work in all of them.
    auto* md = new QMimeData;
    md->setUrls(urls);
    QByteArray gnome("copy");
    for (const QUrl& url : urls)
        gnome += '\n' + url.toEncoded();
    md->setData(QLatin1String(kGnomeFiles), gnome);
    replace(md);
}
