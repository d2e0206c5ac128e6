// A window that drags the files named on its command line as file URLs when pressed and moved:
//   ready <window id>    once it is shown
//   pressed              when the button goes down on it
//   moved                for each move with the button down that does not start the drag yet
//   drag started         when the drag begins
//   drag ended <action>  when it ends (0: refused)
// Options (not --geometry, which Qt takes for itself): --rect X,Y,W,H, then the files.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include "HelperOutput.h"

namespace {

class DragWindow final : public QWidget {
public:
    QList<QUrl> urls;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        start_ = e->position().toPoint();
        say(QStringLiteral("pressed"));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        if ((e->position().toPoint() - start_).manhattanLength() < 4) {
            say(QStringLiteral("moved"));
            return;
        }
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls);
        drag->setMimeData(data);
        say(QStringLiteral("drag started"));
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        say(QStringLiteral("drag ended %1").arg(int(action)));
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(160, 90, 40)); }
    void showEvent(QShowEvent*) override { announceReady(this); }

private:
    QPoint start_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStartDragDistance(4);
    DragWindow w;
    w.setWindowTitle(QStringLiteral("qb-dragsource"));
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rect") && i + 1 < args.size()) {
            const QStringList g = args[++i].split(QLatin1Char(','));
            if (g.size() == 4)
                w.setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        } else {
            w.urls.append(QUrl::fromLocalFile(args[i]));
        }
    }
    w.show();
    return app.exec();
}
