#include <gtest/gtest.h>

#include "platform/core/MethodCall.h"
#include "tests/platform/anim/AnimComponentFixture.h"

namespace velkor::animtest {
namespace {

// Open: a one-shot that swings the Leaf child 90 degrees, "Say creak" at its start and "Hit" at its
// end. Spin: a loop with "Count 2" in the middle of each second.
constexpr const char* kDoor = R"({
  "clips": {
    "Open": {"length": 0.5,
             "events": [{"time": 0, "method": "Say", "string": "creak"}, {"time": 0.5, "method": "Hit"}],
             "tracks": [{"path": "Leaf", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]},
    "Spin": {"length": 1, "loop": true, "events": [{"time": 0.5, "method": "Count", "int": 2}]}
  },
  "defaultClip": "Open"
})";

class AnimationComponent : public AnimFixture {
   protected:
    void SetUp() override {
        AnimFixture::SetUp();
        Write("animations/door.json", kDoor);
    }
    // A door with a Leaf child; the component's fields are set before its first frame.
    Animation* MakeDoor(bool playAutomatically) {
        GameObject* door = GameObject::Create("Door");
        door->AddComponent<EventProbe>()->tag = "Door";
        leaf = GameObject::Create("Leaf");
        leaf->transform()->SetParent(door->transform());
        auto* anim = door->AddComponent<Animation>();
        anim->clips = ClipLibraryAsset::Load("animations/door");
        anim->playAutomatically = playAutomatically;
        return anim;
    }
    float LeafYaw() const { return leaf->transform()->localEulerAngles().y; }

    GameObject* leaf = nullptr;
};

TEST_F(AnimationComponent, PlaysTheDefaultClipOnStartToItsEnd) {
    Animation* door = MakeDoor(true);
    Frames(1);
    EXPECT_TRUE(door->isPlaying());
    EXPECT_TRUE(door->IsPlaying("Open"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Door Say creak"}));
    Frames(4);  // 0.25 s
    EXPECT_NEAR(LeafYaw(), 45.0f, 0.01f);
    Frames(5);  // 0.5 s: the end event, the last pose, and the clip stops
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Door Say creak", "Door Hit"}));
    EXPECT_NEAR(LeafYaw(), 90.0f, 0.01f);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_EQ(door->currentClip(), "Open");
    Frames(5);
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(AnimationComponent, PlayStopAndIsPlayingFromCodeAndScripts) {
    Animation* door = MakeDoor(false);
    Frames(3);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_TRUE(Journal().empty());

    std::string error;
    Json result;
    ASSERT_TRUE(CallMethodByName(door, "Play", {"Spin"}, &error, &result)) << error;
    EXPECT_EQ(result, Json(true));
    Frames(30);  // 1.5 s of Spin: two middles
    EXPECT_EQ(CountOf("Door Count 2"), 2);
    const TypeInfo* type = TypeRegistry::Find("Animation");
    EXPECT_EQ(type->FindMember("isPlaying")->get(*door), Json(true));
    ASSERT_TRUE(CallMethodByName(door, "IsPlaying", {"Open"}, &error, &result)) << error;
    EXPECT_EQ(result, Json(false));

    ASSERT_TRUE(CallMethodByName(door, "Stop", {}, &error)) << error;
    EXPECT_FALSE(door->isPlaying());
    Frames(20);
    EXPECT_EQ(CountOf("Door Count 2"), 2);

    // Play() with no name plays the library's default clip.
    ASSERT_TRUE(CallMethodByName(door, "Play", {}, &error, &result)) << error;
    EXPECT_TRUE(door->IsPlaying("Open"));

    EXPECT_FALSE(door->Play("Slam"));
    EXPECT_FALSE(door->Play("Slam"));
    EXPECT_EQ(Warnings("no clip \"Slam\" in animations/door").size(), 1u);
    EXPECT_TRUE(door->IsPlaying("Open"));
}

TEST_F(AnimationComponent, SceneFieldsChooseTheClipAndTheComponentsStepWithTheAnimators) {
    SceneLoader::LoadTextInto(R"({ "objects": [
        { "name": "Fan", "components": [ { "type": "EventProbe", "tag": "Fan" },
            { "type": "Animation", "clips": "animations/door", "clip": "Spin", "speed": 2 } ] },
        { "name": "Idle", "components": [ { "type": "Animation", "clips": "animations/door", "playAutomatically": false } ] } ] })",
                              "scene.json", rt.ActiveScene());
    auto* fan = GameObject::Find("Fan")->GetComponent<Animation>();
    auto* idle = GameObject::Find("Idle")->GetComponent<Animation>();
    Frames(5);  // 0.25 s at speed 2 = Spin's middle
    EXPECT_TRUE(fan->IsPlaying("Spin"));
    EXPECT_EQ(CountOf("Fan Count 2"), 1);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_EQ(idle->DefaultClip(), "Open");
    EXPECT_EQ(AnimationSystem::Of(rt).ClientCount(), 2u);

    // A copy shares the library and plays on its own.
    GameObject* copy = Instantiate(GameObject::Find("Fan"), Vector3{}, Quaternion::identity());
    auto* copyAnim = copy->GetComponent<Animation>();
    EXPECT_EQ(copyAnim->clips.library.get(), fan->clips.library.get());
    fan->Stop();
    Frames(10);
    EXPECT_TRUE(copyAnim->IsPlaying("Spin"));
    EXPECT_FALSE(fan->isPlaying());
}

}  // namespace
}  // namespace velkor::animtest
