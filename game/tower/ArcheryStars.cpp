/*
 * Turns the manager's kill count into one to three lit star buttons, once, in Start, so kills
 * counted later change nothing.
 */
#include "game/tower/ArcheryStars.h"

#include "game/tower/Manager.h"
#include "platform/ui/Button.h"

using namespace velkor;

void ArcheryStars::Reflect(TypeBuilder<ArcheryStars>& t) {
    t.Field("manager", &ArcheryStars::manager).Field("starsList", &ArcheryStars::starsList);
}

int ArcheryStars::StarsFor(int kills) {
    if (kills >= kThreeStarKills) return 3;
    if (kills >= kTwoStarKills) return 2;
    return 1;
}

void ArcheryStars::Start() {
    // All go dark first, so the result does not depend on how the buttons were set up.
    for (const Ref<Button>& star : starsList)
        if (star) star->interactable = false;
    const int lit = StarsFor(manager ? manager->enemyDeathCount : 0);
    // With 30 kills two stars light; a list shorter than that just lights fewer.
    for (int i = 0; i < lit && i < static_cast<int>(starsList.size()); ++i)
        if (Button* star = starsList[static_cast<size_t>(i)].get()) star->interactable = true;
}
