/*
 * Shows and hides one panel object by switching its active state; with no panel assigned, both
 * button methods do nothing.
 */
#include "game/ui/SettingsMenu.h"

#include "platform/core/GameObject.h"

using namespace velkor;

void SettingsMenu::Reflect(TypeBuilder<SettingsMenu>& t) {
    t.Field("panel", &SettingsMenu::panel)
        .Method("Open", &SettingsMenu::Open)
        .Method("Close", &SettingsMenu::Close);
}

void SettingsMenu::Open() {
    if (panel) panel->SetActive(true);
}

void SettingsMenu::Close() {
    if (panel) panel->SetActive(false);
}
