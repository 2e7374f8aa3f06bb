// The main map's play screen and hero carry their looks, wired as a player meets them: the hero's
// eased bars and effects, round sticks shown at rest, item buttons with icons and counts, the dive
// button's cool-down, the feedback layer, the revive screen's round countdown, and the flight of
// every collectible into the hero.

#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "game/collectibles/FlyToHero.h"
#include "game/collectibles/PickupFlight.h"
#include "game/controls/DiveButton.h"
#include "game/player/Player.h"
#include "game/player/SliderSmoothFill.h"
#include "game/ui/DamageNumbers.h"
#include "game/ui/HeroFeedback.h"
#include "game/ui/ReviveSeconds.h"
#include "game/ui/ReviveSkipTime.h"
#include "game/ui/ScreenFlash.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"

using namespace velkor;
using namespace VelkorProject;

namespace {

// Loads the main map for each test and reads the settings as saved, without starting a run or
// showing the play screen. Components that look up their partners on first showing have therefore
// not done so yet, and the tests follow the saved references instead.
class PlayScreen : public velkor::testing::ShippedScene {
   protected:
    void SetUp() override {
        ShippedScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load("IntoTheDark"));
    }
    // Records a missing path by name and still returns null, since ASSERT is not possible in a
    // function with a return value.
    static GameObject* Find(const char* path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // A missing object or a missing Image becomes a text that equals none of the sprite names
    // compared below. The comparison then fails with a readable message and nothing null is
    // dereferenced.
    static std::string Sprite(const char* path) {
        GameObject* go = Find(path);
        const Image* image = go ? go->GetComponent<Image>() : nullptr;
        return image ? image->sprite : std::string("(no image)");
    }
};

TEST_F(PlayScreen, TheHeroCarriesHisBarsAndEffects) {
    Player* hero = Player::instance;
    ASSERT_NE(hero, nullptr);
    // Both bars go through the same checks. The null test comes first because everything after it
    // reads from the bar's own object.
    for (SliderSmoothFill* fill : {hero->healthFill.get(), hero->manaFill.get()}) {
        ASSERT_NE(fill, nullptr);
        // The play screen has not shown yet, so the bar has not looked for its slider: read it.
        auto* slider = fill->GetComponent<Slider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->maxValue, 100.0f) << "the eased bars count 0..100";
        auto* highlight = fill->GetComponent<Animation>();
        ASSERT_NE(highlight, nullptr);
        // The clip is looked up by name, so renaming it in the scene breaks this check even if the
        // animation itself is unchanged.
        EXPECT_TRUE(highlight->HasClip("Highlight"));
    }
    // Only the health bar is required to have a blink.
    EXPECT_NE(hero->healthFill->blink.get(), nullptr);
    ASSERT_NE(hero->shield.get(), nullptr);
    // The shield has to start hidden, or the hero would appear shielded as soon as the map loads.
    EXPECT_FALSE(hero->shield->activeSelf());
    for (ParticleSystem* effect : {hero->healEffect.get(), hero->brahmastraEffect.get(),
                                   hero->healthParticle.get(), hero->manaParticle.get()}) {
        ASSERT_NE(effect, nullptr);
        // With this off, the effects do not burst when the scene loads but wait until they are
        // played.
        EXPECT_FALSE(effect->playOnAwake);
        // Being below the hero in the hierarchy makes the effects move along with him.
        EXPECT_TRUE(effect->gameObject()->transform()->IsChildOf(hero->transform()));
    }
}

TEST_F(PlayScreen, SticksAreRoundAndShownAtRest) {
    for (const char* name : {"MovementStick", "AttackStick", "TripleStick", "PowerStick"}) {
        SCOPED_TRACE(name);
        // The joined path is a temporary string that lives until the end of this statement, so its
        // characters stay valid for the whole call.
        GameObject* area = Find((std::string("/Canvas/Play/") + name).c_str());
        ASSERT_NE(area, nullptr);
        auto* stick = area->GetComponent<Joystick>();
        ASSERT_NE(stick, nullptr);
        EXPECT_TRUE(stick->visibleAtRest);
        // Both parts are checked before the lines below read their images.
        ASSERT_NE(stick->background.get(), nullptr);
        ASSERT_NE(stick->handle.get(), nullptr);
        EXPECT_EQ(stick->background->GetComponent<Image>()->sprite, "stick_base");
        EXPECT_EQ(stick->handle->GetComponent<Image>()->sprite, "stick_knob");
    }
    // The normal attack is the largest of the three.
    const float normal = Find("/Canvas/Play/AttackStick/Base")->GetComponent<RectTransform>()->sizeDelta.x;
    for (const char* other : {"/Canvas/Play/TripleStick/Base", "/Canvas/Play/PowerStick/Base"})
        EXPECT_GT(normal, Find(other)->GetComponent<RectTransform>()->sizeDelta.x) << other;
}

TEST_F(PlayScreen, ButtonsShowIconsCountsAndTheDiveCooldown) {
    struct Item {
        const char* path;
        const char* icon;
    };
    // Each item button must follow the same layout, a child named Icon with the given sprite and a
    // child named Count with a text on it.
    for (Item item :
         {Item{"/Canvas/Play/HealthItem", "icon_health"}, Item{"/Canvas/Play/ShieldItem", "icon_shield"},
          Item{"/Canvas/Play/BrahmastraItem", "icon_brahmastra"}}) {
        SCOPED_TRACE(item.path);
        EXPECT_EQ(Sprite((std::string(item.path) + "/Icon").c_str()), item.icon);
        EXPECT_NE(Find((std::string(item.path) + "/Count").c_str())->GetComponent<Text>(), nullptr);
    }
    auto* dive = Find("/Canvas/Play/DiveButton")->GetComponent<DiveButton>();
    ASSERT_NE(dive, nullptr);
    ASSERT_NE(dive->cooldownFill.get(), nullptr);
    // Both settings are needed for a cool-down that sweeps round the button: the image must be of
    // the filled kind, and its fill must run through the full circle.
    EXPECT_EQ(dive->cooldownFill->type, ImageType::Filled);
    EXPECT_EQ(dive->cooldownFill->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(Sprite("/Canvas/Play/DiveButton/Icon"), "icon_dive");
}

TEST_F(PlayScreen, TheFeedbackLayerIsWired) {
    auto* feedback = Find("/Canvas/Play/Feedback")->GetComponent<HeroFeedback>();
    ASSERT_NE(feedback, nullptr);
    // The chain is checked one link at a time, first the flash and then its image, because each
    // later line goes through the earlier pointer.
    ASSERT_NE(feedback->hurtFlash.get(), nullptr);
    ASSERT_NE(feedback->brahmastraFlash.get(), nullptr);
    ASSERT_NE(feedback->hurtFlash->image.get(), nullptr);
    ASSERT_NE(feedback->brahmastraFlash->image.get(), nullptr);
    EXPECT_EQ(feedback->hurtFlash->image->sprite, "vignette");
    EXPECT_FALSE(feedback->hurtFlash->image->raycastTarget) << "a flash never swallows a touch";
    EXPECT_FALSE(feedback->brahmastraFlash->image->raycastTarget);
    // The Brahmastra flash must wait a moment after it is set off, so a delay of exactly zero
    // fails.
    EXPECT_GT(feedback->brahmastraFlash->delay, 0.0f);
    auto* numbers = Find("/Canvas/Play/Feedback/DamageNumbers")->GetComponent<DamageNumbers>();
    ASSERT_NE(numbers, nullptr);
    ASSERT_NE(numbers->numberTemplate.get(), nullptr);
    // The template is only a pattern for the numbers. It stays inactive so that its own text does
    // not show on the screen.
    EXPECT_FALSE(numbers->numberTemplate->activeSelf());
    EXPECT_NE(numbers->numberTemplate->GetComponent<Text>(), nullptr);
}

TEST_F(PlayScreen, TheReviveCountdownIsARing) {
    auto* countdown = Find("/Canvas/Revive/Countdown")->GetComponent<ReviveSkipTime>();
    ASSERT_NE(countdown, nullptr);
    const Image* ring = countdown->fillImage.get();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->sprite, "countdown_ring");
    EXPECT_EQ(ring->type, ImageType::Filled);
    EXPECT_EQ(ring->fillMethod, FillMethod::Radial360);
    // The track behind the countdown uses the same picture as the ring, so the two match in shape
    // while the ring's fill changes.
    EXPECT_EQ(Sprite("/Canvas/Revive/CountdownTrack"), "countdown_ring");
    auto* seconds = Find("/Canvas/Revive/Countdown/Seconds")->GetComponent<ReviveSeconds>();
    ASSERT_NE(seconds, nullptr);
    // Compares the pointers themselves: the seconds must refer to this very countdown, so that
    // number and ring cannot come from different timers.
    EXPECT_EQ(seconds->countdown.get(), countdown);
}

TEST_F(PlayScreen, EveryCollectibleFliesIntoTheHero) {
    // These pickups do not need to fly themselves. Each refers to a separate flight object, and
    // that object must carry the FlyToHero component.
    for (const char* prefab :
         {"prefabs/pickup_health", "prefabs/pickup_mana", "prefabs/relic", "prefabs/rune"}) {
        SCOPED_TRACE(prefab);
        GameObject* t = SceneLoader::LoadPrefab(prefab);
        ASSERT_NE(t, nullptr);
        auto* flight = t->GetComponent<PickupFlight>();
        ASSERT_NE(flight, nullptr);
        ASSERT_NE(flight->flight.get(), nullptr);
        EXPECT_NE(flight->flight->GetComponent<FlyToHero>(), nullptr);
    }
    // The rudra drop differs from the pickups above: FlyToHero sits directly on the drop, with no
    // PickupFlight between.
    GameObject* rudra = SceneLoader::LoadPrefab("prefabs/rudra_drop");
    ASSERT_NE(rudra, nullptr);
    auto* fly = rudra->GetComponent<FlyToHero>();
    ASSERT_NE(fly, nullptr);
    // Delay and flight time count together. A delay of 0.5 with a duration of 1 gives 1.5 and
    // passes, while a sum of exactly 2 fails.
    EXPECT_LT(fly->delay + fly->duration, 2.0f) << "arrives before the drop is removed";
    // Zero is not enough here, the value must be negative, which leaves the removal to the run
    // controller.
    EXPECT_LT(fly->linger, 0.0f) << "the run controller removes it";
}

}  // namespace
