/*
 * Plays the shipped fade headlessly and checks the cover's alpha frame by frame. SetUp loads one
 * object holding the cover, its animator and the FadeManager; the test then steps the runtime
 * through Frames, and ExpectMonotone judges the direction of the samples. The asset root and the
 * target frame rate outlive a test, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/loading/FadeManager.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

using namespace velkor;

namespace {

// The shipped fade: a cover driven by animators/fade (0.4 s per state), starting in Fade_Off.
class Fade : public ::testing::Test {
   protected:
    void SetUp() override {
        AssetDatabase::SetRoot(std::string(VELKOR_SOURCE_DIR) + "/assets");
        VelkorProject::RegisterGameTypes();
        SceneLoader::LoadTextInto(R"({ "objects": [ { "name": "Fade", "components": [
            { "type": "CanvasGroup", "alpha": 1 },
            { "type": "Animator", "controller": "animators/fade" },
            { "type": "FadeManager", "cover": "/Fade:CanvasGroup" } ] } ] })",
                                  "fade-test.json", rt.CreateScene("Fade"));
        cover = FindObjectOfType<CanvasGroup>();
    }
    void TearDown() override {
        AssetDatabase::SetRoot("assets");
        Application::targetFrameRate = -1;
    }
    // The cover's alpha after each of `n` frames.
    std::vector<float> Frames(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            rt.StepHeadless();
            // Read after the step, so the first sample is the alpha at the end of the first frame,
            // not the value the scene file gave.
            out.push_back(cover->alpha);
        }
        return out;
    }

    Runtime rt;
    CanvasGroup* cover = nullptr;
};

void ExpectMonotone(const std::vector<float>& a, bool rising) {
    // Equal neighbours pass in both directions, because the alpha stays flat once the fade has
    // ended.
    for (size_t i = 1; i < a.size(); ++i)
        if (rising) {
            EXPECT_GE(a[i], a[i - 1]) << i;
        } else {
            EXPECT_LE(a[i], a[i - 1]) << i;
        }
}

TEST_F(Fade, OpensOutOfBlackThenFadeOnCoversAndFadeOffUncoversOverTheStateLength) {
    ASSERT_EQ(FadeManager::instance, FindObjectOfType<FadeManager>());
    // 0.4 s at 60 frames a second, and a few frames more.
    std::vector<float> opening = Frames(30);
    ExpectMonotone(opening, false);
    EXPECT_GT(opening.front(), 0.9f);
    EXPECT_FLOAT_EQ(opening.back(), 0.0f);

    FadeManager::instance->FadeON();
    std::vector<float> on = Frames(30);
    ExpectMonotone(on, true);
    // Index 5 is the sixth frame, 0.1 s into a 0.4 s state, where an even fade would stand near
    // 0.25.
    EXPECT_LT(on[5], 0.5f) << "the cover jumped up instead of fading";
    EXPECT_FLOAT_EQ(on.back(), 1.0f);

    FadeManager::instance->FadeOFF();
    std::vector<float> off = Frames(30);
    ExpectMonotone(off, false);
    EXPECT_GT(off[5], 0.5f);
    EXPECT_FLOAT_EQ(off.back(), 0.0f);
}

}  // namespace
