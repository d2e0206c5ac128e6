#pragma once

#include <QObject>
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

    static ActiveApplication& shared();

Q_SIGNALS:
    // Another regular application (not this program, not a dock or panel) became active.
    void otherApplicationActivated();
};
