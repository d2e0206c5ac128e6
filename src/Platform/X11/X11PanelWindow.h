#pragma once

#include "Platform/PanelWindow.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <xcb/xcb.h>

class X11Connection;
class X11Focus;

// The panel's window on X11: the input shape limits where the pointer reaches it; without a
// compositor the bounding shape cuts it to the drawn outline; without a window manager it is
// restacked above every window that appears or moves; the keyboard comes and goes through X11Focus.
class X11PanelWindow final : public QObject, public PanelWindow {
    Q_OBJECT

public:
    X11PanelWindow(X11Connection& connection, X11Focus& focus, QObject* parent = nullptr);
    ~X11PanelWindow() override;

    void prepare(QWindow* window) override;
    void setInputRect(QWindow* window, const QRect& rect) override;
    void setVisibleRegion(QWindow* window, const QRegion& region) override;
    void raise(QWindow* window) override;
    void keepBeneath(QWindow* dialog) override;
    void takeKeyboard(QWindow* window) override;
    void returnKeyboard(QWindow* window) override;
    bool hasKeyboard(const QWindow* window) const override;

    bool compositorRuns() const override { return compositor_; }

private:
    void handle(xcb_generic_event_t* event);
    void applyBounding(xcb_window_t window);
    void restackAll();
    // Puts the visible panel windows beneath the lowest shown dialog; false when none is shown.
    bool stayBeneathDialogs();
    xcb_window_t topLevelOf(xcb_window_t window);
    bool queryCompositor();

    X11Connection& connection_;
    X11Focus& focus_;
    int filterId_ = 0;
    xcb_atom_t compositorSelection_ = XCB_ATOM_NONE;
    bool compositor_ = false;
    bool restackWithoutManager_ = false;
    QSet<xcb_window_t> windows_;
    QHash<xcb_window_t, QRegion> visible_;
    QHash<xcb_window_t, QWindow*> qtWindows_;
    QList<QPointer<QWindow>> dialogs_;
    bool watchingRoot_ = false;
};
