/*
 * Condenses the end of a run into one JSON record, so that two runs can be compared. Capture reads
 * the hero, the controller, the clock, the scene and the run counters, then adds the contents of
 * the given store twice: as a short digest that shows whether anything differs, and as typed
 * values that show what does.
 */
#include "game/run/RunSummary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <variant>

#include "game/player/Player.h"
#include "game/progression/SavedKeys.h"
#include "game/run/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/SaveStore.h"

namespace VelkorProject {

namespace {

// 64-bit FNV-1a: each byte is xored in before the multiplication, so byte order matters. The
// multiplication wraps on the unsigned type, as the hash intends.
struct Fnv {
    std::uint64_t h = 14695981039346656037ULL;
    void Add(std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ULL;
        }
        h ^= 0xff;  // ends the field, so "ab"+"c" and "a"+"bc" differ
        h *= 1099511628211ULL;
    }
};

}  // namespace

std::string RunSummary::SaveDigest(const velkor::SaveStore& store) {
    std::vector<std::string> keys = store.Keys();
    // The hash depends on order, so sorting makes equal contents give equal digests whatever order
    // the store lists its keys in.
    std::sort(keys.begin(), keys.end());
    Fnv f;
    for (const std::string& key : keys) {
        const std::optional<velkor::StoredValue> v = store.Get(key);
        if (!v) continue;
        f.Add(key);
        if (const int* i = std::get_if<int>(&*v)) {
            // The type tag keeps an int 5 ("i", "5") apart from a string "5" ("s", "5").
            f.Add("i");
            f.Add(std::to_string(*i));
        } else if (const float* x = std::get_if<float>(&*v)) {
            // The bits, not a printed approximation: any change of the value changes the digest.
            f.Add("f");
            // (memcpy rather than std::bit_cast, which the browser build's library lacks).
            std::uint32_t bits = 0;
            std::memcpy(&bits, x, sizeof bits);
            f.Add(std::to_string(bits));
        } else {
            f.Add("s");
            f.Add(std::get<std::string>(*v));
        }
    }
    // Sixteen hex digits and the terminator; zero padding keeps the length fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(f.h));
    return text;
}

// Each value is wrapped under its type, as in {"int": 5}, so a reader can tell an int from a float
// or a string holding the same digits.
velkor::Json RunSummary::SavedValues(const velkor::SaveStore& store) {
    velkor::Json j = velkor::Json::object();
    for (const std::string& key : store.Keys()) {
        const std::optional<velkor::StoredValue> v = store.Get(key);
        if (!v) continue;
        if (const int* i = std::get_if<int>(&*v))
            j[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&*v))
            j[key] = {{"float", *f}};
        else
            j[key] = {{"string", std::get<std::string>(*v)}};
    }
    return j;
}

velkor::Json RunSummary::Capture(const velkor::SaveStore& store) {
    const velkor::Scene* scene = velkor::SceneManager::GetActiveScene();
    // The hero where the run left him: any difference of the input moves him somewhere else.
    velkor::Json hero = nullptr;
    if (const Player* p = Player::instance) {
        const velkor::Vector3 at = p->transform()->position();
        hero = {
            {"position", {at.x, at.y, at.z}}, {"health", p->health}, {"mana", p->mana}, {"dead", p->isDead}};
    }
    // Null means no controller exists, which differs from state 0, Initialized. The kill and rune
    // counters below are static and can be read either way.
    velkor::Json state = nullptr;
    if (GameManager::instance) state = static_cast<int>(GameManager::instance->get_GameState());
    return {{"hero", hero},
            {"state", state},
            {"frames", velkor::Time::frameCount},
            {"game_time", velkor::Time::time},
            {"scene", scene ? velkor::Json(scene->name) : velkor::Json(nullptr)},
            {"kills", GameManager::enemyDeathCount},
            {"boss_kills", GameManager::bossDeathCount},
            {"runes", GameManager::runeCollectCount},
            {"rudra", SavedKeys::RudraCount.GetInt()},
            {"saved_keys", store.Keys().size()},
            {"saved_digest", SaveDigest(store)},
            {"saved", SavedValues(store)}};
}

}  // namespace VelkorProject
