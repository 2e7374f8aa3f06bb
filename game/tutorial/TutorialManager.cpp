/*
 * Registers no fields or methods, since the marker has none.
 */
#include "game/tutorial/TutorialManager.h"

namespace VelkorProject {

void TutorialManager::Reflect(velkor::TypeBuilder<TutorialManager>& /*t*/) {}

}  // namespace VelkorProject
