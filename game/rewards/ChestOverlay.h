#pragma once
// Lets the chest scene show alone over the scene it was opened from: while this component is
// enabled, the enabled root canvases of every other loaded scene are switched off (drawing and
// pointer both), and the ones it switched off come back when it is disabled or its scene unloads.
// The objects underneath stay active, so their counters keep updating (Rudra, items, the chest badge).

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"

namespace VelkorProject {

class ChestOverlay : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ChestOverlay>& t);

    void OnEnable() override;
    void OnDisable() override;

   private:
    std::vector<velkor::Ref<velkor::Canvas>> hidden_;
};

}  // namespace VelkorProject
