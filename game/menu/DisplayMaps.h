#pragma once
// On any button that opens the map panel.

#include "platform/core/Reflection.h"

class DisplayMaps : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<DisplayMaps>& t);

    // Opens the surviving map panel (nothing while the game has none).
    void Display();
};
