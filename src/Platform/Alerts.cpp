/*
 * Resolves the alert backend that is installed when the call is made.
 */
#include "Platform/Alerts.h"

#include "Platform/Facility.h"

Alerts& Alerts::shared() { return Platform::get<Alerts>(); }
