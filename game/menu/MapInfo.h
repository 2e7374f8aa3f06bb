#pragma once
// On each map's card: the picture the map panel's information page shows for it.

#include <string>

#include "platform/core/Reflection.h"

class MapInfo : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<MapInfo>& t);

    std::string infoSprite;  // a sprite name under assets/ui (empty: the page shows its plain colour)

    // Opens the information page of the panel with this map.
    void ShowInfo();
};
