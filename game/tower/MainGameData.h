#pragma once
// The tower mode's shared settings. It is content: one copy lives on the prefab asset
// prefabs/tower/main_game_data, which every level's Manager (and later the tower menu) refers to as
// "prefabs/tower/main_game_data:MainGameData", so a broken value is reported by the prefab loader as
// file:line:column. Nothing changes it at run time but the `button` slots of specialArrows.

#include <vector>

#include "game/tower/Character.h"
#include "game/tower/specialArrow.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

class MainGameData : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<MainGameData>& t);

    velkor::Ref<velkor::GameObject> defaultArrow;  // the normal arrow
    velkor::Color iceColor{0.6f, 0.85f, 1.0f, 1.0f};
    float camRotationSpeed = 2.0f;    // rate of the spawner's turn towards the target's lane
    float sensitivity = 2.0f;         // aim degrees per 10 pixels of drag
    int maxAimRotation = 60;          // bound of the aim value
    int maxPredictionLineSteps = 80;  // most points of the aim curve
    float fadeDelay = 2.0f;           // seconds after a defeat before its panel fades in
    float fadeSpeed = 1.5f;           // end panel alpha per second
    float killCamTimescale = 0.25f;
    float killCamDuration = 2.0f;  // real seconds
    int killCamChance = 3;         // 0 never; else a draw in [1, killCamChance) must give 1
    std::vector<Character> characters;
    velkor::Color buttonLoadingColor{0.45f, 0.45f, 0.5f, 1.0f};
    velkor::Color buttonReadyColor{0.3f, 0.85f, 0.4f, 1.0f};
    velkor::Color buttonOutlineColor{0.1f, 0.1f, 0.14f, 0.9f};
    velkor::Color selectedButtonOutlineColor{1.0f, 0.8f, 0.2f, 1.0f};
    std::vector<specialArrow> specialArrows;

    // The kill-camera draw of a head-shot kill: never for 0, always for 1 and 2 (the draw's range
    // holds only 1), otherwise one chance in killCamChance - 1.
    [[nodiscard]] bool KillCamDraw() const;
};
