#pragma once

#include <QtGlobal>

// The pasteboard a drag carries its items on: its change count moves whenever a drag starts anywhere.
class DragPasteboard {
public:
    virtual ~DragPasteboard() = default;
    virtual quint64 changeCount() const = 0;
    static DragPasteboard& shared();
};
