// Owns the CLIPBOARD selection with the given types until it is ended.
// Usage: qb-clipowner TYPE=FILE...   (the bytes of each type are read from FILE)
// Prints "ready" once the selection is ours.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    auto* contents = new QMimeData;
    for (const QString& arg : app.arguments().mid(1)) {
        const qsizetype eq = arg.indexOf(u'=');
        QFile file(arg.mid(eq + 1));
        if (eq <= 0 || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "qb-clipowner: expected TYPE=FILE, got %s\n", qPrintable(arg));
            return 2;
        }
        contents->setData(arg.left(eq), file.readAll());
    }
    QGuiApplication::clipboard()->setMimeData(contents, QClipboard::Clipboard);
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
