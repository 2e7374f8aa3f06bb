/*
 * Turns scene and prefab text into live Animators and checks what the components hold and how they
 * then play. Each test first writes the files it needs under the fixture's temporary asset root,
 * then loads them through SceneLoader, because the asset paths in the text are resolved during the
 * load. Good scenes are stepped with Frames and judged by the journal and the current state; bad
 * ones must throw a LoadError that points into the scene text. The controller is shared between
 * animators, while triggers and the current state belong to each one.
 */
#include <gtest/gtest.h>

#include "tests/platform/anim/AnimComponentFixture.h"

namespace velkor::animtest {
namespace {

using AnimScene = AnimFixture;

TEST_F(AnimScene, SceneFilesNameControllersThatAnimatorsShare) {
    // The prefab's speed of 2 differs from both the default 1 and the override 0.5, so the later
    // speed checks show which source won. updateMode is not overridden and must come through from
    // the prefab.
    Write("prefabs/enemy.json", R"({ "object": { "name": "Enemy", "components": [
        { "type": "EventProbe", "tag": "Enemy" },
        { "type": "Animator", "controller": "animators/enemy", "speed": 2, "updateMode": "UnscaledTime" } ] } })");
    SceneLoader::LoadTextInto(R"({ "objects": [
        { "name": "A", "components": [ { "type": "Animator", "controller": "animators/enemy" } ] },
        { "prefab": "prefabs/enemy", "name": "B", "overrides": { ":Animator": { "speed": 0.5 } } },
        { "name": "Plain", "components": [ { "type": "Animator", "controller": null } ] } ] })",
                              "scene.json", rt.ActiveScene());
    auto* a = GameObject::Find("A")->GetComponent<Animator>();
    auto* b = GameObject::Find("B")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->controller);
    // Comparing raw pointers proves that both objects hold one loaded controller, not two equal
    // copies, although one was named by the scene and the other by the prefab.
    EXPECT_EQ(a->controller.controller.get(), b->controller.controller.get());
    EXPECT_FLOAT_EQ(a->speed(), 1.0f);
    EXPECT_FLOAT_EQ(b->speed(), 0.5f);
    EXPECT_EQ(b->updateMode, AnimatorUpdateMode::UnscaledTime);
    // A null controller is legal and leaves an empty reference; it does not fail the load as a
    // wrong path would.
    EXPECT_FALSE(GameObject::Find("Plain")->GetComponent<Animator>()->controller);

    // The loaded animators play: the prefab instance's Attack events reach its probe.
    b->SetTrigger("attack");
    // Eleven frames of 0.05 s make 0.55 s, at most 0.275 s of clip time. That is past Hit at 0.25
    // s but short of the clip's end at 0.5 s, where Attack would return to Idle and break the
    // currentState check below.
    Frames(11);  // 0.5 s at speed 0.5 = Attack's middle
    EXPECT_EQ(CountOf("Enemy Hit"), 1);
    const TypeInfo* type = TypeRegistry::Find("Animator");
    // Reflection reads an asset reference back as its path and an enum as its name, the same forms
    // the scene text uses.
    EXPECT_EQ(type->FindMember("controller")->get(*a), Json("animators/enemy"));
    EXPECT_EQ(type->FindMember("updateMode")->get(*b), Json("UnscaledTime"));
    EXPECT_EQ(type->FindMember("currentState")->get(*b), Json("Attack"));
}

struct BadAsset {
    const char* name;
    const char* component;  // the component line of the scene, on line 3
    const char* file;       // written to animators/bad.json (or animations/bad.json) when set
    const char* reason;     // part of the message
};

class BadAssets : public AnimFixture, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssets, FailTheSceneLoadAtTheFieldWithTheLoadersMessage) {
    const BadAsset& c = GetParam();
    // The same text goes to both folders, since the component line alone decides which loader
    // reads it. With no file, nothing is written.
    if (c.file) {
        Write("animators/bad.json", c.file);
        Write("animations/bad.json", c.file);
    }
    const std::string scene = std::string("{ \"objects\": [\n  { \"name\": \"X\", \"components\": [\n    ") +
                              c.component + " ] } ] }";
    try {
        SceneLoader::LoadTextInto(scene, "scenes/level.json", rt.ActiveScene());
        FAIL() << "loaded a scene with a bad animation asset";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "scenes/level.json");
        EXPECT_EQ(e.line, 3) << e.what();
        EXPECT_GT(e.column, 4) << e.what();
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.what();
    }
    // A failed load must not leave a half-built object in the scene.
    EXPECT_EQ(GameObject::Find("X"), nullptr);
}

// The file, line and column checked by the test belong to the scene, so an error inside an asset
// shows its own position in the reason, as in "animators/bad.json:2:" for the stray brace on the
// second line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAssets,
    ::testing::Values(BadAsset{"MissingController",
                               R"({ "type": "Animator", "controller": "animators/missing" })", nullptr,
                               "no animator controller \"animators/missing\""},
                      BadAsset{"SyntaxError", R"({ "type": "Animator", "controller": "animators/bad" })",
                               "{\n  \"layers\": [ }", "animators/bad.json:2:"},
                      BadAsset{"DataError", R"({ "type": "Animator", "controller": "animators/bad" })",
                               R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": {"length": 1},
                     "transitions": [{"destination": "Atack", "hasExitTime": true}]}]}]})",
                               "unknown state \"Atack\""},
                      BadAsset{"NotAPath", R"({ "type": "Animator", "controller": 5 })", nullptr,
                               "expected an animator controller asset path"},
                      BadAsset{"MissingClipLibrary",
                               R"({ "type": "Animation", "clips": "animations/missing" })", nullptr,
                               "no clip library \"animations/missing\""},
                      BadAsset{"BrokenClipLibrary", R"({ "type": "Animation", "clips": "animations/bad" })",
                               R"({"clips": {"Open": {"loop": true}}})", "animations/bad.json:1:"}),
    [](const ::testing::TestParamInfo<BadAsset>& i) { return std::string(i.param.name); });

TEST_F(AnimScene, InstantiatingAPrefabGivesEachCopyItsOwnMachine) {
    Write("prefabs/enemy.json", R"({ "object": { "name": "Enemy", "components": [
        { "type": "EventProbe", "tag": "Enemy" }, { "type": "Animator", "controller": "animators/enemy" } ] } })");
    GameObject* templ = SceneLoader::LoadPrefab("prefabs/enemy");
    GameObject* one = Instantiate(templ, Vector3{}, Quaternion::identity());
    GameObject* two = Instantiate(templ, Vector3{}, Quaternion::identity());
    auto* a1 = one->GetComponent<Animator>();
    auto* a2 = two->GetComponent<Animator>();
    EXPECT_EQ(a1->controller.controller.get(), a2->controller.controller.get());
    EXPECT_EQ(a1->controller.controller.get(), templ->GetComponent<Animator>()->controller.controller.get());
    a1->SetTrigger("attack");
    // Six frames are 0.3 s: past Hit at 0.25 s, before Attack ends at 0.5 s.
    Frames(6);
    EXPECT_EQ(a1->currentState(), "Attack");
    EXPECT_EQ(a2->currentState(), "Idle");
    EXPECT_EQ(CountOf("Enemy Hit"), 1);  // the template is never stepped
    EXPECT_EQ(AnimationSystem::Of(rt).ClientCount(), 2u);
}

}  // namespace
}  // namespace velkor::animtest
