#pragma once
// One special arrow of the tower mode: what it fires, its button's icon, who may use it and how long
// it takes to recharge. `button` is the only slot written at run time: the level puts the button it
// built for this arrow there (empty when the level does not offer it).

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Value.h"
#include "platform/math/Color.h"

struct specialArrow {
    velkor::Ref<velkor::GameObject> arrow;             // template carrying the tower Arrow
    std::string image;                                 // sprite of the button's icon
    int requiredCharacter = 0;                         // offered when 0 or "selectedCharacter" >= this
    float delay = 5.0f;                                // seconds of game time to recharge after a shot
    velkor::Color lineColor = velkor::Color::white();  // the aim curve while selected
    velkor::Ref<velkor::GameObject> button;

    static void Reflect(velkor::RecordBuilder<specialArrow>& r) {
        r.Field("arrow", &specialArrow::arrow)
            .Field("image", &specialArrow::image)
            .Field("requiredCharacter", &specialArrow::requiredCharacter)
            .Field("delay", &specialArrow::delay)
            .Field("lineColor", &specialArrow::lineColor)
            .Field("button", &specialArrow::button);
    }
};
