// MayaMahal plays with IntoTheDark's screens and hero: the scene holds copies of them
// (tools/sync_palace_canvas.py), and these checks fail when the copies drift or the palace's own
// parts (its home title, its round counter) are lost. Loaded, the copied play screen is wired to the
// palace's hero: the eased bars, the feedback layer and the task panel.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/common/HUD.h"
#include "game/palace/MayaMahalGameManager.h"
#include "game/player/Player.h"
#include "game/player/SliderSmoothFill.h"
#include "game/tutorial/TaskManager.h"
#include "game/ui/HeroFeedback.h"
#include "game/ui/ReviveSeconds.h"
#include "game/ui/UIManager.h"
#include "platform/core/ContentReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

using Json = ContentReader::Json;

const char* const kRerun = "MayaMahal's copy is not IntoTheDark's: run tools/sync_palace_canvas.py";

Json ReadScene(const std::string& name) {
    std::ifstream in(std::string(VELKOR_SOURCE_DIR) + "/assets/scenes/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return ContentReader::Parse(text.str(), name).root();
}

Json* Named(Json& list, const std::string& key, const std::string& value) {
    for (Json& o : list)
        if (o.value(key, "") == value) return &o;
    return nullptr;
}

class PalaceCopies : public ::testing::Test {
   protected:
    Json main = ReadScene("into_the_dark.json");
    Json palace = ReadScene("maya_mahal.json");

    Json* Canvas(Json& scene) { return Named(scene.at("objects"), "name", "Canvas"); }
    Json* Screen(Json& scene, const char* name) {
        Json* canvas = Canvas(scene);
        return canvas ? Named(canvas->at("children"), "name", name) : nullptr;
    }
    Json* Hero(Json& scene) { return Named(scene.at("objects"), "prefab", "prefabs/hero"); }
};

TEST_F(PalaceCopies, TheCanvasIsTheMainMapsBesideTheTitleAndTheRoundCounter) {
    Json* home = Screen(palace, "Home");
    Json* play = Screen(palace, "Play");
    ASSERT_TRUE(home && play && Screen(main, "Home") && Canvas(main));
    Json* title = Named(home->at("children"), "name", "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->at("components")[1].at("text"), "MAYA MAHAL");

    // Put the main map's title back and take the round counter out: what is left is the main map's.
    *title = *Named(Screen(main, "Home")->at("children"), "name", "Title");
    Json kept = Json::array();
    int rounds = 0;
    for (const Json& c : play->at("children")) {
        if (c.value("name", "") == "RoundText")
            ++rounds;
        else
            kept.push_back(c);
    }
    EXPECT_EQ(rounds, 1) << "the palace's play screen shows its round";
    play->at("children") = kept;
    EXPECT_EQ(*Canvas(palace), *Canvas(main)) << kRerun;
}

TEST_F(PalaceCopies, TheHeroIsTheMainMapsWhereThePalaceStartsHim) {
    Json* mine = Hero(palace);
    Json* theirs = Hero(main);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->at("position"), Json::array({0, 0, -12.5})) << "before the fountain, facing the gate";
    mine->erase("position");
    theirs->erase("position");
    EXPECT_EQ(*mine, *theirs) << kRerun;
}

// The palace as shipped, loaded.
class PalaceScreens : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load("MayaMahal"));
    }
};

TEST_F(PalaceScreens, TheCopiedPlayScreenIsWiredToThePalacesHero) {
    Player* hero = Player::instance;
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(UIManager::instance, nullptr);
    GameObject* play = UIManager::instance->gamePlayCanvas.get();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(hero->hUD.get(), nullptr);
    EXPECT_TRUE(hero->hUD->transform()->IsChildOf(play->transform()));
    // The eased fills are the ones in the palace's own hero bars, one each.
    ASSERT_TRUE(hero->healthFill && hero->manaFill);
    EXPECT_NE(hero->healthFill.get(), hero->manaFill.get());
    for (SliderSmoothFill* fill : {hero->healthFill.get(), hero->manaFill.get()})
        EXPECT_TRUE(fill->transform()->IsChildOf(hero->hUD->transform())) << fill->gameObject()->name();

    GameObject* feedback = GameObject::Find("/Canvas/Play/Feedback");
    ASSERT_NE(feedback, nullptr);
    EXPECT_NE(feedback->GetComponent<HeroFeedback>(), nullptr);
    GameObject* tasks = GameObject::Find("/Canvas/Play/TaskPanel");
    ASSERT_NE(tasks, nullptr);
    auto* manager = tasks->GetComponent<TaskManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->animator && manager->taskListView && manager->taskText && manager->taskButton &&
                manager->completeMsg);
    GameObject* seconds = GameObject::Find("/Canvas/Revive/Countdown/Seconds");
    ASSERT_NE(seconds, nullptr);
    EXPECT_NE(seconds->GetComponent<ReviveSeconds>(), nullptr);

    // The palace's controller still counts its rounds on the copied screen.
    ASSERT_NE(MayaMahalGameManager::instance, nullptr);
    Text* round = MayaMahalGameManager::instance->RoundText.get();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->gameObject(), GameObject::Find("/Canvas/Play/RoundText"));
}

}  // namespace
