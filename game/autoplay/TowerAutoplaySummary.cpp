/*
 * Turns a session's totals into a JSON object for output and compares two sessions' totals; both
 * functions list the fields by hand, so a new total has to be added to each of them.
 */
#include "game/autoplay/TowerAutoplaySummary.h"

namespace VelkorProject {

velkor::Json TowerAutoplaySummary::ToJson() const {
    velkor::Json j = velkor::Json::object();
    j["levelsWon"] = levelsWon;
    j["levelsLost"] = levelsLost;
    j["highestLevel"] = highestLevel;
    j["kills"] = kills;
    j["headKills"] = headKills;
    j["chestKills"] = chestKills;
    j["legKills"] = legKills;
    j["freezeKills"] = freezeKills;
    j["explosionKills"] = explosionKills;
    j["coinsEarned"] = coinsEarned;
    j["coinsHeld"] = coinsHeld;
    j["charactersBought"] = charactersBought;
    j["shots"] = shots;
    j["freezeShots"] = freezeShots;
    j["explodeShots"] = explodeShots;
    j["gameTime"] = gameTime;
    j["frames"] = frames;
    // Real elapsed time varies between runs, so the JSON text of two equal games can differ here;
    // compare them with SameGame, not by text.
    j["wallSeconds"] = wallSeconds;
    return j;
}

// The doubles in gameTime are compared exactly, with no tolerance, so even a last-bit difference
// in the summed frame times makes two sessions unequal.
bool TowerAutoplaySummary::SameGame(const TowerAutoplaySummary& o) const {
    return levelsWon == o.levelsWon && levelsLost == o.levelsLost && highestLevel == o.highestLevel &&
           kills == o.kills && headKills == o.headKills && chestKills == o.chestKills &&
           legKills == o.legKills && freezeKills == o.freezeKills && explosionKills == o.explosionKills &&
           coinsEarned == o.coinsEarned && coinsHeld == o.coinsHeld &&
           charactersBought == o.charactersBought && shots == o.shots && freezeShots == o.freezeShots &&
           explodeShots == o.explodeShots && gameTime == o.gameTime && frames == o.frames;
}

}  // namespace VelkorProject
