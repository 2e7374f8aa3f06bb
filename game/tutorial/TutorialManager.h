#pragma once
// The marker of a training scene. It carries no data and does nothing: the drills are run by
// TrainingCourse and the targets' own state machines.

#include "platform/core/Reflection.h"

namespace VelkorProject {

class TutorialManager : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<TutorialManager>& t);
};

}  // namespace VelkorProject
