#pragma once
// The stars of a tower level's end panel: one for any ended level, two from 25 kills, three from 50.
// A star that is not earned is a non-interactable button, which shows unlit.

#include <vector>

#include "platform/core/Reflection.h"

namespace velkor {
class Button;
}

class Manager;

class ArcheryStars : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ArcheryStars>& t);

    static constexpr int kTwoStarKills = 25;
    static constexpr int kThreeStarKills = 50;

    Manager* manager = nullptr;
    std::vector<velkor::Ref<velkor::Button>> starsList;  // first star first

    // How many stars a level with this many kills earns.
    [[nodiscard]] static int StarsFor(int kills);

    void Start() override;
};
