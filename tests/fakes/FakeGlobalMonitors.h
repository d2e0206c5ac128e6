#pragma once

#include "Platform/GlobalMonitors.h"

// Pointer and key events sent by the test.
class FakeGlobalMonitors final : public GlobalMonitors {
public:
    void setLocalKeyDownHandler(KeyDownHandler h) override { handler = std::move(h); }

    void mouseDown() { Q_EMIT mouseDownElsewhere(); }
    void move() { Q_EMIT mouseMoved(); }
    // True when the handler swallowed the key.
    bool keyDown(quintptr window, int key) { return handler && handler(KeyDown{window, key}); }

    KeyDownHandler handler;
};
