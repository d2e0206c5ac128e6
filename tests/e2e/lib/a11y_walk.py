#!/usr/bin/python3
"""Walks the running program's accessibility tree over AT-SPI, as a screen reader sees it.

Opens every view (the tour's pages, the selector, each tool, every section of the settings window),
checks that every control on screen has a name and a role a screen reader knows, that the values,
states and events listed below are there, and presses every button it finds: menus, choosers and
alerts are answered with Escape, "Quit" is pressed last. After each press the program must still run
and must not have printed a warning. Usage: a11y_walk.py PID STDERR_LOG
"""

import re
import subprocess
import sys
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The names pyatspi still uses are the ones a screen reader of this Debian uses.
warnings.simplefilter("ignore", DeprecationWarning)

PID = int(sys.argv[1])
LOG = sys.argv[2]

# The roles a control may have: what a screen reader can announce and operate.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "slider", "list", "list item",
    "page tab list", "page tab", "text", "entry", "combo box", "menu", "menu item", "popup menu",
    "check menu item", "radio menu item", "scroll bar",
}
CONTAINER_ROLES = {"filler", "panel", "scroll pane", "viewport", "frame", "window", "label", "application"}
POPUP_ROLES = {"menu", "popup menu", "dialog", "alert", "file chooser"}
WINDOW_ROLES = {"frame", "window", "dialog", "alert", "file chooser"}
PRESS = {"Press", "Toggle", "press", "toggle", "click"}

failures = []
pressed = []

# The events a screen reader hears: (type, role, name, detail) of each, as they arrive.
EVENTS = []
# (Qt's bridge sends only the classes a client asked for, and reads them by class, not by detail.)
EVENT_TYPES = ["focus:", "object:", "window:"]


RECEIVED = [0]


def on_event(event):
    RECEIVED[0] += 1
    try:
        EVENTS.append((event.type, event.source.get_role_name(), event.source.get_name() or "", event.detail1))
    except Exception:  # the source went away
        pass


LISTENER = Atspi.EventListener.new(on_event)


def pause(seconds):
    """Waits, delivering the events that arrive meanwhile."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(min(0.02, max(0.0, deadline - time.monotonic())))


def heard(what, seconds, match):
    """An event for which match(type, role, name, detail) holds arrives within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if any(match(*e) for e in EVENTS):
            return True
        pause(0.05)
    fail(f"no event for {what} ({RECEIVED[0]} events so far); heard {sorted(set(e[:3] for e in EVENTS))[:40]}")
    return False


def fail(what):
    failures.append(what)
    print("FAIL:", what, flush=True)


def die(what):
    fail(what)
    report()
    sys.exit(1)


def report():
    print(f"a11y_walk: {len(pressed)} presses, {len(failures)} failures", flush=True)


def alive():
    try:
        with open(f"/proc/{PID}/stat") as f:
            return f.read().split()[2] != "Z"
    except OSError:
        return False


def qt_warnings():
    # The markers run.sh reads: a warning raised inside Qt's libraries or headers.
    with open(LOG, errors="replace") as f:
        return [line.rstrip() for line in f if re.search(r"\[qb-(warning|critical|fatal) (unknown|/usr/[^]]*)\]$", line)]


def poll(seconds, what, predicate):
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = predicate()
        except Exception:  # the tree changes under a walk
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            die(f"waited {seconds} s for {what}")
        pause(0.05)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == PID:
            return app
    return None


APP = None


def app():
    global APP
    if APP is None:
        APP = poll(20, "the program on the accessibility bus", application)
    APP.clear_cache()
    return APP


def states(node):
    return {Atspi.StateType(s).value_nick for s in node.get_state_set().get_states()}


def role(node):
    return node.get_role_name()


def name(node):
    return node.get_name() or ""


def actions(node):
    try:
        a = node.get_action_iface()
    except Exception:
        return []
    if a is None:
        return []
    return [a.get_action_name(i) for i in range(a.get_n_actions())]


def value_text(node):
    try:
        t = node.get_text_iface()
        return None if t is None else t.get_text(0, t.get_character_count())
    except Exception:
        return None


def walk(node, showing_only=True):
    """The node and its descendants on screen, depth first."""
    if node is None:
        return
    st = states(node)
    if showing_only and role(node) != "application" and "showing" not in st:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), showing_only)


def windows():
    a = app()
    return [a.get_child_at_index(i) for i in range(a.get_child_count())]


def window(pattern):
    for w in windows():
        if w is not None and re.fullmatch(pattern, name(w)) and "showing" in states(w):
            return w
    return None


def popups():
    # The sampler's overlays take the screen until a click or Escape, like a menu.
    return [w for w in windows() if w is not None and "showing" in states(w)
            and (role(w) in POPUP_ROLES or name(w) == "Color sampler")]


def is_control(node):
    # What can be pressed, or takes the keyboard focus itself (a container that only passes keys on to
    # its children is not one).
    # Text that can be selected with the mouse takes the focus too, but is text, not a control.
    acts = [a for a in actions(node) if a != "SetFocus"]
    return bool(acts) or ("focusable" in states(node) and role(node) not in CONTAINER_ROLES)


def describe(node):
    return f"{role(node)} {name(node)!r}"


def reads(node):
    """What a reader is given: name, role, value, states that it announces."""
    st = sorted(states(node) & {"checked", "selected", "focused", "expanded"})
    print(f"  reads: {name(node)!r}, {role(node)}, value {value_text(node)!r}, {st}", flush=True)


def check(scope, what):
    """Every control on screen in `scope` has a name and a control's role."""
    controls = 0
    for node in walk(scope):
        r = role(node)
        if node is scope:
            if r not in WINDOW_ROLES:
                fail(f"{what}: the window reads as {r}")
            if not name(node):
                fail(f"{what}: the window has no name")
            continue
        if not is_control(node):
            continue
        controls += 1
        if not name(node):
            fail(f"{what}: a {r} has no name (description {node.get_description()!r})")
        if r not in CONTROL_ROLES:
            fail(f"{what}: {describe(node)} has the role {r}")
    print(f"{what}: {controls} controls", flush=True)
    return controls


def find(scope, role_name, pattern, showing_only=True):
    for node in walk(scope, showing_only):
        if role(node) == role_name and re.fullmatch(pattern, name(node)):
            return node
    return None


def need(scope, role_name, pattern, what):
    return poll(10, what, lambda: find(scope(), role_name, pattern))


def do(node, action=None):
    a = node.get_action_iface()
    names = actions(node)
    chosen = action or next((n for n in names if n in PRESS), None)
    if chosen is None:
        die(f"{describe(node)} has no press action ({names})")
    a.do_action(names.index(chosen))


def key(keysym):
    subprocess.run(["xdotool", "key", keysym], check=True)


def answer_popups():
    """Menus, choosers and alerts a press opened are answered with Escape."""
    for _ in range(5):
        if not popups():
            return
        print("  answering", [describe(p) for p in popups()], "with Escape", flush=True)
        key("Escape")
        deadline = time.monotonic() + 5
        while popups() and time.monotonic() < deadline:
            pause(0.05)
    if popups():
        die(f"a pop-up stays open: {[describe(p) for p in popups()]}")


def settle():
    # The press runs from the program's event loop: a round trip over the bus once it answers again.
    poll(10, "the program to answer", lambda: app().get_child_count() >= 0)
    pause(0.15)


def press(node, what):
    answer_popups()
    label = f"{what}: {describe(node)}"
    before = len(qt_warnings())
    print("  pressing", label, flush=True)
    do(node)
    pressed.append(label)
    settle()
    answer_popups()
    pause(0.3)  # an alert or a chooser that takes a moment to come up
    answer_popups()
    if not alive():
        die(f"the program ended after pressing {label}")
    if recording(node):
        key("Escape")
        poll(5, "Escape to end the recording", lambda: not recording(node))
    new = qt_warnings()[before:]
    if new:
        fail(f"pressing {label} printed: {new}")


def recording(node):
    # A shortcut field records the next combination until Escape.
    try:
        return role(node) == "push button" and (value_text(node) or "").startswith("Press keys")
    except Exception:  # the press took it away
        return False


def buttons(scope, skip):
    out = []
    for node in walk(scope):
        if role(node) not in {"push button", "toggle button", "check box", "radio button", "combo box"}:
            continue
        if "enabled" not in states(node) or not [a for a in actions(node) if a in PRESS]:
            continue
        if any(re.fullmatch(s, name(node)) for s in skip):
            continue
        out.append(node)
    return out


def press_all(open_view, what, skip=(), last=()):
    """Presses every button of the view once (a toggle twice, so it ends as it was), opening the view
    again whenever a press took it away; the buttons named in `last` go at the end, in that order."""
    done = set()
    while True:
        scope = open_view()
        todo = [b for b in buttons(scope, list(skip) + list(last)) if (role(b), name(b)) not in done]
        if not todo:
            break
        b = todo[0]
        done.add((role(b), name(b)))
        toggles = role(b) in {"check box", "toggle button"}
        press(b, what)
        if toggles:
            scope = open_view()
            again = find(scope, role(b), re.escape(name(b)))
            if again is not None:
                press(again, what)
    for pattern in last:
        b = find(open_view(), "push button", pattern)
        if b is not None:
            press(b, what)


# ---- the panel ----

SCREEN_W = int(subprocess.run(["bash", "-c", "xdpyinfo | awk '/dimensions:/ { split($2, d, \"x\"); print d[1] }'"],
                              capture_output=True, text=True).stdout.strip() or 1920)


def panel():
    for w in windows():
        if w is not None and find(w, "page tab list", ".*", showing_only=False) is not None and "showing" in states(w):
            if role(w) in WINDOW_ROLES and name(w) == "Quillbay":
                return w
    return None


def panel_open():
    p = panel()
    if p is None:
        return None
    tab = find(p, "page tab", "Clipboard")
    return p if tab is not None and "enabled" in states(tab) else None


def open_panel():
    if panel_open():
        return panel_open()
    subprocess.run(["xdotool", "mousemove", str(SCREEN_W // 2), "8", "click", "1", "mousemove", "40", "900"], check=True)
    return poll(10, "the panel to open", panel_open)


def open_tool(tool):
    def opened():
        p = panel_open()
        tab = find(p, "page tab", tool) if p else None
        return p if tab is not None and "selected" in states(tab) else None

    def view():
        if opened():
            return opened()
        p = open_panel()
        tab = find(p, "page tab", tool)
        do(tab)
        return poll(10, f"the {tool} tool", opened)

    return view


def panel_menu():
    def menu():
        return next((p for p in popups() if find(p, "menu item", "Settings…")), None)
    for attempt in range(3):
        subprocess.run(["xdotool", "mousemove", str(SCREEN_W // 2), "8", "click", "3"], check=True)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            pause(0.05)
            if menu():
                if attempt:
                    print(f"  the panel's menu came up after {attempt + 1} right-clicks", flush=True)
                return menu()
    subprocess.run(["import", "-window", "root", "/tmp/menu-missing.png"])
    die("the panel's menu is not in the tree")


def choose_from_panel_menu(item):
    menu = panel_menu()
    entry = find(menu, "menu item", re.escape(item))
    do(entry)
    poll(10, "the menu to close", lambda: not popups())


# ---- the checks ----

def signature(scope):
    return [(role(n), name(n)) for n in walk(scope)]


def settled(scope, before):
    """The view shows a text that `before` did not and has stopped changing: a page transition, during
    which neither page is in the tree, has ended."""
    first = signature(scope())
    if not [n for n in first if n[0] == "label" and n not in before]:
        return False
    pause(0.3)
    return signature(scope()) == first


def check_tour():
    tour = lambda: poll(10, "the tour window", lambda: window("Welcome to Quillbay"))
    check(tour(), "the tour, page 1")
    back = find(tour(), "push button", "Back", showing_only=False)
    if back is None:
        fail("the tour has no Back button")
    elif "showing" in states(back) or "visible" in states(back):
        fail("the tour's Back reads as visible on page 1")
    for page in range(2, 6):
        before = signature(tour())
        do(need(tour, "push button", "Continue", "Continue"))
        poll(10, f"page {page} of the tour", lambda: settled(tour, before))
        check(tour(), f"the tour, page {page}")
        picker = [n for n in walk(tour()) if role(n) == "radio button"
                  and name(n) in {"Clipboard", "Color", "Assets", "Projects", "Image Info", "Audio Info"}]
        if picker:
            checked = [name(n) for n in picker if "checked" in states(n)]
            if len(checked) != 1:
                fail(f"the tour's picker has {checked} checked, not one tool")
            do(find(tour(), "radio button", "Assets"))
            poll(5, "the picked tool to read as checked",
                 lambda: "checked" in states(find(tour(), "radio button", "Assets")))
            if "checked" in states(find(tour(), "radio button", "Clipboard")):
                fail("two tools of the tour's picker read as checked")
        press_all(tour, f"the tour, page {page}", skip=("Continue", "Back", "Get Started", "Close"))
    do(need(tour, "push button", "Back", "Back"))
    poll(10, "Back to page 4", lambda: find(tour(), "push button", "Continue"))
    do(need(tour, "push button", "Continue", "Continue"))
    do(need(tour, "push button", "Get Started", "Get Started"))
    pressed.append("the tour: Get Started")
    poll(10, "the tour to close", lambda: window("Welcome to Quillbay") is None)


def check_tools():
    tools = ["Clipboard", "Color", "Assets", "Projects", "Image Info", "Audio Info"]
    check(open_panel(), "the selector")
    gear = find(open_panel(), "push button", "Settings.*")
    if gear is None:
        fail("the selector has no Settings button")
    for tool in tools:
        view = open_tool(tool)
        scope = view()
        if tool == "Clipboard":
            need(view, "list item", "first entry", "the clipboard's rows named by their titles")
            row = find(view(), "list item", "first entry")
            if not row.get_description():
                fail("a clipboard row has no subtitle")
            need(view, "text", "Search history", "the search field")
            EVENTS.clear()
            pin = need(view, "push button", "Pin|Unpin", "the selected entry's Pin button")
            other = "Unpin" if name(pin) == "Pin" else "Pin"
            do(pin)
            heard(f"{name(pin)} becoming {other}", 5, lambda t, r, n, d: t.endswith("accessible-name") and n == other)
        elif tool == "Color":
            do(need(view, "push button", "#FF8000", "a recent colour swatch"))
            hexrow = need(view, "push button", "HEX", "the HEX row")
            reads(hexrow)
            if value_text(hexrow) != "#FF8000":
                fail(f"the HEX row's value is {value_text(hexrow)!r}")
            for label in ("RGB", "HSL"):
                row = find(view(), "push button", label)
                if row is None or not value_text(row):
                    fail(f"the {label} row has no value")
            EVENTS.clear()
            do(need(view, "push button", "#0080FF", "the other recent colour"))
            heard("the HEX row's new value", 5, lambda t, r, n, d: t.startswith("object:text-changed") and n == "HEX")
            if value_text(find(view(), "push button", "HEX")) != "#0080FF":
                fail("the HEX row's value did not follow the colour")
        elif tool == "Assets":
            need(view, "list item", "photo.png", "the shelf's tiles named by their files")
        elif tool == "Projects":
            row = need(view, "list item", "Work", "the projects' rows named by their folders")
            # Rename, show and remove come up under the pointer; Rename opens a named field.
            e = row.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
            subprocess.run(["xdotool", "mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2)], check=True)
            need(view, "push button", "Rename.*", "the row's buttons under the pointer")
            check(view(), "the Projects tool, a row under the pointer")
            press(find(view(), "push button", "Rename.*"), "the Projects tool")
            need(view, "text", "Name", "the rename field, named")
            key("Escape")
            poll(5, "Escape to end the renaming", lambda: find(view(), "text", "Name") is None)
        elif tool in ("Image Info", "Audio Info"):
            file = "photo.png" if tool == "Image Info" else "tone.wav"
            do(need(view, "push button", re.escape(file), f"the recent chip of {file}"))
            row = need(view, "label", "Tempo" if tool == "Audio Info" else "Dimensions|Size|Resolution|Format",
                       f"the {tool} rows")
            if not value_text(row):
                fail(f"the {tool} row {name(row)!r} has no value")
        check(view(), f"the {tool} tool")
        press_all(view, f"the {tool} tool", skip=(r"Settings.*",) + tuple(re.escape(t) for t in tools))


def check_settings():
    choose_from_panel_menu("Settings…")
    settings = lambda: poll(10, "the settings window", lambda: window("Quillbay Settings"))
    tabs = need(settings, "page tab list", ".*", "the sections")
    names = [name(tabs.get_child_at_index(i)) for i in range(tabs.get_child_count())]
    if names != ["General", "Modules", "Shortcuts", "Appearance", "Privacy", "About"]:
        fail(f"the sections read {names}")
    EVENTS.clear()
    do(find(settings(), "page tab", "Privacy"))
    reads(find(settings(), "page tab", "Privacy"))
    heard("the Privacy section's selection", 5,
          lambda t, r, n, d: (t.endswith("selected") and n == "Privacy" and d == 1) or t == "object:selection-changed")
    EVENTS.clear()
    switch = need(settings, "check box", "Remember clipboard history", "a switch")
    do(switch)
    heard("the switch's new state", 5, lambda t, r, n, d: t.endswith("checked") and n == "Remember clipboard history")
    do(switch)
    # With the keyboard on the sidebar, Down moves the selection and the focus to the next section.
    EVENTS.clear()
    tabs.get_component_iface().grab_focus()
    key("Down")
    heard("the focus on the next section", 5,
          lambda t, r, n, d: n == "About" and (t.startswith("focus") or (t.endswith("focused") and d == 1)))
    for section in names:
        def view(section=section):
            w = settings()
            tab = find(w, "page tab", section)
            if "selected" not in states(tab):
                do(tab)
                poll(5, f"{section} to be selected", lambda: "selected" in states(find(settings(), "page tab", section)))
            return settings()
        view()
        check(settings(), f"Settings, {section}")
        if section == "General":
            delay = need(view, "combo box", "Open on hover", "Open on hover")
            reads(delay)
            if not value_text(delay):
                fail("Open on hover has no value")
        if section == "Shortcuts":
            combo = need(view, "push button", "Open Clipboard", "the Open Clipboard field")
            reads(combo)
            if value_text(combo) != "Super+Shift+V":
                fail(f"the Open Clipboard field's value is {value_text(combo)!r}")
        if section == "Privacy":
            keep = need(view, "combo box", "Items to keep", "Items to keep")
            if not value_text(keep):
                fail("Items to keep has no value")
        press_all(view, f"Settings, {section}", skip=("Quit.*",))


def check_menus_and_quit():
    menu = panel_menu()
    check(menu, "the panel's menu") if role(menu) in WINDOW_ROLES else None
    key("Escape")
    poll(5, "the menu to close", lambda: not popups())
    choose_from_panel_menu("Welcome…")
    tour = lambda: poll(10, "the tour window again", lambda: window("Welcome to Quillbay"))
    press(need(tour, "push button", "Close", "the tour's Close"), "the tour")
    poll(10, "the tour to close", lambda: window("Welcome to Quillbay") is None)
    do(find(open_panel(), "push button", "Settings.*"))
    settings = lambda: poll(10, "the settings window", lambda: window("Quillbay Settings"))
    do(need(settings, "page tab", "About", "the About section"))
    quit_button = need(settings, "push button", "Quit.*", "the Quit button")
    pressed.append("Settings, About: " + describe(quit_button))
    do(quit_button)
    deadline = time.monotonic() + 15
    while alive() and time.monotonic() < deadline:
        pause(0.05)
    if alive():
        fail("Quit did not end the program")


def main():
    Atspi.set_timeout(20000, 20000)
    for t in EVENT_TYPES:
        LISTENER.register(t)
    app()
    check_tour()
    check_tools()
    check_settings()
    check_menus_and_quit()
    report()
    if qt_warnings():
        fail(f"the program printed Qt warnings: {qt_warnings()}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
