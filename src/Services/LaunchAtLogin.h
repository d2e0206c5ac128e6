#pragma once

// The program's login item, on or off. A failed change is only logged; the next read tells the truth.
namespace LaunchAtLogin {

bool isEnabled();
void setEnabled(bool enabled);

} // namespace LaunchAtLogin
