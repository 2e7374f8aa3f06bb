/*
 * Runs navigation through a headless runtime: a test builds a small level from objects, adds a
 * surface and usually an agent, then asks for destinations or steps frames and looks at the
 * results. The surface gets its mesh from the scene's walkable geometry or from a baked file, so
 * both routes are covered, along with the ways they fail. Baked files live under a folder made for
 * each test, which the asset root points to while the test runs. Settings are changed before the
 * first frame or destination request, since the mesh is made from them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/LayerMask.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/WalkableGeometry.h"
#include "tests/platform/nav/NavSceneFixture.h"

using namespace velkor;
using namespace velkor::nav::test;
namespace fs = std::filesystem;

namespace {

// Gives each test an asset root of its own, so relative names such as "navmesh/wall.navmesh"
// resolve to files the test wrote itself.
class SurfaceTest : public NavScene {
   protected:
    void SetUp() override {
        NavScene::SetUp();
        // The process id keeps parallel test runs apart and the test name keeps tests within one
        // run apart. A parameterised test has a slash in its name, so the path can be nested.
        root = fs::temp_directory_path() / ("velkor-nav-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an earlier run is cleared before the new one
        // is made.
        fs::remove_all(root);
        fs::create_directories(root / "navmesh");
        AssetDatabase::SetRoot(root.string());
    }
    void TearDown() override {
        // The asset root is static state that outlives the fixture, so it is put back before the
        // folder goes.
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
        NavScene::TearDown();
    }
    fs::path root;
};

// Both pieces of text have to be in the same line and at exactly this level; a match spread over
// two lines does not count.
bool LogHas(const std::vector<LogLine>& lines, LogLevel level, const std::string& a, const std::string& b) {
    for (const LogLine& l : lines)
        if (l.level == level && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos)
            return true;
    return false;
}

// One way for a surface to end up without a mesh. `build` runs after the surface is added but
// before the first frame, and `reason` is a part of the message, not all of it.
struct BrokenLevel {
    const char* name;
    void (*build)(SurfaceTest& t, NavMeshSurface& surface);
    const char* reason;
};

// The builders below are free functions and can't reach the protected helpers, so these are made
// public here. Their downcast from SurfaceTest holds because this suite is their caller and passes
// itself.
class BrokenLevels : public SurfaceTest, public ::testing::WithParamInterface<BrokenLevel> {
   public:
    using NavScene::Box;
    using NavScene::Floor;
};

TEST_P(BrokenLevels, ReportTheSceneAndReasonAndAgentsStayPut) {
    // The helpers are called without a scene, so Cave is made active first for the objects to land
    // in it and the error to name it.
    Scene* cave = rt.CreateScene("Cave");
    rt.SetActiveScene(cave);
    NavMeshSurface* surface = Surface();
    GetParam().build(*this, *surface);
    NavMeshAgent* agent = Agent({2, 0, 2});
    Frames(1);

    EXPECT_FALSE(surface->hasNavMesh());
    EXPECT_NE(surface->lastError().find("scene \"Cave\""), std::string::npos) << surface->lastError();
    EXPECT_NE(surface->lastError().find(GetParam().reason), std::string::npos) << surface->lastError();
    EXPECT_TRUE(LogHas(Debug::TakeLines(), LogLevel::Error, "\"Cave\"", GetParam().reason));

    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    Frames(10);
    // Compared exactly: an agent without a mesh must not drift at all over the ten frames.
    EXPECT_EQ(agent->transform()->position(), (Vector3{2, 0, 2}));
}

void Nothing(SurfaceTest&, NavMeshSurface&) {}
// There are triangles here, so the failure is about walkable area and not about empty input.
void ThinPillar(SurfaceTest& t, NavMeshSurface&) {
    static_cast<BrokenLevels&>(t).Box("Pillar", {0, 1.5f, 0}, {0.5f, 3, 0.5f});
}
// Layer 5 is bit value 32 and the mask is 1, so they share no bit and the floor is left out. The
// result is the same error as for an empty scene.
void FloorOnAnotherLayer(SurfaceTest& t, NavMeshSurface& s) {
    static_cast<BrokenLevels&>(t).Floor(-10, -10, 10, 10)->set_layer(5);
    s.layerMask.value = 1 << 0;
}
void BadCellSize(SurfaceTest& t, NavMeshSurface& s) {
    static_cast<BrokenLevels&>(t).Floor(-10, -10, 10, 10);
    s.cellSize = 0.0f;
}
void MissingFile(SurfaceTest& t, NavMeshSurface& s) {
    static_cast<BrokenLevels&>(t).Floor(-10, -10, 10, 10);  // not used: the file is what counts
    s.bakedAsset = "navmesh/none.navmesh";
}
// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// surface reads the file.
void BrokenFile(SurfaceTest&, NavMeshSurface& s) {
    std::ofstream(fs::path(AssetDatabase::Root()) / "navmesh/junk.navmesh") << "not a navigation mesh at all";
    s.bakedAsset = "navmesh/junk.navmesh";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevels,
    ::testing::Values(BrokenLevel{"NoGeometry", Nothing, "input is empty"},
                      BrokenLevel{"NothingWideEnough", ThinPillar, "no walkable area"},
                      BrokenLevel{"FloorOnAnotherLayer", FloorOnAnotherLayer, "input is empty"},
                      BrokenLevel{"BadCellSize", BadCellSize, "cellSize must be positive"},
                      BrokenLevel{"MissingBakedFile", MissingFile, "cannot read"},
                      BrokenLevel{"BrokenBakedFile", BrokenFile, "not a baked navmesh"}),
    [](const ::testing::TestParamInfo<BrokenLevel>& i) { return std::string(i.param.name); });

// A floor sheet wound the other way round (counter-clockwise seen from above), as a source with
// the right-handed convention would hand it over.
class MirroredSheet : public Component, public WalkableGeometry {
   public:
    void AppendWalkableTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override {
        // The lists are shared with other sources, so indices start after the vertices already
        // there: with 8 present, the triangles are 8, 9, 10 and 8, 10, 11.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

TEST_F(SurfaceTest, SourcesOfEitherWindingBakeTogether) {
    rt.CreateGameObject("Ground")->AddComponent<MirroredSheet>();
    // The wall as a turned and mirrored box: scale -1 on x flips its winding too.
    GameObject* wall = Box("Wall", {0, 1.5f, 0}, {16, 3, 2});
    // A quarter turn about y makes the 16 by 2 box 2 wide in x and 16 long in z, which is the
    // footprint InWallFootprint tests.
    wall->transform()->set_eulerAngles({0, 90, 0});
    wall->transform()->set_localScale({-1, 1, 1});
    NavMeshSurface* surface = Surface();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({10, 0, 0})) << surface->lastError();
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_FALSE(InWallFootprint(agent->transform()->position(), 0.3f));
            return agent->hasPath() && agent->remainingDistance() < 0.06f;
        },
        20.0f));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {10, 0, 0}), 0.1f);
}

TEST_F(SurfaceTest, DisabledBoxesAndInactiveObjectsDoNotCount) {
    Floor(-20, -20, 20, 20);
    GameObject* wall = Box("Wall", {0, 1.5f, 0}, {2, 3, 16});
    GameObject* other = Box("Other", {10, 1.5f, 0}, {2, 3, 16});
    wall->GetComponent<NavMeshBox>()->set_enabled(false);
    other->SetActive(false);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // A mask of -1 has every bit set, so layers drop nothing and the two switched-off boxes are
    // left out for their state alone. Counting one of them would give 72 indices.
    NavMeshSurface::CollectGeometry(*rt.ActiveScene(), LayerMask{-1}, vertices, indices);
    EXPECT_EQ(indices.size(), 36u);  // the floor's twelve triangles only

    Surface();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    // The line from x = -10 to 15 is 25 long and crosses the places of both boxes, so a box that
    // still counted would lengthen the path.
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    Frames(1);
    // A straight walk: neither box stands in the way.
    EXPECT_NEAR(agent->remainingDistance(), 25.0f, 0.1f);
}

TEST_F(SurfaceTest, BakedFileStandsInForTheGeometry) {
    Scene* level = rt.ActiveScene();
    BuildWallLevel(level);
    std::string error;
    ASSERT_TRUE(NavMeshSurface::BakeToFile(*level, (root / "navmesh/wall.navmesh").string(), &error))
        << error;
    // With the wall level unloaded, the mesh used below can only come from the file.
    rt.UnloadSceneNow(level);

    // A scene with no geometry at all, only the baked file.
    NavMeshSurface* surface = Surface();
    surface->bakedAsset = "navmesh/wall.navmesh";
    NavMeshAgent* agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({10, 0, 0})) << surface->lastError();
    EXPECT_TRUE(surface->hasNavMesh());
    EXPECT_TRUE(surface->lastError().empty());
    ASSERT_TRUE(RunUntil(
        [&] {
            EXPECT_FALSE(InWallFootprint(agent->transform()->position(), 0.3f));
            return agent->hasPath() && agent->remainingDistance() < 0.06f;
        },
        20.0f));

    EXPECT_EQ(NavMeshSurface::BakeSceneToFile("Nowhere", (root / "x.navmesh").string()),
              "no loaded scene \"Nowhere\"");
}

TEST_F(SurfaceTest, BakeAgainTakesUpNewGeometryAndAgentsKeepTheirDestinations) {
    Floor(-20, -20, 20, 20);
    NavMeshSurface* surface = Surface();
    NavMeshAgent* agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    Frames(2);
    EXPECT_NEAR(agent->remainingDistance(), 20.0f, 0.5f);

    Box("Wall", {0, 1.5f, 0}, {2, 3, 16});
    ASSERT_TRUE(surface->Bake());
    EXPECT_TRUE(agent->isOnNavMesh());
    Frames(2);
    EXPECT_TRUE(agent->hasPath());
    // Passing the wall's corner at (-1, 8) costs hypot(9, 8), about 12.04, on either side. Twice
    // that less 1 for the ground already walked is about 23.1, which the old straight path of 20
    // can't reach.
    EXPECT_GT(agent->remainingDistance(), 2.0f * std::hypot(9.0f, 8.0f) - 1.0f);
}

TEST_F(SurfaceTest, SceneFileDeclaresSurfaceBoxesAndAgents) {
    Scene* scene = rt.CreateScene("Yard");
    rt.SetActiveScene(scene);  // where Instantiate puts the copy
    SceneLoader::LoadTextInto(R"({ "objects": [
        { "name": "Navigation", "components": [ { "type": "NavMeshSurface", "agentRadius": 0.4, "cellSize": 0.2 } ] },
        { "name": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "NavMeshBox", "size": [40, 1, 40] } ] },
        { "name": "Wall", "components": [ { "type": "NavMeshBox", "center": [0, 1.5, 0], "size": [2, 3, 16] } ] },
        { "name": "Runner", "position": [-10, 0, 0],
          "components": [ { "type": "NavMeshAgent", "speed": 6, "stoppingDistance": 0.5, "updateRotation": false } ] }
      ] })",
                              "yard.json", scene);
    auto* agent = GameObject::Find("/Runner")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 6.0f);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_FLOAT_EQ(GameObject::Find("/Navigation")->GetComponent<NavMeshSurface>()->agentRadius, 0.4f);

    // Copies carry the settings and join at their own Start.
    NavMeshAgent* copy = Instantiate(agent, Vector3{-10, 0, 5}, Quaternion::identity());
    EXPECT_FLOAT_EQ(copy->speed, 6.0f);
    EXPECT_FALSE(copy->isOnNavMesh());
    Frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(copy->isOnNavMesh());

    // Reached by name as scripts do.
    const TypeInfo* type = TypeRegistry::Find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindMethod("SetDestination"), nullptr);
    ASSERT_NE(type->FindMember("remainingDistance"), nullptr);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    Frames(1);
    EXPECT_GT(type->FindMember("remainingDistance")->get(*agent).get<float>(), 20.0f);
    // A velocity of zero alone would also hold for an agent still waiting for its path, so a
    // pending path keeps the loop going.
    ASSERT_TRUE(RunUntil([&] { return agent->velocity() == Vector3{} && !agent->pathPending(); }, 10.0f));
    // Halted within the frame that brought it inside its stopping distance (0.2 units at 6/s).
    EXPECT_LE(agent->remainingDistance(), 0.5f);
    // A step is 6 / 30 = 0.2 units, so the frame that crosses 0.5 ends between 0.3 and 0.5.
    // Stopping below 0.25 would mean the agent went on for another frame.
    EXPECT_GT(agent->remainingDistance(), 0.25f);
}

}  // namespace
