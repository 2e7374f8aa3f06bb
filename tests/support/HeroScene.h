#pragma once
// The hero for the game's tests: the bare hero (a tagged object with a Player, as the enemies and
// controls tests need him) and the small assets his full set-up uses (an animator with "Dead" and
// "Revive", a one-clip highlight library), built in code.

#include <gtest/gtest.h>

#include <string>

#include "game/player/Player.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/AnimatorControllerAsset.h"
#include "platform/anim/ClipLibraryAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace VelkorProject::testsupport {

// A Player on a new object at `at`; tagged "Player" unless asked not to (what collectibles and the
// enemies' stand-in search look for).
inline Player* MakeHero(velkor::Vector3 at = {}, const std::string& name = "Hero", bool tagged = true) {
    velkor::GameObject* go = velkor::GameObject::Create(name);
    if (tagged) go->set_tag("Player");
    go->transform()->set_position(at);
    return go->AddComponent<Player>();
}

inline const char* kHeroController = R"({
  "parameters": [{"name": "Dead", "type": "trigger"}, {"name": "Revive", "type": "trigger"}],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true},
       "transitions": [{"destination": "Dead", "duration": 0,
                        "conditions": [{"parameter": "Dead", "mode": "If"}]}]},
      {"name": "Dead", "clip": {"length": 1},
       "transitions": [{"destination": "Idle", "duration": 0,
                        "conditions": [{"parameter": "Revive", "mode": "If"}]}]}
    ]
  }]
})";

inline velkor::AnimatorControllerAsset HeroController() {
    auto parsed = velkor::anim::AnimationLoader::ParseController(kHeroController, "hero.json");
    EXPECT_TRUE(parsed.ok()) << parsed.Message();
    return velkor::AnimatorControllerAsset::FromController(parsed.controller, "hero.json");
}

inline velkor::ClipLibraryAsset HighlightLibrary() {
    auto parsed = velkor::anim::AnimationLoader::ParseClipLibrary(
        R"({"clips": {"Highlight": {"length": 0.5}}, "defaultClip": "Highlight"})", "highlight.json");
    EXPECT_TRUE(parsed.ok()) << parsed.Message();
    return velkor::ClipLibraryAsset::FromLibrary(parsed.library, "highlight.json");
}

}  // namespace VelkorProject::testsupport
