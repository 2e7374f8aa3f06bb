/*
 * Enters the trap and cut-scene components in the type registry, each under a string equal to its
 * class name. The shared helpers TrapRules, TurretAim and CutScenePause are namespaces of
 * functions, not components, and so have no entry.
 */
#include "game/traps/TrapTypes.h"

#include "game/traps/Cannon.h"
#include "game/traps/CrossBow.h"
#include "game/traps/FanAttack.h"
#include "game/traps/IntroScene.h"
#include "game/traps/NeedleAttack.h"
#include "game/traps/PoisonAttack.h"
#include "game/traps/StoneArrow.h"
#include "game/traps/TrapIntroScene.h"
#include "game/traps/TrapsManager.h"
#include "platform/core/Reflection.h"

namespace VelkorProject {

void RegisterTrapTypes() {
    using velkor::TypeRegistry;
    // The name is a separate literal, so renaming the class does not change it.
    TypeRegistry::Register<TrapsManager>("TrapsManager");
    TypeRegistry::Register<Cannon>("Cannon");
    TypeRegistry::Register<CrossBow>("CrossBow");
    TypeRegistry::Register<StoneArrow>("StoneArrow");
    TypeRegistry::Register<FanAttack>("FanAttack");
    TypeRegistry::Register<NeedleAttack>("NeedleAttack");
    TypeRegistry::Register<PoisonAttack>("PoisonAttack");
    TypeRegistry::Register<TrapIntroScene>("TrapIntroScene");
    TypeRegistry::Register<IntroScene>("IntroScene");
}

}  // namespace VelkorProject
