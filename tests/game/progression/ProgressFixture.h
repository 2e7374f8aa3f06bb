#pragma once
// Each progression test starts from a fresh install: an empty private store, an ordinary build and
// the shipped tuning values, and leaves them so.

#include <gtest/gtest.h>

#include "game/progression/AbilityDataController.h"
#include "game/progression/BowDataController.h"
#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveStore.h"

namespace VelkorProject::testing {

class ProgressFixture : public ::testing::Test {
   protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        velkor::PlayerPrefs::Install(nullptr);
        velkor::PlayerPrefs::ResetMemoryStore();
        velkor::Application::isDevelopmentBuild = false;
        BowDataController::originalBowPower = 0.0f;
        BowDataController::maxBowPower = 30.0f;
        BowDataController::originalBowAttackSpeed = 0.0f;
        BowDataController::maxBowAttackSpeed = 30.0f;
        AbilityDataController::originalSpeedBoostSpeed = 0.0f;
        AbilityDataController::maxSpeedBoostSpeed = 1.2f;
        AbilityDataController::originalTripleShotDamage = 0.0f;
        AbilityDataController::maxTripleShotDamage = 30.0f;
        AbilityDataController::originalPowerShotDamage = 0.0f;
        AbilityDataController::maxPowerShotDamage = 30.0f;
    }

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
