#pragma once

// The entry point's body: the application object, the single-instance guard, the platform backends,
// the signal handlers, the delegate, then the event loop. Returns the exit status.
int runProgram(int argc, char** argv);
