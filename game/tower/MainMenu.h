#pragma once
// The tower mode's menu (IndraTower, build index 4). A first screen with the start and tutorial
// buttons; then the character and level screen: the chosen archer as a model that turns under a drag
// on the model area, arrows to browse the list (hidden at its ends), the lock, price and buy button of
// an archer not owned, the information panel, the level buttons, the coin balance and the sound switch.
//
// Saved keys: "Coins" (paid for archers), "selectedCharacter" (written at every browse step),
// "Character" + n (1 once archer n is bought; archer 0 is always owned), "Level" + i (level button i
// is open; button 0 always is), "audio" (the listener volume, 0 or 1; absent means silent).
//
// The screens are states of the canvas's animator, by int "Main menu": 0 the first screen, 1 the
// character and level screen, 2 the information panel.
//
// A level button is bound to openSceneIndex(its level's build index). While initializeLevelButtons
// runs (sceneToCheck set), that call does not load but checks: a build index beyond the build marks
// the button missing, coloured nonExistingSceneButtonColor and never pressable. Outside of it, a press
// with an archer not owned raises the warning (rising, then fading; each press restarts it) and loads
// nothing; otherwise the screen transition closes and the level loads a second later.
//
// The warning is an interface element: its "position" is its anchored position, and it rises in
// canvas units.

#include <string>
#include <vector>

#include "game/tower/TowerPointer.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Animator;
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace velkor

class MainGameData;
struct Character;

class MainMenu : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<MainMenu>& t);

    // Rise of the warning, canvas units per second, and its fade, alpha per second.
    static constexpr float kWarningRiseSpeed = 20.0f;
    static constexpr float kWarningFadeSpeed = 1.0f;

    // Set in the scene.
    MainGameData* data = nullptr;
    velkor::Ref<velkor::Transform> characterPosition;
    float rotateSensitivity = 0.5f;  // degrees per pixel
    float characterWarningDuration = 1.5f;
    velkor::Color nonExistingSceneButtonColor{0.35f, 0.35f, 0.38f, 1.0f};
    std::vector<velkor::Ref<velkor::GameObject>> levelButtons;  // position = level button index
    velkor::Ref<velkor::Image> musicButtonImage;
    std::string musicEnabledSprite;
    std::string musicDisabledSprite;

    // Found when first active.
    velkor::Ref<velkor::GameObject> characterSelection;
    velkor::Ref<velkor::Text> characterNameLabel;
    velkor::Ref<velkor::Text> characterInfoNameLabel;
    velkor::Ref<velkor::Text> characterInfo;
    velkor::Ref<velkor::Text> infoButtonText;
    velkor::Ref<velkor::Text> coinLabel;
    velkor::Ref<velkor::GameObject> loadingText;
    velkor::Ref<velkor::Animator> transitionController;
    velkor::Ref<velkor::Animator> mainMenuController;
    velkor::Ref<velkor::GameObject> leftButton;
    velkor::Ref<velkor::GameObject> rightButton;
    velkor::Ref<velkor::GameObject> characterLock;
    velkor::Ref<velkor::GameObject> buyCharacterButton;
    velkor::Ref<velkor::GameObject> priceLabel;
    velkor::Ref<velkor::GameObject> characterWarning;

    // State.
    int currentCharacterIndex = 0;
    velkor::Vector3 characterWarningStartPos;
    bool characterWarningFade = false;
    velkor::Ref<velkor::GameObject> currentCharacter;
    bool canRotate = false;
    velkor::Vector3 mouseReference;
    velkor::Vector3 mouseOffset;
    velkor::Vector3 rotation;
    velkor::Ref<velkor::GameObject> sceneToCheck;
    std::vector<bool> missingScenes;  // by level button: its build index is not in the build

    void start();
    void tutorial();
    void openSceneIndex(int sceneIndex);
    void characterLeft();
    void characterRight();
    void buyCharacter();
    void archerInfo();
    void startRotating();
    void changeMusicVolume();
    void initializeLevelButtons();
    void initializeCharacter();
    void changeCharacter();
    void checkRotation();

    // Archer n is owned: archer 0 always, the others once bought.
    [[nodiscard]] static bool Owned(int characterNumber);
    // The level buttons (by index) marked missing, for scripts.
    [[nodiscard]] std::vector<int> missingLevelButtons() const;
    // A level load (or the tutorial's) has been issued.
    [[nodiscard]] bool loading() const { return loading_; }

    void Start() override;
    void Update() override;

   private:
    velkor::Routine loadScene(int sceneIndex);
    velkor::Routine openTutorial();
    velkor::Routine characterSelectionWarning();
    void applyOwnership();
    void setCharacterIndex(int index);
    void showMusicSprite();
    [[nodiscard]] const Character* shownCharacter() const;

    TowerPointer pointer_;
    bool loading_ = false;
    velkor::RoutineHandle warning_;
};
