/*
 * Tests the map panel, and the objects that outlive scene loads, in a small game whose lobby and
 * map both carry the same panel, advert controller and click sound. SetUp opens the lobby; the
 * tests then act through the static instance and step frames to let loads take effect. Because
 * both scenes hold the same objects, moving on to the map brings second copies, which the later
 * tests expect to vanish while the first ones keep their state.
 */
#include <gtest/gtest.h>

#include "game/ads/GoogleMobileAdsController.h"
#include "game/menu/DisplayMaps.h"
#include "game/menu/LobbyMenu.h"
#include "game/menu/MapInfo.h"
#include "game/player/SoundManager.h"
#include "game/progression/SavedKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"
#include "tests/game/loading/LoadingFixture.h"

using namespace velkor;
using frontdoor_testing::LoadingFixture;

namespace {

// A map panel as the scenes carry it, with a click sound beside it.
constexpr const char* kPanelObjects = R"(
    { "name": "MapsCanvas", "components": [ { "type": "MapsCanvas", "masterPanel": "/MapsCanvas/Master",
        "MapsPanel": "/MapsCanvas/Master/Maps", "InfoPanel": "/MapsCanvas/Master/Info",
        "infoImage": "/MapsCanvas/Master/Info/Picture:Image" } ],
      "children": [ { "name": "Master", "active": false, "children": [
        { "name": "Maps", "children": [ { "name": "Card", "components": [ { "type": "MapInfo", "infoSprite": "dark_arena" } ] } ] },
        { "name": "Info", "active": false, "children": [ { "name": "Picture", "components": [ { "type": "Image" } ] } ] } ] } ] },
    { "name": "Ads", "components": [ { "type": "GoogleMobileAdsController" } ] },
    { "name": "Sound", "components": [ { "type": "AudioSource" },
        { "type": "SoundManager", "audioSource": "/Sound:AudioSource", "buttonClickAudioClip": "click" } ] })";

class MapPanel : public LoadingFixture {
   protected:
    void SetUp() override {
        // Must come first: it creates the folders and the build list, and writes the plain lobby
        // and map files that are replaced below.
        LoadingFixture::SetUp();
        // Without this the first pass through the loading screen would end at the welcome instead
        // of the chosen map.
        VelkorProject::SavedKeys::FirstRun.SetString("true");
        Write("click.json", R"({ "duration": 0.05, "layers": [ { "wave": "square" } ] })");
        Write(
            "scenes/lobby.json",
            std::string(R"({ "objects": [ { "name": "Lobby", "components": [ { "type": "LobbyMenu" } ] },)") +
                kPanelObjects + "] }");
        // The map has the panel but no LobbyMenu, and its Master is written inactive, so a panel
        // seen open over the map was not opened by a menu there.
        Write("scenes/map.json",
              std::string(R"({ "objects": [ { "name": "Arena" },)") + kPanelObjects + "] }");
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry(1));
        // One frame lets the lobby open the panel. Whatever has sounded by then is discarded, so a
        // test counts its own clicks only.
        rt.StepHeadless();
        (void)AudioSystem::Current().TakePlaybacks();
    }

    static MapsCanvas* Panel() { return MapsCanvas::instance; }
    // Counts the clicks since the playbacks were last taken, so calling it twice in a row does not
    // give the same number twice.
    static int Clicks() {
        int n = 0;
        for (const Playback& p : AudioSystem::Current().TakePlaybacks()) n += p.clip == "click" ? 1 : 0;
        return n;
    }
};

TEST_F(MapPanel, TheLobbyOpensThePanelAndChoosingAMapGoesThroughTheLoadingScreen) {
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->masterPanel->activeSelf());
    Panel()->LoadIntoTheDark();
    EXPECT_FALSE(Panel()->masterPanel->activeSelf());
    // The map's own call and the load both sound the click.
    rt.StepHeadless();
    EXPECT_EQ(Clicks(), 2);
    // After one frame only the loading screen is open; the chosen map waits in sceneToLoad until
    // the pass completes.
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_EQ(LoadingSceneManager::sceneToLoad, MapsCanvas::kIntoTheDark);
    EXPECT_EQ(RunUntilLeft(), MapsCanvas::kIntoTheDark);
}

TEST_F(MapPanel, ChoosingTheMapAlreadyOpenOnlyClosesThePanel) {
    Panel()->LoadIntoTheDark();
    RunUntilLeft();
    ASSERT_EQ(ActiveIndex(), MapsCanvas::kIntoTheDark);
    // Kept to recognise this very object later: a reload would leave the same index and name but
    // build another Arena.
    GameObject* arena = rt.Find("Arena");
    ASSERT_NE(arena, nullptr);
    Panel()->DisplayMasterPanel(true);
    Panel()->LoadScene(MapsCanvas::kIntoTheDark);
    EXPECT_FALSE(Panel()->masterPanel->activeSelf());
    // A requested load opens its scene at the end of a frame, so stepping on gives an unwanted
    // reload the chance to show.
    rt.StepHeadless();
    rt.StepHeadless();
    EXPECT_EQ(ActiveIndex(), MapsCanvas::kIntoTheDark);
    EXPECT_EQ(rt.Find("Arena"), arena) << "the open map was loaded again";
}

TEST_F(MapPanel, TheInfoPageShowsTheChosenMapsPictureAndGoesBack) {
    MapInfo* card = FindObjectOfType<MapInfo>();
    ASSERT_NE(card, nullptr);
    card->ShowInfo();
    // The two pages swap: showing the information hides the list, and going back reverses both
    // flags.
    EXPECT_FALSE(Panel()->MapsPanel->activeSelf());
    EXPECT_TRUE(Panel()->InfoPanel->activeSelf());
    EXPECT_EQ(Panel()->infoImage->sprite, "dark_arena");
    Panel()->HideInfoPanel();
    EXPECT_TRUE(Panel()->MapsPanel->activeSelf());
    EXPECT_FALSE(Panel()->InfoPanel->activeSelf());
}

TEST_F(MapPanel, AMapsButtonOpensThePanelAgain) {
    // The lobby has already opened the panel, so it is closed first; otherwise the check would
    // pass even if Display did nothing.
    Panel()->DisplayMasterPanel(false);
    GameObject::Create("MapsButton")->AddComponent<DisplayMaps>()->Display();
    EXPECT_TRUE(Panel()->masterPanel->activeSelf());
}

// Every later scene brings its own copy of the two objects that live across loads; the copy goes at
// the end of its first frame and the first object stays, with everything set on it.
template <typename T>
void ExpectOneSurvivor(LoadingFixture& fixture, Runtime& rt, int sceneIndex) {
    T* first = T::instance;
    ASSERT_NE(first, nullptr);
    const std::int64_t id = first->GetInstanceID();
    // A copy from the scene file arrives under the file's own name, so the new name, together with
    // the instance id, tells the survivor from a copy.
    first->gameObject()->set_name("Original");
    // The second pass shows that the survivor also withstands a load after it has already outlived
    // one copy.
    for (int pass = 0; pass < 2; ++pass) {
        SceneManager::LoadSceneNow(*SceneManager::FindBuildEntry(sceneIndex));
        rt.StepHeadless();
        const std::vector<T*> all = FindObjectsOfType<T>(true);
        // Fatal because all[0] is read next. It leaves only this helper, and the calling test
        // carries on.
        ASSERT_EQ(all.size(), 1u) << "pass " << pass;
        EXPECT_EQ(all[0]->GetInstanceID(), id);
        EXPECT_EQ(T::instance, all[0]);
        EXPECT_EQ(all[0]->gameObject()->name(), "Original");
        EXPECT_TRUE(all[0]->gameObject()->scene()->isPersistent);
    }
    (void)fixture;
}

TEST_F(MapPanel, ALaterCopyOfTheMapPanelRemovesItself) {
    // Closed beforehand so that the last check can tell the survivor's state was kept through both
    // loads.
    Panel()->DisplayMasterPanel(false);
    ExpectOneSurvivor<MapsCanvas>(*this, rt, MapsCanvas::kIntoTheDark);
    // The copy's own panel never shows over the map.
    EXPECT_FALSE(Panel()->masterPanel->activeSelf());
}

TEST_F(MapPanel, ALaterCopyOfTheAdvertControllerRemovesItself) {
    ExpectOneSurvivor<GoogleMobileAdsController>(*this, rt, MapsCanvas::kIntoTheDark);
}

// Needs a runtime that ends in mid-test, so it uses no fixture and registers the game types
// itself. The inner block destroys the runtime, and both static pointers must then be null, or the
// next runtime in the process would start with pointers to destroyed objects.
TEST(SurvivingObjects, LeaveNoInstanceBehindWhenTheGameEnds) {
    VelkorProject::RegisterGameTypes();
    {
        Runtime rt;
        GameObject::Create("MapsCanvas")->AddComponent<MapsCanvas>();
        GameObject::Create("Ads")->AddComponent<GoogleMobileAdsController>();
        rt.StepHeadless();
        // Proves that the pointers were set at all; without this, the null checks after the block
        // would hold even if nothing had been cleared.
        ASSERT_NE(MapsCanvas::instance, nullptr);
        ASSERT_NE(GoogleMobileAdsController::instance, nullptr);
    }
    EXPECT_EQ(MapsCanvas::instance, nullptr);
    EXPECT_EQ(GoogleMobileAdsController::instance, nullptr);
}

}  // namespace
