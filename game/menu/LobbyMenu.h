#pragma once
// The lobby (build index 1): when it opens, the map panel opens over it, so the player meets the
// map cards at once; closing the panel shows the lobby's own buttons (maps again, how to play).

#include "platform/core/Reflection.h"

class LobbyMenu : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<LobbyMenu>& t);

    bool openMapsAtStart = true;

    void Start() override;
};
