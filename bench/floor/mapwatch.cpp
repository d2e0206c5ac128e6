// Starts a program and prints the milliseconds until it maps its first window: a window created on the
// root whose _NET_WM_PID is the program's, seen mapped through StructureNotify (or already mapped by
// the time the watch on it began). Usage: mapwatch PROGRAM [ARGS...]; prints "<ms> <pid>", and leaves
// the program running.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <fcntl.h>
#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

long pidOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    long pid = -1;
    if (r && xcb_get_property_value_length(r) == 4)
        pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
    free(r);
    return pid;
}

bool mapped(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool m = r && r->map_state != XCB_MAP_STATE_UNMAPPED;
    free(r);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's output goes to a log, so a reader of ours sees the end of our own output.
        const char* log = getenv("MAPWATCH_LOG");
        const int fd = open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    auto done = [&] {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        printf("%.1f %d\n", ms, int(pid));
        fflush(stdout);
        return 0;
    };
    std::set<xcb_window_t> watched;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const uint8_t type = e->response_type & ~0x80;
        xcb_window_t candidate = XCB_WINDOW_NONE;
        bool isMap = false;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* n = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (n->parent == root) {
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, n->window, XCB_CW_EVENT_MASK, &mask);
                watched.insert(n->window);
                candidate = n->window;
            }
        } else if (type == XCB_MAP_NOTIFY) {
            candidate = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
            isMap = true;
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if (n->atom == pidAtom)
                candidate = n->window;
        }
        free(e);
        if (candidate == XCB_WINDOW_NONE || !watched.count(candidate))
            continue;
        if (pidOf(c, candidate, pidAtom) == pid && (isMap || mapped(c, candidate)))
            return done();
    }
    return 1;
}
