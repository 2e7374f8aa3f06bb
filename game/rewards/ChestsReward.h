#pragma once
// One rolled reward of a chest: what it is, how many, and the sprite that shows it.

#include <string>

#include "platform/core/Reflection.h"

namespace VelkorProject {

struct ChestsReward {
    std::string name;
    int quantity = 0;
    std::string icon;  // a sprite name under assets/ui

    static void Reflect(velkor::RecordBuilder<ChestsReward>& r) {
        r.Field("name", &ChestsReward::name)
            .Field("quantity", &ChestsReward::quantity)
            .Field("icon", &ChestsReward::icon);
    }
};

}  // namespace VelkorProject
