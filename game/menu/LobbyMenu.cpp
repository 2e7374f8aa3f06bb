/*
 * Opens the shared map panel from Start, after MapsCanvas has claimed its instance in Awake.
 */
#include "game/menu/LobbyMenu.h"

#include "game/menu/MapsCanvas.h"

using namespace velkor;

void LobbyMenu::Reflect(TypeBuilder<LobbyMenu>& t) {
    t.Field("openMapsAtStart", &LobbyMenu::openMapsAtStart);
}

void LobbyMenu::Start() {
    if (openMapsAtStart && MapsCanvas::instance) MapsCanvas::instance->DisplayMasterPanel(true);
}
