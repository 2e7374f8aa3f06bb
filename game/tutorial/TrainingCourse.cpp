/*
 * Runs the training as a coroutine paired with a per-frame check. Run sets the order: it waits out
 * the briefing, calls Enter for each drill, then sleeps until done_ turns true. Update watches the
 * hero and the targets and sets done_ when DrillDone agrees; Enter clears it again and takes the
 * baselines (position, hits, item stock) that the checks compare with. So Enter must come before
 * each wait, or the flag left by the last drill would pass the next one at once. The end of the
 * run and Skip both go through LeaveForHome.
 */
#include "game/tutorial/TrainingCourse.h"

#include <cstdio>
#include <string>

#include "game/collectibles/BrahmastraItem.h"
#include "game/collectibles/HealthItem.h"
#include "game/collectibles/ShieldItem.h"
#include "game/loading/LoadingSceneManager.h"
#include "game/player/Bow.h"
#include "game/player/Player.h"
#include "game/player/PlayerDive.h"
#include "game/run/GameManager.h"
#include "game/tutorial/TutorialEnemy.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

namespace {

struct Drill {
    const char* prompt;
    const char* control;
};

// Indexed by TrainingStep - 1.
constexpr Drill kDrills[TrainingCourse::kDrillCount] = {
    {"Walk around the yard", "Left stick   |   W A S D"},
    {"Hit a target with an arrow", "Tap the big right stick: it aims for you   |   J or left click"},
    {"Hit a target with the fan of three arrows", "The yellow stick (costs mana)   |   K or right click"},
    {"Hit a target with a power arrow", "The violet stick (costs more mana)   |   L or middle click"},
    {"Dive out of the way", "The Dive button   |   Space"},
    {"Use an item: try the shield", "The item buttons on the right   |   2 or X for the shield"},
};

// The hero's "Shoot" value of each drill's shot.
int ShotKind(TrainingStep s) {
    switch (s) {
        case TrainingStep::NormalShot:
            return 1;
        case TrainingStep::TripleShot:
            return 2;
        case TrainingStep::PowerShot:
            return 3;
        default:
            return 0;
    }
}

Player* Hero() {
    return Player::instance;
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void TrainingCourse::Reflect(TypeBuilder<TrainingCourse>& t) {
    t.Field("promptPanel", &TrainingCourse::promptPanel)
        .Field("stepText", &TrainingCourse::stepText)
        .Field("promptText", &TrainingCourse::promptText)
        .Field("controlText", &TrainingCourse::controlText)
        .Field("progressText", &TrainingCourse::progressText)
        .Field("wellDone", &TrainingCourse::wellDone)
        .Field("briefingPanel", &TrainingCourse::briefingPanel)
        .Field("completePanel", &TrainingCourse::completePanel)
        .Field("targets", &TrainingCourse::targets)
        .Field("moveDistance", &TrainingCourse::moveDistance)
        .Field("briefingSeconds", &TrainingCourse::briefingSeconds)
        .Field("stepPause", &TrainingCourse::stepPause)
        .Field("endSeconds", &TrainingCourse::endSeconds)
        .Field("shotWindow", &TrainingCourse::shotWindow)
        .Field("homeSceneIndex", &TrainingCourse::homeSceneIndex)
        .Property("step", &TrainingCourse::step)
        .Property("stepDone", &TrainingCourse::stepDone)
        .Property("walked", &TrainingCourse::walked)
        .Property("shieldLent", &TrainingCourse::shieldLent)
        .Method("Skip", &TrainingCourse::Skip);
}

// Sets all four panels, so the opening view does not depend on how the scene left them.
void TrainingCourse::Start() {
    Show(promptPanel, false);
    Show(wellDone, false);
    Show(completePanel, false);
    Show(briefingPanel, true);
    StartCoroutine(Run());
}

Routine TrainingCourse::Run() {
    // A frame first, so that the screens have shown their opening view before the run starts
    // whatever order the scene's first-active steps ran in. The play screen comes two seconds later.
    co_await NextFrame();
    if (GameManager::instance) GameManager::instance->StartGame();
    co_await WaitForSeconds(briefingSeconds);
    Show(briefingPanel, false);
    for (int s = static_cast<int>(TrainingStep::Move); s <= static_cast<int>(TrainingStep::Item); ++s) {
        Enter(static_cast<TrainingStep>(s));
        co_await WaitUntil([this] { return done_; });
        Show(wellDone, true);
        co_await WaitForSeconds(stepPause);
        Show(wellDone, false);
    }
    Enter(TrainingStep::Complete);
    co_await WaitForSeconds(endSeconds);
    LeaveForHome();
}

void TrainingCourse::Enter(TrainingStep s) {
    step_ = s;
    done_ = false;
    if (s == TrainingStep::Complete) {
        Show(promptPanel, false);
        Show(completePanel, true);
        return;
    }
    Show(promptPanel, true);
    walked_ = 0.0f;
    // From where he stands now, so that a step taken before the drill's first update counts.
    heroSeen_ = Hero() != nullptr;
    if (heroSeen_) {
        lastHeroPosition_ = Hero()->transform()->position();
        lastHeroPosition_.y = 0.0f;
    }
    // Hits from before the drill do not count: if the total stands at 4 now, only a fifth hit can
    // finish it.
    hitsSeen_ = TargetHits();
    // Kind 0 matches no shooting drill, so a hit counts only after a shot has been seen in this
    // one.
    lastShotKind_ = 0;
    if (s == TrainingStep::Item) {
        // A player with no shield borrows one for the drill; a skip before using it gives it back.
        if (ShieldItem::ItemCount() <= 0) {
            if (ShieldItem::instance) {
                ShieldItem::instance->UpdateCount(1);
            } else {
                ShieldItem::set_ItemCount(1);
            }
            lentShield_ = true;
        }
        // Taken after the loan, so that using the lent shield shows as a drop: 0 items, 1 with the
        // loan, 0 again once used.
        stockAtStart_ = ItemStock();
    }
    ShowDrill();
}

void TrainingCourse::ShowDrill() {
    // Briefing gives -1 and Complete gives 6; both fall outside the table and leave the texts
    // alone.
    const int index = static_cast<int>(step_) - 1;
    if (index < 0 || index >= kDrillCount) return;
    SetText(stepText, "Drill " + std::to_string(index + 1) + " of " + std::to_string(kDrillCount));
    SetText(promptText, kDrills[index].prompt);
    SetText(controlText, kDrills[index].control);
    std::string progress;
    if (step_ == TrainingStep::Move) {
        char buf[48];
        // Shown in whole metres, rounded: 2.6 walked of 6 reads "3 / 6 m".
        std::snprintf(buf, sizeof buf, "%.0f / %.0f m", static_cast<double>(walked_),
                      static_cast<double>(moveDistance));
        progress = buf;
    }
    SetText(progressText, done_ ? "Done!" : progress);
}

void TrainingCourse::Update() {
    if (leaving_ || done_ || step_ == TrainingStep::Briefing || step_ == TrainingStep::Complete) return;
    // Comes before DrillDone, so that a hit landing this frame is judged by the newest shot.
    WatchShots();
    if (ShotKind(step_) != 0) {
        KeepTargetsUp();
        KeepManaFor(ShotKind(step_));
    }
    if (DrillDone()) {
        done_ = true;
        // The loan is settled once an item is used; leaving during the pause or the closing card
        // then takes no shield back.
        if (step_ == TrainingStep::Item) lentShield_ = false;
    }
    // Also runs in the frame the drill ends, which writes "Done!"; later frames return early, so
    // the text stays through the pause.
    ShowDrill();
}

void TrainingCourse::WatchShots() {
    const Player* hero = Hero();
    const Animator* animator = hero ? hero->animator.get() : nullptr;
    const int shoot = animator ? animator->GetInteger("Shoot") : 0;
    // Keeps the last kind and time when no shot is under way, because the arrow may land after
    // "Shoot" is back to 0.
    if (shoot == 0) return;
    lastShotKind_ = shoot;
    lastShotTime_ = Time::time;
}

bool TrainingCourse::DrillDone() {
    Player* hero = Hero();
    switch (step_) {
        case TrainingStep::Move: {
            if (!hero) return false;
            Vector3 at = hero->transform()->position();
            at.y = 0.0f;
            // Adds up the path, not the distance from the start: 4 m out and 2 m back make 6.
            // Height is flattened out, so falling or jumping adds nothing. When the hero was
            // missing at Enter, his first sighting only sets the starting point.
            if (heroSeen_) walked_ += Vector3::Distance(at, lastHeroPosition_);
            lastHeroPosition_ = at;
            heroSeen_ = true;
            return walked_ >= moveDistance;
        }
        case TrainingStep::NormalShot:
        case TrainingStep::TripleShot:
        case TrainingStep::PowerShot: {
            const int hits = TargetHits();
            const bool landed = hits > hitsSeen_;
            // Updated even when the hit is refused, so a hit of the wrong kind cannot be credited
            // to a later shot.
            hitsSeen_ = hits;
            // The window runs from the last frame in which the shot was seen. With 1.5 seconds, a
            // shot last seen at 10.0 still counts for a hit at 11.2, but not at 11.6.
            return landed && lastShotKind_ == ShotKind(step_) && Time::time - lastShotTime_ <= shotWindow;
        }
        case TrainingStep::Dive: {
            const PlayerDive* dive = hero ? hero->GetComponent<PlayerDive>() : nullptr;
            return dive && dive->isDiving;
        }
        case TrainingStep::Item:
            return ItemStock() < stockAtStart_;
        default:
            return false;
    }
}

// Acts only when no target is standing, and then raises just the first one set in the list. One
// standing target is enough to finish a shooting drill.
void TrainingCourse::KeepTargetsUp() {
    for (const Ref<TutorialEnemy>& target : targets)
        if (target && !target->isDead) return;
    for (const Ref<TutorialEnemy>& target : targets) {
        if (!target) continue;
        target->Raise();
        return;
    }
}

// Fills the mana only when it is below the price of the drill's shot, so shots still visibly cost
// something. Kinds other than 2 and 3 are priced as the normal arrow.
void TrainingCourse::KeepManaFor(int kind) {
    Player* hero = Hero();
    const Bow* bow = hero ? hero->bow.get() : nullptr;
    if (!hero || !bow) return;
    const int cost = kind == 2   ? bow->tripleArrowManaCost
                     : kind == 3 ? bow->powerArrowManaCost
                                 : bow->normalArrowManaCost;
    // Only when no shot is under way: the shot has paid already and the next one needs the mana.
    const Animator* animator = hero->animator.get();
    if (animator && animator->GetInteger("Shoot") != 0) return;
    if (hero->mana < cost) hero->UpdateMana(hero->maxMana);
}

// The sum does not fall when a target is stood up again, because Raise restores health but leaves
// hitsTaken alone. DrillDone relies on this to see a new hit as a rise.
int TrainingCourse::TargetHits() const {
    int hits = 0;
    for (const Ref<TutorialEnemy>& target : targets)
        if (target) hits += target->hitsTaken;
    return hits;
}

int TrainingCourse::ItemStock() {
    return HealthItem::ItemCount() + ShieldItem::ItemCount() + BrahmastraItem::ItemCount();
}

// Clears the flag first, so a second call does nothing, and takes nothing when no shield is left,
// which keeps the count from going below zero.
void TrainingCourse::ReturnLentShield() {
    if (!lentShield_) return;
    lentShield_ = false;
    if (ShieldItem::ItemCount() <= 0) return;
    if (ShieldItem::instance) {
        ShieldItem::instance->UpdateCount(-1);
    } else {
        ShieldItem::set_ItemCount(ShieldItem::ItemCount() - 1);
    }
}

void TrainingCourse::Skip() {
    LeaveForHome();
}

void TrainingCourse::LeaveForHome() {
    // Skip may be pressed twice, or during the closing card; only the first call loads the scene.
    // The flag also stops Update from judging drills.
    if (leaving_) return;
    leaving_ = true;
    // The loading screen waits in game time: a skip from a stopped game must not leave it waiting.
    Time::timeScale = 1.0f;
    ReturnLentShield();
    // Ends Run, which would otherwise go on to the next drill or panel while the home scene loads.
    StopAllCoroutines();
    LoadingSceneManager::Load(homeSceneIndex);
}

}  // namespace VelkorProject
