// Damage numbers over hit enemies: one number per health loss, showing what was lost, at the
// enemy's bar anchor, rising and fading; a hit the enemy refuses, or a heal, shows nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/DamageNumbers.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace VelkorProject::test {
namespace {

// Scene with one enemy, a main camera to project its position and a number layer under a canvas.
// Tests strike the enemy, step a frame and read the texts below the layer.
class Numbers : public EnemyScene {
   protected:
    void SetUp() override {
        EnemyScene::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        // Camera::main() finds the camera by this tag, and the anchor test projects through it.
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 2, -10});
        cam->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* layer = GameObject::Create("DamageNumbers");
        layer->transform()->SetParent(canvas->transform(), false);
        layer->AddComponent<RectTransform>();
        numbers = layer->AddComponent<DamageNumbers>();
        GameObject* number = GameObject::Create("Number");
        number->transform()->SetParent(layer->transform(), false);
        number->AddComponent<RectTransform>();
        number->AddComponent<Text>();
        // The template stays hidden; only its copies are meant to be seen.
        number->SetActive(false);
        numbers->numberTemplate = number;
        enemy = MakeEnemy<Enemy>({0, 0, 0});
        Frames(1);
    }
    // The texts of the numbers on screen, oldest first.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // The template has a Text below the same layer, so it is left out by identity and not by
        // its content.
        for (Text* t : numbers->GetComponentsInChildren<Text>())
            if (t->gameObject() != numbers->numberTemplate.get()) out.push_back(t->text());
        return out;
    }
    DamageNumbers* numbers = nullptr;
    Enemy* enemy = nullptr;
};

TEST_F(Numbers, AHitShowsWhatWasLostAndARefusedHitOrAHealNothing) {
    struct Case {
        const char* what;
        int damage;
        bool open;
        bool shows;  // the health lost, which a killing blow caps at what was left
    };
    const Case cases[] = {
        {"a hit", 30, true, true},
        {"a hit the enemy refuses", 30, false, false},
        {"a heal", -10, true, false},
        {"more than is left", 500, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case because the enemy carries its damage from one to the next.
        const int before = enemy->health;
        enemy->canBeDamaged = c.open;
        enemy->TakeHit(c.damage, {}, {}, "");
        Frames(1);
        // With 500 damage and less health than that, the number must be the health that was left.
        // For the heal this gives -10, which goes unused because nothing is expected to show.
        const int lost = std::min(c.damage, before);
        const std::vector<std::string> expected =
            c.shows ? std::vector<std::string>{std::to_string(lost)} : std::vector<std::string>{};
        EXPECT_EQ(Shown(), expected);
        Seconds(1.0f);  // the number has gone before the next case (the last one kills)
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(Numbers, ANumberStartsAtTheBarAnchorThenRisesAndFades) {
    enemy->TakeHit(12, {}, {}, "");
    Frames(1);
    ASSERT_EQ(numbers->shownCount(), 1);
    Text* text = nullptr;
    for (Text* t : numbers->GetComponentsInChildren<Text>())
        if (t->gameObject() != numbers->numberTemplate.get()) text = t;
    ASSERT_NE(text, nullptr);
    auto* rect = text->GetComponent<RectTransform>();
    // Works out the expected place on its own: the HUD anchor if there is one, otherwise
    // headHeight above the enemy's position.
    const Vector3 anchor = Camera::main()->WorldToScreenPoint(
        enemy->hUD->HUD_Position ? enemy->hUD->HUD_Position->position()
                                 : enemy->transform()->position() + Vector3{0, numbers->headHeight, 0});
    EXPECT_NEAR(rect->GetScreenPivot().x, anchor.x, 1.0f);
    const float startY = rect->GetScreenPivot().y;
    // One frame has already passed, so the number may have risen a little; a tenth of the full
    // rise is allowed.
    EXPECT_NEAR(startY, anchor.y, numbers->rise * 0.1f);
    EXPECT_EQ(text->color.a, 1.0f);
    // At three quarters of its life the number must be past half its rise and partly, but not
    // wholly, faded.
    Seconds(numbers->lifetime * 0.75f);
    EXPECT_GT(rect->GetScreenPivot().y, startY + numbers->rise * 0.5f);
    EXPECT_LT(text->color.a, 1.0f);
    EXPECT_GT(text->color.a, 0.0f);
    // 0.75 + 0.5 makes 1.25 lifetimes, so the number must have been removed by now.
    Seconds(numbers->lifetime * 0.5f);
    EXPECT_EQ(numbers->shownCount(), 0);
}

TEST_F(Numbers, TheOldestMakesRoomBeyondTheLimit) {
    // With room for three, the fourth hit pushes out "1" and the fifth pushes out "2". The enemy
    // needs at least 15 health, the sum of 1 to 5, for the last number to read "5".
    numbers->maxNumbers = 3;
    for (int i = 1; i <= 5; ++i) {
        enemy->TakeHit(i, {}, {}, "");
        Frames(1);
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3", "4", "5"}));
}

}  // namespace
}  // namespace VelkorProject::test
