/*
 * Turns a session's summary into JSON and compares two summaries for having played the same game.
 */
#include "game/autoplay/AutoplaySummary.h"

namespace VelkorProject {

velkor::Json AutoplaySummary::ToJson() const {
    velkor::Json j = velkor::Json::object();
    j["kills"] = kills;
    j["bossKills"] = bossKills;
    j["runes"] = runes;
    j["relics"] = relics;
    j["deaths"] = deaths;
    j["runs"] = runs;
    j["revives"] = revives;
    j["rudraEarned"] = rudraEarned;
    j["playTime"] = playTime;
    j["gameTime"] = gameTime;
    j["frames"] = frames;
    j["wallSeconds"] = wallSeconds;
    // From here on the name means this array and hides the member, whose count is already stored
    // above.
    velkor::Json runs = velkor::Json::array();
    for (const Run& r : runList)
        runs.push_back({{"seconds", r.seconds},
                        {"kills", r.kills},
                        {"bossKills", r.bossKills},
                        {"rudra", r.rudra},
                        {"cut", r.cut}});
    j["runList"] = runs;
    return j;
}

bool AutoplaySummary::SameGame(const AutoplaySummary& o) const {
    // Times are compared exactly, without a tolerance: equal sessions add the same frame times in
    // the same order, so even a tiny difference means the games parted. The run lists compare row
    // by row, field by field.
    return kills == o.kills && bossKills == o.bossKills && runes == o.runes && relics == o.relics &&
           deaths == o.deaths && runs == o.runs && revives == o.revives && rudraEarned == o.rudraEarned &&
           playTime == o.playTime && gameTime == o.gameTime && frames == o.frames && runList == o.runList;
}

}  // namespace VelkorProject
