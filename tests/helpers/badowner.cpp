// Owns the CLIPBOARD selection and misbehaves the way a hung or dying program does.
// Usage: qb-badowner MODE [TYPE [BYTES]]
//   silent        never answers a request
//   targets-only  answers TARGETS (offering TYPE) and never answers a request for the data
//   incr-stall    starts an incremental transfer of BYTES bytes of TYPE, sends one chunk, then stops
//   incr-die      the same, then exits in the middle of the transfer
// Prints "ready" once the selection is ours; ends when another owner takes it.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_connection_t* c = nullptr;

xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

void notify(const xcb_selection_request_event_t* req, xcb_atom_t property)
{
    xcb_selection_notify_event_t n {};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = req->time;
    n.requestor = req->requestor;
    n.selection = req->selection;
    n.target = req->target;
    n.property = property;
    xcb_send_event(c, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(c);
}

// Waits until the requestor deletes `property` on `window`: its request for the next chunk.
bool waitForDelete(xcb_window_t window, xcb_atom_t property)
{
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        const bool deleted = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == window
            && p->atom == property && p->state == XCB_PROPERTY_DELETE;
        std::free(e);
        if (deleted)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qb-badowner MODE [TYPE [BYTES]]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const char* type = argc > 2 ? argv[2] : "image/png";
    const long bytes = argc > 3 ? std::atol(argv[3]) : 1000000;

    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t incr = atom("INCR");
    const xcb_atom_t offered = atom(type);
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
    if (!owner || owner->owner != window)
        return 1;
    std::free(owner);
    std::printf("ready\n");
    std::fflush(stdout);

    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const uint8_t kind = e->response_type & 0x7f;
        if (kind == XCB_SELECTION_CLEAR)
            return 0;
        if (kind != XCB_SELECTION_REQUEST || mode == "silent") {
            std::free(e);
            continue;
        }
        const auto* req = reinterpret_cast<const xcb_selection_request_event_t*>(e);
        if (req->target == targets) {
            const xcb_atom_t list[] = {targets, offered};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, req->property, XCB_ATOM_ATOM, 32, 2, list);
            notify(req, req->property);
        } else if (req->target == offered && mode != "targets-only") {
            // Announce the size, then send the first chunk once asked for it.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, req->requestor, XCB_CW_EVENT_MASK, &mask);
            const uint32_t size = static_cast<uint32_t>(bytes);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, req->property, incr, 32, 1, &size);
            notify(req, req->property);
            if (waitForDelete(req->requestor, req->property)) {
                const std::vector<char> chunk(4096, '\x89');
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, req->property, offered, 8,
                                    chunk.size(), chunk.data());
                xcb_flush(c);
                if (waitForDelete(req->requestor, req->property) && mode == "incr-die")
                    std::_Exit(0); // the second chunk never comes
            }
        }
        std::free(e);
    }
    return 0;
}
