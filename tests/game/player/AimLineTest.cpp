// The aim line: where it starts, how far it reaches, what stops it and its two colours.

#include <gtest/gtest.h>

#include "game/player/AimLine.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace VelkorProject::playertest {
namespace {

using velkor::GameObject;
using velkor::Vector3;

constexpr int kObstacle = 11;
constexpr int kEnemy = 9;
constexpr int kGround = 10;

class AimLines : public GameFixture {
   protected:
    // A line at the origin looking along +z with range 10, stopped by obstacles only.
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* go = GameObject::Create("AimLine");
        go->SetActive(false);
        renderer = go->AddComponent<velkor::LineRenderer>();
        line = go->AddComponent<AimLine>();
        line->lineRenderer = renderer;
        line->range = 10.0f;
        line->collisionMask.value = 1 << kObstacle;
        line->normalColor = {1.0f, 0.95f, 0.85f, 1.0f};
        line->inactiveColor = {0.5f, 0.5f, 0.5f, 0.5f};
        go->SetActive(true);
    }
    float Reach() const { return renderer->GetPosition(1).z; }

    velkor::LineRenderer* renderer = nullptr;
    AimLine* line = nullptr;
};

TEST_F(AimLines, CreationDrawsTheFullLengthFromTheStartPoint) {
    ASSERT_EQ(renderer->positionCount(), 2);
    EXPECT_FALSE(renderer->useWorldSpace) << "the points are in the line's own space";
    EXPECT_EQ(renderer->GetPosition(0), Vector3(0.0f, 0.01f, 0.5f));
    EXPECT_EQ(renderer->GetPosition(1), Vector3(0.0f, 0.0f, 10.5f));
}

TEST_F(AimLines, TheFirstObstacleWithinRangeStopsTheLine) {
    Frames(1);
    EXPECT_FLOAT_EQ(Reach(), 10.5f) << "nothing in the way: half a unit beyond the range";

    Target("Wall", {0, 0, 6}, {4, 4, 1}, kObstacle);
    Target("Crate", {0, 0, 8}, {4, 4, 1}, kObstacle);
    Target("Floor", {0, 0, 3}, {4, 4, 1}, kGround);  // not in the mask
    Frames(2);
    EXPECT_NEAR(Reach(), 5.5f, 1e-3f);

    // Turned away from them, the line is free again; an obstacle beyond the range does not count.
    line->transform()->set_forward({1, 0, 0});
    Target("FarWall", {12, 0, 0}, {1, 4, 4}, kObstacle);
    Frames(2);
    EXPECT_FLOAT_EQ(Reach(), 10.5f);
    line->collisionMask.value |= 1 << kEnemy;
    Target("Enemy", {4, 0, 0}, {1, 2, 1}, kEnemy);
    Frames(2);
    EXPECT_NEAR(Reach(), 3.5f, 1e-3f);
}

TEST_F(AimLines, AHiddenLineIsNotTraced) {
    Target("Wall", {0, 0, 6}, {4, 4, 1}, kObstacle);
    line->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_FLOAT_EQ(Reach(), 10.5f);
}

TEST_F(AimLines, InactiveLinesAreGreyed) {
    line->SetInactive(true);
    EXPECT_EQ(renderer->startColor, line->inactiveColor);
    EXPECT_EQ(renderer->endColor, line->inactiveColor);
    line->SetInactive(false);
    EXPECT_EQ(renderer->startColor, line->normalColor);
    EXPECT_EQ(renderer->endColor, line->normalColor);
}

}  // namespace
}  // namespace VelkorProject::playertest
