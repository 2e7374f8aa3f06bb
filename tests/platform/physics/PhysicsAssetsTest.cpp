/*
 * Tests physics data that comes from files: scenes, prefabs, collider meshes and the settings
 * file. Each test writes its JSON into a scratch directory that SetUp makes the asset root, loads
 * it through the engine's own loaders, then runs frames or casts rays to see the result. The asset
 * root, asset cache and layer names are shared by the whole process, so TearDown puts them back.
 * The failure tests also check that a rejected file leaves the scene and the settings as they
 * were.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/AssetCache.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/ColliderMesh.h"
#include "tests/platform/physics/ComponentFixture.h"

namespace velkor::components_test {
namespace {

namespace fs = std::filesystem;

// Scenes, prefabs, meshes and settings written to a scratch assets directory.
class PhysicsAssets : public PhysicsComponents {
   protected:
    // The base is set up first and torn down last, so the runtime it provides is there for all the
    // work in between.
    void SetUp() override {
        PhysicsComponents::SetUp();
        // Process id and test name keep test processes that run side by side out of each other's
        // files.
        root = fs::temp_directory_path() / ("velkor-physics-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* d : {"scenes", "prefabs", "meshes", "config"}) fs::create_directories(root / d);
        AssetDatabase::SetRoot(root.string());
        // Tests reuse relative asset names such as config/physics.json, so nothing cached under an
        // earlier root may survive into this one.
        AssetCache::Clear();
        // The JSON below refers to layers by these names, while the masks and matrix checks use
        // the numbers 8 and 10.
        LayerMask::SetLayerName(8, "Player");
        LayerMask::SetLayerName(10, "Ground");
    }
    void TearDown() override {
        LayerMask::ResetNames();
        AssetDatabase::SetRoot("assets");
        AssetCache::Clear();
        fs::remove_all(root);
        PhysicsComponents::TearDown();
    }
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the caller loads it. The target's directory must already exist; SetUp makes the four in use.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // The path is only handed over as a name for the text; no such file is written.
    void LoadScene(const std::string& text) {
        SceneLoader::LoadTextInto(text, "scenes/test.json", rt.ActiveScene());
    }

    fs::path root;
};

// Both triangles are wound so that their normal points up: 0, 2, 1 gives (0, 8, -4). Halfway
// along, at z = 2, the surface is at y = 1.
constexpr const char* kRamp = R"({
  // a ramp rising from y = 0 at z = 0 to y = 2 at z = 4, two units wide
  "vertices": [[-1, 0, 0], [1, 0, 0], [1, 2, 4], [-1, 2, 4]],
  "triangles": [0, 2, 1, 0, 3, 2]
})";

TEST_F(PhysicsAssets, SceneFileDeclaresCollidersAndRigidbodies) {
    Write("meshes/ramp.json", kRamp);
    LoadScene(R"({ "objects": [
        { "name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
        { "name": "Ramp", "position": [10, 0, 0],
          "components": [ { "type": "MeshCollider", "mesh": "meshes/ramp" } ] },
        { "name": "Ball", "position": [0, 2, 0], "layer": "Player",
          "components": [ { "type": "SphereCollider", "radius": 0.25, "center": [0, 0.25, 0] },
                          { "type": "Rigidbody", "mass": 3, "constraints": ["FreezeRotation", "FreezePositionX"],
                            "drag": 0.5 },
                          { "type": "ConstantForce", "force": [0, 0, 0] } ] },
        { "name": "Pill", "position": [-5, 1, 0],
          "components": [ { "type": "CapsuleCollider", "height": 3, "direction": 2, "isTrigger": true },
                          { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] }
      ] })");
    auto* ball = GameObject::Find("Ball")->GetComponent<Rigidbody>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->mass, 3.0f);
    // The list of names in the file has to end up combined into one set of flags.
    EXPECT_EQ(ball->constraints,
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    auto* pill = GameObject::Find("Pill")->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(pill->isTrigger);
    EXPECT_EQ(pill->direction, 2);
    // The collider stands before the Rigidbody in the file, and must still find it.
    EXPECT_EQ(pill->attachedRigidbody(), GameObject::Find("Pill")->GetComponent<Rigidbody>());

    Frames(100);
    // The sphere's bottom (center offset 0.25, radius 0.25) rests on the floor.
    EXPECT_NEAR(ball->transform()->position().y, 0.0f, 0.02f);
    RaycastHit hit;
    // The ramp object is at x = 10, so this ray comes down on its middle line at z = 2, where the
    // height is 1.
    ASSERT_TRUE(Physics::Raycast({10, 10, 2}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ramp");
    EXPECT_NEAR(hit.point().y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider()->gameObject()->layer(), 0);
    // Only bit 10, Ground, is set in the mask, and the floor is 10 units below the start, within
    // the 20 allowed.
    EXPECT_TRUE(Physics::Raycast({0, 10, 5}, Vector3::down(), hit, 20.0f, 1 << 10));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Floor");
}

TEST_F(PhysicsAssets, ComponentFieldsAreCheckedWhenTheSceneLoads) {
    // The misspelt key "sise" must make the load fail rather than be skipped.
    EXPECT_THROW(LoadScene(R"({ "objects": [ { "name": "X", "components": [
                              { "type": "BoxCollider", "sise": [1, 1, 1] } ] } ] })"),
                 LoadError);
    // Caught by hand instead of with EXPECT_THROW because the reason text is checked as well.
    try {
        LoadScene(R"({ "objects": [ { "name": "X", "components": [
                     { "type": "Rigidbody", "constraints": "FreezeEverything" } ] } ] })");
        FAIL() << "loaded a bad constraint";
    } catch (const LoadError& e) {
        EXPECT_NE(e.reason.find("unknown constraint"), std::string::npos) << e.what();
    }
    // Both failed loads named an object X; neither may leave it behind in the scene.
    EXPECT_EQ(GameObject::Find("X"), nullptr);
}

TEST_F(PhysicsAssets, InstantiatedPrefabWithCollidersGetsItsOwnBody) {
    Write("prefabs/crate.json", R"({ "object": { "name": "Crate", "components": [
        { "type": "BoxCollider", "size": [1, 2, 1] },
        { "type": "Rigidbody", "mass": 4 } ],
        "children": [ { "name": "Handle", "position": [0, 1.25, 0],
                        "components": [ { "type": "SphereCollider", "radius": 0.25, "isTrigger": true } ] } ] } })");
    Floor();
    GameObject* prefab = SceneLoader::LoadPrefab("prefabs/crate");
    Frames(1);
    const size_t before = PhysicsSystem::Get().BodyCount();  // the floor only: templates have no body
    EXPECT_EQ(before, 1u);

    GameObject* a = Instantiate(prefab, Vector3{0, 3, 0}, Quaternion::identity());
    // Copies the instance, not the prefab, so the fields must survive a second round of copying.
    GameObject* b = Instantiate(a, Vector3{5, 6, 0}, Quaternion::identity());
    EXPECT_FLOAT_EQ(b->GetComponent<BoxCollider>()->size.y, 2.0f);
    EXPECT_FLOAT_EQ(b->GetComponent<Rigidbody>()->mass, 4.0f);
    Frames(1);
    // One body per crate: the Handle child has a collider but no Rigidbody, and adds no body of
    // its own.
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), before + 2);
    Frames(150);
    // The box is 2 high, so at rest its centre is 1 above the floor.
    EXPECT_NEAR(a->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(b->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(b->transform()->position().x, 5.0f, 0.01f);

    // The copy's trigger child is a shape of the copy's own body.
    RaycastHit hit;
    // Handle spans 1.0 to 1.5 above the crate's centre and the box ends at 1.0, so a ray from
    // above meets the trigger first.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Handle");
    EXPECT_EQ(hit.rigidbody(), b->GetComponent<Rigidbody>());

    Destroy(a);
    // The count is read after a frame has passed, which gives the destruction time to reach the
    // physics world.
    Frames(1);
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), before + 1);
}

// The file mixes layer names and plain numbers, and holds a comment, all of which the loader must
// accept.
TEST_F(PhysicsAssets, SettingsFileSetsGravityTriggersAndTheLayerMatrix) {
    Write("config/physics.json", R"({
        // falls faster, rays skip triggers, the player walks through the ground
        "gravity": [0, -20, 0],
        "queriesHitTriggers": false,
        "ignoreCollisions": [ ["Player", "Ground"], [12, 13] ]
    })");
    std::string error;
    ASSERT_TRUE(Physics::LoadSettings(&error)) << error;
    ExpectNear(Physics::gravity(), {0, -20, 0}, 0.0f);
    EXPECT_FALSE(Physics::queriesHitTriggers());
    // Asked in the opposite order to the file, since ignoring a pair works both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 12));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    SphereCollider* ball = Sphere("Ball", {0, 10, 0});
    Rigid(ball);
    Frames(25);
    // Velocity is updated before position, so n steps fall g * dt * dt * n(n + 1) / 2. For 25
    // steps that is 20 * 0.0004 * 325 = 2.6, which leaves the ball at 7.4.
    EXPECT_NEAR(ball->transform()->position().y, 10.0f - 20.0f * 0.0004f * 325.0f, 1e-3f);
}

// SetUp leaves config empty, so there is no settings file here; that counts as success and the
// defaults stay.
TEST_F(PhysicsAssets, MissingSettingsFileChangesNothing) {
    std::string error;
    EXPECT_TRUE(Physics::LoadSettings(&error));
    ExpectNear(Physics::gravity(), {0, -9.81f, 0}, 1e-6f);
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

struct BrokenSettings {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text;
    // Counted from 1, the line at which the loader must place the error.
    int line;
    const char* reason;
};

class BrokenPhysicsSettings : public PhysicsAssets, public ::testing::WithParamInterface<BrokenSettings> {};

TEST_P(BrokenPhysicsSettings, FailWithFileLineAndReasonAndChangeNothing) {
    const BrokenSettings& c = GetParam();
    Write("config/physics.json", c.text);
    std::string error;
    EXPECT_FALSE(Physics::LoadSettings(&error));
    EXPECT_NE(error.find("config/physics.json:" + std::to_string(c.line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Several cases hold a valid gravity of -1 ahead of the mistake, so a loader that applied
    // values while reading would fail here.
    ExpectNear(Physics::gravity(), {0, -9.81f, 0}, 1e-6f);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPhysicsSettings,
    ::testing::Values(
        BrokenSettings{"BadJson", "{\n \"gravity\": [0, -1, 0],\n }", 3, "bad JSON"},
        BrokenSettings{"UnknownKey", "{ \"gravity\": [0, -1, 0],\n  \"gravty\": [0, 0, 0] }", 2,
                       "unknown key \"gravty\""},
        BrokenSettings{"UnknownLayer",
                       "{ \"gravity\": [0, -1, 0],\n \"ignoreCollisions\": [ [\"Player\",\n \"Lava\"] ] }", 3,
                       "unknown layer \"Lava\""},
        BrokenSettings{"LayerOutOfRange", "{ \"ignoreCollisions\": [\n [8, 40] ] }", 2, "out of range"},
        BrokenSettings{"BadGravity", "{\n\n \"gravity\": [0, -1] }", 3, "expected \"gravity\": [x, y, z]"}),
    [](const ::testing::TestParamInfo<BrokenSettings>& i) { return std::string(i.param.name); });

TEST_F(PhysicsAssets, BrokenMeshFileIsLoggedAndTheColliderLeftOut) {
    Write("meshes/bad.json",
          "{ \"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],\n  \"triangles\": [0, 1, 7] }");
    (void)Debug::TakeLines();
    auto* mesh = Make("Bad")->AddComponent<MeshCollider>();
    mesh->mesh = "meshes/bad";
    // No frame runs before the log is read, so the load must have been tried by the time this ray
    // returns.
    EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, Vector3::down()));
    bool reported = false;
    for (const LogLine& l : Debug::TakeLines())
        if (l.text.find("meshes/bad.json:2:") != std::string::npos &&
            l.text.find("index 7") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);

    // Fixed and renamed, the same collider works.
    Write("meshes/good.json",
          "{ \"vertices\": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], \"triangles\": [0, 1, 2] }");
    mesh->mesh = "meshes/good";
    Physics::SyncTransforms();
    // The winding gives this triangle a normal of (0, -1, 0), away from the ray, so the hit also
    // shows that rays meet both sides.
    EXPECT_TRUE(Physics::Raycast({0.2f, 5, 0.2f}, Vector3::down()));
}

}  // namespace
}  // namespace velkor::components_test
