/*
 * Tests the mesh builder and its queries directly on triangle lists, with no runtime or scene.
 * Levels come from Geometry, go through NavMesh::Build, and the mesh is then asked for positions,
 * paths, rays and edges whose answers follow from the level's measurements and the agent radius of
 * 0.5. BuildOrFail hands back a null pointer when a build fails, so tests assert on the mesh
 * before using it. The later tests feed in bad input and damaged saves and look for a fitting
 * message, and check that saving and rebuilding change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavTestScene.h"

using namespace velkor;
using namespace velkor::nav;
using namespace velkor::nav::test;

namespace {

// Walks each leg of a path in small steps and reports the first point inside the wall's footprint.
std::optional<Vector3> FirstPointInsideWall(const std::vector<Vector3>& corners) {
    // Starts at the second corner, so a path with fewer than two corners has no legs and reports
    // nothing; callers check the status or corner count as well.
    for (size_t i = 1; i < corners.size(); ++i)
        for (int k = 0; k <= 50; ++k) {
            // Both ends are included. A leg of 20 units is sampled every 0.4, well below the
            // wall's thickness of 2, so a straight crossing can't slip between samples.
            Vector3 p = Vector3::Lerp(corners[i - 1], corners[i], static_cast<float>(k) / 50.0f);
            if (InsideWall(p)) return p;
        }
    return std::nullopt;
}

// `flipGeometry` is how the triangles really run and `frontFace` is what the builder is told. The
// cases pair them so that they agree or the builder has to find out for itself.
struct WindingCase {
    const char* name;
    bool flipGeometry;
    FrontFace frontFace;
};

class NavMeshWinding : public ::testing::TestWithParam<WindingCase> {};

TEST_P(NavMeshWinding, UpwardFloorIsWalkableAndPillarsBlock) {
    Geometry g = WallLevel();
    if (GetParam().flipGeometry) g.Flip();
    NavMeshBuildSettings s;
    s.frontFace = GetParam().frontFace;
    NavMeshResult r = NavMesh::Build(g.vertices, g.indices, s);
    ASSERT_TRUE(r) << r.error;

    // The probe hangs 1 above open floor, so the nearest point is straight below: y drops to 0
    // while x and z stay as given.
    std::optional<Vector3> onFloor = r.navMesh->SamplePosition({5, 1, 3}, 2.0f);
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0.0f, 0.05f);
    EXPECT_NEAR(onFloor->x, 5.0f, 1e-3f);
    EXPECT_NEAR(onFloor->z, 3.0f, 1e-3f);

    NavPath path = r.navMesh->CalculatePath({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_FALSE(FirstPointInsideWall(path.corners));
}

INSTANTIATE_TEST_SUITE_P(Windings, NavMeshWinding,
                         ::testing::Values(WindingCase{"OursAuto", false, FrontFace::Auto},
                                           WindingCase{"FlippedAuto", true, FrontFace::Auto},
                                           WindingCase{"OursDeclared", false, FrontFace::Clockwise},
                                           WindingCase{"FlippedDeclared", true, FrontFace::CounterClockwise}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(NavMesh, DeclaringTheWrongWindingLeavesNothingWalkable) {
    Geometry g;
    g.Floor(-20, -20, 20, 20);
    NavMeshBuildSettings s;
    // The floor is wound clockwise, so under this declaration it faces down. With Auto the same
    // mismatch can't arise, as the winding cases above show.
    s.frontFace = FrontFace::CounterClockwise;
    NavMeshResult r = NavMesh::Build(g.vertices, g.indices, s);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no walkable area"), std::string::npos) << r.error;
}

TEST(NavMesh, PathGoesAroundTheWallNeverThroughIt) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    NavPath path = mesh->CalculatePath({-10, 0, 0}, {10, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Two corners would be a straight line, and at z = 0 that goes through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -10.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 10.0f, 1e-3f);
    EXPECT_FALSE(FirstPointInsideWall(path.corners));
    // Around an end of the wall: at least up to z = 8 and back again, keeping the agent radius.
    float maxAbsZ = 0.0f;
    for (Vector3 c : path.corners) maxAbsZ = std::max(maxAbsZ, std::abs(c.z));
    // The wall ends at z = 8 and the radius adds 0.5, so the turn lies near 8.5; 0.1 is left for
    // voxel rounding.
    EXPECT_GE(maxAbsZ, 8.4f);
    // Any route that reaches |z| = 8 between these ends is at least 2 * hypot(10, 8), about 25.6,
    // long.
    EXPECT_GT(path.Length(), 2.0f * std::hypot(10.0f, 8.0f) - 0.5f);
}

TEST(NavMesh, ObstacleFootprintCarriesNoMeshInsideOrOnTallTops) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    // The inside of the closed wall is solid: nothing to snap to near its middle at floor height.
    EXPECT_FALSE(mesh->SamplePosition({0, 0.1f, 0}, 0.9f));
    for (const Vector3 p : mesh->Triangles()) {
        // The top of the wall (3 high) is a separate island; nothing is inside the wall at floor level.
        if (p.y < 1.0f) {
            // The negative margin shrinks the footprint by 0.01, so a point lying right on the
            // wall's outline is not counted as inside.
            EXPECT_FALSE(InsideWall(p, -0.01f)) << p.x << " " << p.z;
        }
    }
}

TEST(NavMesh, WithoutEnclosedFloorRemovalTheInsideOfABoxIsAnIsland) {
    NavMeshBuildSettings s;
    // The floor quad runs on under the wall box. Inside there is 3 of headroom for an agent 2
    // high, and 1 of the 2 units of width is left after the radius is taken off both sides, so the
    // strip survives unless it is removed on purpose.
    s.removeEnclosedFloor = false;
    auto mesh = BuildOrFail(WallLevel(), s);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->SamplePosition({0, 0.1f, 0}, 0.9f));
}

TEST(NavMesh, FloorUnderABridgeStaysWalkable) {
    Geometry g;
    g.Floor(-10, -10, 10, 10);
    g.Box({-6, 2.5f, -2}, {6, 2.8f, 2});  // a slab held in the air, higher than an agent
    auto mesh = BuildOrFail(g);
    ASSERT_TRUE(mesh);
    std::optional<Vector3> under = mesh->SamplePosition({0, 0.2f, 0}, 0.5f);
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->y, 0.0f, 0.05f);
    // Two corners mean a straight walk beneath the slab: its underside at 2.5 clears the agent
    // height of 2, so it casts no obstacle onto the floor.
    EXPECT_EQ(mesh->CalculatePath({0, 0, -8}, {0, 0, 8}).corners.size(), 2u);
}

TEST(NavMesh, LevelFloorsOnTheHeightGridComeOutExact) {
    Geometry g;
    g.Floor(-10, -10, 10, 10, 0.3f);
    g.Floor(12, -1, 16, 3, -0.05f);  // a lower floor elsewhere moves the bottom of the bounds
    g.Floor(-10, 12, 10, 16, 1.7f);
    auto mesh = BuildOrFail(g);
    ASSERT_TRUE(mesh);
    const std::pair<Vector3, float> probes[] = {{{0, 1, 0}, 0.3f}, {{-3, 2, 14}, 1.7f}, {{14, 0, 1}, -0.05f}};
    for (const auto& [probe, height] : probes) {
        std::optional<Vector3> p = mesh->SamplePosition(probe, 2.0f);
        ASSERT_TRUE(p);
        // Off the grid (-0.05) is still within a cell, below.
        EXPECT_NEAR(p->y, height, height == -0.05f ? 0.1f : 0.005f);
        // Rounding may put the surface below the real floor but hardly above it: the floor at
        // -0.05 may come out anywhere from -0.15 to -0.045.
        EXPECT_LE(p->y, height + 0.005f);
    }
}

TEST(NavMesh, LowStepIsClimbedTallBoxIsNot) {
    Geometry g;
    g.Floor(-10, -10, 10, 10);
    g.Box({-2, 0, -10}, {2, 0.3f, 10});  // a kerb across the whole floor
    auto mesh = BuildOrFail(g);
    ASSERT_TRUE(mesh);
    NavPath over = mesh->CalculatePath({-6, 0, 0}, {6, 0, 0});
    ASSERT_EQ(over.status, NavPathStatus::Complete);
    // The kerb reaches both edges of the floor, so there is no way around it. The straight
    // distance is 12, and the extra 0.5 is for going up and down.
    EXPECT_LT(over.Length(), 12.5f);
    std::optional<Vector3> onKerb = mesh->SamplePosition({0, 1, 0}, 1.5f);
    ASSERT_TRUE(onKerb);
    EXPECT_NEAR(onKerb->y, 0.3f, 0.1f);

    Geometry tall;
    tall.Floor(-10, -10, 10, 10);
    tall.Box({-2, 0, -10}, {2, 3, 10});  // the same box as a wall from edge to edge
    auto split = BuildOrFail(tall);
    ASSERT_TRUE(split);
    NavPath blocked = split->CalculatePath({-6, 0, 0}, {6, 0, 0});
    // Partial means the target is on the mesh but can't be reached. The path still has corners and
    // ends on the near side of the wall, short of x = -2.
    EXPECT_EQ(blocked.status, NavPathStatus::Partial);
    ASSERT_FALSE(blocked.corners.empty());
    EXPECT_LT(blocked.corners.back().x, -2.0f);
}

TEST(NavMesh, SamplePositionSnapsToTheFloorAndHonoursTheDistance) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    std::optional<Vector3> p = mesh->SamplePosition({10, 1.5f, -4}, 2.0f);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 10.0f, 1e-3f);
    EXPECT_NEAR(p->y, 0.0f, 0.05f);
    EXPECT_NEAR(p->z, -4.0f, 1e-3f);
    // The floor is 1.5 below the probe: within the limit of 2 above, but out of reach with a limit
    // of 1.
    EXPECT_FALSE(mesh->SamplePosition({10, 1.5f, -4}, 1.0f));
    // Off the edge of the floor: the nearest point is on the border eroded by the agent radius (to
    // the voxel).
    std::optional<Vector3> edge = mesh->SamplePosition({21, 0, 0}, 3.0f);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->x, 19.5f, 0.3f);
    EXPECT_NEAR(edge->z, 0.0f, 1e-3f);
    // The floor ends at z = 20, so the probe is about 20 away from it and a limit of 5 finds
    // nothing.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 40}, 5.0f));
}

TEST(NavMesh, RaycastStopsAtTheWallAndPassesInTheOpen) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    NavRaycastHit hit = mesh->Raycast({-10, 0, 0}, {10, 0, 0});
    EXPECT_TRUE(hit.hit);
    // The ray stops at the mesh border, not at the wall itself: the face at x = -1 less the radius
    // of 0.5 gives -1.5, which is 8.5 from the start. The normal points back towards where the ray
    // came from.
    EXPECT_NEAR(hit.position.x, -1.5f, 0.15f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 8.5f, 0.15f);

    // At z = 12 the ray passes beyond the wall's end at 8, and without a hit the result holds the
    // ray's end point and full length.
    NavRaycastHit open = mesh->Raycast({-10, 0, 12}, {10, 0, 12});
    EXPECT_FALSE(open.hit);
    EXPECT_NEAR(open.position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(open.distance, 20.0f, 1e-3f);
}

TEST(NavMesh, FindClosestEdgeMeasuresToTheNearestBorder) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    std::optional<NavEdgeHit> e = mesh->FindClosestEdge({-3, 0, 0}, 5.0f);
    ASSERT_TRUE(e);
    // The border beside the wall is at x = -1.5, so from x = -3 it is 1.5 away.
    EXPECT_NEAR(e->distance, 1.5f, 0.15f);
    EXPECT_NEAR(e->position.x, -1.5f, 0.15f);
    EXPECT_NEAR(e->normal.x, -1.0f, 0.05f);
    // From x = -10 the wall's border is 8.5 away and the floor's outer border about 9.5, so
    // nothing lies within 2.
    EXPECT_FALSE(mesh->FindClosestEdge({-10, 0, 0}, 2.0f));
}

TEST(NavMesh, PathToAnUnknownPlaceIsInvalid) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    // The start is 30 beyond the floor and has nothing to snap to. That gives Invalid with no
    // corners, unlike Partial, which still leads somewhere.
    NavPath p = mesh->CalculatePath({0, 0, 50}, {5, 0, 5});
    EXPECT_EQ(p.status, NavPathStatus::Invalid);
    EXPECT_TRUE(p.corners.empty());
}

// Input with one thing wrong and a part of the message it has to give. The geometry is held by
// value, so a case can damage its own copy.
struct BadInput {
    const char* name;
    Geometry geometry;
    NavMeshBuildSettings settings;
    const char* expected;
};

Geometry TinyFloor() {
    Geometry g;
    g.Floor(0, 0, 0.6f, 0.6f);  // smaller than the agent's diameter: erosion leaves nothing
    return g;
}

Geometry OnlyWalls() {
    Geometry g;
    // A vertical quad has a level normal whichever way it is wound, so no choice of front face
    // makes it a floor.
    g.Quad({0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0});
    return g;
}

Geometry WithIndex(std::int32_t bad) {
    Geometry g = WallLevel();
    // Index 4 belongs to the floor's second triangle. The cases expect the message to name the bad
    // value itself, as in "vertex 9999".
    g.indices[4] = bad;
    return g;
}

Geometry WithNaN() {
    Geometry g = WallLevel();
    // Vertex 2 is a corner of both floor triangles, so the bad number is part of geometry in use.
    g.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
    return g;
}

Geometry Truncated() {
    Geometry g = WallLevel();
    // The level has seven quads of 6 indices; taking one from those 42 leaves 41, which is not a
    // whole number of triangles.
    g.indices.pop_back();
    return g;
}

// Used for both ends of the range: 0 is refused outright, and 0.001 would cut the 40 by 40 floor
// into 40000 cells a side, 1.6 billion in all.
NavMeshBuildSettings WithCellSize(float cs) {
    NavMeshBuildSettings s;
    s.cellSize = cs;
    return s;
}

class NavMeshBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(NavMeshBadInput, FailsWithAMessage) {
    const BadInput& c = GetParam();
    NavMeshResult r = NavMesh::Build(c.geometry.vertices, c.geometry.indices, c.settings);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadInput,
    ::testing::Values(BadInput{"Empty", Geometry{}, {}, "empty"},
                      BadInput{"NotTriangles", Truncated(), {}, "multiple of 3"},
                      BadInput{"IndexOutOfRange", WithIndex(9999), {}, "vertex 9999"},
                      BadInput{"NegativeIndex", WithIndex(-1), {}, "vertex -1"},
                      BadInput{"NaNVertex", WithNaN(), {}, "not a finite number"},
                      BadInput{"OnlyWalls", OnlyWalls(), {}, "no walkable area"},
                      BadInput{"TooSmallForTheAgent", TinyFloor(), {}, "no walkable area"},
                      BadInput{"ZeroCellSize", WallLevel(), WithCellSize(0.0f), "cellSize"},
                      BadInput{"HugeGrid", WallLevel(), WithCellSize(0.001f), "too large"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(NavMeshSave, RoundTripGivesTheSamePathsAndQueries) {
    auto built = BuildOrFail(Arena());
    ASSERT_TRUE(built);
    const std::vector<std::uint8_t> bytes = built->Save();
    NavMeshResult loaded = NavMesh::Load(bytes);
    ASSERT_TRUE(loaded) << loaded.error;
    // Saving the loaded mesh again has to give the same bytes, so nothing stored is lost or
    // altered on the way in.
    EXPECT_EQ(loaded.navMesh->Save(), bytes);
    EXPECT_EQ(loaded.navMesh->PolygonCount(), built->PolygonCount());
    EXPECT_FLOAT_EQ(loaded.navMesh->AgentRadius(), 0.5f);
    EXPECT_FLOAT_EQ(loaded.navMesh->AgentHeight(), 2.0f);

    // The straight line between each pair runs through at least one pillar, so the paths have to
    // turn and their corners are worth comparing. The second pair, for instance, meets the pillars
    // at (-8, -8) and (-8, 8).
    const Vector3 ends[][2] = {
        {{-18, 0, -18}, {18, 0, 18}}, {{-8, 0, -14}, {-8, 0, 14}}, {{0, 0, 0}, {12, 0, -12}}};
    for (const auto& e : ends) {
        NavPath a = built->CalculatePath(e[0], e[1]);
        NavPath b = loaded.navMesh->CalculatePath(e[0], e[1]);
        EXPECT_EQ(a.status, NavPathStatus::Complete);
        EXPECT_EQ(a.status, b.status);
        // Corners are compared exactly, with no tolerance: a loaded mesh must give the very same
        // path as the one it was saved from.
        EXPECT_EQ(a.corners, b.corners);
    }
    EXPECT_EQ(built->SamplePosition({3, 2, 4}, 3.0f), loaded.navMesh->SamplePosition({3, 2, 4}, 3.0f));
}

TEST(NavMeshSave, BrokenDataFailsToLoadWithAMessage) {
    auto mesh = BuildOrFail(WallLevel());
    ASSERT_TRUE(mesh);
    const std::vector<std::uint8_t> good = mesh->Save();

    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 10);
    std::vector<std::uint8_t> flipped = good;
    // Changes one byte in the middle and keeps the length, so the data has to be found corrupted
    // by its content and not by its size.
    flipped[good.size() / 2] ^= 0x5a;
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<std::uint8_t> garbage(4000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 131 + 7);
    std::vector<std::uint8_t> otherVersion = good;
    // The rest of the save is untouched. The test expects the message about the format version, so
    // that has to be judged before the data is reported as corrupted.
    otherVersion[4] = 9;

    const std::pair<const char*, const std::vector<std::uint8_t>*> cases[] = {
        {"", nullptr},  // empty span
        {"truncated", &truncated},
        {"truncated", &headerOnly},
        {"corrupted", &flipped},
        {"trailing", &trailing},
        {"not a baked navmesh", &garbage},
        {"format version", &otherVersion},
    };
    for (const auto& [expected, data] : cases) {
        NavMeshResult r = data ? NavMesh::Load(*data) : NavMesh::Load({});
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
    }
}

TEST(NavMesh, QueriesAreDeterministic) {
    auto a = BuildOrFail(Arena());
    auto b = BuildOrFail(Arena());
    ASSERT_TRUE(a && b);
    // Two separate builds of the same input are compared byte for byte, so a build whose result
    // depends on addresses or uninitialised memory would show up here.
    EXPECT_EQ(a->Save(), b->Save());
    EXPECT_EQ(a->CalculatePath({-15, 0, 3}, {15, 0, -3}).corners,
              b->CalculatePath({-15, 0, 3}, {15, 0, -3}).corners);
}

}  // namespace
