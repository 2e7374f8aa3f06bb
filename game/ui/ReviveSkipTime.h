#pragma once
// The countdown of the revive screen: each time the screen shows, fillImage runs from full to empty
// over finishTime seconds of scaled game time (so a pause holds it), and an empty ring ends the
// offer through the run controller's ScoreScreen. Hiding the screen stops the countdown.

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"

namespace VelkorProject {

class ReviveSkipTime : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ReviveSkipTime>& t);

    velkor::Ref<velkor::Image> fillImage;  // a radial fill
    float finishTime = 5.0f;               // seconds

    void OnEnable() override;
    void OnDisable() override;

   private:
    velkor::Routine Countdown();
};

}  // namespace VelkorProject
