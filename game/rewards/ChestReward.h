#pragma once
// The display row of one chest reward: its name, its icon and how many.

#include <string>

#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class ChestReward : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ChestReward>& t);

    velkor::Ref<velkor::Text> name;
    velkor::Ref<velkor::Image> icon;
    velkor::Ref<velkor::Text> quantity;

    // Name label, icon sprite and the quantity in decimal; a missing part is left out.
    void SetData(const std::string& _name, const std::string& _icon, int _quantity);
};

}  // namespace VelkorProject
