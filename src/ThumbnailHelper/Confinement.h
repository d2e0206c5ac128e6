#pragma once

// The thumbnail program's confinement, as desktop thumbnail sandboxes apply it to document renderers:
// once it is on, the process and whatever it starts can gain no privileges, reach no network, write or
// change no file (standard output and error, open before, stay usable) and run no other program.
namespace Confinement {

// True when the system-call filter is in place. A network namespace of its own is added where the
// kernel lets this user make one; the filter does not depend on it.
bool apply();

} // namespace Confinement
