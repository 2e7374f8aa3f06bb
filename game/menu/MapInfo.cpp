/*
 * Passes itself to the shared map panel, which takes infoSprite from it for the page.
 */
#include "game/menu/MapInfo.h"

#include "game/menu/MapsCanvas.h"

using namespace velkor;

void MapInfo::Reflect(TypeBuilder<MapInfo>& t) {
    t.Field("infoSprite", &MapInfo::infoSprite).Method("ShowInfo", &MapInfo::ShowInfo);
}

void MapInfo::ShowInfo() {
    if (MapsCanvas::instance) MapsCanvas::instance->DisplayInfoPanel(this);
}
