/*
 * Forwards a button press to the one shared map panel through MapsCanvas::instance.
 */
#include "game/menu/DisplayMaps.h"

#include "game/menu/MapsCanvas.h"

using namespace velkor;

void DisplayMaps::Reflect(TypeBuilder<DisplayMaps>& t) {
    t.Method("Display", &DisplayMaps::Display);
}

void DisplayMaps::Display() {
    if (MapsCanvas::instance) MapsCanvas::instance->DisplayMasterPanel(true);
}
