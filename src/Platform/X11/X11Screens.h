#pragma once

#include "Platform/Screens.h"

#include <QHash>

class QScreen;
class X11Connection;

// Qt's screens (the primary first) with the pointer and buttons read from the X server, so that they
// are right wherever the pointer is and whatever window holds it.
class X11Screens final : public Screens {
    Q_OBJECT

public:
    // `connection` may be null (no X display): the pointer then comes from Qt and no button is held.
    explicit X11Screens(X11Connection* connection, QObject* parent = nullptr);

    QList<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;
    QPoint pointerLocation() const override;
    Qt::MouseButtons pressedButtons() const override;

private:
    Screen describe(QScreen* screen) const;
    void watch(QScreen* screen);
    void changed();

    X11Connection* connection_;
    mutable QHash<const QScreen*, quint64> ids_;
    mutable quint64 nextId_ = 1;
    bool changePending_ = false;
};
