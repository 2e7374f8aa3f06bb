#pragma once
// The mark the palace puts on its arena boss when it creates it: when that boss goes (its death
// removes it), the hero's journey back to the courtyard starts. A boss that goes because its scene
// is being closed (a map change, a retry, the game ending) starts nothing.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class MayaMahalBoss : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<MayaMahalBoss>& t);

    void OnDestroy() override;
};

}  // namespace VelkorProject
