/*
 * Keeps the choice as an integer under one saved key, where any nonzero value reads as reduced.
 */
#include "game/ui/MotionSettings.h"

#include "game/progression/SavedKeys.h"

namespace VelkorProject {

bool MotionSettings::Reduced() {
    return SavedKeys::ReducedMotion.GetInt() != 0;
}

void MotionSettings::SetReduced(bool reduced) {
    SavedKeys::ReducedMotion.SetInt(reduced ? 1 : 0);
}

}  // namespace VelkorProject
