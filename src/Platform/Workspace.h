#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

// The desktop's way of opening things: a web page in the default browser, a file or folder in its
// application, a file shown in the file manager, and the icon the desktop gives a file.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Hands `url` to the desktop. False when nothing could open it; the caller reports nothing.
    virtual bool open(const QUrl& url) = 0;
    // Shows the file or folder at `path` selected in a file manager window; where no file manager
    // answers, opens the folder that holds it. Returns at once; nothing is reported.
    virtual void reveal(const QString& path) = 0;
    // The icon for the file at `path`, by its name's type, or a folder's (a generic one where nothing
    // matches). Never asks the file system: the caller says whether it is a folder. Main thread.
    virtual QIcon icon(const QString& path, bool isFolder) = 0;

    static Workspace& shared();
};
