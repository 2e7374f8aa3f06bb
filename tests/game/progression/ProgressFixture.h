#pragma once
// Each progression test starts from a fresh install: an empty private store, an ordinary build and
// the shipped tuning values, and leaves them so.

#include <gtest/gtest.h>

#include "game/progression/AbilityDataController.h"
#include "game/progression/BowDataController.h"
#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"
#include "tests/support/ProcessStateScope.h"

namespace VelkorProject::testing {

class ProgressFixture : public ::testing::Test {
   protected:
    // The store is the scope's fresh private one; the build flag and the tuning values are set to
    // the shipped ones and put back afterwards.
    void SetUp() override {
        state.Set(velkor::Application::isDevelopmentBuild, false);
        state.Set(BowDataController::originalBowPower, 0.0f);
        state.Set(BowDataController::maxBowPower, 30.0f);
        state.Set(BowDataController::originalBowAttackSpeed, 0.0f);
        state.Set(BowDataController::maxBowAttackSpeed, 30.0f);
        state.Set(AbilityDataController::originalSpeedBoostSpeed, 0.0f);
        state.Set(AbilityDataController::maxSpeedBoostSpeed, 1.2f);
        state.Set(AbilityDataController::originalTripleShotDamage, 0.0f);
        state.Set(AbilityDataController::maxTripleShotDamage, 30.0f);
        state.Set(AbilityDataController::originalPowerShotDamage, 0.0f);
        state.Set(AbilityDataController::maxPowerShotDamage, 30.0f);
    }

    velkor::testing::ProcessStateScope state;

    // The bonus as the game defines it: the step added once per level in single precision.
    static float SummedBonus(float original, float max, int levels) {
        const float step = (max - original) / 6.0f;
        float value = original;
        for (int i = 0; i < levels; ++i) {
            value += step;
        }
        return value;
    }
};

}  // namespace VelkorProject::testing
