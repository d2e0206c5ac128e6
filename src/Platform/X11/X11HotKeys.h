#pragma once

#include "Platform/HotKeys.h"

#include <QPointer>
#include <QSet>

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <vector>

class X11Connection;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

// Hot keys as passive key grabs on the root window of the private connection. A virtual key code is
// a physical position: one table gives its XKB key name, which the live keymap (xkbcommon-x11) turns
// into the keycode to grab. The keymap, the NumLock modifier and the grabs follow XKB keymap changes.
// Without a connection (no display, or no XKB) every registration is refused and no key has a name.
class X11HotKeys final : public HotKeys {
    Q_OBJECT

public:
    explicit X11HotKeys(X11Connection* connection, QObject* parent = nullptr);
    ~X11HotKeys() override;

    bool registerKey(quint32 id, quint32 keyCode, quint32 carbonModifiers) override;
    void unregisterKey(quint32 id) override;
    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    void setSuspended(bool suspended) override;
    bool isSuspended() const override { return suspended_; }
    std::optional<QString> keyName(quint32 keyCode) const override;
    std::optional<quint32> keyCodeForScanCode(quint32 nativeScanCode) const override;

    // The XKB name of the key at a virtual key code's position ("AB04" for 9), or null when unmapped.
    static const char* xkbKeyName(quint32 keyCode);
    // The core modifiers of a Carbon mask: command → Mod4 (Super), option → Mod1 (Alt).
    static uint16_t xModifiers(quint32 carbonModifiers);
    // The live keycode at a virtual key code's position, or none.
    std::optional<xcb_keycode_t> keycode(quint32 keyCode) const;
    // The modifier NumLock sets, from the server's modifier map (0 when no key sets it).
    uint16_t numLockMask() const { return numLock_; }

private:
    struct Registration {
        xcb_keycode_t keycode = 0;
        uint16_t modifiers = 0;
        quint32 keyCode = 0;
        bool grabbed = false;
    };
    struct XkbDeleter {
        void operator()(xkb_context* p) const;
        void operator()(xkb_keymap* p) const;
        void operator()(xkb_state* p) const;
    };

    void handleEvent(xcb_generic_event_t* event);
    void handleXkbEvent(xcb_generic_event_t* event);
    void loadKeymap();
    void scheduleReload();
    void reload();
    uint16_t findNumLock() const;
    uint32_t namingLayout() const;
    std::vector<uint16_t> variants(uint16_t modifiers, uint16_t numLock) const;
    // Takes every lock variant that can be had; false (and nothing kept) only when the plain
    // combination is held by another program. Refused variants are logged.
    bool grab(xcb_keycode_t keycode, uint16_t modifiers);
    // "Super+Shift+V" in the naming layout, for the log.
    QString describe(xcb_keycode_t keycode, uint16_t modifiers) const;
    void ungrab(xcb_keycode_t keycode, uint16_t modifiers, uint16_t numLock);

    QPointer<X11Connection> connection_;
    int filterId_ = 0;
    int32_t deviceId_ = -1;
    std::unique_ptr<xkb_context, XkbDeleter> context_;
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap_;
    std::unique_ptr<xkb_state, XkbDeleter> state_;
    uint16_t numLock_ = 0;
    std::map<quint32, Registration> registrations_;
    // Keycodes whose press fired and whose release has not come: auto-repeat presses are dropped.
    QSet<xcb_keycode_t> down_;
    Handler handler_;
    bool suspended_ = false;
    bool reloadPending_ = false;
};
