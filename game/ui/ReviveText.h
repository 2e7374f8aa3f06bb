#pragma once
// The message of the revive screen, picked by how long the run lasted. The object's four children
// each hold one message: child 0 for runs of up to 120 seconds, child 1 above 120, child 2 above
// 300, child 3 above 480. Showing the screen hides child 0 and shows the one that fits; children 1
// to 3 are left as the scene has them otherwise.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class ReviveText : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ReviveText>& t);

    // The child index for a run of `playSeconds` whole seconds.
    [[nodiscard]] static int MessageIndex(int playSeconds);

    void OnEnable() override;
};

}  // namespace VelkorProject
