// A window that takes file drops and says what it got:
//   ready <window id>            once it is shown
//   entered                      when a drag of files comes over it
//   drop <action> <uri> ...      for each drop (the action it accepted: 1 copy, 2 move, 4 link), and
//   offered <actions>            the actions the source allowed, as a number
// It accepts the action the source proposes. Options: --rect X,Y,W,H.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include "HelperOutput.h"

namespace {

class DropWindow final : public QWidget {
public:
    DropWindow() { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->mimeData()->hasUrls()) {
            say(QStringLiteral("entered"));
            e->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        QStringList uris;
        for (const QUrl& u : e->mimeData()->urls())
            uris.append(QString::fromUtf8(u.toEncoded()));
        say(QStringLiteral("offered %1").arg(int(e->possibleActions())));
        e->acceptProposedAction();
        say(QStringLiteral("drop %1 %2").arg(int(e->dropAction())).arg(uris.join(u' ')));
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 90, 160)); }
    void showEvent(QShowEvent*) override { announceReady(this); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DropWindow w;
    w.setWindowTitle(QStringLiteral("qb-droptarget"));
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rect")) {
            const QStringList g = args[i + 1].split(QLatin1Char(','));
            if (g.size() == 4)
                w.setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        }
    }
    w.show();
    return app.exec();
}
