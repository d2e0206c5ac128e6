/*
 * Plays the drag pasteboard as a bare counter that dragStarted() raises by one.
 */
#pragma once

#include "Platform/DragPasteboard.h"

class FakeDragPasteboard final : public DragPasteboard {
public:
    quint64 changeCount() const override { return count; }
    // A drag started somewhere.
    void dragStarted() { ++count; }

    quint64 count = 0;
};
