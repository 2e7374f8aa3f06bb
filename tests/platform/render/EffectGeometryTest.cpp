/*
 * Checks the triangles EffectGeometry builds for lines, particles and sprites. Each test hands it
 * hand-placed input and an eye position, then reads back vertices(), batches() or DrawOrder(). A
 * line segment, a particle and a sprite each take six vertices, two triangles, which is why the
 * counts here are multiples of six. Positions sit on the axes so that the expected corners can be
 * worked out by hand. The particle and sprite test needs a live Runtime because it creates game
 * objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/EffectGeometry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace velkor;

namespace {

TEST(EffectStrips, ALineIsAsWideAsAskedAndFacesTheCamera) {
    EffectGeometry g;
    // Along +x on the ground, seen from straight above.
    const Vector3 eye{5, 10, 0};
    g.AddLine({{0, 0, 0}, {10, 0, 0}}, 0.2f, 1.0f, Color::white(), Color::red(), false, eye, 0);
    ASSERT_EQ(g.batches().size(), 1u);
    ASSERT_EQ(g.vertices().size(), 6u);
    // The line's centre is at z = 0, so the width is twice the largest |z| found at that end: a
    // corner at 0.1 reads as 0.2. Starting from zero makes a missing end fail the width checks
    // below.
    float widthAtStart = 0, widthAtEnd = 0;
    for (const EffectVertex& v : g.vertices()) {
        EXPECT_NEAR(v.position.y, 0.0f, 1e-5f) << "a strip seen from above lies flat";
        if (std::fabs(v.position.x) < 1e-4f)
            widthAtStart = std::max(widthAtStart, std::fabs(v.position.z) * 2);
        if (std::fabs(v.position.x - 10) < 1e-4f) {
            widthAtEnd = std::max(widthAtEnd, std::fabs(v.position.z) * 2);
            EXPECT_EQ(v.color, Color::red());
        }
    }
    EXPECT_NEAR(widthAtStart, 0.2f, 1e-4f);
    EXPECT_NEAR(widthAtEnd, 1.0f, 1e-4f);

    // Seen from the side (camera on -z), the same line stands up to face it.
    EffectGeometry side;
    // The strip widens at right angles to both the line and the view direction. With the line on x
    // and the camera in the y = 0 plane that leaves y, so a width of 0.5 puts corners at +0.25 and
    // -0.25.
    side.AddLine({{0, 0, 0}, {10, 0, 0}}, 0.5f, 0.5f, Color::white(), Color::white(), false, {5, 0, -10}, 0);
    for (const EffectVertex& v : side.vertices()) {
        EXPECT_NEAR(v.position.z, 0.0f, 0.03f);
        EXPECT_NEAR(std::fabs(v.position.y), 0.25f, 0.01f);
    }
}

TEST(EffectStrips, ColourRunsByLengthAndLoopsCloseTheStrip) {
    // Colour follows distance, not point index: the middle point lies 1 unit along a total of 4,
    // so black to white gives 0.25 there. Spread by index it would be 0.5.
    EffectGeometry g;
    // A short first segment and a long second one: the middle point is 1/4 of the way.
    g.AddLine({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, 0.1f, 0.1f, Color::black(), Color::white(), false,
              {0, 10, 0}, 0);
    // Without this flag the loop would pass without checking anything if no vertex lay at x = 1.
    bool sawMiddle = false;
    for (const EffectVertex& v : g.vertices())
        if (std::fabs(v.position.x - 1) < 1e-4f) {
            sawMiddle = true;
            EXPECT_NEAR(v.color.r, 0.25f, 1e-4f);
        }
    EXPECT_TRUE(sawMiddle);

    EffectGeometry open, closed;
    // Four corners make three segments when open, 18 vertices; closing adds the one from the last
    // corner back to the first, 24 vertices.
    const std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    open.AddLine(square, 0.1f, 0.1f, Color::white(), Color::white(), false, {0, 10, 0}, 0);
    closed.AddLine(square, 0.1f, 0.1f, Color::white(), Color::white(), true, {0, 10, 0}, 0);
    EXPECT_EQ(open.vertices().size(), 3u * 6u);
    EXPECT_EQ(closed.vertices().size(), 4u * 6u);

    // A lone point and two equal points have no direction to build a strip along, so neither may
    // leave a batch behind.
    EffectGeometry degenerate;
    degenerate.AddLine({{1, 1, 1}}, 1, 1, Color::white(), Color::white(), false, {}, 0);
    degenerate.AddLine({{1, 1, 1}, {1, 1, 1}}, 1, 1, Color::white(), Color::white(), false, {}, 0);
    EXPECT_TRUE(degenerate.batches().empty());
}

TEST(EffectStrips, BatchesDrawBySortingOrderThenFarthestFirst) {
    EffectGeometry g;
    const Vector3 eye{0, 0, 0};
    auto line = [&](float z, int order) {
        g.AddLine({{-1, 0, z}, {1, 0, z}}, 0.1f, 0.1f, Color::white(), Color::white(), false, eye, order);
    };
    line(5, 0);
    line(20, 0);
    line(1, 1);
    line(10, 0);
    // Within sorting order 0 the lines come out as 20, 10, 5, whatever order they were added in.
    // The distance is taken to the line's middle: measured to an end, the line at z = 5 would give
    // the root of 26, about 5.1, and miss the tolerance.
    const auto order = g.DrawOrder();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_NEAR(order[0]->distance, 20, 1e-3f);
    EXPECT_NEAR(order[1]->distance, 10, 1e-3f);
    EXPECT_NEAR(order[2]->distance, 5, 1e-3f);
    EXPECT_EQ(order[3]->sortingOrder, 1);
}

TEST(EffectStrips, ParticlesAreDotsInTheCameraPlaneAndSpritesFollowTheirObject) {
    Runtime rt;
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->main.startSize = 0.5f;
    ps->main.startSpeed = 0.0f;
    ps->Emit(3);
    ASSERT_EQ(ps->particleCount(), 3);
    EffectGeometry g;
    g.AddParticles(*ps, {0, 0, -10}, Vector3::right(), Vector3::up());
    ASSERT_EQ(g.batches().size(), 1u);
    EXPECT_EQ(g.batches()[0].shading, EffectShading::SoftDot);
    ASSERT_EQ(g.vertices().size(), 3u * 6u);
    // Vertices follow the order of particles(), so i / 6 is the particle's index. Right and up are
    // x and y here, so a size of 0.5 puts each corner 0.25 away on both axes and leaves z
    // unchanged.
    for (size_t i = 0; i < g.vertices().size(); i += 6) {
        const Vector3 c = ps->WorldPosition(ps->particles()[i / 6]);
        for (size_t k = i; k < i + 6; ++k) {
            const Vector3 d = g.vertices()[k].position - c;
            EXPECT_NEAR(d.z, 0.0f, 1e-5f);
            EXPECT_NEAR(std::fabs(d.x), 0.25f, 1e-5f);
            EXPECT_NEAR(std::fabs(d.y), 0.25f, 1e-5f);
        }
    }

    GameObject* marker = GameObject::Create("Marker");
    auto* sprite = marker->AddComponent<SpriteRenderer>();
    sprite->size = {2, 1};
    sprite->flipX = true;
    sprite->sprite = "ring";
    marker->transform()->set_position({0, 3, 0});
    marker->transform()->set_localScale({2, 2, 2});
    EffectGeometry s;
    // A 2 x 1 sprite under a scale of 2 is 4 x 2 in the world, so corners lie 2 to either side in
    // x and 1 above and below y = 3.
    s.AddSprite(*sprite, true, {0, 0, -10});
    ASSERT_EQ(s.vertices().size(), 6u);
    EXPECT_EQ(s.batches()[0].shading, EffectShading::Sprite);
    EXPECT_EQ(s.batches()[0].sprite, "ring");
    for (const EffectVertex& v : s.vertices()) {
        EXPECT_NEAR(std::fabs(v.position.x), 2.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(v.position.y - 3), 1.0f, 1e-5f);
        // Mirrored: the left edge shows the right of the picture.
        if (v.position.x < 0) {
            EXPECT_EQ(v.uv.x, 1.0f);
        }
    }
    EffectGeometry plain;
    // The same sprite still names its picture; passing false is what switches the batch to Plain
    // shading.
    plain.AddSprite(*sprite, false, {});
    EXPECT_EQ(plain.batches()[0].shading, EffectShading::Plain);
}

}  // namespace
