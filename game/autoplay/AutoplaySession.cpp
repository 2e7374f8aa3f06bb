/*
 * Plays one seeded session on the current runtime and adds up what happened in it. Run opens the
 * map, then repeats one cycle: the bot acts, the hooks and one frame run, and the game's counters
 * and states are read. Nothing in the game reports to the session, so every total comes from
 * comparing this frame's reading with the last one. PrepareEngine belongs before Run, which finds
 * its scene in the build list loaded there.
 */
#include "game/autoplay/AutoplaySession.h"

#include <chrono>
#include <cmath>

#include "game/GameTypes.h"
#include "game/ads/GoogleMobileAdsController.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/player/Player.h"
#include "game/progression/SavedKeys.h"
#include "game/progression/UpgradeLevels.h"
#include "game/run/GameManager.h"
#include "game/run/RelicManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/InputTap.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace VelkorProject {

namespace {

// Adds what a counter gained since it was last seen. A counter that went down was reset by a new
// scene's controller: it counts from 0 again.
void Follow(int current, int& last, int& total) {
    // Readings of 5, 8 and then 2 after a reset add 5, 3 and 2, so the total goes on to 10.
    total += current >= last ? current - last : current;
    last = current;
}

}  // namespace

bool AutoplaySession::PrepareEngine(std::string* error) {
    RegisterGameTypes();
    std::string message;
    // The chain stops at the first load that fails, so the message is that one's.
    if (!velkor::LayerMask::LoadNames(&message) || !velkor::SceneManager::LoadBuildList(&message) ||
        !velkor::Physics::LoadSettings(&message)) {
        if (error) *error = message;
        return false;
    }
    return true;
}

std::optional<AutoplaySummary> AutoplaySession::Run(std::string* error) {
    const auto wallStart = std::chrono::steady_clock::now();
    auto fail = [error](const std::string& message) -> std::optional<AutoplaySummary> {
        if (error) *error = message;
        return std::nullopt;
    };
    // Looked up before anything is seeded, cleared or raised, so an unknown scene name leaves the
    // game's state as it was.
    const velkor::BuildEntry* entry = velkor::SceneManager::FindBuildEntry(settings_.scene);
    if (!entry) return fail("no scene \"" + settings_.scene + "\" in the build list");

    velkor::Random::InitState(settings_.seed);
    // A fresh process starts with these clear; an earlier session in this process may have set them.
    GameManager::isAlreadyRevived = false;
    UIManager::isRetry = false;

    if (settings_.upgrades > 0) UpgradeLevels::RaiseAll(settings_.upgrades);

    velkor::Runtime& rt = velkor::Runtime::Current();
    // The tap scope lives inside this block and so ends before the first frame is stepped. Only a
    // LoadError becomes a message; other exceptions pass to the caller.
    try {
        // The opening is the session's own; a replay of it opens the map alike.
        const velkor::InputTap::GameScope opening;
        // The game's loading screen puts the advert controller in place (it outlives the scene
        // loads) before any map opens; the session opens the map straight away, so it does the
        // same first. Without it the revive offer is never made.
        if (!GoogleMobileAdsController::instance)
            (void)velkor::Instantiate(velkor::SceneLoader::LoadPrefab("prefabs/ads_controller"));
        velkor::SceneManager::LoadSceneNow(*entry);
    } catch (const velkor::LoadError& e) {
        return fail(e.what());
    }

    AutoplaySummary s;
    const int rudraAtStart = SavedKeys::RudraCount.GetInt();
    AutoplayBot bot(settings_.seed);
    const double start = velkor::Time::time;
    // For 60 game seconds this gives 1800 * 20 + 600 = 36600 frames.
    const long long frameCap = static_cast<long long>(std::ceil(settings_.seconds * 30.0)) * 20 + 600;

    int lastKills = 0, lastBossKills = 0, lastRunes = 0, lastRelics = 0, lastRudra = rudraAtStart;
    bool wasDead = false;
    GameState lastState = GameState::Initialized;
    while (velkor::Time::time - start < settings_.seconds) {
        if (s.frames >= frameCap) {
            velkor::Debug::LogWarning("autoplay: game time stood still; the session ends early");
            break;
        }
        if (settings_.botPlays) bot.Act();
        if (beforeFrame) beforeFrame();
        if (step) {
            // Leaving here skips afterFrame and the tally, so the refused frame is not counted.
            if (!step()) break;
        } else {
            rt.StepHeadless();
        }
        if (afterFrame) afterFrame();
        ++s.frames;

        // Kept from before the tally, so that this frame's gain alone can be credited to the
        // current run below.
        const int killsBefore = s.kills, bossKillsBefore = s.bossKills;
        Follow(GameManager::enemyDeathCount, lastKills, s.kills);
        Follow(GameManager::bossDeathCount, lastBossKills, s.bossKills);
        Follow(GameManager::runeCollectCount, lastRunes, s.runes);
        Follow(RelicManager::instance ? RelicManager::instance->relicCollected : 0, lastRelics, s.relics);
        // A missing hero counts as alive. Only the change from alive to dead adds a death, however
        // many frames the hero then lies dead.
        const bool dead = Player::instance && Player::instance->isDead;
        if (dead && !wasDead) ++s.deaths;
        wasDead = dead;
        const GameState state =
            GameManager::instance ? GameManager::instance->get_GameState() : GameState::Initialized;
        if (state == GameState::GameStart && lastState != GameState::GameStart &&
            lastState != GameState::Revive) {
            ++s.runs;
            // The row starts out as cut and only a GameOver clears that, so a run still going when
            // the loop ends needs no further step.
            s.runList.push_back({0.0, 0, 0, 0, true});
        }
        if (state == GameState::GameStart && lastState == GameState::Revive) ++s.revives;
        if (state == GameState::GameStart) s.playTime += static_cast<double>(velkor::Time::deltaTime);
        if (!s.runList.empty()) {
            AutoplaySummary::Run& run = s.runList.back();
            if (state == GameState::GameStart) run.seconds += static_cast<double>(velkor::Time::deltaTime);
            run.kills += s.kills - killsBefore;
            run.bossKills += s.bossKills - bossKillsBefore;
            // The row stays the last one until another run starts, so Rudra credited after the
            // game over still lands in the run that earned it.
            const int rudra = SavedKeys::RudraCount.GetInt();
            run.rudra += rudra - lastRudra;
            lastRudra = rudra;
            if (state == GameState::GameOver) run.cut = false;
        }
        lastState = state;
    }
    if (onEnd) onEnd();
    if (settings_.botPlays) bot.Stop();
    s.gameTime = velkor::Time::time - start;
    // A net change: Rudra spent during the session lowers it.
    s.rudraEarned = SavedKeys::RudraCount.GetInt() - rudraAtStart;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return s;
}

}  // namespace VelkorProject
