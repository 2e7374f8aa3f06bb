#pragma once
// The home screen's settings: a button that opens `panel` (graphics preset, music and sound volume,
// rate) and the panel's back button that closes it. The settings' own components sit on the always
// active object that holds this one, so they apply the saved choices when the screen is created,
// not only once the panel is first opened.

#include "platform/core/Reflection.h"

class SettingsMenu : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<SettingsMenu>& t);

    velkor::Ref<velkor::GameObject> panel;

    void Open();
    void Close();
};
