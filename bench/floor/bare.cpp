// The floor the start-up is measured against: a Qt Widgets program that maps one frameless window and
// then idles, built with the flags of the program's own release build.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 32);
    window.show();
    return QApplication::exec();
}
