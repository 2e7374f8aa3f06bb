#pragma once
// The script commands for the devices beside the fingers: the mouse's buttons, a game controller
// and the window's focus. They feed the same tables the window feeds (Mouse, Gamepad, the focus
// flag), so a script can play what a desktop player does, and a replay records it alike.
//
//   mouse move X Y · mouse down|up left|right|middle X Y     (1920x1080 reference pixels)
//   pad connect|disconnect · pad button NAME down|up · pad axis NAME VALUE
//   focus on|off                                             (off lets go of everything held)
//
// Button and axis names are the replay file's: a, b, x, y, back, guide, start, left_stick,
// right_stick, left_shoulder, right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right; axes
// left_x, left_y, right_x, right_y (-1..1, y up), left_trigger, right_trigger (0..1).

namespace velkor {

// Adds `mouse`, `pad` and `focus` to the script language. Safe to call twice.
void RegisterDeviceCommands();

}  // namespace velkor
