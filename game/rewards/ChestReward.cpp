/*
 * Fills one reward row from plain values, checking each part separately so that a row laid out
 * without a name, icon or quantity still works.
 */
#include "game/rewards/ChestReward.h"

namespace VelkorProject {

using namespace velkor;

void ChestReward::Reflect(TypeBuilder<ChestReward>& t) {
    t.Field("name", &ChestReward::name)
        .Field("icon", &ChestReward::icon)
        .Field("quantity", &ChestReward::quantity)
        .Method("SetData", &ChestReward::SetData);
}

void ChestReward::SetData(const std::string& _name, const std::string& _icon, int _quantity) {
    if (name) name->set_text(_name);
    if (icon) icon->sprite = _icon;
    if (quantity) quantity->set_text(std::to_string(_quantity));
}

}  // namespace VelkorProject
