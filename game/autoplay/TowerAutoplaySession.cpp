#include "game/autoplay/TowerAutoplaySession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <set>
#include <vector>

#include "game/autoplay/TowerAutoplayBot.h"
#include "game/tower/Arrow.h"
#include "game/tower/Explosion.h"
#include "game/tower/Manager.h"
#include "game/tower/Ragdoll.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"

namespace VelkorProject {

namespace {

constexpr int kMostCharacters = 16;  // "Character1" .. looked at for purchases

// The level number a tower level's scene name ends in ("IndraTower3" is 3); 0 for none.
int LevelNumber(const std::string& scene) {
    size_t i = scene.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(scene[i - 1]))) --i;
    if (i == scene.size() || scene.size() - i > 6) return 0;
    return std::stoi(scene.substr(i));
}

int Owned() {
    int n = 0;
    for (int i = 1; i <= kMostCharacters; ++i)
        n += velkor::PlayerPrefs::GetInt("Character" + std::to_string(i), 0) != 0 ? 1 : 0;
    return n;
}

// What the session follows in the level being played.
struct LevelWatch {
    velkor::Ref<Manager> manager;
    bool playing = false;  // a level (not the tutorial) that has not ended yet
    int endedFrames = -1;  // frames since the level ended, while not yet sorted into won or lost
    int deaths = 0;
    std::vector<velkor::Ref<::Arrow>> flying;
    std::set<std::int64_t> arrowsSeen;
    std::set<std::int64_t> explosionsSeen;
};

// Sorts the deaths of one frame by what dealt them: an arrow that stuck this frame and now rides a
// ragdoll killed with its zone; the rest fell to an explosion set off this frame, else to frost (a
// freeze area's drain, or an arrow shattering a frozen walker).
void CountKills(LevelWatch& w, int deaths, TowerAutoplaySummary& s) {
    int byArrow = 0;
    for (velkor::Ref<::Arrow>& ref : w.flying) {
        ::Arrow* a = ref.get();
        if (!a || a->flying) continue;
        velkor::Transform* parent = a->transform()->parent();
        if (!parent || !parent->gameObject()->GetComponentInParent<Ragdoll>() || byArrow >= deaths) continue;
        const std::string& zone = a->hitClass();
        if (zone == "head")
            ++s.headKills;
        else if (zone == "chest")
            ++s.chestKills;
        else if (zone == "leg")
            ++s.legKills;
        else
            continue;
        ++byArrow;
    }
    std::erase_if(w.flying, [](const velkor::Ref<::Arrow>& r) { return !r.get() || !r->flying; });

    bool exploded = false;
    for (Explosion* e : velkor::Runtime::Current().FindObjectsOfType<Explosion>())
        if (w.explosionsSeen.insert(e->GetInstanceID()).second) exploded = true;
    const int rest = deaths - byArrow;
    if (exploded) {
        s.explosionKills += rest;
    } else {
        s.freezeKills += rest;
    }
}

void CountShots(LevelWatch& w, TowerAutoplaySummary& s) {
    for (::Arrow* a : velkor::Runtime::Current().FindObjectsOfType<::Arrow>()) {
        if (!a->flying || !w.arrowsSeen.insert(a->GetInstanceID()).second) continue;
        w.flying.emplace_back(a);
        ++s.shots;
        if (a->arrowType == arrowTypes::Freeze) ++s.freezeShots;
        if (a->arrowType == arrowTypes::Explode) ++s.explodeShots;
    }
}

void Watch(LevelWatch& w, TowerAutoplaySummary& s) {
    Manager* m = velkor::Runtime::Current().FindObjectOfType<Manager>();
    if (m != w.manager.get()) {
        if (w.endedFrames >= 0) ++s.levelsLost;  // left before the win showed: it was no win
        w = LevelWatch{};
        w.manager = m;
        if (m && !m->tutorial) {
            w.playing = true;
            w.deaths = m->enemyDeathCount;
            if (velkor::Scene* scene = velkor::SceneManager::GetActiveScene())
                s.highestLevel = std::max(s.highestLevel, LevelNumber(scene->name));
        }
    }
    if (!m || m->tutorial) return;
    const int deaths = m->enemyDeathCount - w.deaths;
    w.deaths = m->enemyDeathCount;
    s.kills += deaths;
    CountKills(w, deaths, s);
    CountShots(w, s);
    if (w.playing && m->gameEnded) {
        w.playing = false;
        w.endedFrames = 0;
    }
    if (w.endedFrames >= 0) {
        // The victory panel shows as the level ends; a defeat shows its panel only later.
        if (m->victoryPanel && m->victoryPanel->activeInHierarchy()) {
            ++s.levelsWon;
            w.endedFrames = -1;
        } else if (++w.endedFrames > 2) {
            ++s.levelsLost;
            w.endedFrames = -1;
        }
    }
}

}  // namespace

bool TowerAutoplaySession::IsTowerScene(const std::string& name) {
    return name.rfind("IndraTower", 0) == 0;
}

std::optional<TowerAutoplaySummary> TowerAutoplaySession::Run(std::string* error) {
    const auto wallStart = std::chrono::steady_clock::now();
    auto fail = [error](const std::string& message) -> std::optional<TowerAutoplaySummary> {
        if (error) *error = message;
        return std::nullopt;
    };
    const velkor::BuildEntry* entry = velkor::SceneManager::FindBuildEntry(settings_.scene);
    if (!entry) return fail("no scene \"" + settings_.scene + "\" in the build list");

    velkor::Random::InitState(settings_.seed);
    velkor::Runtime& rt = velkor::Runtime::Current();
    try {
        velkor::SceneManager::LoadSceneNow(*entry);
    } catch (const velkor::LoadError& e) {
        return fail(e.what());
    }

    TowerAutoplaySummary s;
    int coins = velkor::PlayerPrefs::GetInt("Coins", 0);
    const int ownedAtStart = Owned();
    TowerAutoplayBot bot(settings_.seed);
    LevelWatch watch;
    const double start = velkor::Time::time;
    const double frameTime = static_cast<double>(velkor::Runtime::HeadlessFrameTime());
    const long long frameCap = static_cast<long long>(std::ceil(settings_.seconds / frameTime)) * 20 + 600;
    while (velkor::Time::time - start < settings_.seconds) {
        if (s.frames >= frameCap) {
            velkor::Debug::LogWarning("autoplay: game time stood still; the session ends early");
            break;
        }
        bot.Act();
        rt.StepHeadless();
        ++s.frames;
        Watch(watch, s);
        const int now = velkor::PlayerPrefs::GetInt("Coins", 0);
        if (now > coins) s.coinsEarned += now - coins;
        coins = now;
    }
    if (watch.endedFrames >= 0) ++s.levelsLost;
    bot.Stop();
    s.coinsHeld = coins;
    s.charactersBought = Owned() - ownedAtStart;
    s.gameTime = velkor::Time::time - start;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return s;
}

}  // namespace VelkorProject
