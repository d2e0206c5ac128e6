/*
 * Forwards to Platform::get, which supplies the Workspace that callers use.
 */
#include "Platform/Workspace.h"

#include "Platform/Facility.h"

Workspace& Workspace::shared() { return Platform::get<Workspace>(); }
