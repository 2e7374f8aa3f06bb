/*
 * Fills the tables through which the game's classes are found by name. RegisterGameTypes is the
 * entry point: it has the engine's types registered, then the classes made only of statics, then
 * the game's components one after another, and leaves larger groups such as traps and the palace
 * to their own functions. Components go to TypeRegistry and behaviours on animator states to
 * StateMachineBehaviours. The benchmarks call it once a Runtime exists and before they load a
 * scene, and they do so again for each new Runtime.
 */
#include "game/GameTypes.h"

#include "game/EngineTypes.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/GoogleMobileAdsController.h"
#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/Collectible.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/Pickup.h"
#include "game/collectibles/Relic.h"
#include "game/collectibles/Rune.h"
#include "game/collectibles/ShieldItem.h"
#include "game/common/HUD.h"
#include "game/common/HitFlash.h"
#include "game/controls/AttackJoystick.h"
#include "game/controls/DesktopControls.h"
#include "game/controls/Handheld.h"
#include "game/controls/MovementJoystick.h"
#include "game/controls/PlayControlsLayout.h"
#include "game/controls/PowerAttackJoystick.h"
#include "game/controls/TripleAttackJoystick.h"
#include "game/enemies/AngryState.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossHealthSlider.h"
#include "game/enemies/BullRunSprite.h"
#include "game/enemies/BullRunState.h"
#include "game/enemies/DizzyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnimationEvents.h"
#include "game/enemies/Enemy_Archer.h"
#include "game/enemies/Enemy_Mage.h"
#include "game/enemies/Enemy_Melee.h"
#include "game/enemies/Hammer.h"
#include "game/enemies/HammerAttackState.h"
#include "game/enemies/Missile.h"
#include "game/enemies/MissileAttackState.h"
#include "game/enemies/OffScreenIndicator.h"
#include "game/enemies/PositionIndicator.h"
#include "game/enemies/Projectile.h"
#include "game/enemies/Sword.h"
#include "game/enemies/Tackle.h"
#include "game/flying/FlyingTypes.h"
#include "game/loading/FadeManager.h"
#include "game/loading/LoadingSceneManager.h"
#include "game/menu/DisplayMaps.h"
#include "game/menu/LobbyMenu.h"
#include "game/menu/MapInfo.h"
#include "game/menu/MapsCanvas.h"
#include "game/menu/SceneButton.h"
#include "game/palace/PalaceTypes.h"
#include "game/player/AimLine.h"
#include "game/player/Arrow.h"
#include "game/player/Bow.h"
#include "game/player/CameraFollow.h"
#include "game/player/JoystickInputDisplay.h"
#include "game/player/KnockBack.h"
#include "game/player/LookAtCamera.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerDive.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerPowerAttack.h"
#include "game/player/PlayerTripleAttack.h"
#include "game/player/Player_IdleSelection.h"
#include "game/player/Player_ShootEnd.h"
#include "game/player/SliderSmoothFill.h"
#include "game/player/SoundManager.h"
#include "game/progression/AbilityDataController.h"
#include "game/progression/AbilityLevelManager.h"
#include "game/progression/Achievement.h"
#include "game/progression/AchievementData.h"
#include "game/progression/AchievementRudraCount.h"
#include "game/progression/BowDataController.h"
#include "game/progression/BowInfo.h"
#include "game/progression/BowLevelManager.h"
#include "game/progression/CurrentMedal.h"
#include "game/rewards/Chest.h"
#include "game/rewards/ChestManager.h"
#include "game/rewards/ChestOverlay.h"
#include "game/rewards/ChestReward.h"
#include "game/rewards/RewardDisplayManager.h"
#include "game/rewards/RudraConversion.h"
#include "game/rewards/RudraConversionData.h"
#include "game/rewards/ShopRelicCount.h"
#include "game/rewards/ShopRudraCount.h"
#include "game/run/GameManager.h"
#include "game/run/RelicManager.h"
#include "game/tower/TowerTypes.h"
#include "game/traps/TrapTypes.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/ControlsMenu.h"
#include "game/ui/DisplaySettings.h"
#include "game/ui/MusicVolume.h"
#include "game/ui/PaletteSwatch.h"
#include "game/ui/QualityController.h"
#include "game/ui/Rate.h"
#include "game/ui/RatePopup.h"
#include "game/ui/ReviveSkipTime.h"
#include "game/ui/ReviveText.h"
#include "game/ui/SaveDataPanel.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/SoundVolume.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiScaleLimit.h"
#include "game/ui/UiScaleSetting.h"
// The play screen's feedback and controls look.
#include "game/collectibles/FlyToHero.h"
#include "game/collectibles/PickupFlight.h"
#include "game/controls/DiveButton.h"
#include "game/ui/DamageNumbers.h"
#include "game/ui/HeroFeedback.h"
#include "game/ui/ReviveSeconds.h"
#include "game/ui/ScreenFlash.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/UiTypes.h"

namespace VelkorProject {

using velkor::TypeBuilder;
using velkor::TypeInfo;
using velkor::TypeRegistry;

namespace {

// Classes of statics only: reachable by name as Type::member from scripts.
template <typename C, typename Describe>
void RegisterStatics(const char* name, Describe describe) {
    // Makes a repeated call harmless: the registry is reached through static functions, and
    // RegisterGameTypes can run several times in one process, as in the scene load benchmark.
    // Without this check a second description of the same class would be handed to Add. The test
    // goes by C++ type, so registering the same class under another name also does nothing, while
    // two classes given the same name are not caught here.
    if (TypeRegistry::FindByCpp(typeid(C))) return;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    // The key that FindByCpp compares on the next call; left unset, the check above would not
    // recognise the class.
    info->cppType = typeid(C);
    // No object in a scene is ever one of these classes, so a test of any component against this
    // type must answer no.
    info->isInstance = [](const velkor::Component*) { return false; };
    // The builder writes into *info, so the description has to be complete before the pointer is
    // moved away below.
    TypeBuilder<C> b(*info);
    describe(b);
    // Ownership passes to the registry here, and info is null afterwards.
    TypeRegistry::Add(std::move(info));
}

// Describes four classes of saved or tuning values, each through a callback that chains calls on
// the builder. Static binds a variable, StaticProperty a getter with its setter, and StaticMethod
// a function. A new member of one of these classes stays out of reach by name until it is added to
// the matching chain.
void RegisterProgression() {
    using A = AchievementData;
    // All of these are getter and setter pairs, so a script's assignment to KillCount runs
    // set_KillCount instead of writing to a variable. The Highest values are entries of their own,
    // next to the plain counts.
    RegisterStatics<A>("AchievementData", [](TypeBuilder<A>& t) {
        t.StaticProperty("KillCount", &A::KillCount, &A::set_KillCount)
            .StaticProperty("HighestKillCount", &A::HighestKillCount, &A::set_HighestKillCount)
            .StaticProperty("BossKillCount", &A::BossKillCount, &A::set_BossKillCount)
            .StaticProperty("HighestBossKillCount", &A::HighestBossKillCount, &A::set_HighestBossKillCount)
            .StaticProperty("RuneCount", &A::RuneCount, &A::set_RuneCount)
            .StaticProperty("HighestRuneCount", &A::HighestRuneCount, &A::set_HighestRuneCount)
            .StaticProperty("CompleteCount", &A::CompleteCount, &A::set_CompleteCount)
            .StaticProperty("PlayTime", &A::PlayTime, &A::set_PlayTime)
            .StaticProperty("GarudaKill", &A::GarudaKill, &A::set_GarudaKill);
    });
    using B = BowDataController;
    // Mixes three kinds of member: the original and max figures are bound as variables,
    // SelectedBowID goes through its getter and setter, and the rest are functions. The cast on
    // IsBought selects the form that takes two ints, because the bare address of an overloaded
    // function does not tell the template which one is meant.
    RegisterStatics<B>("BowDataController", [](TypeBuilder<B>& t) {
        t.Static("originalBowPower", &B::originalBowPower)
            .Static("maxBowPower", &B::maxBowPower)
            .Static("originalBowAttackSpeed", &B::originalBowAttackSpeed)
            .Static("maxBowAttackSpeed", &B::maxBowAttackSpeed)
            .StaticProperty("SelectedBowID", &B::SelectedBowID, &B::set_SelectedBowID)
            .StaticMethod("IsBought", static_cast<bool (*)(int, int)>(&B::IsBought))
            .StaticMethod("Buy", &B::Buy)
            .StaticMethod("Get_BP_Level", &B::Get_BP_Level)
            .StaticMethod("Get_BAS_Level", &B::Get_BAS_Level)
            .StaticMethod("Increase_BP_Level", &B::Increase_BP_Level)
            .StaticMethod("Increase_BAS_Level", &B::Increase_BAS_Level)
            .StaticMethod("GetBowPower", &B::GetBowPower)
            .StaticMethod("GetBowAttackSpeed", &B::GetBowAttackSpeed);
    });
    using D = AbilityDataController;
    // Only functions are exposed. Through this entry a script can read a level and raise it with
    // the Increase calls, but has no member with which to set a level outright.
    RegisterStatics<D>("AbilityDataController", [](TypeBuilder<D>& t) {
        t.StaticMethod("Get_SB_Level", &D::Get_SB_Level)
            .StaticMethod("Get_TS_Level", &D::Get_TS_Level)
            .StaticMethod("Get_PS_Level", &D::Get_PS_Level)
            .StaticMethod("Increase_SB_Level", &D::Increase_SB_Level)
            .StaticMethod("Increase_TS_Level", &D::Increase_TS_Level)
            .StaticMethod("Increase_PS_Level", &D::Increase_PS_Level)
            .StaticMethod("GetSpeedBoostSpeed", &D::GetSpeedBoostSpeed)
            .StaticMethod("GetTripleShotDamage", &D::GetTripleShotDamage)
            .StaticMethod("GetPowerShotDamage", &D::GetPowerShotDamage);
    });
    using R = RudraConversionData;
    // The three weights are bound as variables and Earned as a function, so a script that needs
    // the result calls the game's own calculation and does not have to repeat it.
    RegisterStatics<R>("RudraConversionData", [](TypeBuilder<R>& t) {
        t.Static("killsWeight", &R::killsWeight)
            .Static("bossKillsWeight", &R::bossKillsWeight)
            .Static("runesWeight", &R::runesWeight)
            .StaticMethod("Earned", &R::Earned);
    });
}

// The frame clock, read-only for scripts: whether the game stands still (Time::timeScale) and how
// far game and real time have run.
void RegisterClock() {
    using T = velkor::Time;
    // The false in each call is what makes the member read-only; the weights and bow figures above
    // leave that argument out. Addresses are bound, not values, so a script sees the clock as it
    // stands when it reads, not as it stood at registration. Time is an engine class, and if it
    // were already registered, the check in RegisterStatics would skip this whole description.
    RegisterStatics<T>("Time", [](TypeBuilder<T>& t) {
        t.Static("timeScale", &T::timeScale, false)
            .Static("time", &T::time, false)
            .Static("unscaledTime", &T::unscaledTime, false);
    });
}

}  // namespace

// Engine types go first, because some classes below name an engine class as their base, such as
// the on-screen sticks. A new component needs its header above and one Register line here, with
// the base as second template argument if lookups by that base should find it. The quoted name is
// independent of the C++ name: after renaming a class, keep the string, or whatever refers to the
// old name no longer finds it. The last call carries a leading :: because the tower mode's
// function is in the global namespace.
void RegisterGameTypes() {
    RegisterEngineTypes();
    RegisterProgression();
    RegisterClock();
    // Registering describes a class and creates no object. The GameManager itself comes with a
    // loaded scene, which is why the render benchmark checks GameManager::instance only after
    // loading and stepping once.
    TypeRegistry::Register<GameManager>("GameManager");
    // This is the Enemy of this namespace. The tower mode has a global ::Enemy of its own, a
    // different class that this line does not cover.
    TypeRegistry::Register<Enemy>("Enemy");
    // The second argument records the base, so that a lookup for Enemy can also find an archer.
    // The base itself is registered just before the classes that name it.
    TypeRegistry::Register<Enemy_Archer, Enemy>("Enemy_Archer");
    TypeRegistry::Register<Enemy_Mage, Enemy>("Enemy_Mage");
    TypeRegistry::Register<Enemy_Melee, Enemy>("Enemy_Melee");
    TypeRegistry::Register<Projectile>("Projectile");
    TypeRegistry::Register<Sword>("Sword");
    TypeRegistry::Register<HitFlash>("HitFlash");
    TypeRegistry::Register<EnemyAnimationEvents>("EnemyAnimationEvents");
    // The boss, its weapons and markers, and the behaviours on the states of its animator.
    TypeRegistry::Register<Boss, Enemy>("Boss");
    // The boss is entered under Enemy, but its weapons and markers are not, so a lookup for
    // enemies does not count a hammer or a missile as one.
    TypeRegistry::Register<Hammer>("Hammer");
    TypeRegistry::Register<Missile>("Missile");
    TypeRegistry::Register<Tackle>("Tackle");
    TypeRegistry::Register<BullRunSprite>("BullRunSprite");
    TypeRegistry::Register<BossHealthSlider>("BossHealthSlider");
    TypeRegistry::Register<PositionIndicator>("PositionIndicator");
    TypeRegistry::Register<OffScreenIndicator>("OffScreenIndicator");
    // These belong to states of an animator and not to game objects, hence the separate table.
    // Entered in TypeRegistry instead, they would be missing from the one kept for state
    // behaviours.
    velkor::StateMachineBehaviours::Register<AngryState>("AngryState");
    velkor::StateMachineBehaviours::Register<BullRunState>("BullRunState");
    velkor::StateMachineBehaviours::Register<DizzyState>("DizzyState");
    velkor::StateMachineBehaviours::Register<HammerAttackState>("HammerAttackState");
    velkor::StateMachineBehaviours::Register<MissileAttackState>("MissileAttackState");
    TypeRegistry::Register<RelicManager>("RelicManager");
    TypeRegistry::Register<Player>("Player");
    TypeRegistry::Register<HUD>("HUD");
    TypeRegistry::Register<LookAtCamera>("LookAtCamera");
    TypeRegistry::Register<SliderSmoothFill>("SliderSmoothFill");
    TypeRegistry::Register<Bow>("Bow");
    // As with Enemy, this is the hero's Arrow and not the tower mode's global ::Arrow.
    TypeRegistry::Register<Arrow>("Arrow");
    TypeRegistry::Register<SoundManager>("SoundManager");
    TypeRegistry::Register<Collectible>("Collectible");
    // Pickup, Rune and Relic are entered under Collectible. The health, shield and Brahmastra
    // items below are entered without a base, so code that looks for Collectible should not count
    // on getting them.
    TypeRegistry::Register<Pickup, Collectible>("Pickup");
    TypeRegistry::Register<Rune, Collectible>("Rune");
    TypeRegistry::Register<Relic, Collectible>("Relic");
    TypeRegistry::Register<HealthItem>("HealthItem");
    TypeRegistry::Register<ShieldItem>("ShieldItem");
    TypeRegistry::Register<BrahmastraItem>("BrahmastraItem");
    TypeRegistry::Register<PlayerMovement>("PlayerMovement");
    TypeRegistry::Register<PlayerDive>("PlayerDive");
    TypeRegistry::Register<CameraFollow>("CameraFollow");
    TypeRegistry::Register<KnockBack>("KnockBack");
    TypeRegistry::Register<JoystickInputDisplay>("JoystickInputDisplay");
    TypeRegistry::Register<UIManager>("UIManager");
    TypeRegistry::Register<ReviveSkipTime>("ReviveSkipTime");
    TypeRegistry::Register<ReviveText>("ReviveText");
    // A component, separate from RudraConversionData, which holds only statics and is entered by
    // RegisterProgression. Achievement and AchievementData are split the same way.
    TypeRegistry::Register<RudraConversion>("RudraConversion");
    TypeRegistry::Register<Chest>("Chest");
    TypeRegistry::Register<ChestManager>("ChestManager");
    TypeRegistry::Register<ChestOverlay>("ChestOverlay");
    TypeRegistry::Register<ChestReward>("ChestReward");
    TypeRegistry::Register<RewardDisplayManager>("RewardDisplayManager");
    TypeRegistry::Register<ShopRudraCount>("ShopRudraCount");
    // The shop and the achievement screen.
    TypeRegistry::Register<ShopRelicCount>("ShopRelicCount");
    TypeRegistry::Register<BowInfo>("BowInfo");
    TypeRegistry::Register<BowLevelManager>("BowLevelManager");
    TypeRegistry::Register<AbilityLevelManager>("AbilityLevelManager");
    TypeRegistry::Register<Achievement>("Achievement");
    TypeRegistry::Register<AchievementRudraCount>("AchievementRudraCount");
    TypeRegistry::Register<CurrentMedal>("CurrentMedal");
    TypeRegistry::Register<ButtonClickSound>("ButtonClickSound");
    // Another animator state behaviour, so it goes to the other table although it stands among
    // components.
    velkor::StateMachineBehaviours::Register<Player_IdleSelection>("Player_IdleSelection");
    // Keyboard, mouse and controller play through the on-screen controls.
    TypeRegistry::Register<DesktopControls>("DesktopControls");
    // The on-screen sticks, under the package's stick classes so stick lookups find them.
    TypeRegistry::Register<AttackJoystick, velkor::FloatingJoystick>("AttackJoystick");
    // Three attack sticks share FloatingJoystick as their base, while the movement stick has
    // DynamicJoystick. A lookup by FloatingJoystick can therefore return any of the three; ask for
    // the exact class when it matters which.
    TypeRegistry::Register<TripleAttackJoystick, velkor::FloatingJoystick>("TripleAttackJoystick");
    TypeRegistry::Register<PowerAttackJoystick, velkor::FloatingJoystick>("PowerAttackJoystick");
    TypeRegistry::Register<MovementJoystick, velkor::DynamicJoystick>("MovementJoystick");
    TypeRegistry::Register<Handheld>("Handheld");
    TypeRegistry::Register<PlayerAttack>("PlayerAttack");
    // Entered without a base, like the power attack below, so a lookup for PlayerAttack does not
    // lead to either of them.
    TypeRegistry::Register<PlayerTripleAttack>("PlayerTripleAttack");
    TypeRegistry::Register<PlayerPowerAttack>("PlayerPowerAttack");
    TypeRegistry::Register<AimLine>("AimLine");
    // Runs on an animator state, unlike the attack components around it.
    velkor::StateMachineBehaviours::Register<Player_ShootEnd>("Player_ShootEnd");
    // The way into the game: launch and loading screen, map panel, lobby, and the two objects that
    // live across scene loads.
    TypeRegistry::Register<LoadingSceneManager>("LoadingSceneManager");
    TypeRegistry::Register<FadeManager>("FadeManager");
    TypeRegistry::Register<MapsCanvas>("MapsCanvas");
    TypeRegistry::Register<MapInfo>("MapInfo");
    TypeRegistry::Register<DisplayMaps>("DisplayMaps");
    TypeRegistry::Register<SceneButton>("SceneButton");
    TypeRegistry::Register<LobbyMenu>("LobbyMenu");
    TypeRegistry::Register<GoogleMobileAdsController>("GoogleMobileAdsController");
    // Adverts on screen, and the settings, sound and rating controls.
    TypeRegistry::Register<AdOverlay>("AdOverlay");
    TypeRegistry::Register<QualityController>("QualityController");
    TypeRegistry::Register<MusicVolume>("MusicVolume");
    TypeRegistry::Register<SoundVolume>("SoundVolume");
    TypeRegistry::Register<RatePopup>("RatePopup");
    TypeRegistry::Register<Rate>("Rate");
    TypeRegistry::Register<SettingsMenu>("SettingsMenu");
    // The colour-safe palette, reduced motion and portable saves on the settings panel.
    TypeRegistry::Register<PaletteSwatch>("PaletteSwatch");
    TypeRegistry::Register<DisplaySettings>("DisplaySettings");
    TypeRegistry::Register<SaveDataPanel>("SaveDataPanel");
    // The Controls sub-panel: rebinding, the on-screen controls' size and hand, the UI scale.
    TypeRegistry::Register<ControlsMenu>("ControlsMenu");
    TypeRegistry::Register<PlayControlsLayout>("PlayControlsLayout");
    TypeRegistry::Register<UiScaleSetting>("UiScaleSetting");
    TypeRegistry::Register<UiScaleLimit>("UiScaleLimit");
    // The main map's traps, the trap banner and the intro cut-scene.
    RegisterTrapTypes();
    // The play screen's feedback: flashes, damage numbers, the pickups' flight into the hero, the
    // dive button's cool-down and the revive countdown's seconds.
    TypeRegistry::Register<ScreenFlash>("ScreenFlash");
    TypeRegistry::Register<HeroFeedback>("HeroFeedback");
    TypeRegistry::Register<DamageNumbers>("DamageNumbers");
    TypeRegistry::Register<FlyToHero>("FlyToHero");
    // Neither this nor FlyToHero is entered under Collectible, so the flight effects do not turn
    // up in a lookup for collectibles.
    TypeRegistry::Register<PickupFlight>("PickupFlight");
    TypeRegistry::Register<DiveButton>("DiveButton");
    TypeRegistry::Register<ReviveSeconds>("ReviveSeconds");
    // The boss palace: its controller, the portal, the arena boss's mark and the spinning parts.
    RegisterPalaceTypes();
    // The task panel, the training target and the training run.
    RegisterTutorialTypes();
    // The flying machine over the main map and its bombs' landing marks.
    RegisterFlyingTypes();
    // The tower mode.
    ::RegisterTowerTypes();
}

}  // namespace VelkorProject
