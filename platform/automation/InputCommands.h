#pragma once
// The script commands that act like a player's fingers: click, touch, stick and release (and,
// through RegisterDeviceCommands, the mouse, controller and focus commands).

namespace velkor {

// Adds `click`, `touch`, `stick` and `release` to the script language. Safe to call twice.
void RegisterInputCommands();

}  // namespace velkor
