/*
 * Checks the training content in two ways. The TrainingContent tests read the JSON assets directly
 * and compare them with the assets they must match, without starting a runtime. The TrainingScenes
 * tests load the shipped scenes and check that the components and references the drills and the
 * task panel depend on are in place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/common/HUD.h"
#include "game/menu/SceneButton.h"
#include "game/progression/Achievement.h"
#include "game/tutorial/TaskManager.h"
#include "game/tutorial/TrainingCourse.h"
#include "game/tutorial/TutorialEnemy.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

using Json = ContentReader::Json;

Json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(VELKOR_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty, and that empty text is what gets parsed.
    return ContentReader::Parse(text.str(), path).root();
}

// Finds the first entry with this name. The result points into the list, so the list must outlive
// it; callers keep the parsed asset in a local for that reason.
const Json* Named(const Json& list, const std::string& name) {
    for (const Json& o : list)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// The main map's play screen, as the training copies it: without its task panel.
Json PlayScreenOf(const Json& scene, bool dropTaskPanel) {
    const Json* canvas = Named(scene.at("objects"), "Canvas");
    if (!canvas) return nullptr;
    const Json* play = Named(canvas->at("children"), "Play");
    if (!play) return nullptr;
    // Works on a copy because the scene passed in is const and the children may be replaced below.
    Json copy = *play;
    if (dropTaskPanel) {
        Json kept = Json::array();
        for (const Json& c : copy.at("children"))
            if (c.value("prefab", "") != "prefabs/task_panel") kept.push_back(c);
        // The remaining children keep their order, which matters because JSON arrays are compared
        // element by element.
        copy["children"] = kept;
    }
    return copy;
}

// Only the main map's side is filtered. A task panel in the training's play screen would therefore
// show up as a difference.
TEST(TrainingContent, TheTrainingPlaysWithTheMainMapsPlayScreen) {
    const Json main = PlayScreenOf(ReadAsset("scenes/into_the_dark.json"), true);
    const Json training = PlayScreenOf(ReadAsset("scenes/training.json"), false);
    ASSERT_FALSE(main.is_null());
    EXPECT_EQ(training, main)
        << "the training's play screen is not IntoTheDark's: run tools/make_training_scene.py";
}

// Tasks and achievement rows are paired by position, so adding, removing or moving one in either
// prefab means doing the same in the other.
TEST(TrainingContent, TheTasksAreTheAchievementsInTheirOrder) {
    const Json panel = ReadAsset("prefabs/task_panel.json").at("object");
    const Json screen = ReadAsset("prefabs/achievements_screen.json").at("object");
    const Json* list = Named(panel.at("children"), "TaskList");
    const Json* rows = Named(screen.at("children"), "Rows");
    ASSERT_TRUE(list && rows);
    ASSERT_EQ(list->at("children").size(), rows->at("children").size());
    const char* goalFields[] = {"neededCount",   "perMatch",         "killCount",
                                "bossKillCount", "runeCollectCount", "completeAchievementCount",
                                "playTime",      "garudaKill"};
    for (size_t i = 0; i < rows->at("children").size(); ++i) {
        const Json& row = rows->at("children")[i];
        const Json& task = list->at("children")[i];
        SCOPED_TRACE(row.value("name", ""));
        // The goal is read from the last component on both sides; a component appended after it
        // would be compared instead.
        const Json& rowGoal = row.at("components").back();
        const Json& taskGoal = task.at("components").back();
        // A field absent from both sides compares null with null and passes, while a field set on
        // one side only fails.
        for (const char* f : goalFields) EXPECT_EQ(taskGoal.value(f, Json()), rowGoal.value(f, Json())) << f;
        const Json* title = Named(task.at("children"), TaskManager::kTitleChild);
        const Json* rowTitle = Named(row.at("children"), "Title");
        ASSERT_TRUE(title && rowTitle);
        // The text component sits at a different place in each prefab: first on the task's title,
        // second on the row's.
        EXPECT_EQ(title->at("components")[0].at("text"), rowTitle->at("components")[1].at("text"));
    }
}

// The two scenes as shipped, loaded.
class TrainingScenes : public velkor::testing::ShippedScene {};

TEST_F(TrainingScenes, TheMainMapsTutorialScreenLeadsToTheTrainingAndItsPlayScreenHoldsTheTaskPanel) {
    Load("IntoTheDark");
    const BuildEntry* training = SceneManager::FindBuildEntry("Training");
    ASSERT_NE(training, nullptr);
    // Added after the scenes that were there before it, so no earlier build index moved.
    const BuildEntry* chest = SceneManager::FindBuildEntry("Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(training->index, chest->index + 1);
    GameObject* start = GameObject::Find("/Canvas/Tutorial/StartButton");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->GetComponent<SceneButton>(), nullptr);
    // The button stores a plain build index, so moving the training in the build list means
    // updating the button as well.
    EXPECT_EQ(start->GetComponent<SceneButton>()->sceneIndex, training->index);
    EXPECT_NE(start->GetComponent<Button>(), nullptr);

    GameObject* panel = GameObject::Find("/Canvas/Play/TaskPanel");
    ASSERT_NE(panel, nullptr);
    auto* tasks = panel->GetComponent<TaskManager>();
    ASSERT_NE(tasks, nullptr);
    // The reference is tested first, so an unassigned animator fails the check instead of being
    // dereferenced.
    EXPECT_TRUE(tasks->animator && tasks->animator->HasParameter("Open"));
    EXPECT_TRUE(tasks->taskListView && tasks->taskText && tasks->taskButton && tasks->completeMsg);
    // Ties the panel to nine achievements; this number changes whenever a task is added or
    // removed.
    EXPECT_EQ(tasks->taskListView->GetComponentsInChildren<Achievement>(true).size(), 9u);
}

TEST_F(TrainingScenes, TheTrainingYardIsWiredForItsDrills) {
    Load("Training");
    auto* course = Runtime::Current().FindObjectOfType<TrainingCourse>();
    ASSERT_NE(course, nullptr);
    EXPECT_NE(course->GetComponent<TutorialManager>(), nullptr);
    EXPECT_TRUE(course->promptPanel && course->stepText && course->promptText && course->controlText &&
                course->progressText && course->wellDone && course->briefingPanel && course->completePanel);
    // Fatal, so the loop below cannot pass by running over an empty list.
    ASSERT_EQ(course->targets.size(), 3u);
    for (const auto& target : course->targets) {
        ASSERT_TRUE(target);
        SCOPED_TRACE(target->gameObject()->name());
        EXPECT_TRUE(target->hUD);
        EXPECT_TRUE(target->_huDCanvas);
        ASSERT_TRUE(target->visualStateMachine);
        EXPECT_TRUE(target->visualStateMachine->HasParameter(TutorialEnemy::kHitEvent));
        EXPECT_NE(target->GetComponent<AudioSource>(), nullptr);
        EXPECT_NE(target->GetComponent<Collider>(), nullptr);
        // The layer is looked up by name, so the check survives a renumbering of the layers.
        EXPECT_EQ(target->gameObject()->layer(), LayerMask::NameToLayer("Enemy"));
    }
    GameObject* skip = GameObject::Find("/TrainingCanvas/Training/SkipButton");
    ASSERT_NE(skip, nullptr);
    // True only if the button and all its parents are active, so it can be seen as soon as the
    // scene loads.
    EXPECT_TRUE(skip->activeInHierarchy());
}

}  // namespace
