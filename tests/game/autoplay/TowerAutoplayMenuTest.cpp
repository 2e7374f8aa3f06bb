#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/TowerAutoplayBot.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace velkor;
using namespace VelkorProject;
using velkor::testing::Box;

namespace {

// A tower menu with the named controls the bot looks for, behaving as the game's menu does: the
// browse arrows move the shown archer (and the selection) one way or the other, a locked archer shows
// its lock, price and buy button, the buy button takes the price when the coins reach it, and the
// level buttons that are open can be pressed.
struct MenuCase {
    const char* name;
    int coins;
    std::array<bool, 3> owned;  // archer 0 is always owned
    // Levels 1 up to this number can be pressed; the rest are made non-interactable.
    int openLevels;
    // What the bot should end with.
    int boughtArcher1, boughtArcher2;
    // Differs from the archer shown at the start, which is 0, when the bot has to browse first.
    int shownAtPress;  // the archer shown when the level was pressed
    int levelPressed;
    int coinsLeft;
};

class TowerBotMenu : public velkor::testing::UiFixture, public ::testing::WithParamInterface<MenuCase> {
   protected:
    // The store is emptied before each case, since Browse writes selectedCharacter there and a
    // value left by one case could steer the next.
    void SetUp() override {
        UiFixture::SetUp();
        PlayerPrefs::Install(nullptr);
        PlayerPrefs::ResetMemoryStore();
    }
    void TearDown() override { PlayerPrefs::ResetMemoryStore(); }

    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 at,
                       std::function<void()> onClick) {
        auto* b = MakeWidget<Button>(parent, name, Box{at, {120, 60}});
        b->onClick.AddListener(std::move(onClick));
        return b;
    }
    Text* MakeLabel(GameObject* parent, const std::string& name, Vector2 at) {
        GameObject* box = MakeBox(parent, name, Box{at, {120, 40}});
        return box->AddComponent<Text>();
    }

    void Build(const MenuCase& c) {
        coins = c.coins;
        owned = c.owned;
        owned[0] = true;
        GameObject* canvas = MakeCanvas();
        // The handler reads the selection member when clicked, so the button can be made before
        // selection is assigned.
        MakeButton(canvas, "Start button", {0, 0}, [this] { selection->SetActive(true); });
        selection = MakeBox(canvas, "Character selection", Box{{0, 0}, {1900, 1000}});
        selection->SetActive(false);
        left = MakeButton(selection, "left", {-600, 0}, [this] { Browse(-1); })->gameObject();
        right = MakeButton(selection, "right", {600, 0}, [this] { Browse(1); })->gameObject();
        lock = MakeBox(selection, "Character lock", Box{{0, 200}, {80, 80}});
        buy = MakeButton(selection, "Buy button", {0, -200}, [this] {
                  // Coins equal to the price are enough: 1500 coins buy archer 1 and leave 0. With
                  // fewer the click changes nothing.
                  if (coins >= kPrices[shown]) {
                      coins -= kPrices[shown];
                      owned[shown] = true;
                      Show();
                  }
              })->gameObject();
        price = MakeLabel(selection, "Price label", {0, -300});
        coinLabel = MakeLabel(selection, "Coins label", {700, 450});
        for (int n = 1; n <= 5; ++n) {
            Button* level = MakeButton(selection, "Level button " + std::to_string(n),
                                       {-500.0f + 200.0f * static_cast<float>(n), -420}, [this, n] {
                                           // A press with a locked archer records nothing, so
                                           // pressed stays empty and the test loop keeps running.
                                           if (!owned[shown]) return;  // the warning, no level
                                           pressed.push_back(n);
                                           pressedWith.push_back(shown);
                                       });
            level->interactable = n <= c.openLevels;
        }
        // Comes last because Show uses the lock, labels and buttons made above.
        Show();
    }
    // Has no bounds check of its own: shown stays within 0 to 2 because Show hides the left arrow
    // at 0 and the right one at 2. The selection is stored even when the archer is locked.
    void Browse(int by) {
        shown += by;
        PlayerPrefs::SetInt("selectedCharacter", shown);
        Show();
    }
    // Has to follow every change to shown, owned or coins, or the bot would be looking at old
    // labels and buttons.
    void Show() {
        const bool locked = !owned[shown];
        lock->SetActive(locked);
        buy->SetActive(locked);
        price->gameObject()->SetActive(locked);
        price->set_text(std::to_string(kPrices[shown]));
        coinLabel->set_text(std::to_string(coins));
        left->SetActive(shown > 0);
        right->SetActive(shown < 2);
    }

    // Indexed by archer, like owned; archer 0 costs nothing because Build always marks it owned.
    static constexpr std::array<int, 3> kPrices{0, 1500, 4000};
    int coins = 0;
    std::array<bool, 3> owned{};
    int shown = 0;
    GameObject* selection = nullptr;
    GameObject *left = nullptr, *right = nullptr, *lock = nullptr, *buy = nullptr;
    Text *price = nullptr, *coinLabel = nullptr;
    // Filled together, so the same index gives a level and the archer shown when it was pressed.
    std::vector<int> pressed, pressedWith;
};

TEST_P(TowerBotMenu, BuysWhatTheCoinsReachThenPressesTheFurthestOpenLevel) {
    const MenuCase c = GetParam();
    Build(c);
    TowerAutoplayBot bot(1);
    // Stops at the first recorded press, or after 600 frames if none comes, which the assertion
    // below reports.
    for (int frame = 0; frame < 60 * 10 && pressed.empty(); ++frame) {
        bot.Act();
        Frame();
    }
    ASSERT_FALSE(pressed.empty()) << "no level was started";
    EXPECT_EQ(pressed.front(), c.levelPressed);
    EXPECT_EQ(pressedWith.front(), c.shownAtPress);
    // An archer must end up owned if it was at the start or the case expects a purchase, so an
    // unexpected purchase fails too.
    EXPECT_EQ(owned[1], c.owned[1] || c.boughtArcher1 != 0);
    EXPECT_EQ(owned[2], c.owned[2] || c.boughtArcher2 != 0);
    EXPECT_EQ(coins, c.coinsLeft);
}

// The coins decide the cases: 6000 pays 1500 and 4000 and leaves 500, while 5499 leaves 3999 after
// archer 1, one short of archer 2, so level 5 is pressed with archer 1. In the last case nothing
// is affordable, yet the bot must browse from archer 0 to the owned archer 1.
INSTANTIATE_TEST_SUITE_P(
    Menu, TowerBotMenu,
    ::testing::Values(MenuCase{"NoCoins", 0, {true, false, false}, 1, 0, 0, 0, 1, 0},
                      MenuCase{"JustThePrice", 1500, {true, false, false}, 1, 1, 0, 1, 1, 0},
                      MenuCase{"EnoughForBoth", 6000, {true, false, false}, 2, 1, 1, 2, 2, 500},
                      MenuCase{"OneShortOfTheSecond", 5499, {true, false, false}, 5, 1, 0, 1, 5, 3999},
                      MenuCase{"OwnedAlreadyKept", 100, {true, true, false}, 3, 0, 0, 1, 3, 100}),
    [](const ::testing::TestParamInfo<MenuCase>& i) { return std::string(i.param.name); });

}  // namespace
