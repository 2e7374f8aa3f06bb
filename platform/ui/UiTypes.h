#pragma once
// Registers the UI component types (Canvas, RectTransform, CanvasGroup, Graphic, Image, Text,
// Selectable, Button, Toggle, ToggleGroup, Slider, Joystick, FloatingJoystick, DynamicJoystick) with
// the type registry. Safe to call more than once.

namespace velkor {

void RegisterUiTypes();

}  // namespace velkor
