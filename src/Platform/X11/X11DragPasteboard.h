#pragma once

#include "Platform/DragPasteboard.h"

#include <QObject>

#include <xcb/xcb.h>

class X11Connection;

// Counts the drags that start anywhere: an X11 drag source takes the XdndSelection when it starts,
// which XFixes reports to us.
class X11DragPasteboard final : public QObject, public DragPasteboard {
    Q_OBJECT

public:
    explicit X11DragPasteboard(X11Connection* connection, QObject* parent = nullptr);
    ~X11DragPasteboard() override;

    quint64 changeCount() const override { return count_; }

private:
    X11Connection* connection_;
    int filterId_ = 0;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    quint64 count_ = 0;
};
