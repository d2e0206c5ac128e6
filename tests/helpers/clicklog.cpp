// A window that prints every click and key it gets, one line each:
//   ready <window id>      once it is shown
//   press <button> <x> <y> (global coordinates)
//   key <text or code>
// Options (not --geometry, which Qt takes for itself): --rect X,Y,W,H   --title TEXT   --type normal|dock   --maximized   --fullscreen   --frameless
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "HelperOutput.h"

namespace {

class LogWindow final : public QWidget {
protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint g = e->globalPosition().toPoint();
        say(QStringLiteral("press %1 %2 %3").arg(int(e->button())).arg(g.x()).arg(g.y()));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        say(QStringLiteral("key %1").arg(e->text().isEmpty() ? QString::number(e->key()) : e->text()));
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 90, 160)); }
    void showEvent(QShowEvent*) override { announceReady(this); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LogWindow w;
    w.setWindowTitle(QStringLiteral("qb-clicklog"));
    bool maximized = false;
    bool fullscreen = false;
    bool dock = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--rect")) {
            const QStringList g = next.split(QLatin1Char(','));
            if (g.size() == 4)
                w.setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
            ++i;
        } else if (a == QLatin1String("--title")) {
            w.setWindowTitle(next);
            ++i;
        } else if (a == QLatin1String("--type")) {
            dock = next == QLatin1String("dock");
            ++i;
        } else if (a == QLatin1String("--maximized")) {
            maximized = true;
        } else if (a == QLatin1String("--fullscreen")) {
            fullscreen = true;
        } else if (a == QLatin1String("--frameless")) {
            w.setWindowFlag(Qt::FramelessWindowHint);
        }
    }
    if (dock) {
        // Qt applies the type only to a window that exists already.
        w.winId();
        w.setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    }
    if (fullscreen)
        w.showFullScreen();
    else if (maximized)
        w.showMaximized();
    else
        w.show();
    return app.exec();
}
