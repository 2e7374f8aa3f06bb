/*
 * Writes small JSON scenes and prefabs to a temporary folder, loads them and checks the resulting
 * objects, the errors for bad input and the frame on which a load takes effect. SceneFiles points
 * the asset database at that folder and fills the build list, through which most loads find their
 * file. The nesting tests mostly hand text straight to SceneLoader instead. Failing loads must
 * throw a LoadError that names the place in the file, and must leave no objects behind. The asset
 * root, build list and journal outlive a single test, so SetUp sets them afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Recorder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"

using namespace velkor;
using namespace velkor::testing;
namespace fs = std::filesystem;

namespace {

// Gives a test its own asset folder and a fresh runtime. The process id and test name in the path
// keep test processes that run side by side out of each other's files.
class SceneFiles : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
        root = fs::temp_directory_path() / ("velkor-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. A missing folder is
        // no error.
        fs::remove_all(root);
        // Missing parents are created too. A parameterised test needs that, because its name
        // contains a slash and so adds a folder level.
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        AssetDatabase::SetRoot(root.string());
        // The target path uses the prefab's own root name. An instance under another name
        // therefore works only if the loader remaps the path into that instance.
        Write("prefabs/enemy.json", R"({ "object": { "name": "Enemy", "components": [
              { "type": "Recorder", "label": "enemy", "count": 3, "target": "/Enemy/Model" } ],
              "children": [ { "name": "Model", "components": [ { "type": "Recorder", "label": "model" } ] } ] } })");
        // Manager comes first but refers to Spawn and Hero further down, so this also covers
        // references to objects that appear later in the file. "/Hero:Recorder" is an object path
        // followed by a component type. The override key ":Recorder" has an empty path and so
        // means the component on the instance's root, where 9 replaces the prefab's 3.
        Write("scenes/a.json", R"({
              // comments are allowed
              "objects": [
                { "name": "Manager", "components": [ { "type": "Recorder", "label": "manager",
                    "target": "/Spawn/Point1", "peer": "/Hero:Recorder" } ],
                  "children": [] },
                { "name": "Spawn", "children": [ { "name": "Point1", "position": [1, 0, 2] } ] },
                { "name": "Hero", "tag": "Player", "components": [ { "type": "Recorder", "label": "hero" } ] },
                { "prefab": "prefabs/enemy", "name": "Boss", "overrides": { ":Recorder": { "count": 9 } } }
              ] })");
        Write("scenes/b.json", R"({ "objects": [ { "name": "OnlyB" } ] })");
        // Entries hold the build index, the name and the path below the asset root without its
        // extension.
        SceneManager::SetBuildList({{0, "A", "scenes/a"}, {1, "B", "scenes/b"}});
    }
    // Runs before the members are destroyed, so the runtime is still alive when the files are
    // removed.
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it. It creates no folders; rel must lie in one that SetUp made.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    fs::path root;
    Runtime rt;
};

// No frame is stepped here, which is why the journal for the enemy label ends at OnEnable and has
// no Start.
TEST_F(SceneFiles, LoadsObjectsReferencesPrefabInstancesAndOverrides) {
    // Loads at once, without waiting for a frame. The entry is dereferenced unchecked, so the name
    // must be in the build list.
    Scene* s = SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("A"));
    EXPECT_EQ(SceneManager::GetActiveScene(), s);
    EXPECT_EQ(s->buildIndex, 0);
    auto* manager = GameObject::Find("/Manager")->GetComponent<Recorder>();
    EXPECT_EQ(manager->target.get(), GameObject::Find("/Spawn/Point1"));
    EXPECT_EQ(manager->peer.get(), GameObject::Find("Hero")->GetComponent<Recorder>());
    EXPECT_FLOAT_EQ(manager->target->transform()->position().z, 2.0f);
    GameObject* boss = GameObject::Find("/Boss");
    ASSERT_NE(boss, nullptr);
    auto* bossRec = boss->GetComponent<Recorder>();
    EXPECT_EQ(bossRec->count, 9);
    EXPECT_EQ(bossRec->target.get(),
              boss->transform()->Find("Model")->gameObject());  // remapped into the instance
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "Hero");
    // Every loaded component woke; the template did not.
    EXPECT_EQ(EntriesOf("enemy"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

// One malformed scene and the error it must give. The name becomes part of the test name, so it
// must be unique and made of letters, digits or underscores. The line counts from 1, and the
// reason is a piece of the message, not all of it.
struct Broken {
    const char* name;
    const char* text;
    int line;
    const char* reason;
};

class BrokenFiles : public SceneFiles, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenFiles, FailTheLoadWithFileLineColumnAndReason) {
    const Broken& b = GetParam();
    Write("scenes/bad.json", b.text);
    SceneManager::SetBuildList({{0, "Bad", "scenes/bad"}});
    try {
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("Bad"));
        // Reached only when nothing was thrown.
        FAIL() << "loaded a broken file";
    } catch (const LoadError& e) {
        // The line must match exactly because it is what leads an author to the mistake. The
        // column only has to be set, so the cases needn't count characters.
        EXPECT_NE(e.file.find("scenes/bad.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.line, b.line) << e.what();
        EXPECT_GT(e.column, 0);
        EXPECT_NE(e.reason.find(b.reason), std::string::npos) << e.what();
    }
    // Nothing of the broken file stays behind.
    EXPECT_EQ(GameObject::Find("X"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFiles,
    ::testing::Values(
        Broken{"BadJson", "{ \"objects\": [\n  { \"name\": \"X\" },\n  { \"name\": } ] }", 3, "bad JSON"},
        Broken{"UnknownType",
               "{ \"objects\": [\n { \"name\": \"X\",\n  \"components\": [ { \"type\": \"Nope\" } ] } ] }", 3,
               "unknown component type \"Nope\""},
        Broken{"UnknownField",
               "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\",\n    "
               "\"lable\": \"x\" } ] } ] }",
               3, "unknown field \"lable\""},
        Broken{"WrongValueType",
               "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\", "
               "\"count\": \"three\" } ] } ] }",
               2, "expected an integer"},
        Broken{"Dangling",
               "{ \"objects\": [\n { \"name\": \"X\", \"components\": [ { \"type\": \"Recorder\",\n "
               "\"target\": \"/Nowhere\" } ] } ] }",
               3, "dangling reference \"/Nowhere\""},
        Broken{"UnknownPrefab", "{ \"objects\": [\n\n { \"prefab\": \"prefabs/none\" } ] }", 3, "no prefab"},
        Broken{"UnknownKey", "{ \"objects\": [ { \"name\": \"X\",\n \"colour\": 1 } ] }", 2,
               "unknown key \"colour\""},
        Broken{"BadRotation",
               "{ \"objects\": [ { \"name\": \"X\", \"position\": [0, 0, 0],\n \"rotation\": [1, 2] } ] }", 2,
               "rotation: expected Euler degrees"},
        // Hostile values: each of these used to abort the game or slip through cut to size.
        Broken{"NameNotAString", "{ \"objects\": [\n { \"name\": null } ] }", 2, "name: expected a string"},
        Broken{"ComponentTypeNotAString",
               "{ \"objects\": [ { \"name\": \"X\",\n \"components\": [ { \"type\": 7 } ] } ] }", 2,
               "needs a \"type\""},
        Broken{"NumberPastADouble", "{ \"objects\": [ { \"name\": \"X\",\n \"position\": [1e309, 0, 0] } ] }",
               2, "number overflow"},
        Broken{"PositionPastAFloat",
               "{ \"objects\": [ { \"name\": \"X\",\n \"position\": [1e300, 0, 0] } ] }", 2,
               "position: expected [x, y, z]"},
        Broken{"LayerFarOutOfRange", "{ \"objects\": [ { \"name\": \"X\",\n \"layer\": 1e10 } ] }", 2,
               "out of range (0..31)"},
        Broken{"LayerThatWouldWrapToEight",
               "{ \"objects\": [ { \"name\": \"X\",\n \"layer\": 4294967304 } ] }", 2,
               "out of range (0..31)"},
        Broken{"CountBeyondInt",
               "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\", "
               "\"count\": 4294967296 } ] } ] }",
               2, "count: 4294967296 is out of range"},
        Broken{"HugeNegativeCount",
               "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\", "
               "\"count\": -1e300 } ] } ] }",
               2, "is out of range"},
        Broken{"FractionalCount",
               "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\", "
               "\"count\": 2.5 } ] } ] }",
               2, "expected an integer"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// Objects nested `levels` deep, the innermost named "Deepest".
std::string NestedScene(int levels) {
    std::string s = "{ \"objects\": [ ";
    for (int i = 1; i < levels; ++i) s += "{ \"name\": \"X\", \"children\": [ ";
    s += "{ \"name\": \"Deepest\" }";
    for (int i = 1; i < levels; ++i) s += " ] }";
    return s + " ] }";
}

// Runs a load and returns the full error text, with file and position, or "loaded" if it
// succeeded. A search for an expected message then fails in the latter case too. Exceptions of
// other types pass through.
std::string ReasonOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const LoadError& e) {
        return e.what();
    }
    return "loaded";
}

TEST_F(SceneFiles, NestingPastTheLimitsIsAnErrorNotACrash) {
    Scene* scene = rt.CreateScene("Deep");
    // Exactly at the limit must still load, and one level more must not.
    SceneLoader::LoadTextInto(NestedScene(SceneLoader::kMaxChildDepth), "deep.json", scene);
    EXPECT_NE(GameObject::Find("Deepest"), nullptr);
    // Takes the whole nest with it at once. Otherwise the checks at the end would find these
    // objects and not leftovers of the failed loads.
    rt.DestroyImmediate(GameObject::Find("/X"));

    EXPECT_NE(ReasonOf([&] {
                  SceneLoader::LoadTextInto(NestedScene(SceneLoader::kMaxChildDepth + 1), "deep.json", scene);
              }).find("nest deeper than 64 levels of children"),
              std::string::npos);
    // Far deeper than any stack would take: refused before anything recurses.
    EXPECT_NE(ReasonOf([&] {
                  SceneLoader::LoadTextInto(NestedScene(5000), "deep.json", scene);
              }).find("deep.json:1:"),
              std::string::npos);
    // The same text again, now for the reason. "nested deeper" is worded differently from the
    // "nest deeper than" above, so this tells the early refusal from the limit on children.
    EXPECT_NE(ReasonOf([&] {
                  SceneLoader::LoadTextInto(NestedScene(5000), "deep.json", scene);
              }).find("nested deeper"),
              std::string::npos);
    EXPECT_EQ(GameObject::Find("X"), nullptr);
    EXPECT_EQ(GameObject::Find("Deepest"), nullptr);
}

TEST_F(SceneFiles, PrefabChainsPastTheLimitAreAnError) {
    // prefabs/<tag>0 instances <tag>1, ... up to <tag><length - 1>, a plain object.
    auto chain = [&](const std::string& tag, int length) {
        // The last file has no next one to instance and holds the object named Last. Finding Last
        // proves that the whole chain was followed.
        for (int i = 0; i < length; ++i) {
            const std::string next = i + 1 < length ? "\"children\": [ { \"prefab\": \"prefabs/" + tag +
                                                          std::to_string(i + 1) + "\" } ]"
                                                    : "\"name\": \"Last\"";
            Write("prefabs/" + tag + std::to_string(i) + ".json", "{ \"object\": { " + next + " } }");
        }
    };
    Scene* scene = rt.CreateScene("Chain");
    chain("fits", SceneLoader::kMaxPrefabChain);
    SceneLoader::LoadTextInto(R"({ "objects": [ { "prefab": "prefabs/fits0", "name": "Top" } ] })",
                              "chain.json", scene);
    EXPECT_NE(GameObject::Find("Top"), nullptr);
    EXPECT_NE(GameObject::Find("Last"), nullptr);

    // One file more than allowed: with a limit of 16 these are long0 to long16.
    chain("long", SceneLoader::kMaxPrefabChain + 1);
    const std::string reason = ReasonOf([&] {
        SceneLoader::LoadTextInto(R"({ "objects": [ { "prefab": "prefabs/long0", "name": "Long" } ] })",
                                  "chain.json", scene);
    });
    EXPECT_NE(reason.find("more than 16 deep"), std::string::npos) << reason;
    // The error belongs to the file that asks for one prefab too many. long0 to long15 are 16
    // prefabs, so the request for long16 inside long15 is the one refused.
    EXPECT_NE(reason.find("long15.json:1:"), std::string::npos) << reason;
    EXPECT_EQ(GameObject::Find("Long"), nullptr);
}

// Counts its live instances, to see what a failed load leaves in memory.
class Counted : public Component {
   public:
    // Shared by all instances, so it can be read after the objects themselves are gone.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    // A copy made by the default constructor would not be counted but its destruction would, and
    // the count would drift below the truth.
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    static void Reflect(TypeBuilder<Counted>&) {}
};

TEST_F(SceneFiles, TheDeepestNestingTheLimitsAllowFitsTheStack) {
    // Every prefab of the longest chain nests children as deep as allowed before instancing the next:
    // the most recursion a file can ask of the loader.
    const int chain = SceneLoader::kMaxPrefabChain;
    // One less than the limit, because the object inside the wrappers takes the last level. With
    // limits of 64 and 16 that is 63 wrappers in each of 16 prefabs, 1008 nested objects above
    // Bottom.
    const int levels = SceneLoader::kMaxChildDepth - 1;
    for (int i = 0; i < chain; ++i) {
        // The text is built from the inside out: first the next instance, or Bottom in the last
        // file, then the wrappers around it.
        std::string inner = i + 1 < chain ? "{ \"prefab\": \"prefabs/deep" + std::to_string(i + 1) + "\" }"
                                          : "{ \"name\": \"Bottom\" }";
        for (int l = 0; l < levels; ++l)
            inner = std::string("{ \"name\": \"L\", \"children\": [ ").append(inner).append(" ] }");
        Write("prefabs/deep" + std::to_string(i) + ".json", "{ \"object\": " + inner + " }");
    }
    Scene* scene = rt.CreateScene("Deep");
    SceneLoader::LoadTextInto(R"({ "objects": [ { "prefab": "prefabs/deep0", "name": "Top" } ] })",
                              "deep.json", scene);
    // Bottom exists only if the loader got through the full depth and came back.
    EXPECT_NE(GameObject::Find("Bottom"), nullptr);
}

TEST_F(SceneFiles, AFailureHalfWayThroughAnObjectLeavesNothingBehind) {
    // Makes the type known by name, so the scene text can ask for it.
    TypeRegistry::Register<Counted>("Counted");
    // Layer 99 is outside 0..31 and stands in the last child, so the load fails when Done is
    // complete and Parent is still being built.
    Write("scenes/half.json", R"({ "objects": [
          { "name": "Done", "components": [ { "type": "Counted" } ] },
          { "name": "Parent", "components": [ { "type": "Counted" } ], "children": [
            { "name": "Child", "components": [ { "type": "Counted" } ] },
            { "name": "Broken", "components": [ { "type": "Counted" } ], "layer": 99 } ] } ] })");
    SceneManager::SetBuildList({{0, "Half", "scenes/half"}});
    EXPECT_THROW(SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("Half")), LoadError);
    // Counts the components themselves and not what Find can reach, so an object that was merely
    // detached from the scene would show up here.
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(SceneFiles, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    // Cleared before the first step, so the load has no frame in which it could activate the
    // scene.
    op->allowSceneActivation = false;
    // However many frames pass, the load waits at 0.9 with the old scene still in place.
    for (int i = 0; i < 5; ++i) rt.StepHeadless();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("/Manager"), nullptr);  // the old scene is still there
    EXPECT_EQ(GameObject::Find("/OnlyB"), nullptr);    // the new one not yet
    op->allowSceneActivation = true;
    // A single frame is enough to swap the scenes, since only the activation was left to do.
    rt.StepHeadless();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "B");
    EXPECT_EQ(GameObject::Find("/Manager"), nullptr);
    EXPECT_NE(GameObject::Find("/OnlyB"), nullptr);
}

TEST_F(SceneFiles, SynchronousLoadHappensAtTheEndOfTheFrameAndAdditiveLoadsJoin) {
    SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("A"));
    // Here 1 is the build index of B. The call only requests the load, so OnlyB must not exist
    // until the frame has been stepped.
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    EXPECT_EQ(GameObject::Find("/OnlyB"), nullptr);
    rt.StepHeadless();
    EXPECT_NE(GameObject::Find("/OnlyB"), nullptr);
    EXPECT_NE(GameObject::Find("/Manager"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load doesn't change the active scene, which is still A with index 0.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
    // Unloading also needs a frame to take effect.
    SceneManager::UnloadSceneAsync("B");
    rt.StepHeadless();
    EXPECT_EQ(GameObject::Find("/OnlyB"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    Debug::SetEcho(false);
    // An index outside the build list is reported straight away through LastError, with no frame
    // stepped. Echo is off because the error is expected.
    SceneManager::LoadScene(7);
    EXPECT_NE(SceneManager::LastError().find("no scene #7"), std::string::npos);
    Debug::SetEcho(true);
}

}  // namespace
