/*
 * Moves the hero between courtyard and arena with coroutines that run over many frames. A journey
 * starts with BeginJourney, which raises travelling_ and the bossEntry freeze, and ends with
 * EndJourney, which drops both; LateUpdate renews the freeze in between. Shrink and Grow are
 * awaited in turn, so the hero is moved while his model has no size. The boss created at the end
 * of the way there carries a MayaMahalBoss, whose removal later calls ReturnPlayerToMainArea.
 */
#include "game/palace/MayaMahalGameManager.h"

#include "game/loading/FadeManager.h"
#include "game/palace/MayaMahalBoss.h"
#include "game/palace/Rotation.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/traps/IntroScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using namespace velkor;

void MayaMahalGameManager::Reflect(TypeBuilder<MayaMahalGameManager>& t) {
    t.Static("instance", &MayaMahalGameManager::instance, false)
        .Field("player", &MayaMahalGameManager::player)
        .Field("bossSpawnPoint", &MayaMahalGameManager::bossSpawnPoint)
        .Field("playerSpawnPoint", &MayaMahalGameManager::playerSpawnPoint)
        .Field("playerReturnPoint", &MayaMahalGameManager::playerReturnPoint)
        .Field("portalPartsRotation", &MayaMahalGameManager::portalPartsRotation)
        .Field("portalParticles", &MayaMahalGameManager::portalParticles)
        .Field("isPortalActive", &MayaMahalGameManager::isPortalActive)
        .Field("vanishParticle", &MayaMahalGameManager::vanishParticle)
        .Field("round", &MayaMahalGameManager::round)
        .Field("RoundText", &MayaMahalGameManager::RoundText)
        .Property("isPortalActivated", &MayaMahalGameManager::get_isPortalActivated)
        .Property("isTravelling", &MayaMahalGameManager::get_isTravelling)
        .StaticMethod("RoundLabel", &MayaMahalGameManager::RoundLabel)
        .Method("SpawnPlayerAtBossArea", &MayaMahalGameManager::SpawnPlayerAtBossArea)
        .Method("ReturnPlayerToMainArea", &MayaMahalGameManager::ReturnPlayerToMainArea);
}

void MayaMahalGameManager::Awake() {
    ClaimInstance();
}

void MayaMahalGameManager::Start() {
    // A player set in the scene is kept.
    if (!player) player = Player::instance;
    if (RoundText) RoundText->set_text(RoundLabel(round));
}

void MayaMahalGameManager::OnDestroy() {
    ReleaseInstance();
}

void MayaMahalGameManager::Update() {
    // Parts are touched just when the two flags differ, not every frame. Setting isPortalActive is
    // therefore enough to change the look.
    if (isPortalActive == isPortalActivated) return;
    if (portalParticles) portalParticles->SetActive(isPortalActive);
    for (const Ref<Rotation>& part : portalPartsRotation)
        if (part) part->set_enabled(isPortalActive);
    isPortalActivated = isPortalActive;
}

void MayaMahalGameManager::LateUpdate() {
    // The run controller's boss arrival clears the freeze on its own clock; a portal taken while it
    // ran (or a boss turn started by an arrow still in flight) must not thaw a journey half-way.
    if (travelling_ && GameManager::instance) GameManager::instance->bossEntry = true;
}

void MayaMahalGameManager::SpawnPlayerAtBossArea(GameObject* boss) {
    if (!boss || travelling_) return;
    StartCoroutine(TravelToBossRoutine(Ref<GameObject>(boss)));
}

void MayaMahalGameManager::ReturnPlayerToMainArea() {
    if (travelling_) return;
    StartCoroutine(RetunToMapRoutine());
}

Transform* MayaMahalGameManager::Model() const {
    // The routines ask for this anew each frame, so a model that goes away ends the shrinking or
    // growing early while the journey itself carries on.
    return player ? player->character.get() : nullptr;
}

float MayaMahalGameManager::BeginJourney() {
    travelling_ = true;
    if (GameManager::instance) GameManager::instance->bossEntry = true;
    if (player) PuffAt(player->transform()->position());
    // Must be read before Shrink, which takes the model to zero; Grow needs this value to know
    // where to stop. Without a model the scale is 1.
    const Transform* model = Model();
    return model ? model->localScale().x : 1.0f;
}

void MayaMahalGameManager::EndJourney() {
    // Both flags must drop together: with travelling_ still up, LateUpdate would set the freeze
    // again.
    travelling_ = false;
    if (GameManager::instance) GameManager::instance->bossEntry = false;
}

void MayaMahalGameManager::PuffAt(Vector3 position) {
    if (!vanishParticle) return;
    // The same particle system serves both ends of a journey, so it is moved first and then
    // played.
    vanishParticle->transform()->set_position(position);
    vanishParticle->Play();
}

void MayaMahalGameManager::MoveHeroTo(Vector3 position) {
    if (!player) return;
    auto* agent = player->GetComponent<NavMeshAgent>();
    // A successful warp ends the move here. With the agent missing, switched off or refusing the
    // position, the code below places him directly.
    if (agent && agent->isActiveAndEnabled() && agent->Warp(position)) return;
    player->transform()->set_position(position);
    if (Rigidbody* body = player->rigidbody.get()) {
        // The body is moved along with the transform, and its speeds are cleared so that he does
        // not drift on from the new place.
        body->set_position(position);
        body->set_velocity(Vector3{});
        body->set_angularVelocity(Vector3{});
    }
}

Routine MayaMahalGameManager::Shrink(float scale) {
    for (;;) {
        Transform* model = Model();
        if (!model) co_return;
        // The last step may go slightly below zero; this check then sets exactly zero. Just x is
        // tested, as the three axes are stepped by the same amount.
        if (model->localScale().x <= 0.0f) {
            model->set_localScale(Vector3{});
            co_return;
        }
        // Takes off twice the scale per second, so any size is gone in about half a second: at
        // scale 1 and 0.02 s a frame, 0.04 each time, or about 25 frames.
        model->set_localScale(model->localScale() - Vector3{scale, scale, scale} * (Time::deltaTime * 2.0f));
        co_await NextFrame();
    }
}

Routine MayaMahalGameManager::Grow(float scale) {
    for (;;) {
        Transform* model = Model();
        if (!model) co_return;
        // Overshoot is cut back to the starting scale, so repeated journeys do not slowly change
        // the hero's size.
        if (model->localScale().x >= scale) {
            model->set_localScale(Vector3{scale, scale, scale});
            co_return;
        }
        model->set_localScale(model->localScale() + Vector3{scale, scale, scale} * (Time::deltaTime * 2.0f));
        co_await NextFrame();
    }
}

Routine MayaMahalGameManager::TravelToBossRoutine(Ref<GameObject> boss) {
    const float scale = BeginJourney();
    // Until its boss is out, the arena is taken: the run controller spawns nothing and starts no
    // further boss turn while the portal is gone and the boss not yet there.
    if (GameManager::instance) GameManager::instance->bossGameObject = gameObject();
    co_await StartCoroutine(Shrink(scale));

    if (FadeManager::instance) FadeManager::instance->FadeON();
    co_await WaitForSeconds(1.0f);

    // Done a second after the fade began and a second before it is lifted, so the jump happens
    // behind the cover.
    if (playerSpawnPoint) MoveHeroTo(playerSpawnPoint->position());
    co_await WaitForSeconds(1.0f);

    if (FadeManager::instance) FadeManager::instance->FadeOFF();
    co_await WaitForSeconds(1.0f);

    if (playerSpawnPoint) PuffAt(playerSpawnPoint->position());
    co_await StartCoroutine(Grow(scale));
    co_await WaitForSeconds(1.0f);

    GameObject* created = nullptr;
    // Tested after all the waiting above. Without a boss or a spawn point nothing is created and
    // the journey still ends normally.
    if (boss && bossSpawnPoint)
        created = Instantiate(boss.get(), bossSpawnPoint->position(), boss->transform()->rotation());
    if (GameManager* manager = GameManager::instance) {
        // Replaces this controller's own object, which held the arena until now. If no boss was
        // created this becomes null and the arena counts as free again.
        manager->bossGameObject = created;
    }
    // The mark goes on in the same step that ends the journey, with no wait between them.
    // ReturnPlayerToMainArea ignores calls while travelling_ is up, so a boss must not be able to
    // fall before EndJourney.
    if (created) created->AddComponent<MayaMahalBoss>();
    isPortalActive = false;
    EndJourney();
}

Routine MayaMahalGameManager::RetunToMapRoutine() {
    // The freeze begins with BeginJourney, after this pause, so the hero still moves freely for
    // the first three seconds.
    co_await WaitForSeconds(3.0f);
    const float scale = BeginJourney();
    co_await StartCoroutine(Shrink(scale));

    if (playerReturnPoint) MoveHeroTo(playerReturnPoint->position());
    co_await WaitForSeconds(1.0f);

    if (playerReturnPoint) PuffAt(playerReturnPoint->position());
    co_await StartCoroutine(Grow(scale));

    EndJourney();
    // Comes after EndJourney, so the title card starts with the journey's freeze already lifted.
    if (IntroScene::instance) IntroScene::instance->ShowIntroScene();
}

}  // namespace VelkorProject
