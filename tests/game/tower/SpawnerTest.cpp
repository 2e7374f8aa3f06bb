#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/tower/NewEnemyPopup.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/tower/TowerFixture.h"

using namespace velkor;
using tower_testing::TowerLevel;

namespace {

// The shipped first level with its own spawn list held back: the tests place walkers themselves.
class TowerSpawner : public TowerLevel {
   protected:
    void SetUp() override {
        TowerLevel::SetUp();
        Load(0);
        spawner = manager->GetComponent<Spawner>();
        spawner->startWait = 1000.0f;
        Frames(1);
    }
    // A walker standing still on a lane, `distance` from the tower, facing it.
    ::Enemy* StandingOn(int lane, float distance, bool frozen = false) {
        const Vector3 out =
            spawner->spawnpoints[static_cast<size_t>(lane)].spawnPoint->position().normalized();
        GameObject* go = Instantiate(SceneLoader::LoadPrefab("prefabs/tower/enemy_raider"), out * distance,
                                     Quaternion::identity());
        auto* e = go->GetComponent<::Enemy>();
        Frames(1);
        e->runSpeed = e->walkSpeed = e->currentSpeed = 0.0f;
        e->attackingDistance = 0.0f;  // never ends the level, however near
        e->freezeDamage = 0.0f;
        e->spawnPoint = lane;
        e->freeze = frozen;
        return e;
    }
    // How far the spawner's right axis is from the lane's direction, in degrees (flat).
    float AngleToLane(int lane) const {
        Vector3 d = spawner->spawnpoints[static_cast<size_t>(lane)].spawnPoint->position() -
                    spawner->transform()->position();
        d.y = 0;
        return Vector3::Angle(spawner->transform()->right(), d);
    }
    int ShownWarning() const {
        int shown = -1;
        for (size_t i = 0; i < spawner->spawnpoints.size(); ++i)
            if (spawner->spawnpoints[i].warning->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // The announcing buttons on screen, not counting those on their way out.
    static std::vector<GameObject*> Announcements() {
        std::vector<GameObject*> out;
        for (Transform* c : GameObject::Find("new enemy buttons")->transform()->children())
            if (!c->gameObject()->IsDestroyScheduled()) out.push_back(c->gameObject());
        return out;
    }
    static std::string TextOf(const char* name) {
        return GameObject::Find(name)->GetComponent<Text>()->text();
    }

    Spawner* spawner = nullptr;
};

// The nearest walker farther than 5 from the tower is the target, an unfrozen one before any frozen
// one; with none out there the target (and the turn) stays as it was.
TEST_F(TowerSpawner, TheTargetIsTheNearestWalkerOutsideFiveUnfrozenFirst) {
    ::Enemy* far = StandingOn(0, 40);
    ::Enemy* nearFrozen = StandingOn(1, 12, true);
    ::Enemy* inside = StandingOn(2, 4.5f);
    Frames(1);
    EXPECT_EQ(spawner->targetEnemy.get(), far->gameObject()) << "a frozen one or one inside 5 was chosen";
    ::Enemy* nearer = StandingOn(3, 20);
    Frames(1);
    EXPECT_EQ(spawner->targetEnemy.get(), nearer->gameObject());

    // Only frozen ones (and the one at the tower) left: the nearest frozen one.
    Destroy(far->gameObject());
    Destroy(nearer->gameObject());
    Frames(2);
    EXPECT_EQ(spawner->targetEnemy.get(), nearFrozen->gameObject());
    Seconds(3);
    EXPECT_LT(AngleToLane(1), 1.0f);

    // Nothing farther than 5: the target and the view stay on the last lane, never the tower's walker.
    Destroy(nearFrozen->gameObject());
    Frames(2);
    EXPECT_FALSE(spawner->targetEnemy) << "the old target is gone with its walker";
    Seconds(2);
    EXPECT_LT(AngleToLane(1), 1.0f);
    EXPECT_NE(spawner->targetEnemy.get(), inside->gameObject());
}

// The spawner turns so its right axis runs down the target's lane, and the warning moves with it.
TEST_F(TowerSpawner, TheViewTurnsOntoTheTargetsLaneAndItsWarningAlone) {
    ASSERT_GE(spawner->spawnpoints.size(), 4u);
    EXPECT_EQ(ShownWarning(), 0) << "the first lane is warned at the start";
    ::Enemy* e = StandingOn(3, 30);
    Seconds(3);
    EXPECT_LT(AngleToLane(3), 1.0f);
    EXPECT_EQ(ShownWarning(), 3);
    // No pitch or roll creeps in.
    EXPECT_NEAR(spawner->transform()->right().y, 0.0f, 1e-4f);
    Destroy(e->gameObject());
    StandingOn(1, 30);
    Frames(1);
    EXPECT_GT(AngleToLane(1), 5.0f) << "it turns gradually, not at once";
    Seconds(3);
    EXPECT_LT(AngleToLane(1), 1.0f);
    EXPECT_EQ(ShownWarning(), 1);
}

// The list is sent in order with each entry's delay after it, from its spawn point, and starts again
// after the last; only the last entry's walkers are marked as the last.
using TowerSpawnList = TowerLevel;

TEST_F(TowerSpawnList, TheListIsSentInOrderAndStartsAgainAfterTheLast) {
    Load(0);
    Spawner* spawner = manager->GetComponent<Spawner>();
    spawner->enemies.resize(3);
    const float delays[] = {1.0f, 2.0f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        spawner->enemies[i].spawnPointIndex = static_cast<int>(i);
        spawner->enemies[i].delay = delays[i];
        spawner->enemies[i].newEnemy = false;
    }
    spawner->startWait = 0.5f;
    struct Sent {
        int index;
        float at;
        bool last;
        int lane;
        float fromSpawnPoint;
    };
    std::vector<Sent> sent;
    std::vector<::Enemy*> seen;
    float t = 0;
    for (int f = 0; f < 30 * 6; ++f) {
        Frames(1);
        t += 1.0f / 30.0f;
        for (::Enemy* e : rt.FindObjectsOfType<::Enemy>()) {
            if (std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
            seen.push_back(e);
            const Vector3 p = spawner->spawnpoints[static_cast<size_t>(e->spawnPoint)].spawnPoint->position();
            sent.push_back({e->spawnerIndex, t, e->lastEnemy, e->spawnPoint,
                            Vector3::Distance(e->transform()->position(), p)});
        }
    }
    // At 0.5 entry 0, at 1.5 entry 1, at 3.5 entry 2, at 4.5 entry 0 again, at 5.5 entry 1.
    ASSERT_GE(sent.size(), 5u);
    const int order[] = {0, 1, 2, 0, 1};
    const float when[] = {0.5f, 1.5f, 3.5f, 4.5f, 5.5f};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("spawn " + std::to_string(i));
        EXPECT_EQ(sent[i].index, order[i]);
        EXPECT_NEAR(sent[i].at, when[i], 0.1f);
        EXPECT_EQ(sent[i].last, order[i] == 2);
        EXPECT_EQ(sent[i].lane, order[i]);
        EXPECT_LT(sent[i].fromSpawnPoint, 0.5f) << "not sent from its spawn point";
    }
    EXPECT_TRUE(spawner->everyEntrySent());
}

// A new kind's entry puts its button up; the next announcement replaces it, so only the newest shows.
TEST_F(TowerSpawner, EachAnnouncementReplacesTheOneBefore) {
    ASSERT_GE(spawner->enemies.size(), 2u);
    spawner->enemies[0].newEnemy = true;
    spawner->enemies[0].smallImage = "enemy_raider_small";
    spawner->enemies[1].newEnemy = true;
    spawner->enemies[1].smallImage = "enemy_brute_small";
    spawner->enemies[1].name = "BRUTE";
    spawner->Spawn(0);
    Frames(1);
    auto shown = Announcements();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->transform()->Find("Character image")->GetComponent<Image>()->sprite,
              "enemy_raider_small");
    spawner->Spawn(1);
    Frames(1);
    shown = Announcements();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->transform()->Find("Character image")->GetComponent<Image>()->sprite,
              "enemy_brute_small");
    EXPECT_EQ(shown[0]->GetComponent<NewEnemyPopup>()->enemyName, "BRUTE");
    // An entry that is not new announces nothing and leaves the button up.
    spawner->enemies[2].newEnemy = false;
    spawner->Spawn(2);
    Frames(1);
    EXPECT_EQ(Announcements().size(), 1u);
}

// Pressed, the button opens the popup with the kind's picture, texts and figures; a second later the
// game stands still (walkers, spawning, recharge) with the popup up, and its close button resumes it.
TEST_F(TowerSpawner, ThePopupStopsTheGameUntilItIsClosed) {
    // The shipped first entry announces the raider.
    ASSERT_TRUE(spawner->enemies[0].newEnemy);
    spawner->Spawn(0);
    Frames(1);
    ASSERT_EQ(Announcements().size(), 1u);
    ::Enemy* walker = rt.FindObjectsOfType<::Enemy>()[0];
    const float recharge = manager->buttonsTime[0];
    Click(Announcements()[0]);
    Animator* popup = spawner->newEnemyPopupAnimator.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetBool("visible"));
    EXPECT_EQ(TextOf("name"), spawner->enemies[0].name);
    EXPECT_EQ(TextOf("description"), spawner->enemies[0].description);
    EXPECT_EQ(TextOf("stats"), "- Lives: 3\n\n- Run Speed: 3.2\n\n- Walk Speed: 1.6\n\n- Coins: 10");
    EXPECT_EQ(GameObject::Find("big image")->GetComponent<Image>()->sprite, spawner->enemies[0].bigImage);
    EXPECT_EQ(Time::timeScale, 1.0f) << "stopped before the panel came in";
    Seconds(1.1f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Announcements().empty()) << "the button stays after opening";

    const Vector3 at = walker->transform()->position();
    const size_t walkers = rt.FindObjectsOfType<::Enemy>().size();
    const float timer = manager->buttonsTime[0];
    EXPECT_GT(timer, recharge);
    spawner->startWait = 0.0f;
    spawner->enemies[0].delay = 0.1f;
    Seconds(3);
    EXPECT_EQ(walker->transform()->position(), at) << "a walker moved under the popup";
    EXPECT_EQ(rt.FindObjectsOfType<::Enemy>().size(), walkers);
    EXPECT_EQ(manager->buttonsTime[0], timer);

    Click(GameObject::Find("CloseButton"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(popup->GetBool("visible"));
    Seconds(1);
    EXPECT_GT(Vector3::Distance(walker->transform()->position(), at), 2.0f) << "not running again";
}

// Pausing and resuming while the popup is up leaves the game stopped under it; its close button
// alone starts the game again.
TEST_F(TowerSpawner, ResumingFromPauseUnderThePopupKeepsTheGameStopped) {
    spawner->Spawn(0);
    Frames(1);
    ASSERT_EQ(Announcements().size(), 1u);
    Click(Announcements()[0]);
    Seconds(1.1f);
    ASSERT_EQ(Time::timeScale, 0.0f);
    manager->pauseGame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    manager->pauseGame();
    EXPECT_EQ(Time::timeScale, 0.0f) << "resumed behind the popup";
    Click(GameObject::Find("CloseButton"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    manager->pauseGame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    manager->pauseGame();
    EXPECT_EQ(Time::timeScale, 1.0f) << "pause no longer resumes once the popup is closed";
}

// Closed before it has finished coming in, the popup does not stop the game a moment later.
TEST_F(TowerSpawner, ClosingThePopupAsItOpensLeavesTheGameRunning) {
    spawner->Spawn(0);
    Frames(1);
    ASSERT_EQ(Announcements().size(), 1u);
    Click(Announcements()[0]);
    Seconds(0.3f);
    Click(GameObject::Find("CloseButton"));
    Seconds(1.5f);
    EXPECT_EQ(Time::timeScale, 1.0f) << "stopped after the popup was closed";
    EXPECT_TRUE(Announcements().empty());
}

// A defeat takes the announcement away with it.
TEST_F(TowerSpawner, ADefeatRemovesTheAnnouncement) {
    spawner->Spawn(0);
    Frames(1);
    ASSERT_EQ(Announcements().size(), 1u);
    manager->endGame(false);
    Frames(1);
    EXPECT_TRUE(Announcements().empty());
}

}  // namespace
