#pragma once

// What the x11 suite needs to drive and inspect a real X server: pointer and keys through XTest on a
// connection of the test's own, helper programs (tests/helpers) with their output, and window
// queries. Header-only, so that every x11 test executable can include it.

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace x11test {

// A connection of the test's own: its requests never mix with the program's under test.
class Display {
public:
    Display() : c_(xcb_connect(nullptr, nullptr))
    {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    ~Display() { xcb_disconnect(c_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* connection() const { return c_; }
    xcb_window_t root() const { return screen_->root; }

    QPoint pointer() const
    {
        auto* r = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root()), nullptr);
        const QPoint p = r ? QPoint(r->root_x, r->root_y) : QPoint();
        std::free(r);
        return p;
    }

    // Puts the pointer at `p`, ending with a one-pixel relative step: a warp alone produces no raw
    // motion, and a larger relative step would be accelerated.
    void moveTo(QPoint p)
    {
        warp(p - QPoint(1, 0));
        moveBy(1, 0);
    }
    void warp(QPoint p)
    {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(p.x()), int16_t(p.y()), 0);
        sync();
    }
    void moveBy(int dx, int dy)
    {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, int16_t(dx), int16_t(dy), 0);
        sync();
    }
    void press(uint8_t button = 1) { fake(XCB_BUTTON_PRESS, button); }
    void release(uint8_t button = 1) { fake(XCB_BUTTON_RELEASE, button); }
    void click(QPoint p, uint8_t button = 1)
    {
        moveTo(p);
        press(button);
        release(button);
    }

    bool viewable(xcb_window_t w) const
    {
        auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return v;
    }
    bool overrideRedirect(xcb_window_t w) const
    {
        auto* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool o = r && r->override_redirect;
        std::free(r);
        return o;
    }
    // The window's frame in root coordinates.
    QRect frame(xcb_window_t w) const
    {
        auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        if (!g)
            return {};
        auto* t = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root(), 0, 0), nullptr);
        const QRect r(t ? t->dst_x : 0, t ? t->dst_y : 0, g->width, g->height);
        std::free(g);
        std::free(t);
        return r;
    }
    QList<QRect> inputShape(xcb_window_t w) const { return shape(w, XCB_SHAPE_SK_INPUT); }
    QList<QRect> boundingShape(xcb_window_t w) const { return shape(w, XCB_SHAPE_SK_BOUNDING); }
    QList<QRect> shape(xcb_window_t w, xcb_shape_kind_t kind) const
    {
        QList<QRect> out;
        auto* r = xcb_shape_get_rectangles_reply(c_, xcb_shape_get_rectangles(c_, w, kind), nullptr);
        if (!r)
            return out;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
            out.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
        std::free(r);
        return out;
    }
    xcb_window_t focus() const
    {
        auto* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t w = r ? r->focus : xcb_window_t(0);
        std::free(r);
        return w;
    }
    xcb_atom_t atom(const char* name) const
    {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(0);
        std::free(r);
        return a;
    }
    xcb_window_t activeWindow() const
    {
        auto* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t w = XCB_WINDOW_NONE;
        if (r && xcb_get_property_value_length(r) >= 4)
            w = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        std::free(r);
        return w;
    }
    // Writes _NET_ACTIVE_WINDOW as a window manager would.
    void setActiveWindow(xcb_window_t w)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &w);
        sync();
    }
    void sync() const
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    void fake(uint8_t type, uint8_t detail)
    {
        xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        sync();
    }

    xcb_connection_t* c_;
    xcb_screen_t* screen_;
};

// One of our helper programs (build/helpers/qb-NAME), its output lines collected as they come.
class Helper {
public:
    Helper(const QString& name, const QStringList& args)
    {
        const QString dir = qEnvironmentVariable("QB_HELPERS", QStringLiteral(QB_BINARY_DIR "/helpers"));
        process_.setProgram(dir + QStringLiteral("/qb-") + name);
        process_.setArguments(args);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            while (process_.canReadLine())
                lines_.append(QString::fromUtf8(process_.readLine()).trimmed());
        });
        process_.start();
    }
    ~Helper()
    {
        process_.kill();
        process_.waitForFinished(2000);
    }

    // The first line starting with `prefix`, waiting for it; none on time-out.
    std::optional<QString> waitFor(const QString& prefix, int timeoutMs = 5000)
    {
        std::optional<QString> found;
        waitUntil(
            [&] {
                for (const QString& l : lines_) {
                    if (l.startsWith(prefix)) {
                        found = l;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    bool saw(const QString& prefix) const
    {
        for (const QString& l : lines_) {
            if (l.startsWith(prefix))
                return true;
        }
        return false;
    }
    // Every helper prints "ready <window id>" once its window is shown.
    xcb_window_t waitReady()
    {
        const auto line = waitFor(QStringLiteral("ready "));
        return line ? xcb_window_t(line->section(QLatin1Char(' '), 1, 1).toULong()) : xcb_window_t(XCB_WINDOW_NONE);
    }
    void clear() { lines_.clear(); }
    const QStringList& lines() const { return lines_; }

private:
    QProcess process_;
    QStringList lines_;
};

inline int run(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args);
}

// Asks the window manager to activate `w` until it has; under load openbox can drop a request.
inline bool activate(Display& x, xcb_window_t w)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(w)});
        if (waitUntil([&] { return x.activeWindow() == w; }, 1000))
            return true;
    }
    return false;
}

} // namespace x11test
