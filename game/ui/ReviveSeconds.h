#pragma once
// The whole seconds left of the revive offer, written in the middle of its countdown ring: the
// countdown's fill amount times its finishTime, rounded up (so "5" as it starts and "1" in its last
// second).

#include "platform/core/Reflection.h"

namespace velkor {
class Text;
}

namespace VelkorProject {

class ReviveSkipTime;

class ReviveSeconds : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ReviveSeconds>& t);

    velkor::Ref<ReviveSkipTime> countdown;
    velkor::Ref<velkor::Text> text;  // the Text on this object when empty

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace VelkorProject
