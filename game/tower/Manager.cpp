/*
 * Runs one tower level: it places the chosen archer, offers and recharges the special arrows,
 * detects the win, shows the end panel and leads to the next scene. endGame starts a routine that
 * picks panelToFade and raises fade; Update then brings the panel in, stops time and pays out the
 * coins. Pausing, the kill camera, the end panel and scene loading all write Time::timeScale, and
 * gameEnded, panelShown_ and loading_ keep them from undoing one another. Arrow i is the same
 * index in data->specialArrows, in buttonsTime and in its button's name.
 */
#include "game/tower/Manager.h"

#include <algorithm>
#include <charconv>

#include "game/tower/Enemy.h"
#include "game/tower/FollowArrow.h"
#include "game/tower/MainGameData.h"
#include "game/tower/NewEnemyPopup.h"
#include "game/tower/PlayerArcher.h"
#include "game/tower/Spawner.h"
#include "game/ui/MotionSettings.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace velkor;

namespace {
constexpr float kSelectedButtonGrowth = 1.1f;
// The buttons sit side by side in "special arrow buttons", this far apart (reference pixels).
constexpr float kButtonSpacing = 170.0f;

// Null passes through, so lookups can be chained without a test at each step; a missing child
// gives null as well.
GameObject* Child(GameObject* go, const char* name) {
    if (!go) return nullptr;
    Transform* t = go->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}
Image* ChildImage(GameObject* go, const char* name) {
    GameObject* c = Child(go, name);
    return c ? c->GetComponent<Image>() : nullptr;
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Manager::Reflect(TypeBuilder<Manager>& t) {
    t.Field("data", &Manager::data)
        .Field("tower", &Manager::tower)
        .Field("towerFractured", &Manager::towerFractured)
        .Field("pauseImage", &Manager::pauseImage)
        .Field("resumeImage", &Manager::resumeImage)
        .Field("defeatPanel", &Manager::defeatPanel)
        .Field("victoryPanel", &Manager::victoryPanel)
        .Field("button", &Manager::button)
        .Field("tutorial", &Manager::tutorial)
        .Field("nextLevelButtonIndex", &Manager::nextLevelButtonIndex)
        .Field("nextScene", &Manager::nextScene)
        .Field("defeatPanelGroup", &Manager::defeatPanelGroup)
        .Field("victoryPanelGroup", &Manager::victoryPanelGroup)
        .Field("panelToFade", &Manager::panelToFade)
        .Field("loadingText", &Manager::loadingText)
        .Field("transitionController", &Manager::transitionController)
        .Field("pausePanel", &Manager::pausePanel)
        .Field("pauseButton", &Manager::pauseButton)
        .Field("skipText", &Manager::skipText)
        .Field("coinsText", &Manager::coinsText)
        .Field("characterPosition", &Manager::characterPosition)
        .Field("playerArcher", &Manager::playerArcher)
        .Field("camStartPos", &Manager::camStartPos)
        .Field("camStartRot", &Manager::camStartRot)
        .Field("spawnedLabel", &Manager::spawnedLabel)
        .Field("scale", &Manager::scale)
        .Field("selectedArrow", &Manager::selectedArrow)
        .Field("gameEnded", &Manager::gameEnded)
        .Field("coins", &Manager::coins)
        .Field("enemyDeathCount", &Manager::enemyDeathCount)
        .Field("fade", &Manager::fade)
        .Field("skipKillCam", &Manager::skipKillCam)
        .Field("buttonsTime", &Manager::buttonsTime)
        .Property("killCamRunning", &Manager::killCamRunning)
        .Method("endGame", &Manager::endGame)
        .Method("allEnemiesKilled", &Manager::allEnemiesKilled)
        .Method("checkEnemies", &Manager::checkEnemies)
        .Method("pauseGame", &Manager::pauseGame)
        .Method("home", &Manager::home)
        .Method("retry", &Manager::retry)
        .Method("next", &Manager::next)
        .Method("zoomCamera", &Manager::zoomCamera)
        .Method("changeArrow", &Manager::changeArrow)
        .Method("resetButtonOutline", &Manager::resetButtonOutline)
        .Method("loadScene", &Manager::loadScene);
}

Spawner* Manager::spawner() const {
    return GetComponent<Spawner>();
}

int Manager::CurrentBuildIndex() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->buildIndex : -1;
}

void Manager::Start() {
    // In the tutorial the pause, end panel and camera set-up is skipped; the archer, the arrows
    // and the scene transition below serve both modes.
    if (!tutorial) {
        if (GameObject* label = GameObject::Find("spawned enemies label"))
            spawnedLabel = label->GetComponent<Text>();
        if (defeatPanel) defeatPanelGroup = defeatPanel->GetComponent<CanvasGroup>();
        if (victoryPanel) victoryPanelGroup = victoryPanel->GetComponent<CanvasGroup>();
        // Both panels start transparent, so that activating one later shows nothing until Update
        // raises its alpha.
        if (defeatPanelGroup) defeatPanelGroup->alpha = 0.0f;
        if (victoryPanelGroup) victoryPanelGroup->alpha = 0.0f;
        pauseButton = GameObject::Find("Pause button");
        pausePanel = GameObject::Find("Pause screen");
        skipText = GameObject::Find("Skip text");
        coinsText = GameObject::Find("Coins text");
        if (Camera* cam = Camera::main()) {
            // Taken in local space, the same space in which KillCamRoutine writes the pose back
            // after a kill camera.
            camStartPos = cam->transform()->localPosition();
            camStartRot = cam->transform()->localEulerAngles();
            if (auto* follow = cam->GetComponent<FollowArrow>()) follow->set_enabled(false);
        }
        // The template button's scale is the base for every copy; resetButtonOutline returns to
        // it.
        if (button) scale = button->transform()->localScale();
        Show(pausePanel, false);
        Show(defeatPanel, false);
        Show(victoryPanel, false);
        Show(skipText, false);
        Show(coinsText, false);
    }
    // Has to be found before InitializePlayerCharacter runs, which places no archer without it.
    if (GameObject* pos = GameObject::Find("Character position")) characterPosition = pos->transform();
    loadingText = GameObject::Find("Loading text");
    Show(loadingText, false);
    if (GameObject* transition = GameObject::Find("Screen transition"))
        transitionController = transition->GetComponent<Animator>();
    // -1 means that no special arrow is selected and the archer shoots the default one.
    selectedArrow = -1;
    InitializePlayerCharacter();
    InitializeSpecialArrows();
}

void Manager::InitializePlayerCharacter() {
    const int number = PlayerPrefs::GetInt("selectedCharacter", 0);
    // The saved number may not fit the list, so it is checked before indexing. On failure
    // playerArcher stays unset, and EndGameRoutine tests for that.
    const bool known = data && number >= 0 && number < static_cast<int>(data->characters.size());
    if (!known || !data->characters[static_cast<size_t>(number)].character || !characterPosition) {
        Debug::LogWarning("Character " + std::to_string(number) + " doesn't exist!");
        return;
    }
    Transform* at = characterPosition.get();
    // Placed with the marker's position and rotation and also made its child.
    playerArcher = Instantiate(data->characters[static_cast<size_t>(number)].character.get(), at->position(),
                               at->rotation(), at);
}

void Manager::InitializeSpecialArrows() {
    if (!data) return;
    // One timer for each arrow in the list, including those not offered, so that the indices
    // match. Starting at 0 means each arrow has to charge before its first use.
    buttonsTime.assign(data->specialArrows.size(), 0.0f);
    for (specialArrow& s : data->specialArrows) s.button = nullptr;  // the last level's are gone
    GameObject* holder = GameObject::Find("special arrow buttons");
    if (!button || !holder) return;
    const int selected = PlayerPrefs::GetInt("selectedCharacter", 0);
    int offered = 0;
    for (size_t i = 0; i < data->specialArrows.size(); ++i) {
        specialArrow& s = data->specialArrows[i];
        // 0 opens the arrow to everyone; otherwise the archer's number must be at least the
        // required one. For a requirement of 2, archer 1 is passed over while 2 and 3 get the
        // button.
        if (s.requiredCharacter != 0 && selected < s.requiredCharacter) continue;
        GameObject* copy = Instantiate(button.get(), holder->transform(), false);
        // Counts the buttons made rather than the arrows seen, so skipped arrows leave no gap: if
        // arrow 1 is not offered, arrow 2 stands 170 from the first button, not 340.
        if (auto* rect = copy->GetComponent<RectTransform>())
            rect->anchoredPosition.x += kButtonSpacing * static_cast<float>(offered);
        ++offered;
        if (Image* icon = ChildImage(copy, "button")) icon->sprite = s.image;
        Show(Child(copy, "deselect icon"), false);
        if (auto* frame = copy->GetComponent<Image>()) frame->color = data->buttonOutlineColor;
        if (Image* bar = ChildImage(copy, "loading bar")) bar->color = data->buttonLoadingColor;
        // The name holds the index in specialArrows, not the place in the row. The listener below
        // reads it back, so renaming a copy before that point would select a different arrow.
        copy->set_name(std::to_string(i));
        if (GameObject* b = Child(copy, "button")) {
            if (auto* btn = b->GetComponent<Button>()) {
                const std::string name = copy->name();
                // The name is captured by value because the local string is gone by the time the
                // button is pressed.
                btn->onClick.AddListener(
                    [this, name] {
                        int index = -1;
                        std::from_chars(name.data(), name.data() + name.size(), index);
                        changeArrow(index);
                    },
                    this);
            }
        }
        s.button = copy;
        buttonsTime[i] = 0.0f;
    }
}

void Manager::Update() {
    pointer_.Poll();
    if (!tutorial) {
        if (spawnedLabel) spawnedLabel->set_text(std::to_string(enemyDeathCount));
        // Once a button has left, the panel no longer fades in: stopping time then would hold the load.
        if (fade && panelToFade && !loading_) {
            // At a fadeSpeed of 1.5 the panel needs about two thirds of a second. The capped alpha
            // reaches exactly 1, and the branch below runs on the following frame.
            if (panelToFade->alpha < 1.0f) {
                panelToFade->alpha =
                    std::min(1.0f, panelToFade->alpha + Time::deltaTime * (data ? data->fadeSpeed : 1.0f));
            } else {
                // Lowering the flag makes this branch run once, so the level's coins are added to
                // the balance a single time: 50 saved and 30 earned become 80.
                fade = false;
                Time::timeScale = 0.0f;
                Show(coinsText, true);
                if (coinsText)
                    if (auto* text = coinsText->GetComponent<Text>()) text->set_text(std::to_string(coins));
                PlayerPrefs::SetInt("Coins", PlayerPrefs::GetInt("Coins", 0) + coins);
                // Tells a kill camera that is still running not to start time again when it ends.
                panelShown_ = true;
            }
        }
        // Noted on any press, with or without a kill camera; KillCamRoutine clears it at its start
        // so that earlier presses do not count.
        if (pointer_.pressed()) skipKillCam = true;
    }
    if (data && !data->specialArrows.empty()) updateSpecialArrows();
}

void Manager::updateSpecialArrows() {
    for (size_t i = 0; i < data->specialArrows.size() && i < buttonsTime.size(); ++i) {
        specialArrow& s = data->specialArrows[i];
        if (!s.button) continue;
        Button* btn = nullptr;
        if (GameObject* b = Child(s.button.get(), "button")) btn = b->GetComponent<Button>();
        Image* bar = ChildImage(s.button.get(), "loading bar");
        // The timer counts up to the arrow's delay, and the button stays locked meanwhile. Setting
        // an entry back to 0 therefore starts the recharge again.
        if (buttonsTime[i] < s.delay) {
            buttonsTime[i] += Time::deltaTime;
            if (btn) btn->interactable = false;
        } else if (btn && !btn->interactable) {
            buttonsTime[i] = s.delay;
            btn->interactable = true;
            if (bar) bar->color = data->buttonReadyColor;
        }
        // Shows the charged share: 2 s of 8 s fill a quarter. A delay of 0 counts as full, which
        // avoids dividing by zero.
        if (bar) bar->set_fillAmount(s.delay > 0.0f ? buttonsTime[i] / s.delay : 1.0f);
    }
}

void Manager::changeArrow(int arrowIndex) {
    auto* archer = FindObjectOfType<PlayerArcher>();
    if (!archer || !data) return;
    // All buttons are reset first, so at most one is highlighted whichever way the call goes on.
    resetButtonOutline();
    // Pressing the selected arrow again deselects it: the archer gets back the default arrow and
    // its own line colour.
    if (arrowIndex == selectedArrow) {
        archer->arrow = data->defaultArrow;
        archer->SetLineColor(archer->defaultLineColor);
        selectedArrow = -1;
        return;
    }
    if (arrowIndex < 0 || arrowIndex >= static_cast<int>(data->specialArrows.size())) return;
    specialArrow& s = data->specialArrows[static_cast<size_t>(arrowIndex)];
    archer->arrow = s.arrow;
    archer->SetLineColor(s.lineColor);
    if (s.button) {
        if (auto* frame = s.button->GetComponent<Image>()) frame->color = data->selectedButtonOutlineColor;
        // Computed from the template's scale, not the button's present one, so repeated selection
        // does not make it grow further.
        s.button->transform()->set_localScale(scale * kSelectedButtonGrowth);
        Show(Child(s.button.get(), "deselect icon"), true);
    }
    selectedArrow = arrowIndex;
}

void Manager::resetButtonOutline() {
    if (!data) return;
    for (specialArrow& s : data->specialArrows) {
        if (!s.button) continue;
        if (auto* frame = s.button->GetComponent<Image>()) frame->color = data->buttonOutlineColor;
        s.button->transform()->set_localScale(scale);
        Show(Child(s.button.get(), "deselect icon"), false);
    }
}

void Manager::endGame(bool victory) {
    // The first result stands; later calls, with either outcome, are ignored.
    if (gameEnded) return;
    gameEnded = true;
    StartCoroutine(EndGameRoutine(victory));
}

Routine Manager::EndGameRoutine(bool victory) {
    if (!victory) {
        if (tower) {
            // The broken tower is created while the whole one still exists, since it takes its
            // position from it. It uses no rotation of its own.
            if (towerFractured)
                Instantiate(towerFractured.get(), tower->transform()->position(), Quaternion::identity());
            Destroy(tower.get());
        }
        // A new-enemy announcement no longer matters.
        for (NewEnemyPopup* popup : FindObjectsOfType<NewEnemyPopup>()) Destroy(popup->gameObject());
        const int number = PlayerPrefs::GetInt("selectedCharacter", 0);
        if (playerArcher) {
            if (data && number >= 0 && number < static_cast<int>(data->characters.size()) &&
                data->characters[static_cast<size_t>(number)].characterRagdoll) {
                // The ragdoll takes over the archer's pose before the archer is destroyed. Without
                // a ragdoll prefab the archer simply disappears.
                Transform* t = playerArcher->transform();
                Instantiate(data->characters[static_cast<size_t>(number)].characterRagdoll.get(),
                            t->position(), t->rotation());
            }
            Destroy(playerArcher.get());
        }
        // Only a defeat waits; after a victory the panel begins to fade in at once.
        co_await WaitForSeconds(data ? data->fadeDelay : 0.0f);
        Show(defeatPanel, true);
        panelToFade = defeatPanelGroup;
        fade = true;
        co_return;
    }
    Show(victoryPanel, true);
    panelToFade = victoryPanelGroup;
    fade = true;
    // Saved at the moment of victory, before the panel has faded in, so leaving early does not
    // lose the opened level.
    PlayerPrefs::SetInt("Level" + std::to_string(nextLevelButtonIndex), 1);
}

bool Manager::allEnemiesKilled() const {
    Spawner* s = spawner();
    if (!s) return true;
    // An empty list also counts as all killed, which is why checkEnemies asks everyEntrySent
    // first.
    return std::all_of(s->enemies.begin(), s->enemies.end(), [](const enemy& e) { return e.dead; });
}

void Manager::checkEnemies() {
    if (gameEnded) return;
    Spawner* s = spawner();
    if (!s || !s->everyEntrySent() || !allEnemiesKilled()) return;
    // The entries alone do not decide: any Enemy in the scene that is still alive holds the
    // victory back, whether or not it has an entry.
    for (::Enemy* e : FindObjectsOfType<::Enemy>())
        if (!e->isDead()) return;
    endGame(true);
}

void Manager::pauseGame() {
    // After the end the button does nothing, so it cannot restart the time that the end panel has
    // stopped.
    if (gameEnded) return;
    Image* icon = pauseButton ? pauseButton->GetComponent<Image>() : nullptr;
    // Whether the game is paused is read from the time scale itself; there is no separate flag.
    if (Time::timeScale == 0.0f) {
        // Resuming under the new-enemy popup would run the game behind it: only its close button
        // starts the game again.
        const Spawner* s = spawner();
        if (!s || !s->newEnemyPopupOpen()) Time::timeScale = 1.0f;
        Show(pausePanel, false);
        if (icon) icon->sprite = pauseImage;
    } else {
        Time::timeScale = 0.0f;
        Show(pausePanel, true);
        if (icon) icon->sprite = resumeImage;
    }
}

void Manager::home() {
    loadScene(1);
}
void Manager::retry() {
    loadScene(CurrentBuildIndex());
}
void Manager::next() {
    // The following level by its name, wherever it sits in the build list; the last level (or a
    // name the build list does not hold) leads home.
    const BuildEntry* following = nextScene.empty() ? nullptr : SceneManager::FindBuildEntry(nextScene);
    if (!nextScene.empty() && !following)
        Debug::LogWarning("Next level " + nextScene + " is not in the build list");
    loadScene(following ? following->index : 1);
}

void Manager::loadScene(int sceneIndex) {
    // home, retry and next all pass through here, so the first of them pressed wins. The flag also
    // stops the panel's fade in Update.
    if (loading_) return;
    loading_ = true;
    StartCoroutine(LoadSceneRoutine(sceneIndex));
}

Routine Manager::LoadSceneRoutine(int sceneIndex) {
    // A pause or an end panel leaves time at 0, and the wait below would then never finish.
    Time::timeScale = 1.0f;
    if (transitionController) transitionController->SetBool("Transition", true);
    co_await WaitForSeconds(1.0f);
    SceneManager::LoadScene(sceneIndex);
    Show(loadingText, true);
}

void Manager::zoomCamera(GameObject* arrow) {
    // Requiring full speed turns the request down while the game is paused or already slowed. data
    // is tested here because the routine uses it without a check.
    if (Time::timeScale != 1.0f || killCamRunning_ || !arrow || !data) return;
    StartCoroutine(KillCamRoutine(arrow));
}

Routine Manager::KillCamRoutine(GameObject* arrow) {
    Camera* cam = Camera::main();
    FollowArrow* follow = cam ? cam->GetComponent<FollowArrow>() : nullptr;
    GameObject* gameInterface = GameObject::Find("Game interface");
    killCamRunning_ = true;
    // Reduced motion: the slowing stays, the camera stays where the player aimed from.
    const bool still = VelkorProject::MotionSettings::Reduced();
    // With both pointers null, the steps that move the camera and those that restore it are
    // skipped alike, while the slowing and the skip text remain.
    if (still) {
        cam = nullptr;
        follow = nullptr;
    }
    if (cam) {
        Vector3 p = cam->transform()->localPosition();
        p.y -= 1.0f;
        cam->transform()->set_localPosition(p);
    }
    if (follow) {
        // The arrow's parent is followed if it has one, otherwise the arrow itself.
        Transform* parent = arrow->transform()->parent();
        follow->camTarget = parent ? parent : arrow->transform();
        follow->set_enabled(true);
    }
    Show(gameInterface, false);
    Show(skipText, true);
    skipKillCam = false;
    Time::timeScale = data->killCamTimescale;
    // Measured in real time: at the default time scale of 0.25, two seconds of game time would
    // last eight.
    const double end = Time::realtimeSinceStartup + static_cast<double>(data->killCamDuration);
    while (Time::realtimeSinceStartup < end && !skipKillCam) co_await NextFrame();
    if (!panelShown_) Time::timeScale = 1.0f;  // an end panel that is in keeps the game stopped
    skipKillCam = false;
    Show(skipText, false);
    Show(gameInterface, true);
    // Following is switched off before the pose is restored, so the camera is no longer being led
    // when it returns to where Start found it.
    if (follow) {
        follow->set_enabled(false);
        follow->camTarget = nullptr;
    }
    if (cam) {
        cam->transform()->set_localPosition(camStartPos);
        cam->transform()->set_localEulerAngles(camStartRot);
    }
    killCamRunning_ = false;
}
