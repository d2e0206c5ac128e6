/*
 * Turns key combinations into passive grabs on the root window and runs one handler when such a
 * press arrives. A registration goes from virtual key code to XKB name to live keycode, then to
 * one grab per lock state; presses come back through the connection's event filter and are matched
 * against the same stored keycode and modifiers. Keymap changes queue a single reload, which moves
 * the grabs to the new keycodes and NumLock mask. An empty connection_ marks the object as inert,
 * so registering fails and event handling is never set up. Suspending releases the grabs but keeps
 * the registrations.
 */
#include "Platform/X11/X11HotKeys.h"

#include "Platform/LogCategories.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XcbOwned.h"
#include "Platform/X11/XcbXkb.h"

#include <QStringList>

#include <xcb/xinput.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace {

struct KeyPosition {
    quint32 keyCode;
    const char* xkbName;
};

// Virtual key codes by physical position, as XKB key names. Modifier keys are absent: they are never
// the key of a combination.
constexpr KeyPosition kPositions[] = {
    {0, "AC01"}, {1, "AC02"}, {2, "AC03"}, {3, "AC04"}, {4, "AC06"}, {5, "AC05"}, {6, "AB01"}, {7, "AB02"},
    {8, "AB03"}, {9, "AB04"}, {10, "LSGT"}, {11, "AB05"}, {12, "AD01"}, {13, "AD02"}, {14, "AD03"},
    {15, "AD04"}, {16, "AD06"}, {17, "AD05"}, {18, "AE01"}, {19, "AE02"}, {20, "AE03"}, {21, "AE04"},
    {22, "AE06"}, {23, "AE05"}, {24, "AE12"}, {25, "AE09"}, {26, "AE07"}, {27, "AE11"}, {28, "AE08"},
    {29, "AE10"}, {30, "AD12"}, {31, "AD09"}, {32, "AD07"}, {33, "AD11"}, {34, "AD08"}, {35, "AD10"},
    {36, "RTRN"}, {37, "AC09"}, {38, "AC07"}, {39, "AC11"}, {40, "AC08"}, {41, "AC10"}, {42, "BKSL"},
    {43, "AB08"}, {44, "AB10"}, {45, "AB06"}, {46, "AB07"}, {47, "AB09"}, {48, "TAB"}, {49, "SPCE"},
    {50, "TLDE"}, {51, "BKSP"}, {53, "ESC"},
    // Keypad.
    {65, "KPDL"}, {67, "KPMU"}, {69, "KPAD"}, {71, "NMLK"}, {75, "KPDV"}, {76, "KPEN"}, {78, "KPSU"},
    {81, "KPEQ"}, {82, "KP0"}, {83, "KP1"}, {84, "KP2"}, {85, "KP3"}, {86, "KP4"}, {87, "KP5"},
    {88, "KP6"}, {89, "KP7"}, {91, "KP8"}, {92, "KP9"},
    // Function keys.
    {122, "FK01"}, {120, "FK02"}, {99, "FK03"}, {118, "FK04"}, {96, "FK05"}, {97, "FK06"}, {98, "FK07"},
    {100, "FK08"}, {101, "FK09"}, {109, "FK10"}, {103, "FK11"}, {111, "FK12"}, {105, "FK13"},
    {107, "FK14"}, {113, "FK15"}, {106, "FK16"}, {64, "FK17"}, {79, "FK18"}, {80, "FK19"}, {90, "FK20"},
    // Media, navigation and the arrows.
    {72, "VOL+"}, {73, "VOL-"}, {74, "MUTE"}, {93, "AE13"}, {94, "AB11"}, {110, "COMP"}, {114, "INS"},
    {115, "HOME"}, {116, "PGUP"}, {117, "DELE"}, {119, "END"}, {121, "PGDN"}, {123, "LEFT"},
    {124, "RGHT"}, {125, "DOWN"}, {126, "UP"},
};

// The core protocol fixes CapsLock to this bit, while NumLock can sit on different modifiers and
// has to be looked up in findNumLock().
constexpr uint16_t kLockMask = XCB_MOD_MASK_LOCK;

// Searches all layouts and levels, because a keypad or lock key may carry the wanted symbol
// somewhere other than its first level.
bool keyHasSym(xkb_keymap* keymap, xkb_keycode_t key, xkb_keysym_t wanted)
{
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
    for (xkb_layout_index_t l = 0; l < layouts; ++l) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, l);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int n = xkb_keymap_key_get_syms_by_level(keymap, key, l, level, &syms);
            // A count of zero or less becomes an empty range, so syms is not read for a level
            // without symbols.
            if (std::find(syms, syms + std::max(n, 0), wanted) != syms + std::max(n, 0))
                return true;
        }
    }
    return false;
}

// The first keysym of a key at level 1 of a layout (the key pressed alone), 0 when it has none.
xkb_keysym_t plainSym(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout)
{
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
    if (layouts == 0)
        return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    // A key may have fewer layouts than the keymap, so the index wraps: layout 3 on a key with two
    // layouts reads layout 1, and a key with one layout gives the same symbol in all of them.
    const int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout % layouts, 0, &syms);
    return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

} // namespace

// xkbcommon objects are reference counted: a state holds its keymap and a keymap its context, so
// dropping our reference frees an object only when nothing else uses it.
void X11HotKeys::XkbDeleter::operator()(xkb_context* p) const { xkb_context_unref(p); }
void X11HotKeys::XkbDeleter::operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
void X11HotKeys::XkbDeleter::operator()(xkb_state* p) const { xkb_state_unref(p); }

X11HotKeys::X11HotKeys(X11Connection* connection, QObject* parent) : HotKeys(parent)
{
    // Each early return leaves connection_ empty, which the other methods take to mean that there
    // are no grabs to make or release.
    if (!connection || !connection->isValid() || !connection->hasXkb())
        return;
    xcb_connection_t* c = connection->connection();
    // xkbcommon-x11 requires this handshake on the connection before its other calls, such as the
    // device lookup below.
    if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    deviceId_ = xkb_x11_get_core_keyboard_device_id(c);
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (deviceId_ < 0 || !context_)
        return;
    // Set only after the checks have passed, so a non-empty connection_ implies a valid device id
    // and a context.
    connection_ = connection;

    // Without detectable auto-repeat a held key sends release/press pairs and would fire repeatedly.
    owned(xcb_xkb_per_client_flags_reply(
        c,
        xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr));

    // Selected before the keymap is read, so that a change made between the two still sends an
    // event.
    constexpr uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
        | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
        | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    // Only layout group changes are reported, not modifier presses. The modifiers inside state_
    // can therefore be out of date between layout switches; its effective layout is the part to
    // rely on.
    constexpr uint16_t groupParts =
        XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details {};
    // The affect masks say which selections to change and the details masks give their new values,
    // so both need the same bits to switch a notification on.
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = groupParts;
    details.stateDetails = groupParts;
    xcb_xkb_select_events_aux(c, static_cast<xcb_xkb_device_spec_t>(deviceId_), events, 0, 0, mapParts, mapParts,
                              &details);

    // A keyboard grab taken while a combination is held (the colour sampler's) gets the key's core
    // release; the raw release reaches us whoever holds the keyboard, so the next press is a press.
    connection->addRawInputMask(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE);

    loadKeymap();
    filterId_ = connection->addEventFilter([this](xcb_generic_event_t* e) { handleEvent(e); });
}

X11HotKeys::~X11HotKeys()
{
    // Empty either because setup failed or because the connection was destroyed first; in both
    // cases there is nothing to release.
    if (!connection_)
        return;
    connection_->removeEventFilter(filterId_);
    for (const auto& [id, r] : registrations_) {
        if (r.grabbed)
            ungrab(r.keycode, r.modifiers, numLock_);
    }
    connection_->flush();
}

const char* X11HotKeys::xkbKeyName(quint32 keyCode)
{
    for (const KeyPosition& p : kPositions) {
        if (p.keyCode == keyCode)
            return p.xkbName;
    }
    return nullptr;
}

// Bits outside the four known ones are ignored. Command with shift gives 0x40 | 0x01 = 0x41.
uint16_t X11HotKeys::xModifiers(quint32 carbon)
{
    uint16_t mods = 0;
    if (carbon & CarbonModifier::command)
        mods |= XCB_MOD_MASK_4;
    if (carbon & CarbonModifier::option)
        mods |= XCB_MOD_MASK_1;
    if (carbon & CarbonModifier::control)
        mods |= XCB_MOD_MASK_CONTROL;
    if (carbon & CarbonModifier::shift)
        mods |= XCB_MOD_MASK_SHIFT;
    return mods;
}

// The result holds only for the current keymap, which is why registrations keep the virtual code
// too and reload() resolves it again. None means an unmapped code, no keymap, or a position this
// keyboard lacks.
std::optional<xcb_keycode_t> X11HotKeys::keycode(quint32 keyCode) const
{
    const char* name = xkbKeyName(keyCode);
    if (!keymap_ || !name)
        return std::nullopt;
    const xkb_keycode_t key = xkb_keymap_key_by_name(keymap_.get(), name);
    // Core grabs address 8-bit keycodes.
    if (key == XKB_KEYCODE_INVALID || key < 8 || key > 255)
        return std::nullopt;
    return static_cast<xcb_keycode_t>(key);
}

// Reverse lookup by resolving table rows against the live keymap until one lands on the scan code,
// which is compared as an X keycode. Rows without a key here are skipped.
std::optional<quint32> X11HotKeys::keyCodeForScanCode(quint32 scanCode) const
{
    for (const KeyPosition& p : kPositions) {
        if (const auto key = keycode(p.keyCode); key && *key == scanCode)
            return p.keyCode;
    }
    return std::nullopt;
}

// Needs a loaded keymap; callers check keymap_ or state_ first.
uint32_t X11HotKeys::namingLayout() const
{
    // Shortcuts are named in a layout that types Latin letters: the current one when it does, else
    // the first that does (a Cyrillic layout would otherwise rename every shortcut).
    const auto current = state_ ? xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0u;
    // The probe is a letter key in Latin layouts even when the letter differs: "a" on a US layout,
    // "q" on a French one. A Cyrillic layout gives a symbol outside both ranges tested below.
    const xkb_keycode_t probe = xkb_keymap_key_by_name(keymap_.get(), "AC01");
    if (probe == XKB_KEYCODE_INVALID)
        return current;
    auto latin = [&](xkb_layout_index_t layout) {
        const xkb_keysym_t sym = plainSym(keymap_.get(), probe, layout);
        return (sym >= XKB_KEY_a && sym <= XKB_KEY_z) || (sym >= XKB_KEY_A && sym <= XKB_KEY_Z);
    };
    if (latin(current))
        return current;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap_.get());
    for (xkb_layout_index_t l = 0; l < layouts; ++l) {
        if (latin(l))
            return l;
    }
    return current;
}

std::optional<QString> X11HotKeys::keyName(quint32 keyCode) const
{
    const std::optional<xcb_keycode_t> key = keycode(keyCode);
    if (!key)
        return std::nullopt;
    const xkb_keysym_t sym = plainSym(keymap_.get(), *key, namingLayout());
    char utf8[16];
    // The returned size counts the terminating null, so "a" gives 2 and the text is size - 1 bytes
    // long.
    const int size = xkb_keysym_to_utf8(sym, utf8, sizeof utf8);
    if (size <= 1) // dead keys and keys without a character
        return std::nullopt;
    const QString text = QString::fromUtf8(utf8, size - 1);
    // Return, Tab, Escape and the like do convert to a character, but a control one that cannot be
    // shown as a name.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.category() == QChar::Other_Control; }))
        return std::nullopt;
    return text;
}

// Replaces keymap, state and NumLock mask together, since the last two derive from the first. When
// the keymap cannot be read, all three end up empty or 0 and keycode() finds nothing. Grabs
// already placed used the old mask, so a caller must save it before calling this.
void X11HotKeys::loadKeymap()
{
    xcb_connection_t* c = connection_->connection();
    keymap_.reset(xkb_x11_keymap_new_from_device(context_.get(), c, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    state_.reset(keymap_ ? xkb_x11_state_new_from_device(keymap_.get(), c, deviceId_) : nullptr);
    numLock_ = keymap_ ? findNumLock() : 0;
}

uint16_t X11HotKeys::findNumLock() const
{
    xcb_connection_t* c = connection_->connection();
    const auto reply = owned(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!reply)
        return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    uint16_t mask = 0;
    // The map lists eight modifiers in the order of their mask bits, perModifier keycodes each,
    // with 0 filling unused slots. NumLock found in row 4 gives 1 << 4 = 0x10, which is Mod2.
    for (int mod = 0; mod < 8 && !mask; ++mod) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[mod * perModifier + i];
            if (code && keyHasSym(keymap_.get(), code, XKB_KEY_Num_Lock)) {
                mask = static_cast<uint16_t>(1u << mod);
                break;
            }
        }
    }
    return mask;
}

// The plain combination must stay first, as grab() relies on it. With modifiers 0x41 and NumLock
// 0x10 the result is 0x41, 0x43, 0x51 and 0x53. A NumLock bit already among the modifiers adds no
// variants, as they would repeat the first two.
std::vector<uint16_t> X11HotKeys::variants(uint16_t modifiers, uint16_t numLock) const
{
    // A grab matches its modifiers exactly, so the lock states the user may have on are grabbed too.
    std::vector<uint16_t> v {modifiers, uint16_t(modifiers | kLockMask)};
    if (numLock && !(modifiers & numLock)) {
        v.push_back(uint16_t(modifiers | numLock));
        v.push_back(uint16_t(modifiers | numLock | kLockMask));
    }
    return v;
}

// Lock names appear only for lock variants: 0x53 on the V key, with NumLock on 0x10, reads
// "Super+Shift+CapsLock+NumLock+V". A key without a symbol is shown by its keycode number.
QString X11HotKeys::describe(xcb_keycode_t keycode, uint16_t modifiers) const
{
    QStringList parts;
    // The order and names the settings window shows (KeyCombo::display).
    if (modifiers & XCB_MOD_MASK_4)
        parts << QStringLiteral("Super");
    if (modifiers & XCB_MOD_MASK_CONTROL)
        parts << QStringLiteral("Ctrl");
    if (modifiers & XCB_MOD_MASK_1)
        parts << QStringLiteral("Alt");
    if (modifiers & XCB_MOD_MASK_SHIFT)
        parts << QStringLiteral("Shift");
    if (modifiers & kLockMask)
        parts << QStringLiteral("CapsLock");
    if (numLock_ && (modifiers & numLock_))
        parts << QStringLiteral("NumLock");
    char name[64] = {};
    const xkb_keysym_t sym = keymap_ ? plainSym(keymap_.get(), keycode, namingLayout()) : XKB_KEY_NoSymbol;
    QString key;
    if (sym != XKB_KEY_NoSymbol && xkb_keysym_get_name(sym, name, sizeof name) > 0)
        key = QString::fromLatin1(name);
    else
        key = QStringLiteral("keycode ") + QString::number(keycode);
    parts << (key.size() == 1 ? key.toUpper() : key);
    return parts.join(u'+');
}

bool X11HotKeys::grab(xcb_keycode_t keycode, uint16_t modifiers)
{
    xcb_connection_t* c = connection_->connection();
    const std::vector<uint16_t> wanted = variants(modifiers, numLock_);
    std::vector<xcb_void_cookie_t> cookies;
    // All requests go out before any reply is awaited, so the variants do not cost a round trip
    // each.
    for (uint16_t mods : wanted)
        cookies.push_back(xcb_grab_key_checked(c, 0, connection_->root(), mods, keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    std::vector<uint16_t> refused;
    for (size_t i = 0; i < cookies.size(); ++i) {
        // BadAccess: another client holds this variant.
        if (owned(xcb_request_check(c, cookies[i])))
            refused.push_back(wanted[i]);
    }
    if (refused.empty())
        return true;
    // refused keeps the order of wanted, whose first entry is the plain combination, so looking at
    // the front is enough to know whether that one was refused.
    if (refused.front() == modifiers) {
        ungrab(keycode, modifiers, numLock_); // releases only the variants we did get
        qCWarning(lcHotKeys, "%s is held by another program: that hot key is not registered.",
                  qPrintable(describe(keycode, modifiers)));
        return false;
    }
    // The plain combination is ours; with a lock on, the press goes to the program holding that variant.
    QStringList lost;
    for (uint16_t mods : refused)
        lost << describe(keycode, mods);
    qCWarning(lcHotKeys, "%s is registered, but another program holds %s: with that lock on, the press goes there.",
              qPrintable(describe(keycode, modifiers)), qPrintable(lost.join(QStringLiteral(", "))));
    return true;
}

// Takes the NumLock mask as a parameter because it must be the one the grab was made with, which
// after a keymap change is no longer numLock_. Ungrabbing a variant this client does not hold has
// no effect.
void X11HotKeys::ungrab(xcb_keycode_t keycode, uint16_t modifiers, uint16_t numLock)
{
    for (uint16_t mods : variants(modifiers, numLock))
        xcb_ungrab_key(connection_->connection(), keycode, connection_->root(), mods);
    connection_->flush();
}

bool X11HotKeys::registerKey(quint32 id, quint32 keyCode, quint32 carbonModifiers)
{
    // The id's old keys go first, so it can be registered again with the same combination without
    // clashing with itself. When registering then fails, the id is left with no hot key.
    unregisterKey(id);
    if (!connection_)
        return false;
    const std::optional<xcb_keycode_t> key = keycode(keyCode);
    if (!key) {
        qCInfo(lcHotKeys, "Hot key %u is not registered: virtual key %u has no position on this keyboard.", id,
               keyCode);
        return false;
    }
    const uint16_t mods = xModifiers(carbonModifiers);
    // The server accepts a repeated grab from the same client without an error, so a combination
    // used by two ids has to be caught here.
    for (const auto& [other, r] : registrations_) {
        if (r.keycode == *key && r.modifiers == mods) {
            qCInfo(lcHotKeys, "%s is already the hot key of another action.", qPrintable(describe(*key, mods)));
            return false;
        }
    }
    // While suspended the grab only checks that nobody else holds the keys; resuming takes them.
    if (!grab(*key, mods))
        return false;
    if (suspended_)
        ungrab(*key, mods, numLock_);
    registrations_[id] = Registration {*key, mods, keyCode, !suspended_};
    return true;
}

void X11HotKeys::unregisterKey(quint32 id)
{
    const auto it = registrations_.find(id);
    if (it == registrations_.end())
        return;
    // A registration may be without a grab, while suspended or after a refused regrab, and then
    // there is nothing to release on the server.
    if (it->second.grabbed && connection_)
        ungrab(it->second.keycode, it->second.modifiers, numLock_);
    registrations_.erase(it);
}

void X11HotKeys::setSuspended(bool suspended)
{
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    // Releases may go unseen while the grabs are gone, and a keycode left in the set would swallow
    // the first press after resuming.
    down_.clear();
    if (!connection_)
        return;
    for (auto& [id, r] : registrations_) {
        if (suspended && r.grabbed) {
            ungrab(r.keycode, r.modifiers, numLock_);
            // Keycode 0 marks a position missing from the current keymap. It must not reach the
            // server, where 0 in a grab means any key.
            r.grabbed = false;
        } else if (!suspended && r.keycode) {
            // Another program may have taken the keys meanwhile: then the id stays without a grab.
            r.grabbed = grab(r.keycode, r.modifiers);
        }
    }
}

void X11HotKeys::handleEvent(xcb_generic_event_t* event)
{
    // Drops the top bit, which marks events sent by another client, leaving the event number.
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) {
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // The low byte holds the modifiers; above it are the pointer buttons and the layout group,
        // which must not affect the match. State 0x2053 (second layout, both locks on, NumLock on
        // 0x10) becomes 0x53, then 0x41, the value stored for Super+Shift.
        const uint16_t mods = press->state & 0xff & ~(kLockMask | numLock_);
        for (const auto& [id, r] : registrations_) {
            if (!r.grabbed || r.keycode != press->detail || r.modifiers != mods)
                continue;
            if (down_.contains(press->detail))
                return; // auto-repeat of a held key
            // Marked before the handler runs, so a repeat handled during the call is already
            // dropped. The set is keyed by keycode alone: changing modifiers while the key stays
            // down does not fire a second combination on it.
            down_.insert(press->detail);
            if (handler_)
                handler_(id);
            return;
        }
    } else if (type == XCB_KEY_RELEASE) {
        down_.remove(reinterpret_cast<const xcb_key_release_event_t*>(event)->detail);
    } else if (type == XCB_GE_GENERIC && connection_->hasXInput2()) {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (ge->extension == connection_->xinputOpcode() && ge->event_type == XCB_INPUT_RAW_KEY_RELEASE)
            down_.remove(xcb_keycode_t(reinterpret_cast<const xcb_input_raw_key_release_event_t*>(event)->detail));
    } else if (type == XCB_MAPPING_NOTIFY) {
        scheduleReload();
    } else if (type == connection_->xkbFirstEvent()) {
        handleXkbEvent(event);
    }
}

void X11HotKeys::handleXkbEvent(xcb_generic_event_t* event)
{
    // Every XKB event starts with its kind and the device it is about.
    struct Head {
        uint8_t responseType;
        uint8_t xkbType;
        uint16_t sequence;
        xcb_timestamp_t time;
        uint8_t deviceId;
    };
    const auto* head = reinterpret_cast<const Head*>(event);
    if (head->deviceId != deviceId_)
        return;
    switch (head->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
        scheduleReload();
        break;
    case XCB_XKB_STATE_NOTIFY: {
        if (!state_)
            break;
        const auto* s = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        // The name layout is compared rather than the active one. With US, Russian and German
        // layouts, going from US to Russian still names keys by US and emits nothing, while going
        // from US to German does emit.
        const uint32_t before = namingLayout();
        xkb_state_update_mask(state_.get(), s->baseMods, s->latchedMods, s->lockedMods, s->baseGroup,
                              s->latchedGroup, s->lockedGroup);
        if (namingLayout() != before)
            Q_EMIT layoutChanged();
        break;
    }
    default:
        break;
    }
}

void X11HotKeys::scheduleReload()
{
    // One keymap change arrives as several events: rebuild once, after the batch.
    if (reloadPending_)
        return;
    reloadPending_ = true;
    QMetaObject::invokeMethod(this, &X11HotKeys::reload, Qt::QueuedConnection);
}

void X11HotKeys::reload()
{
    // Cleared first, so a change that arrives during the rebuild queues another one.
    reloadPending_ = false;
    if (!connection_)
        return;
    // The present grabs were made with this mask, and loadKeymap() overwrites it.
    const uint16_t oldNumLock = numLock_;
    loadKeymap();
    for (auto& [id, r] : registrations_) {
        // A position that has vanished becomes 0: its grab is released below, but the registration
        // stays and is grabbed again if a later keymap brings the key back.
        const xcb_keycode_t key = keycode(r.keyCode).value_or(0);
        // A new NumLock mask changes the set of variants even when the keycode is the same, so
        // those grabs are replaced too.
        if (r.grabbed && (key != r.keycode || numLock_ != oldNumLock)) {
            ungrab(r.keycode, r.modifiers, oldNumLock);
            r.grabbed = false;
        }
        r.keycode = key;
        // Also retries registrations whose earlier grab was refused, as another program may have
        // let go of the keys since.
        if (!suspended_ && !r.grabbed && key)
            r.grabbed = grab(key, r.modifiers);
    }
    // Held keys stay held across a keymap change (their release still comes): forgetting them would
    // fire a held combination again on its next auto-repeat.
    Q_EMIT layoutChanged();
}
