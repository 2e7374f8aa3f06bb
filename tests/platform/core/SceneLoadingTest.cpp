#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Recorder.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"

using namespace velkor;
using namespace velkor::testing;
namespace fs = std::filesystem;

namespace {

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
        root = fs::temp_directory_path() / ("velkor-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        AssetDatabase::SetRoot(root.string());
        Write("prefabs/enemy.json", R"({ "object": { "name": "Enemy", "components": [
              { "type": "Recorder", "label": "enemy", "count": 3, "target": "/Enemy/Model" } ],
              "children": [ { "name": "Model", "components": [ { "type": "Recorder", "label": "model" } ] } ] } })");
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
        SceneManager::SetBuildList({{0, "A", "scenes/a"}, {1, "B", "scenes/b"}});
    }
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    fs::path root;
    Runtime rt;
};

TEST_F(SceneFiles, LoadsObjectsReferencesPrefabInstancesAndOverrides) {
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
    EXPECT_EQ(bossRec->target.get(), boss->transform()->Find("Model")->gameObject());  // remapped into the instance
    EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "Hero");
    // Every loaded component woke; the template did not.
    EXPECT_EQ(EntriesOf("enemy"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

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
        FAIL() << "loaded a broken file";
    } catch (const LoadError& e) {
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
        Broken{"UnknownType", "{ \"objects\": [\n { \"name\": \"X\",\n  \"components\": [ { \"type\": \"Nope\" } ] } ] }", 3,
               "unknown component type \"Nope\""},
        Broken{"UnknownField", "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\",\n    \"lable\": \"x\" } ] } ] }",
               3, "unknown field \"lable\""},
        Broken{"WrongValueType", "{ \"objects\": [ { \"name\": \"X\", \"components\": [\n  { \"type\": \"Recorder\", \"count\": \"three\" } ] } ] }",
               2, "expected an integer"},
        Broken{"Dangling", "{ \"objects\": [\n { \"name\": \"X\", \"components\": [ { \"type\": \"Recorder\",\n \"target\": \"/Nowhere\" } ] } ] }",
               3, "dangling reference \"/Nowhere\""},
        Broken{"UnknownPrefab", "{ \"objects\": [\n\n { \"prefab\": \"prefabs/none\" } ] }", 3, "no prefab"},
        Broken{"UnknownKey", "{ \"objects\": [ { \"name\": \"X\",\n \"colour\": 1 } ] }", 2, "unknown key \"colour\""},
        Broken{"BadRotation", "{ \"objects\": [ { \"name\": \"X\", \"position\": [0, 0, 0],\n \"rotation\": [1, 2] } ] }", 2,
               "rotation: expected Euler degrees"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

TEST_F(SceneFiles, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) rt.StepHeadless();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("/Manager"), nullptr);  // the old scene is still there
    EXPECT_EQ(GameObject::Find("/OnlyB"), nullptr);    // the new one not yet
    op->allowSceneActivation = true;
    rt.StepHeadless();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "B");
    EXPECT_EQ(GameObject::Find("/Manager"), nullptr);
    EXPECT_NE(GameObject::Find("/OnlyB"), nullptr);
}

TEST_F(SceneFiles, SynchronousLoadHappensAtTheEndOfTheFrameAndAdditiveLoadsJoin) {
    SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry("A"));
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    EXPECT_EQ(GameObject::Find("/OnlyB"), nullptr);
    rt.StepHeadless();
    EXPECT_NE(GameObject::Find("/OnlyB"), nullptr);
    EXPECT_NE(GameObject::Find("/Manager"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
    SceneManager::UnloadSceneAsync("B");
    rt.StepHeadless();
    EXPECT_EQ(GameObject::Find("/OnlyB"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    Debug::SetEcho(false);
    SceneManager::LoadScene(7);
    EXPECT_NE(SceneManager::LastError().find("no scene #7"), std::string::npos);
    Debug::SetEcho(true);
}

}  // namespace
