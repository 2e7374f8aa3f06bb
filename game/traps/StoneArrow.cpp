/*
 * Counts play time in Update and hands each volley to the Shoot routine, which lights the beams,
 * waits and looses the arrows. The two are joined by isShooting: the routine keeps it set through
 * the warning, and Update neither counts nor starts a second volley meanwhile.
 */
#include "game/traps/StoneArrow.h"

#include "game/common/ISoundManager.h"
#include "game/player/Arrow.h"
#include "game/run/GameManager.h"
#include "game/traps/CrossBow.h"
#include "game/traps/TrapRules.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace VelkorProject {

using namespace velkor;

namespace {

bool InPlay() {
    return GameManager::instance && GameManager::instance->get_GameState() == GameState::GameStart;
}

void Play(AudioClip* clip) {
    if (clip && ISoundManager::instance) ISoundManager::instance->PlayOnce(clip);
}

}  // namespace

void StoneArrow::Reflect(TypeBuilder<StoneArrow>& t) {
    t.Field("player", &StoneArrow::player)
        .Field("repeatTime", &StoneArrow::repeatTime)
        .Field("enemyArrow", &StoneArrow::enemyArrow)
        .Field("arrowSpawnPoint", &StoneArrow::arrowSpawnPoint)
        .Field("arrowSpeed", &StoneArrow::arrowSpeed)
        .Field("arrowDamage", &StoneArrow::arrowDamage)
        .Field("arrowRange", &StoneArrow::arrowRange)
        .Field("isShooting", &StoneArrow::isShooting)
        .Field("t", &StoneArrow::t)
        .Field("warningSound", &StoneArrow::warningSound)
        .Field("shotSound", &StoneArrow::shotSound)
        .Method("ShowBeams", &StoneArrow::ShowBeams);
}

void StoneArrow::ShowBeams(bool show) {
    for (const Ref<Transform>& point : arrowSpawnPoint) {
        // GetChild(0) needs a first child, so empty entries and points without a beam are passed
        // over.
        if (!point || point->childCount() == 0) continue;
        point->GetChild(0)->gameObject()->SetActive(show);
    }
}

void StoneArrow::Start() {
    player = HeroBase::instance;
    ShowBeams(false);
    isShooting = false;
}

void StoneArrow::Update() {
    // Tested before the count, so a blocked device keeps its time: stopped at 6 s of 10, it needs
    // just over 4 s more.
    if (!InPlay() || !TrapRules::MayAct(player.get()) || isShooting) return;
    t += Time::deltaTime;
    if (!(t > repeatTime)) return;
    t = 0.0f;
    StartCoroutine(Shoot());
}

void StoneArrow::OnDisable() {
    // Hiding the device ends its routine: no beam may stay lit and the next showing starts clean.
    ShowBeams(false);
    // The ended routine can no longer clear the flag, and Update would stay blocked for good if it
    // remained set.
    isShooting = false;
}

Routine StoneArrow::Shoot() {
    ShowBeams(true);
    isShooting = true;
    Play(warningSound);
    // The conditions in Update are not tested again after the wait, so a warning once begun leads
    // to its volley unless the device is hidden first.
    co_await WaitForSeconds(kWarningTime);
    ShowBeams(false);
    isShooting = false;
    LooseArrows(enemyArrow.get(), arrowSpawnPoint, arrowSpeed, arrowDamage, arrowRange);
    Play(shotSound);
}

}  // namespace VelkorProject
