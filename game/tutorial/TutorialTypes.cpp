/*
 * Enters the tutorial's component classes in the type registry, each under a string equal to its
 * class name.
 */
#include "game/tutorial/TutorialTypes.h"

#include "game/enemies/Enemy.h"
#include "game/tutorial/PanelSlide.h"
#include "game/tutorial/TargetReaction.h"
#include "game/tutorial/TaskManager.h"
#include "game/tutorial/TrainingCourse.h"
#include "game/tutorial/TutorialEnemy.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

void RegisterTutorialTypes() {
    using velkor::TypeRegistry;
    TypeRegistry::Register<TaskManager>("TaskManager");
    TypeRegistry::Register<PanelSlide>("PanelSlide");
    // Enemy is passed as the base, matching the C++ inheritance; the other types here are
    // registered without one.
    TypeRegistry::Register<TutorialEnemy, Enemy>("TutorialEnemy");
    TypeRegistry::Register<TutorialManager>("TutorialManager");
    TypeRegistry::Register<TargetReaction>("TargetReaction");
    TypeRegistry::Register<TrainingCourse>("TrainingCourse");
}

}  // namespace VelkorProject
