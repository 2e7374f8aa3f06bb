/*
 * Checks ParticleSystem by stepping a headless Runtime at 30 frames a second and comparing counts,
 * states and positions with values worked out from the frame number. Make builds a system with its
 * settings in place before it wakes, Frames moves time on, and the test then reads the result. The
 * frame rate, the quality level and the event log are static, so the fixture sets them up before
 * each test. The final test covers the quality presets without a scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTypes.h"

using namespace velkor;

namespace {

// 30 frames a second; particles live long unless a test says otherwise.
class Particles : public ::testing::Test {
   protected:
    // The event log outlives a test, so it is emptied here; left-over events would upset the tests
    // that count them. The frame rate is saved first so that TearDown can put it back.
    void SetUp() override {
        RegisterRenderTypes();
        QualitySettings::Reset();
        savedRate_ = Application::targetFrameRate;
        Application::targetFrameRate = 30;
        (void)ParticleSystem::TakeEvents();
    }
    void TearDown() override {
        Application::targetFrameRate = savedRate_;
        QualitySettings::Reset();
    }

    // Made inactive so the settings are in place before playOnAwake plays it.
    ParticleSystem* Make(const char* name, float rate, std::vector<ParticleBurst> bursts = {},
                         bool loop = true, float duration = 5.0f, float lifetime = 100.0f) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->emission.bursts = std::move(bursts);
        ps->main.loop = loop;
        ps->main.duration = duration;
        ps->main.startLifetime = lifetime;
        go->SetActive(true);
        return ps;
    }
    // One step is 1/30 s of game time at normal time scale, so Frames(15) is half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.StepHeadless();
    }

    // A new Runtime for each test, already built when SetUp runs. Its frame count starts over,
    // which the recorded event frames rely on.
    Runtime rt;
    int savedRate_ = -1;
};

TEST_F(Particles, RateOverTimeEmitsThatManyPerSecond) {
    ParticleSystem* ps = Make("Sparks", 10);
    EXPECT_TRUE(ps->isPlaying());
    // 30 frames are one second, 10 particles; 45 more add 1.5 s, 15 particles. The lifetime of 100
    // s keeps any from dying in between.
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(45);
    EXPECT_EQ(ps->particleCount(), 25);
}

struct BurstCase {
    const char* name;
    // Given as time, count, cycles and interval. A cycle count of 0 repeats the burst until the
    // duration ends.
    ParticleBurst burst;
    std::vector<std::pair<int, int>> framesAndCounts;  // after this many frames, this many particles
};

class Bursts : public Particles, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Bursts, FireAtTheirTimesAndCycles) {
    ParticleSystem* ps = Make("Burst", 0, {GetParam().burst});
    int done = 0;
    // The listed frames count from the start, so only the difference is stepped: going from 14 to
    // 15 runs one frame.
    for (auto [frames, count] : GetParam().framesAndCounts) {
        Frames(frames - done);
        done = frames;
        EXPECT_EQ(ps->particleCount(), count) << "after " << frames << " frames";
    }
}

// The counts are running totals because nothing dies within the test. "Cycles" reaches 3 * 7 = 21
// and stays there, as frame 90 is still inside the first 5 s loop. "Endless" has ten bursts of 2
// by frame 150, and frame 151 opens the next loop with two more.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bursts,
    ::testing::Values(
        BurstCase{"AtStart", {0.0f, 5, 1, 0.01f}, {{1, 5}, {60, 5}}},
        // 0.5 s = frame 15; repeats at 0.75 (frame 22.5 -> 23) and 1.0 (frame 30).
        BurstCase{"Cycles", {0.5f, 7, 3, 0.25f}, {{14, 0}, {15, 7}, {22, 7}, {23, 14}, {30, 21}, {90, 21}}},
        // Every 0.5 s for the whole 5 s duration: ten bursts per loop.
        BurstCase{"Endless", {0.0f, 2, 0, 0.5f}, {{1, 2}, {16, 4}, {150, 20}, {151, 22}}}),
    [](const ::testing::TestParamInfo<BurstCase>& i) { return std::string(i.param.name); });

TEST_F(Particles, ALoopRestartsItsBurstsAndANonLoopStopsOnceItsParticlesAreGone) {
    ParticleSystem* looping = Make("Loop", 0, {{0.0f, 3, 1, 0.01f}}, true, 1.0f);
    ParticleSystem* once = Make("Once", 10, {}, false, 1.0f, 0.5f);
    Frames(75);  // 2.5 s
    // The burst at time 0 fires again whenever the 1 s loop restarts: at 0, 1 and 2 s, three
    // particles each time.
    EXPECT_EQ(looping->particleCount(), 9);
    EXPECT_TRUE(looping->isPlaying());
    // The one-shot emitted for 1 s and its half-second particles have all died.
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_TRUE(once->isStopped());
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(Particles, ANonLoopStaysPlayingWhileItsLastParticlesLive) {
    ParticleSystem* ps = Make("Once", 10, {}, false, 1.0f, 0.5f);
    Frames(36);  // 1.2 s: emission over, the last ones still alive
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    // Now at frame 51, or 1.7 s. The last particles were emitted around 1 s and live for 0.5 s, so
    // they are gone and the state moves on to stopped.
    Frames(15);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, StopEndsEmissionAndTheLivingParticlesAgeOut) {
    ParticleSystem* ps = Make("Smoke", 30, {}, true, 5.0f, 0.5f);
    Frames(30);
    const int alive = ps->particleCount();
    // At 30 a second and half a second of life about 15 are alive at once; the margin of one
    // covers the particle just being born or dying.
    EXPECT_NEAR(alive, 15, 1);
    ps->Stop();
    // Between Stop and the last particle's death the system is neither playing nor stopped, so
    // code that waits for an effect to finish must ask isStopped or IsAlive, not isPlaying.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());
    Frames(1);
    EXPECT_LT(ps->particleCount(), alive);
    Frames(15);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 3);
    // Clearing removes the particles at once, so the system is stopped without another frame.
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, PauseFreezesTheSimulationAndPlayResumesIt) {
    ParticleSystem* ps = Make("Sparks", 10, {}, true, 5.0f, 100.0f);
    ps->main.startSpeed = 3.0f;
    Frames(15);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    const int count = ps->particleCount();
    // A copy, not a reference, so it still holds the old position when compared after the frames
    // below.
    const Vector3 where = ps->particles().front().position;
    Frames(30);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles().front().position, where);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(15);
    // 15 frames before the pause and 15 after it make one second, hence 10. The 30 paused frames
    // are not made up for.
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(Particles, GameTimeDrivesTheSimulationUnlessItRunsUnscaled) {
    ParticleSystem* scaled = Make("Scaled", 10);
    ParticleSystem* unscaled = Make("Unscaled", 10);
    unscaled->main.useUnscaledTime = true;
    // Frames still run at a time scale of zero but game time stands still, so the scaled system
    // never gets to emit while the unscaled one gets its full second.
    Time::timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 10);
}

TEST_F(Particles, ParticlesMoveAgeAndFadeOverTheirLife) {
    ParticleSystem* ps = Make("Puff", 0, {}, true, 5.0f, 1.0f);
    ps->shape.enabled = false;  // straight along +z from the origin
    ps->main.startSpeed = 2.0f;
    ps->main.startSize = 0.5f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.endColor = {1, 0, 0, 0};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.endSize = 2.0f;
    ps->transform()->set_position({0, 1, 0});
    ps->Emit(1);
    Frames(15);  // half its life
    ASSERT_EQ(ps->particleCount(), 1);
    // At age 0.5 of 1 s: z = 2 * 0.5 = 1; the size factor is halfway from 1 to 2, so 0.5 * 1.5 =
    // 0.75; green and alpha are halfway from 1 to 0. The reference is used up before the next step
    // changes the list.
    const Particle& p = ps->particles().front();
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 0.75f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, EveryCallIsRecordedWithPathFrameAndCounts) {
    // Two frames first, so that the recorded frame number is a value other than zero.
    Frames(2);
    ParticleSystem* ps = Make("Hit", 0);
    ps->Emit(4);
    ps->Stop();
    ps->Pause();
    ps->Play();
    ps->Clear();
    auto events = ParticleSystem::TakeEvents();
    ASSERT_EQ(events.size(), 6u);
    using K = ParticleEvent::Kind;
    EXPECT_EQ(events[0].kind, K::Play);  // playOnAwake
    EXPECT_EQ(events[0].system, "/Hit");
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[1].kind, K::Emit);
    // count is what was asked for and emitted is what was really made; they differ once the cap
    // cuts in, as the budget test shows.
    EXPECT_EQ(events[1].count, 4);
    EXPECT_EQ(events[1].emitted, 4);
    EXPECT_EQ(events[2].kind, K::Stop);
    EXPECT_EQ(events[3].kind, K::Pause);
    EXPECT_EQ(events[4].kind, K::Play);
    EXPECT_EQ(events[5].kind, K::Clear);
    EXPECT_TRUE(ParticleSystem::TakeEvents().empty());
}

TEST_F(Particles, EmitOnAStoppedSystemLetsTheParticlesLiveOut) {
    ParticleSystem* ps = Make("Manual", 0, {}, true, 5.0f, 0.2f);
    ps->Stop();
    ASSERT_TRUE(ps->isStopped());
    ps->Emit(3);
    // Living particles keep it from being stopped, yet Emit does not start it playing. Seven
    // frames are 0.23 s, just past the 0.2 s lifetime.
    EXPECT_FALSE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
    Frames(7);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, TheQualityBudgetCapsEverySystem) {
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 2);
    ParticleSystem* ps = Make("Fountain", 0);
    ps->main.maxParticles = 500;
    ps->Emit(800);
    // The smaller limit wins: 500 from the system against the top level's budget of 1000.
    EXPECT_EQ(ps->particleCount(), 500);

    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::particleBudget(), 64);
    // The cap follows the new level at once, while particles over it stay until the next step.
    EXPECT_EQ(ps->particleCap(), 64);
    Frames(1);  // the lowered budget trims at the next step
    EXPECT_EQ(ps->particleCount(), 64);
    ps->Clear();
    (void)ParticleSystem::TakeEvents();
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 64);
    EXPECT_EQ(ParticleSystem::TakeEvents().back().emitted, 64);

    QualitySettings::SetQualityLevel(1);
    ps->Emit(1000);
    // The 64 already alive count towards the new budget of 256, so there is room for 192 of the
    // 1000 requested.
    EXPECT_EQ(ps->particleCount(), 256);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make("A", 20);
    ParticleSystem* b = Make("B", 20);
    // The range is set after the system has woken but before any frame has run, so no particle has
    // been emitted with the old speed. Both systems then draw the same random values in the same
    // order, which makes the velocities exactly equal.
    a->main.startSpeed = MinMaxFloat(1.0f, 4.0f);
    b->main.startSpeed = MinMaxFloat(1.0f, 4.0f);
    Frames(20);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].velocity,
                  b->particles()[static_cast<size_t>(i)].velocity);
    // And the speeds do vary within the range.
    EXPECT_NE(a->particles()[0].velocity.magnitude(), a->particles()[1].velocity.magnitude());
}

TEST(QualitySettingsTest, PresetsSetTheirValuesAndLevelsClamp) {
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(QualitySettings::resolutionScale(), 0.75f);
    EXPECT_TRUE(QualitySettings::shadows());
    QualitySettings::set_particleBudget(10);
    EXPECT_EQ(QualitySettings::particleBudget(), 10);
    // Choosing a level loads its preset again, so the budget of 10 set by hand does not survive
    // it. A level past the end, such as 9, becomes the highest one, 2.
    QualitySettings::SetQualityLevel(0);
    EXPECT_FALSE(QualitySettings::shadows());
    EXPECT_FLOAT_EQ(QualitySettings::resolutionScale(), 0.5f);
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::particleBudget(), 1000);
    QualitySettings::Reset();
}

}  // namespace
