/*
 * Checks that the X11 hot key backend, given no display connection, refuses to register a key and
 * has no names or key codes to offer.
 */
#include "Platform/Facility.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11HotKeys.h"
#include "Services/KeyCombo.h"

#include <gtest/gtest.h>

namespace {
constexpr quint32 kCommandShift = CarbonModifier::command | CarbonModifier::shift;
} // namespace

TEST(KeyCombo, WithoutADisplayTheX11BackendRefusesAndNamesNothing)
{
    X11HotKeys keys(X11Connection::shared()); // null under the offscreen platform
    Platform::ScopedInstall<HotKeys> installed(&keys);
    EXPECT_FALSE(keys.registerKey(2, 9, kCommandShift));
    // Suspending, and unregistering the key just refused, have to return quietly without a
    // connection.
    keys.setSuspended(true);
    keys.unregisterKey(2);
    EXPECT_EQ(KeyCombo::keyName(9), QStringLiteral("?"));
    EXPECT_EQ(keys.keyCodeForScanCode(55), std::nullopt);
}
