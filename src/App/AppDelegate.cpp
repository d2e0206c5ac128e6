#include "App/AppDelegate.h"

#include <QApplication>

int AppDelegate::runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    QMetaObject::invokeMethod(&delegate, &AppDelegate::applicationDidFinishLaunching, Qt::QueuedConnection);
    const int rc = QApplication::exec();
    delegate.applicationWillTerminate();
    return rc;
}

void AppDelegate::applicationDidFinishLaunching() {}

void AppDelegate::applicationWillTerminate() {}
