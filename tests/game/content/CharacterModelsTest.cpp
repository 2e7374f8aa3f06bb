// The shipped characters are bodies of parts, not single shapes: each prefab's Model holds a
// number of meshes, some of them on joints (an object between the model and the mesh that a clip
// turns), and every track of every clip of its animator finds the part it moves. Editing a model
// without its clips (or the other way round) fails here rather than as a silent stiff limb.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;

namespace {

struct Character {
    const char* prefab;
    std::vector<const char*> kept;  // parts the game and the scenes reach by path
};

class CharacterModels : public ::testing::TestWithParam<Character> {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        RegisterAnimTypes();
        VelkorProject::RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(LayerMask::LoadNames(&error)) << error;
        GameObject* t = SceneLoader::LoadPrefab(GetParam().prefab);
        ASSERT_NE(t, nullptr);
        model = t->transform()->Find("Model");
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        LayerMask::ResetNames();
    }

    velkor::testing::ProcessStateScope state;
    Runtime rt;
    Transform* model = nullptr;
};

int Depth(const Transform* t, const Transform* below) {
    int d = 0;
    for (; t && t != below; t = t->parent()) ++d;
    return d;
}

TEST_P(CharacterModels, ModelIsMadeOfPartsOnJoints) {
    const auto renderers = model->gameObject()->GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_GE(renderers.size(), 10u);
    std::set<const Transform*> joints;
    for (const MeshRenderer* r : renderers) {
        if (Depth(r->transform(), model) >= 2) joints.insert(r->transform()->parent());
    }
    EXPECT_GE(joints.size(), 4u) << "parts hang from too few joints";
    for (const char* path : GetParam().kept) EXPECT_NE(model->Find(path), nullptr) << path;
}

TEST_P(CharacterModels, EveryClipTrackMovesAPartOfTheModel) {
    const auto* animator = model->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    const anim::AnimatorController& c = *animator->controller.controller;
    EXPECT_GE(c.TrackPaths().size(), 4u);  // a few joints at least
    for (const std::string& path : c.TrackPaths()) {
        const Transform* bone = path.empty() ? model : model->Find(path);
        EXPECT_NE(bone, nullptr) << GetParam().prefab << ": no part at \"" << path << "\"";
    }
    // Every state that plays for a while moves something: no stiff walk, swing or cast.
    for (const anim::AnimatorLayer& layer : c.layers) {
        for (const anim::AnimatorState& s : layer.states) {
            const bool rest =
                s.name == "Still" || s.name == "Steady" || s.name == "Calm" || s.name == "Spent";
            if (rest) continue;  // rests by design
            EXPECT_FALSE(s.clip.tracks.empty()) << layer.name << "." << s.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, CharacterModels,
    ::testing::Values(Character{"prefabs/hero", {"BowHolder", "BowHolder/ArrowSpawn", "Hood"}},
                      Character{"prefabs/enemy_melee", {"Arm/Blade"}},
                      Character{"prefabs/enemy_archer", {"Arm/ArrowSpawn"}},
                      Character{"prefabs/enemy_mage", {"Arm/Orb"}},
                      Character{"prefabs/boss",
                                {"ArmR/HammerHead", "ShoulderL/MissilePointL", "ShoulderR/MissilePointR",
                                 "Head/AngryMark", "ShockwaveFX", "PunchPoint"}}),
    [](const ::testing::TestParamInfo<Character>& p) {
        return std::string(p.param.prefab).substr(std::string("prefabs/").size());
    });

}  // namespace
