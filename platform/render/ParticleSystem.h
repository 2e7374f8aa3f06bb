#pragma once
// Particles simulated on the CPU in every mode, headless included, so counts and timing are the same
// with and without a window. The simulation is deterministic: each system draws from its own
// generator (seeded by randomSeed), never from the game's Random.
//
// Lifecycle:
//   Stopped --Play--> Playing --Stop--> Stopping --(last particle dies)--> Stopped
//   Playing --(non-looping: duration over, last particle dies)--> Stopped
//   Playing/Stopping --Pause--> Paused --Play--> where it was
// Playing emits (rate over time and bursts, in system time 0..duration, wrapping when looping);
// Stopping only lets the living particles age out. isPlaying is true in Playing (a non-looping system
// stays Playing until its last particle dies); isStopped in Stopped. Play on a playing system does
// nothing; on a stopping or stopped one it restarts from time 0 and keeps the living particles.
//
// Each frame (in Update, on game time unless main.useUnscaledTime) the living particles age and move,
// then new ones are emitted at age 0. A system never holds more than min(main.maxParticles,
// QualitySettings::particleBudget()) particles: emission beyond it is dropped, and a lowered budget
// trims the oldest at the next step.
//
// Every Play, Stop, Pause, Clear and Emit call is recorded with the system's path and frame
// (TakeEvents), for tests and scripts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentReader.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace velkor {

// A constant, or a value drawn uniformly between two constants for each particle. Files write a
// number or [min, max].
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    [[nodiscard]] float constant() const { return max; }
    [[nodiscard]] float Evaluate(float t01) const { return min + (max - min) * t01; }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemState { Stopped, Playing, Stopping, Paused };

struct ParticleSystemMainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxFloat startLifetime = 5.0f;
    MinMaxFloat startSpeed = 5.0f;
    MinMaxFloat startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // times 9.81 downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    static void Reflect(RecordBuilder<ParticleSystemMainModule>& b);
};

struct ParticleBurst {
    float time = 0.0f;  // system seconds of the first burst
    int count = 30;
    int cycleCount = 1;  // 0: every repeatInterval for the whole duration
    float repeatInterval = 0.01f;

    static void Reflect(RecordBuilder<ParticleBurst>& b);
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    static void Reflect(RecordBuilder<ParticleSystemEmissionModule>& b);
};

// Where particles start and which way they fly, about the object's local +z axis.
struct ParticleSystemShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;              // cone half-angle, degrees
    float radius = 1.0f;              // sphere, hemisphere, cone base
    Vector3 scale{1.0f, 1.0f, 1.0f};  // box size

    static void Reflect(RecordBuilder<ParticleSystemShapeModule>& b);
};

// Colour and size multipliers running linearly from 1 at birth to the end value at death.
struct ParticleSystemColorOverLifetimeModule {
    bool enabled = false;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

    static void Reflect(RecordBuilder<ParticleSystemColorOverLifetimeModule>& b);
};
struct ParticleSystemSizeOverLifetimeModule {
    bool enabled = false;
    float endSize = 0.0f;

    static void Reflect(RecordBuilder<ParticleSystemSizeOverLifetimeModule>& b);
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float size = 1.0f;             // after size over lifetime
    Color color = Color::white();  // after colour over lifetime
};

struct ParticleEvent {
    enum class Kind { Play, Stop, Pause, Clear, Emit };
    Kind kind = Kind::Play;
    std::string system;  // hierarchy path
    int count = 0;       // Emit: particles asked for
    int emitted = 0;     // Emit: particles made (the cap may drop some)
    long long frame = 0;
};

class ParticleSystem : public Component {
   public:
    ParticleSystemMainModule main;
    ParticleSystemEmissionModule emission;
    ParticleSystemShapeModule shape;
    ParticleSystemColorOverLifetimeModule colorOverLifetime;
    ParticleSystemSizeOverLifetimeModule sizeOverLifetime;
    bool playOnAwake = true;
    std::uint32_t randomSeed = 0;  // 0: a fixed default seed

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits `count` particles now, whatever the state (a stopped system then ages them out).
    void Emit(int count);
    // Advances the simulation by `seconds` of system time as if that much had passed.
    void Simulate(float seconds);

    [[nodiscard]] bool isPlaying() const { return state_ == ParticleSystemState::Playing; }
    [[nodiscard]] bool isStopped() const { return state_ == ParticleSystemState::Stopped; }
    [[nodiscard]] bool isPaused() const { return state_ == ParticleSystemState::Paused; }
    [[nodiscard]] bool isEmitting() const { return state_ == ParticleSystemState::Playing && emitting_; }
    // Living particles, or more to come.
    [[nodiscard]] bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    [[nodiscard]] ParticleSystemState state() const { return state_; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    // System seconds since the last (re)start, 0..duration.
    [[nodiscard]] float time() const { return static_cast<float>(time_); }
    // The cap in force now.
    [[nodiscard]] int particleCap() const;
    // A particle's position in world space.
    [[nodiscard]] Vector3 WorldPosition(const Particle& p) const;

    // Every recorded call since the last TakeEvents, oldest first.
    [[nodiscard]] static std::vector<ParticleEvent> TakeEvents();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

   private:
    void Step(float dt);
    // Emission for system times (from, to]; a cycle's first interval includes its start.
    void EmitBetween(double from, double to);
    void EmitParticles(int count);
    void Trim();
    void Record(ParticleEvent::Kind kind, int count = 0, int emitted = 0);
    float NextRandom();

    ParticleSystemState state_ = ParticleSystemState::Stopped;
    ParticleSystemState resumeTo_ = ParticleSystemState::Playing;
    bool emitting_ = false;
    double time_ = 0.0;
    double rateCarry_ = 0.0;  // fractional particles owed by rateOverTime
    std::uint32_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::ParticleSystemSimulationSpace, "Local", "World");
VELKOR_ENUM_NAMES(velkor::ParticleSystemShapeType, "Sphere", "Hemisphere", "Cone", "Box");
VELKOR_ENUM_NAMES(velkor::ParticleSystemStopBehavior, "StopEmittingAndClear", "StopEmitting");
VELKOR_ENUM_NAMES(velkor::ParticleSystemState, "Stopped", "Playing", "Stopping", "Paused");

template <>
struct velkor::ValueTraits<velkor::MinMaxFloat> {
    static Json ToJson(const MinMaxFloat& v) {
        if (v.min == v.max) return v.max;
        return Json::array({v.min, v.max});
    }
    static void FromJson(const Json& j, MinMaxFloat& v, ValueContext&) {
        if (j.is_number()) {
            const std::optional<float> f = ContentReader::ToFloat(j);
            if (!f) throw ValueError(ContentReader::Show(j) + " is too large for a float");
            v = MinMaxFloat(*f);
            return;
        }
        float f[2];
        detail::ReadFloats(j, f, 2, "a number or [min, max]");
        v = MinMaxFloat(f[0], f[1]);
    }
    static void Copy(MinMaxFloat& d, const MinMaxFloat& s, const CloneMap&) { d = s; }
};
