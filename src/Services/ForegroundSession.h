#pragma once

// Counts the windows and open dialogs that need the program in the foreground: the regular activation
// policy while at least one is open, accessory when the last one closes. Main thread only.
namespace ForegroundSession {

int depth();
void begin();
void end();

// Tests start from a known state.
void resetForTesting();

} // namespace ForegroundSession
