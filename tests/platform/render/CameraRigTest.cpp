/*
 * Steps a headless Runtime and checks which CameraRig the main camera takes its pose and field of
 * view from. SetUp builds the tagged camera, MakeRig adds rigs, StepHeadless runs a frame in which
 * the copy happens, and ExpectCameraAt compares the two. The active rig is the one activated last,
 * so the order in which a test creates rigs and switches them on matters. With no active rig the
 * camera keeps its own values.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/RenderTypes.h"

using namespace velkor;

namespace {

// Moves its object in LateUpdate, as a follow script written late in the frame would.
class LateMover : public Component {
   public:
    // A move of 1 per frame is far above the 1e-4 tolerance, so a camera one frame behind fails
    // the check.
    Vector3 step{0, 0, 1};
    void LateUpdate() override { transform()->set_position(transform()->position() + step); }
};

class CameraRigs : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterRenderTypes();
        GameObject* go = GameObject::Create("Main Camera");
        // This tag makes it the camera that rigs drive; OnlyTheMainCameraIsMoved adds one without
        // it.
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 1, -10});
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }

    // A rig made later ranks above the earlier ones, which the switching and destroying tests rely
    // on.
    CameraRig* MakeRig(const char* name, Vector3 position, Vector3 euler, float fov) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        go->transform()->set_eulerAngles(euler);
        auto* rig = go->AddComponent<CameraRig>();
        rig->fieldOfView = fov;
        return rig;
    }

    // Compares directions instead of quaternions, since q and -q are the same rotation.
    void ExpectCameraAt(const CameraRig* rig) {
        const Vector3 p = camera->transform()->position();
        const Vector3 want = rig->transform()->position();
        EXPECT_NEAR(p.x, want.x, 1e-4f);
        EXPECT_NEAR(p.y, want.y, 1e-4f);
        EXPECT_NEAR(p.z, want.z, 1e-4f);
        const Vector3 f = camera->transform()->rotation() * Vector3::forward();
        const Vector3 wantF = rig->transform()->rotation() * Vector3::forward();
        EXPECT_NEAR(f.x, wantF.x, 1e-4f);
        EXPECT_NEAR(f.y, wantF.y, 1e-4f);
        EXPECT_NEAR(f.z, wantF.z, 1e-4f);
        // Forward alone would not notice a roll about the view axis; up does.
        const Vector3 u = camera->transform()->rotation() * Vector3::up();
        const Vector3 wantU = rig->transform()->rotation() * Vector3::up();
        EXPECT_NEAR(u.x, wantU.x, 1e-4f);
        EXPECT_NEAR(u.z, wantU.z, 1e-4f);
        EXPECT_FLOAT_EQ(camera->fieldOfView, rig->fieldOfView);
    }

    Runtime rt;
    Camera* camera = nullptr;
};

TEST_F(CameraRigs, WithoutARigTheCameraStaysPut) {
    rt.StepHeadless();
    EXPECT_EQ(CameraRig::active(), nullptr);
    EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraRigs, TheMainCameraTakesTheRigsPoseAndFieldOfViewEachFrame) {
    CameraRig* rig = MakeRig("Rig", {3, 8, -6}, {40, 25, 0}, 45.0f);
    rt.StepHeadless();
    ExpectCameraAt(rig);
    // The rig moves later on: the camera goes with it.
    rig->transform()->set_position({-2, 5, 4});
    // Set after the first copy, so the next frame has to read the value again and not keep the one
    // from activation.
    rig->fieldOfView = 70.0f;
    rt.StepHeadless();
    ExpectCameraAt(rig);
}

TEST_F(CameraRigs, APoseSetInLateUpdateIsTakenInTheSameFrame) {
    CameraRig* rig = MakeRig("Rig", {0, 10, 0}, {90, 0, 0}, 50.0f);
    rig->gameObject()->AddComponent<LateMover>();
    // The mover shifts the rig in LateUpdate, so this passes when the copy comes after that shift
    // within the same StepHeadless call.
    for (int i = 0; i < 3; ++i) {
        rt.StepHeadless();
        ExpectCameraAt(rig);
    }
}

TEST_F(CameraRigs, ARigUnderAParentGivesItsWorldPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_position({10, 0, 0});
    parent->transform()->set_eulerAngles({0, 90, 0});
    CameraRig* rig = MakeRig("Rig", {0, 0, 0}, {0, 0, 0}, 55.0f);
    rig->transform()->SetParent(parent->transform(), false);
    // SetParent with false kept the local pose, so the parent's turn of 90 degrees applies: local
    // +z becomes world +x, and -5 along z gives x = 10 - 5 = 5.
    rig->transform()->set_localPosition({0, 2, -5});
    rt.StepHeadless();
    // Five units behind a parent that faces +x: at x = 5, looking along +x.
    EXPECT_NEAR(camera->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(camera->transform()->position().y, 2.0f, 1e-4f);
    const Vector3 f = camera->transform()->rotation() * Vector3::forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    ExpectCameraAt(rig);
}

TEST_F(CameraRigs, TheMostRecentlyActivatedRigWinsAndSwitchingOffFallsBack) {
    CameraRig* home = MakeRig("Home", {0, 2, 5}, {10, 180, 0}, 40.0f);
    CameraRig* play = MakeRig("Play", {0, 12, -13}, {50, 0, 0}, 50.0f);
    rt.StepHeadless();
    EXPECT_EQ(CameraRig::active(), play);
    ExpectCameraAt(play);

    play->gameObject()->SetActive(false);
    rt.StepHeadless();
    EXPECT_EQ(CameraRig::active(), home);
    ExpectCameraAt(home);

    // Switching the same rig on again puts it on top, also over one that never went off.
    play->gameObject()->SetActive(true);
    rt.StepHeadless();
    ExpectCameraAt(play);
    // No frame runs between off and on, so the switching itself has to reorder the rigs while Play
    // stays active.
    home->set_enabled(false);
    home->set_enabled(true);
    rt.StepHeadless();
    ExpectCameraAt(home);
}

TEST_F(CameraRigs, AnInactiveRigNeverDrivesTheCamera) {
    CameraRig* rig = MakeRig("Rig", {4, 4, 4}, {0, 0, 0}, 30.0f);
    // Switched off before the first frame, so the camera has to show its SetUp values, not a pose
    // copied earlier.
    rig->gameObject()->SetActive(false);
    rt.StepHeadless();
    EXPECT_EQ(CameraRig::active(), nullptr);
    EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraRigs, OnlyTheMainCameraIsMoved) {
    GameObject* other = GameObject::Create("Minimap");
    other->transform()->set_position({0, 50, 0});
    auto* second = other->AddComponent<Camera>();
    second->fieldOfView = 20.0f;
    CameraRig* rig = MakeRig("Rig", {1, 2, 3}, {0, 0, 0}, 45.0f);
    rt.StepHeadless();
    ExpectCameraAt(rig);
    EXPECT_FLOAT_EQ(other->transform()->position().y, 50.0f);
    EXPECT_FLOAT_EQ(second->fieldOfView, 20.0f);
}

TEST_F(CameraRigs, ADestroyedRigLeavesTheList) {
    CameraRig* first = MakeRig("First", {1, 1, 1}, {0, 0, 0}, 45.0f);
    // Second is on top until it is destroyed, so an entry left behind would still be chosen over
    // First.
    CameraRig* second = MakeRig("Second", {2, 2, 2}, {0, 0, 0}, 35.0f);
    Destroy(second->gameObject());
    // Two frames leave room for a destroy that completes at the end of the first.
    rt.StepHeadless();
    rt.StepHeadless();
    EXPECT_EQ(CameraRig::active(), first);
    ExpectCameraAt(first);
}

}  // namespace
