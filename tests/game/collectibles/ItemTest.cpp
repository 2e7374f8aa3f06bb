/*
 * Checks the three usable items: their stored counts, their labels, when a use is refused and what
 * a granted use does. Each control reads and writes its stock in the preferences store and shows
 * it in countText, and UpdateCount is what brings the label level with the store. Use spends one
 * piece and starts the effect on the hero. Effects that last or land later, the shield and the
 * Brahmastra, are followed by letting game time pass. Played empties its list on each call, so a
 * sound is seen by the first check after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/ShieldItem.h"
#include "game/enemies/Enemy.h"
#include "game/progression/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

class Items : public collecttest::Collectibles {
   protected:
    void SetUp() override {
        Collectibles::SetUp();
        // The build flag is process-wide and one test flips it, so it is handed to the state scope
        // to be restored.
        state.Keep(Application::isDevelopmentBuild);
    }
    // The item's control on the play screen, with its counter.
    template <typename T>
    T* Control(const char* name) {
        GameObject* go = GameObject::Create(name);
        // Stays inactive until countText is assigned, so the label is in place when the item
        // becomes active.
        go->SetActive(false);
        T* item = go->AddComponent<T>();
        item->countText = GameObject::Create(std::string(name) + "Count")->AddComponent<Text>();
        go->SetActive(true);
        return item;
    }
};

TEST_F(Items, AFreshInstallationShowsNoneOrAHundredInADevelopmentBuild) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        // Starts each round without saved counts; a count kept from the first round would hide the
        // development default in the second.
        PlayerPrefs::ResetMemoryStore();
        Application::isDevelopmentBuild = dev;
        auto* health = Control<HealthItem>("Health");
        auto* shield = Control<ShieldItem>("Shield");
        auto* brahmastra = Control<BrahmastraItem>("Brahmastra");
        const char* expected = dev ? "100" : "0";
        EXPECT_EQ(health->countText->text(), expected);
        EXPECT_EQ(shield->countText->text(), expected);
        EXPECT_EQ(brahmastra->countText->text(), expected);
        // The second round builds new controls while the old ones still exist, so the shared
        // instance must move to the newest.
        EXPECT_EQ(HealthItem::instance, health);
        EXPECT_EQ(ShieldItem::instance, shield);
        EXPECT_EQ(BrahmastraItem::instance, brahmastra);
    }
}

TEST_F(Items, CountsAreSavedUnderTheirOwnKeys) {
    auto* health = Control<HealthItem>("Health");
    auto* shield = Control<ShieldItem>("Shield");
    auto* brahmastra = Control<BrahmastraItem>("Brahmastra");
    // UpdateCount takes a change, not a total: 2 followed by -1 leaves 1. Different numbers for
    // each item would expose two items sharing a key.
    health->UpdateCount(3);
    shield->UpdateCount(5);
    brahmastra->UpdateCount(2);
    brahmastra->UpdateCount(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthItem"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("ShieldItem"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("BrahmastraItem"), 1);
    EXPECT_EQ(brahmastra->countText->text(), "1");

    // A chest raises the stored value itself, then asks the counter to catch up.
    PlayerPrefs::SetInt("ShieldItem", 9);
    EXPECT_EQ(shield->countText->text(), "5");
    // A change of 0 leaves the store alone and only rereads it, which takes the label from 5 to 9.
    shield->UpdateCount(0);
    EXPECT_EQ(shield->countText->text(), "9");
    EXPECT_EQ(ShieldItem::ItemCount(), 9);
    ShieldItem::set_ItemCount(4);
    EXPECT_EQ(PlayerPrefs::GetInt("ShieldItem"), 4);
}

TEST_F(Items, AHealthItemHealsToFull) {
    auto* item = Control<HealthItem>("Health");
    HealthItem::set_ItemCount(2);
    // Missing a single point is enough for the use to be granted; at full health it is refused.
    player->health = 99;
    item->Use();
    EXPECT_EQ(player->health, 100);
    EXPECT_EQ(HealthItem::ItemCount(), 1);
    EXPECT_EQ(item->countText->text(), "1");
    EXPECT_EQ(Played(), std::vector<std::string>{"heal"});
    EXPECT_TRUE(player->healEffect->isPlaying());
}

TEST_F(Items, RefusedUsesSpendNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> use;
        int stock;
    };
    auto* health = Control<HealthItem>("Health");
    auto* shield = Control<ShieldItem>("Shield");
    auto* brahmastra = Control<BrahmastraItem>("Brahmastra");
    auto hurt = [&] { player->health = 50; };
    // The hero is hurt as well, so a health item has something to heal and only the boss arrival
    // can be the reason for refusing it.
    auto boss = [&] {
        hurt();
        manager->bossEntry = true;
    };
    auto shielded = [&] { player->ActivateShield(); };
    Case cases[] = {
        {"health item at full health", [] {}, [&] { health->Use(); }, 3},
        {"health item without stock", hurt, [&] { health->Use(); }, 0},
        {"health item during a boss arrival", boss, [&] { health->Use(); }, 3},
        {"shield item while shielded", shielded, [&] { shield->Use(); }, 3},
        {"shield item without stock", [] {}, [&] { shield->Use(); }, 0},
        {"shield item during a boss arrival", boss, [&] { shield->Use(); }, 3},
        {"Brahmastra without stock", [] {}, [&] { brahmastra->Use(); }, 0},
        {"Brahmastra during a boss arrival", boss, [&] { brahmastra->Use(); }, 3},
        {"Brahmastra with a negative stock", [] {}, [&] { brahmastra->Use(); }, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The baseline is restored before arrange runs, since arrange changes parts of it and
        // would be undone the other way round.
        player->health = player->maxHealth;
        player->DeactivateShield();
        manager->bossEntry = false;
        // All three stocks get the same number, so taking a piece from the wrong item would be
        // noticed too.
        for (auto* key : {&SavedKeys::HealthItem, &SavedKeys::ShieldItem, &SavedKeys::BrahmastraItem})
            key->SetInt(c.stock);
        c.arrange();
        // Read after arrange, which may have lowered the health to 50.
        const int healthBefore = player->health;
        c.use();
        EXPECT_EQ(HealthItem::ItemCount(), c.stock);
        EXPECT_EQ(ShieldItem::ItemCount(), c.stock);
        EXPECT_EQ(BrahmastraItem::ItemCount(), c.stock);
        EXPECT_EQ(player->health, healthBefore);
        EXPECT_TRUE(Played().empty());
        EXPECT_FALSE(player->healEffect->isPlaying());
        EXPECT_FALSE(player->brahmastraEffect->isPlaying());
    }
}

TEST_F(Items, AShieldLastsTenSecondsAndCannotBeStacked) {
    auto* item = Control<ShieldItem>("Shield");
    ShieldItem::set_ItemCount(3);
    item->Use();
    EXPECT_TRUE(player->isShielded);
    EXPECT_EQ(Played(), std::vector<std::string>{"shield"});
    // The refused use comes at 5 seconds. At 9.8 the shield still holds and at 10.1 it is gone;
    // had the second use restarted it, it would have lasted until 15.
    Seconds(5.0f);
    item->Use();  // still shielded: refused
    EXPECT_EQ(ShieldItem::ItemCount(), 2);
    EXPECT_TRUE(Played().empty());
    player->TakeHit(30, {}, {}, "");
    EXPECT_EQ(player->health, 100);
    Seconds(4.8f);
    EXPECT_TRUE(player->isShielded);
    Seconds(0.3f);
    EXPECT_FALSE(player->isShielded) << "the first shield's ten seconds are not extended";
    item->Use();
    EXPECT_TRUE(player->isShielded);
    EXPECT_EQ(ShieldItem::ItemCount(), 1);
    EXPECT_EQ(item->countText->text(), "1");
}

TEST_F(Items, ABrahmastraIsSpentAtOnceAndHitsHalfASecondLater) {
    auto* item = Control<BrahmastraItem>("Brahmastra");
    BrahmastraItem::set_ItemCount(2);
    item->Use();  // nobody to hit
    EXPECT_EQ(BrahmastraItem::ItemCount(), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"brahmastra"});
    EXPECT_TRUE(player->brahmastraEffect->isPlaying());
    // Lets the first blow land before the enemy exists, so it cannot be added to the damage
    // measured below.
    Seconds(1.0f);

    GameObject* go = GameObject::Create("Enemy");
    go->transform()->set_position({0, 0, 8});
    Ref<Enemy> enemy = go->AddComponent<Enemy>();
    enemy->maxHealth = 5000;  // survives the blow, so its health shows it
    enemy->health = 5000;
    Frames(1);
    const int before = enemy->health;
    item->Use();
    EXPECT_EQ(BrahmastraItem::ItemCount(), 0);
    EXPECT_EQ(item->countText->text(), "0");
    EXPECT_EQ(enemy->health, before);
    // The refused use must neither take the stock below 0 nor add a blow; a second one would cost
    // the enemy 2000 instead of 1000.
    item->Use();  // no stock left
    EXPECT_EQ(BrahmastraItem::ItemCount(), 0);
    // The blow lands half a second after the use, so 0.6 seconds is just past it and the enemy
    // drops from 5000 to 4000.
    Seconds(0.6f);
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->health, before - 1000);
}

}  // namespace
