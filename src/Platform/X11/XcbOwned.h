#pragma once

#include <cstdlib>
#include <memory>

// xcb hands every reply, event and error out as one malloc'd block for the caller to free; these own
// one, so no path frees it twice or forgets it.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};

template <class T>
using XcbOwned = std::unique_ptr<T, XcbFree>;

// `auto r = owned(xcb_get_property_reply(c, cookie, nullptr));` (null stays null).
template <class T>
XcbOwned<T> owned(T* p)
{
    return XcbOwned<T>(p);
}
