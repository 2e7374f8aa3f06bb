/*
 * Drives the tower mode's menu: browsing and buying archers, opening levels, the information panel
 * and the sound switch. Start finds the scene's elements by name, checks the level buttons and
 * shows the saved archer; after that the button handlers change the state and Update moves the
 * warning and turns the model. currentCharacterIndex ties the parts together, since the model, the
 * lock, the price and the right to open a level all follow from it. Progress is kept in
 * PlayerPrefs, through which Manager learns the chosen archer and reports opened levels. loading_
 * is never cleared once set, so the first load issued is the one that counts.
 */
#include "game/tower/MainMenu.h"

#include "game/tower/MainGameData.h"
#include "game/tower/PlayerArcher.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace velkor;

namespace {
constexpr int kCharacterScreen = 1;
constexpr int kInfoPanel = 2;
const char* const kMainMenu = "Main menu";

// Elements are looked up by name and may be absent, so the helpers here accept null and do nothing
// for it.
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
Text* TextOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Text>() : nullptr;
}
void SetText(Text* label, const std::string& s) {
    if (label) label->set_text(s);
}
}  // namespace

void MainMenu::Reflect(TypeBuilder<MainMenu>& t) {
    t.Field("data", &MainMenu::data)
        .Field("characterPosition", &MainMenu::characterPosition)
        .Field("rotateSensitivity", &MainMenu::rotateSensitivity)
        .Field("characterWarningDuration", &MainMenu::characterWarningDuration)
        .Field("nonExistingSceneButtonColor", &MainMenu::nonExistingSceneButtonColor)
        .Field("levelButtons", &MainMenu::levelButtons)
        .Field("musicButtonImage", &MainMenu::musicButtonImage)
        .Field("musicEnabledSprite", &MainMenu::musicEnabledSprite)
        .Field("musicDisabledSprite", &MainMenu::musicDisabledSprite)
        .Field("characterSelection", &MainMenu::characterSelection)
        .Field("characterNameLabel", &MainMenu::characterNameLabel)
        .Field("characterInfoNameLabel", &MainMenu::characterInfoNameLabel)
        .Field("characterInfo", &MainMenu::characterInfo)
        .Field("infoButtonText", &MainMenu::infoButtonText)
        .Field("coinLabel", &MainMenu::coinLabel)
        .Field("loadingText", &MainMenu::loadingText)
        .Field("transitionController", &MainMenu::transitionController)
        .Field("mainMenuController", &MainMenu::mainMenuController)
        .Field("leftButton", &MainMenu::leftButton)
        .Field("rightButton", &MainMenu::rightButton)
        .Field("characterLock", &MainMenu::characterLock)
        .Field("buyCharacterButton", &MainMenu::buyCharacterButton)
        .Field("priceLabel", &MainMenu::priceLabel)
        .Field("characterWarning", &MainMenu::characterWarning)
        .Field("currentCharacterIndex", &MainMenu::currentCharacterIndex)
        .Field("characterWarningStartPos", &MainMenu::characterWarningStartPos)
        .Field("characterWarningFade", &MainMenu::characterWarningFade)
        .Field("currentCharacter", &MainMenu::currentCharacter)
        .Field("canRotate", &MainMenu::canRotate)
        .Field("mouseReference", &MainMenu::mouseReference)
        .Field("mouseOffset", &MainMenu::mouseOffset)
        .Field("rotation", &MainMenu::rotation)
        .Field("sceneToCheck", &MainMenu::sceneToCheck)
        .Property("missingLevelButtons", &MainMenu::missingLevelButtons)
        .Property("loading", &MainMenu::loading)
        .Method("start", &MainMenu::start)
        .Method("tutorial", &MainMenu::tutorial)
        .Method("openSceneIndex", &MainMenu::openSceneIndex)
        .Method("characterLeft", &MainMenu::characterLeft)
        .Method("characterRight", &MainMenu::characterRight)
        .Method("buyCharacter", &MainMenu::buyCharacter)
        .Method("archerInfo", &MainMenu::archerInfo)
        .Method("startRotating", &MainMenu::startRotating)
        .Method("changeMusicVolume", &MainMenu::changeMusicVolume);
}

bool MainMenu::Owned(int characterNumber) {
    // Archer 0 needs no saved key. For the others an absent key reads as 0, not owned: archer 2 is
    // owned once "Character2" holds a nonzero value.
    return characterNumber == 0 || PlayerPrefs::GetInt("Character" + std::to_string(characterNumber), 0) != 0;
}

std::vector<int> MainMenu::missingLevelButtons() const {
    std::vector<int> numbers;
    // Turns the flags into positions: {false, true, false, true} gives {1, 3}.
    for (size_t i = 0; i < missingScenes.size(); ++i)
        if (missingScenes[i]) numbers.push_back(static_cast<int>(i));
    return numbers;
}

const Character* MainMenu::shownCharacter() const {
    // The saved index is taken over unchecked by initializeCharacter, so it may lie outside the
    // list; callers must handle null. The pointer returned leads into data->characters and holds
    // only while that vector is not resized.
    if (!data || currentCharacterIndex < 0 ||
        currentCharacterIndex >= static_cast<int>(data->characters.size()))
        return nullptr;
    return &data->characters[static_cast<size_t>(currentCharacterIndex)];
}

void MainMenu::Start() {
    // The volume must be set before showMusicSprite, which picks its sprite from it.
    AudioListener::volume = static_cast<float>(PlayerPrefs::GetInt("audio", 0));
    showMusicSprite();

    characterSelection = GameObject::Find("Character selection");
    characterNameLabel = TextOf("Character name");
    characterInfoNameLabel = TextOf("Name text");
    characterInfo = TextOf("Info");
    infoButtonText = TextOf("Info button text");
    coinLabel = TextOf("Coins label");
    loadingText = GameObject::Find("Loading text");
    if (GameObject* transition = GameObject::Find("Screen transition"))
        transitionController = transition->GetComponent<Animator>();
    if (GameObject* canvas = GameObject::Find("Canvas"))
        mainMenuController = canvas->GetComponent<Animator>();
    leftButton = GameObject::Find("left");
    rightButton = GameObject::Find("right");
    characterLock = GameObject::Find("Character lock");
    buyCharacterButton = GameObject::Find("Buy button");
    priceLabel = GameObject::Find("Price label");
    characterWarning = GameObject::Find("Character warning");

    // Remembers the resting place before Update ever lifts the warning; characterSelectionWarning
    // puts it back there each time.
    if (characterWarning)
        if (auto* rect = characterWarning->GetComponent<RectTransform>())
            characterWarningStartPos = Vector3{rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
    SetText(coinLabel.get(), std::to_string(PlayerPrefs::GetInt("Coins", 0)));

    Show(loadingText.get(), false);
    Show(characterSelection.get(), false);
    Show(characterWarning.get(), false);
    characterWarningFade = false;

    initializeLevelButtons();
    initializeCharacter();
}

void MainMenu::Update() {
    // The warning rises for as long as it is shown, during the fade too. With the default duration
    // of 1.5 s it climbs 30 units at full opacity, then about 20 more during the one second its
    // alpha takes to reach zero.
    if (characterWarning && characterWarning->activeSelf()) {
        if (auto* rect = characterWarning->GetComponent<RectTransform>())
            rect->anchoredPosition.y += kWarningRiseSpeed * Time::deltaTime;
        if (characterWarningFade) {
            auto* group = characterWarning->GetComponent<CanvasGroup>();
            if (group) group->alpha -= kWarningFadeSpeed * Time::deltaTime;
            // Without a CanvasGroup there is nothing to fade, so the warning is hidden as soon as
            // the fade is due.
            if (!group || group->alpha <= 0.0f) {
                characterWarningFade = false;
                Show(characterWarning.get(), false);
            }
        }
    }
    checkRotation();
}

void MainMenu::checkRotation() {
    pointer_.Poll();
    const Vector3 at{pointer_.position().x, pointer_.position().y, 0.0f};
    // A press moves the reference to the pointer, so the new drag starts with a zero offset
    // instead of a jump from where the last one ended.
    if (pointer_.pressed()) mouseReference = at;
    // canRotate is raised by startRotating and dropped on release, so a drag that did not begin
    // with that call leaves the model alone.
    if (pointer_.held() && canRotate) {
        mouseOffset = at - mouseReference;
        // Both axes add up to one turn about y. At the default 0.5, ten pixels along x give -5
        // degrees, while +10 along x with -10 along y cancel out.
        rotation.y = -(mouseOffset.x + mouseOffset.y) * rotateSensitivity;
        if (currentCharacter) currentCharacter->transform()->Rotate(rotation, Space::Self);
        // Moving the reference along makes the next offset cover one frame's movement; otherwise
        // the whole drag would be applied again every frame.
        mouseReference = at;
    }
    if (pointer_.released()) canRotate = false;
}

// A button handler, not the component's Start(). It also activates the character selection, which
// Start() had hidden.
void MainMenu::start() {
    if (mainMenuController) mainMenuController->SetInteger(kMainMenu, kCharacterScreen);
    Show(characterSelection.get(), true);
}

void MainMenu::tutorial() {
    // Shares loading_ with openSceneIndex, so a second press during the transition's one second
    // wait cannot issue another load.
    if (loading_) return;
    loading_ = true;
    StartCoroutine(openTutorial());
}

// Works in two modes. With sceneToCheck set it only tests whether the index exists and never
// loads; otherwise it is a real press, which first needs an owned archer and then no load under
// way.
void MainMenu::openSceneIndex(int sceneIndex) {
    if (sceneToCheck) {
        // Valid indices run from 0 to the count less one: with five scenes, 4 passes and 5 is
        // marked missing.
        if (sceneIndex >= 0 && sceneIndex < SceneManager::sceneCountInBuildSettings()) return;
        // The call carries a scene index, not a button index, so the button under check is found
        // by comparing objects.
        for (size_t i = 0; i < levelButtons.size() && i < missingScenes.size(); ++i)
            if (levelButtons[i].get() == sceneToCheck.get()) missingScenes[i] = true;
        if (auto* image = sceneToCheck->GetComponent<Image>()) image->color = nonExistingSceneButtonColor;
        return;
    }
    // Browsing saves a locked archer as the selected one too, so this test is what keeps a level
    // from being opened with it.
    if (!Owned(currentCharacterIndex)) {
        // Each press starts the warning again from where it first stood.
        if (warning_.IsRunning()) StopCoroutine(warning_);
        warning_ = StartCoroutine(characterSelectionWarning());
        return;
    }
    if (loading_) return;
    loading_ = true;
    StartCoroutine(loadScene(sceneIndex));
}

Routine MainMenu::loadScene(int sceneIndex) {
    if (transitionController) transitionController->SetBool("Transition", true);
    co_await WaitForSeconds(1.0f);
    SceneManager::LoadScene(sceneIndex);
    Show(loadingText.get(), true);
}

Routine MainMenu::openTutorial() {
    if (transitionController) transitionController->SetBool("Transition", true);
    co_await WaitForSeconds(1.0f);
    // Loaded by name, so the tutorial's place in the build list does not matter here.
    SceneManager::LoadScene("tutorial");
    Show(loadingText.get(), true);
}

Routine MainMenu::characterSelectionWarning() {
    if (!characterWarning) co_return;
    if (auto* group = characterWarning->GetComponent<CanvasGroup>()) group->alpha = 1.0f;
    if (auto* rect = characterWarning->GetComponent<RectTransform>())
        rect->anchoredPosition = {characterWarningStartPos.x, characterWarningStartPos.y};
    // A press may come while the last warning is still fading. Were the flag left true, Update
    // would fade the new one from its first frame.
    characterWarningFade = false;
    Show(characterWarning.get(), true);
    co_await WaitForSeconds(characterWarningDuration);
    // The routine ends here; Update carries out the fade and hides the element.
    characterWarningFade = true;
}

void MainMenu::initializeLevelButtons() {
    // Sized before any button is invoked, because openSceneIndex writes its result into this
    // vector and skips positions beyond its end.
    missingScenes.assign(levelButtons.size(), false);
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        GameObject* b = levelButtons[i].get();
        if (!b) continue;
        sceneToCheck = b;
        auto* button = b->GetComponent<Button>();
        // Fires the button's own listeners, so the scene index bound to it is checked without
        // being stored a second time. sceneToCheck must already be set, or this would count as a
        // real press.
        if (button) button->onClick.Invoke();
        // Manager writes these keys on victory: a level whose nextLevelButtonIndex is 3 sets
        // "Level3", which opens button 3 here.
        const bool open = i == 0 || PlayerPrefs::GetInt("Level" + std::to_string(i), 0) != 0;
        if (Transform* lock = b->transform()->Find("Lock")) lock->gameObject()->SetActive(!open);
        // The lock shows progress alone. A button that is open but whose scene is missing loses
        // its lock and still cannot be pressed.
        if (button) button->interactable = open && !missingScenes[i];
    }
    // Ends the checking mode; if it stayed set, every later press would be taken for a check and
    // no level would load.
    sceneToCheck = nullptr;
}

void MainMenu::initializeCharacter() {
    currentCharacterIndex = PlayerPrefs::GetInt("selectedCharacter", 0);
    changeCharacter();
    applyOwnership();
    if (const Character* c = shownCharacter()) SetText(characterNameLabel.get(), c->characterName);
}

void MainMenu::setCharacterIndex(int index) {
    // Steps past either end are dropped before anything is saved: characterLeft at archer 0 asks
    // for -1 and changes nothing.
    if (!data || index < 0 || index >= static_cast<int>(data->characters.size())) return;
    PlayerPrefs::SetInt("selectedCharacter", index);
    currentCharacterIndex = index;
    changeCharacter();
    applyOwnership();
    if (const Character* c = shownCharacter()) {
        SetText(characterNameLabel.get(), c->characterName);
        SetText(characterInfoNameLabel.get(), c->characterName);
        SetText(characterInfo.get(), c->description);
    }
}

void MainMenu::characterLeft() {
    setCharacterIndex(currentCharacterIndex - 1);
}
void MainMenu::characterRight() {
    setCharacterIndex(currentCharacterIndex + 1);
}

void MainMenu::applyOwnership() {
    const Character* c = shownCharacter();
    const bool locked = !Owned(currentCharacterIndex);
    Show(characterLock.get(), locked);
    Show(buyCharacterButton.get(), locked);
    Show(priceLabel.get(), locked);
    // When the index has no entry in the list there is no price to write, and the label keeps its
    // former text.
    if (locked && c && priceLabel)
        if (auto* label = priceLabel->GetComponent<Text>()) label->set_text(std::to_string(c->price));
}

void MainMenu::changeCharacter() {
    if (currentCharacter) Destroy(currentCharacter.get());
    // Cleared even if no new model follows, so checkRotation does not go on turning the destroyed
    // one.
    currentCharacter = nullptr;
    const Character* c = shownCharacter();
    if (c && c->character) {
        const Vector3 at = characterPosition ? characterPosition->position() : Vector3::zero();
        const Quaternion facing = characterPosition ? characterPosition->rotation() : Quaternion::identity();
        currentCharacter = Instantiate(c->character.get(), at, facing);
        // On show only: the model plays its idle, it does not aim or shoot.
        if (auto* archer = currentCharacter->GetComponent<PlayerArcher>()) archer->set_enabled(false);
    } else {
        Debug::LogWarning("Character " + std::to_string(currentCharacterIndex) + " doesn't have a prefab!");
    }
    // With three archers last is 2, so the right arrow shows at 0 and 1 and hides at 2. An empty
    // list gives -1, which hides both arrows at index 0.
    const int last = data ? static_cast<int>(data->characters.size()) - 1 : 0;
    Show(leftButton.get(), currentCharacterIndex > 0);
    Show(rightButton.get(), currentCharacterIndex < last);
}

void MainMenu::buyCharacter() {
    const Character* c = shownCharacter();
    // The ownership test keeps an archer from being paid for twice.
    if (!c || Owned(currentCharacterIndex)) return;
    const int coins = PlayerPrefs::GetInt("Coins", 0);
    // An exact balance is enough: 100 coins buy an archer priced 100 and leave 0.
    if (coins < c->price) return;
    PlayerPrefs::SetInt("Coins", coins - c->price);
    PlayerPrefs::SetInt("Character" + std::to_string(currentCharacterIndex), 1);
    SetText(coinLabel.get(), std::to_string(coins - c->price));
    Show(characterLock.get(), false);
    Show(buyCharacterButton.get(), false);
    Show(priceLabel.get(), false);
}

void MainMenu::archerInfo() {
    if (!mainMenuController) return;
    // The open panel is recognised by the animator's own integer, so no separate flag can drift
    // from it. The button's text names where the next press leads, hence "Levels" while the panel
    // is open.
    if (mainMenuController->GetInteger(kMainMenu) == kInfoPanel) {
        mainMenuController->SetInteger(kMainMenu, kCharacterScreen);
        SetText(infoButtonText.get(), "Info");
        return;
    }
    if (const Character* c = shownCharacter()) {
        SetText(characterInfoNameLabel.get(), c->characterName);
        SetText(characterInfo.get(), c->description);
    }
    mainMenuController->SetInteger(kMainMenu, kInfoPanel);
    SetText(infoButtonText.get(), "Levels");
}

void MainMenu::startRotating() {
    canRotate = true;
}

void MainMenu::changeMusicVolume() {
    AudioListener::volume = AudioListener::volume == 0.0f ? 1.0f : 0.0f;
    showMusicSprite();
    // The toggle leaves exactly 0 or 1, so the conversion to int loses nothing.
    PlayerPrefs::SetInt("audio", static_cast<int>(AudioListener::volume));
}

void MainMenu::showMusicSprite() {
    if (musicButtonImage)
        musicButtonImage->sprite = AudioListener::volume == 0.0f ? musicDisabledSprite : musicEnabledSprite;
}
