#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

// The desktop's frontmost application, and a notice when another regular application becomes active.
class ActiveApplication : public QObject {
    Q_OBJECT

public:
    struct Info {
        // The desktop-file id when known, else the WM_CLASS class. Never a window title.
        QString identifier;
        QString name;
        bool operator==(const Info&) const = default;
    };

    using QObject::QObject;

    // The frontmost application, or none when it is unknown (no window manager) or is this program.
    virtual std::optional<Info> frontmost() const = 0;
    // Where the active window lies, in screen coordinates, while it is fullscreen (a video, a game, a
    // slideshow); none otherwise. fullscreenChanged() follows every change.
    virtual std::optional<QRect> fullscreenArea() const { return std::nullopt; }

    static ActiveApplication& shared();

Q_SIGNALS:
    // Another regular application (not this program, not a dock or panel) became active.
    void otherApplicationActivated();
    // fullscreenArea() changed: another window became active, or the active one entered or left
    // fullscreen.
    void fullscreenChanged();
};
