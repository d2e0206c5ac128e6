#pragma once

#include <QUrl>

// The desktop's way of opening things: a web page in the default browser, a file in its application.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Hands `url` to the desktop. False when nothing could open it; the caller reports nothing.
    virtual bool open(const QUrl& url) = 0;

    static Workspace& shared();
};
