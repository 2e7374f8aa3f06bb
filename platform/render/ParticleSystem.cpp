/*
 * Simulates particles on the CPU. Update scales the frame time and hands it to Step, which trims
 * to the particle cap, ages and moves the living particles, then emits new ones from the rate and
 * the bursts. Play, Stop, Pause and Clear change the state that Step obeys; in Stopping, the
 * remaining particles live out their time while no new ones are emitted by the clock. These calls
 * and Emit also add to a log shared by all systems, which TakeEvents empties.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/QualitySettings.h"

namespace velkor {

namespace {

// Used when randomSeed is 0, since the generator in NextRandom would stay at 0 for ever from a
// zero state.
constexpr std::uint32_t kDefaultSeed = 0x9E3779B9u;
constexpr float kGravity = 9.81f;
// Bursts and rates compare system times with this allowance, so a burst at the exact end of a step
// fires once, in the step that reaches it.
constexpr double kTimeEpsilon = 1e-6;

std::vector<ParticleEvent>& EventLog() {
    static std::vector<ParticleEvent> log;
    return log;
}

}  // namespace

void ParticleSystemMainModule::Reflect(RecordBuilder<ParticleSystemMainModule>& b) {
    using M = ParticleSystemMainModule;
    b.Field("duration", &M::duration)
        .Field("loop", &M::loop)
        .Field("startLifetime", &M::startLifetime)
        .Field("startSpeed", &M::startSpeed)
        .Field("startSize", &M::startSize)
        .Field("startColor", &M::startColor)
        .Field("gravityModifier", &M::gravityModifier)
        .Field("simulationSpace", &M::simulationSpace)
        .Field("simulationSpeed", &M::simulationSpeed)
        .Field("useUnscaledTime", &M::useUnscaledTime)
        .Field("maxParticles", &M::maxParticles);
}

void ParticleBurst::Reflect(RecordBuilder<ParticleBurst>& b) {
    b.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycleCount", &ParticleBurst::cycleCount)
        .Field("repeatInterval", &ParticleBurst::repeatInterval);
}

void ParticleSystemEmissionModule::Reflect(RecordBuilder<ParticleSystemEmissionModule>& b) {
    using M = ParticleSystemEmissionModule;
    b.Field("enabled", &M::enabled).Field("rateOverTime", &M::rateOverTime).Field("bursts", &M::bursts);
}

void ParticleSystemShapeModule::Reflect(RecordBuilder<ParticleSystemShapeModule>& b) {
    using M = ParticleSystemShapeModule;
    b.Field("enabled", &M::enabled)
        .Field("shapeType", &M::shapeType)
        .Field("angle", &M::angle)
        .Field("radius", &M::radius)
        .Field("scale", &M::scale);
}

void ParticleSystemColorOverLifetimeModule::Reflect(RecordBuilder<ParticleSystemColorOverLifetimeModule>& b) {
    using M = ParticleSystemColorOverLifetimeModule;
    b.Field("enabled", &M::enabled).Field("endColor", &M::endColor);
}

void ParticleSystemSizeOverLifetimeModule::Reflect(RecordBuilder<ParticleSystemSizeOverLifetimeModule>& b) {
    using M = ParticleSystemSizeOverLifetimeModule;
    b.Field("enabled", &M::enabled).Field("endSize", &M::endSize);
}

// A 32 bit xorshift step. The top 24 bits divided by 2^24 fit a float exactly, so the result lies
// in [0, 1) and never rounds up to 1.
float ParticleSystem::NextRandom() {
    // Seeds on demand, for an Emit that comes before Awake.
    if (rng_ == 0) rng_ = randomSeed ? randomSeed : kDefaultSeed;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// The lower of the system's own limit and the quality budget, with negative limits treated as 0.
// It is read afresh each time, so a changed budget takes effect at the next Step.
int ParticleSystem::particleCap() const {
    return std::max(0, std::min(main.maxParticles, QualitySettings::particleBudget()));
}

// Local particles are stored relative to the transform and so follow the object; world ones are
// already in place.
Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::Record(ParticleEvent::Kind kind, int count, int emitted) {
    auto& log = EventLog();
    // Nobody may read the log in a long windowed run; the oldest half gives way.
    if (log.size() >= 4096) log.erase(log.begin(), log.begin() + 2048);
    log.push_back({kind, gameObject() ? gameObject()->HierarchyPath() : std::string(), count, emitted,
                   Time::frameCount});
}

std::vector<ParticleEvent> ParticleSystem::TakeEvents() {
    std::vector<ParticleEvent> out;
    // The swap hands over the events and leaves the shared log empty, so each event is returned
    // once.
    out.swap(EventLog());
    return out;
}

void ParticleSystem::Play() {
    Record(ParticleEvent::Kind::Play);
    switch (state_) {
        case ParticleSystemState::Playing:
            return;
        // A system paused while playing carries on with its clock untouched. One paused while
        // Stopping falls through and starts a new cycle, keeping its living particles.
        case ParticleSystemState::Paused:
            state_ = resumeTo_;
            if (state_ != ParticleSystemState::Stopping) return;
            break;
        case ParticleSystemState::Stopped:
        case ParticleSystemState::Stopping:
            break;
    }
    state_ = ParticleSystemState::Playing;
    emitting_ = true;
    time_ = 0.0;
    rateCarry_ = 0.0;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    Record(ParticleEvent::Kind::Stop);
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // Living particles hold the state at Stopping; Step moves it to Stopped once the last one
    // dies.
    state_ = particles_.empty() ? ParticleSystemState::Stopped : ParticleSystemState::Stopping;
}

void ParticleSystem::Pause() {
    Record(ParticleEvent::Kind::Pause);
    // A second Pause changes nothing, so resumeTo_ cannot be overwritten with Paused.
    if (state_ == ParticleSystemState::Playing || state_ == ParticleSystemState::Stopping) {
        resumeTo_ = state_;
        state_ = ParticleSystemState::Paused;
    }
}

void ParticleSystem::Clear() {
    Record(ParticleEvent::Kind::Clear);
    particles_.clear();
    // Stopping only waits for particles to die, and now there are none. A playing system keeps
    // emitting.
    if (state_ == ParticleSystemState::Stopping) state_ = ParticleSystemState::Stopped;
    if (state_ == ParticleSystemState::Paused && resumeTo_ == ParticleSystemState::Stopping)
        resumeTo_ = ParticleSystemState::Stopped;
}

void ParticleSystem::Emit(int count) {
    const int before = particleCount();
    EmitParticles(count);
    // Logs both the number asked for and the number that fitted under the cap.
    Record(ParticleEvent::Kind::Emit, count, particleCount() - before);
    // Step ignores a Stopped system, so without this change the new particles would hang still and
    // never age.
    if (state_ == ParticleSystemState::Stopped && !particles_.empty()) state_ = ParticleSystemState::Stopping;
}

void ParticleSystem::EmitParticles(int count) {
    const int room = particleCap() - particleCount();
    // The room is negative when the cap has dropped below the living count; that and a negative
    // count both end at the test below.
    const int n = std::min(count, room);
    if (n <= 0) return;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    for (int i = 0; i < n; ++i) {
        Vector3 pos{};
        Vector3 dir = Vector3::forward();
        if (shape.enabled) {
            switch (shape.shapeType) {
                case ParticleSystemShapeType::Sphere:
                case ParticleSystemShapeType::Hemisphere: {
                    // A uniform height and a uniform angle spread directions evenly over the
                    // sphere. A z of 0.6 leaves a circle of radius 0.8 for x and y.
                    const float z = 2.0f * NextRandom() - 1.0f;
                    const float a = 2.0f * Mathf::PI * NextRandom();
                    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                    dir = {r * std::cos(a), r * std::sin(a), z};
                    // Folds the rear half onto the front, so all directions have z of at least 0.
                    if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                    pos = dir * (shape.radius * NextRandom());
                    break;
                }
                case ParticleSystemShapeType::Cone: {
                    const float a = 2.0f * Mathf::PI * NextRandom();
                    // The angle is measured from the axis to the side, so 25 gives a cone 50
                    // degrees wide.
                    const float spread = shape.angle * Mathf::Deg2Rad * NextRandom();
                    dir = {std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
                    // The square root spreads the starts evenly over the disc: a quarter of them
                    // fall within half the radius. Sharing the angle a with the direction makes
                    // particles lean outwards from where they start.
                    const float r = shape.radius * std::sqrt(NextRandom());
                    pos = {r * std::cos(a), r * std::sin(a), 0.0f};
                    break;
                }
                case ParticleSystemShapeType::Box:
                    // The scale is the full edge length, centred on the origin; the direction
                    // stays forward.
                    pos = {(NextRandom() - 0.5f) * shape.scale.x, (NextRandom() - 0.5f) * shape.scale.y,
                           (NextRandom() - 0.5f) * shape.scale.z};
                    break;
            }
        }
        Particle p;
        // The order of the random draws is part of the result: moving or adding one changes every
        // later particle for the same seed.
        const float speed = main.startSpeed.Evaluate(NextRandom());
        p.position = pos;
        p.velocity = dir * speed;
        // World particles take the object's pose once, at birth, and do not follow it afterwards.
        if (world && transform()) {
            p.position = transform()->TransformPoint(pos);
            p.velocity = transform()->TransformDirection(dir) * speed;
        }
        // The lower bound keeps Step from dividing by a zero lifetime.
        p.lifetime = std::max(main.startLifetime.Evaluate(NextRandom()), 1e-4f);
        p.startSize = main.startSize.Evaluate(NextRandom());
        p.startColor = main.startColor;
        p.size = p.startSize;
        p.color = p.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitBetween(double from, double to) {
    if (!emission.enabled || to <= from) return;
    if (emission.rateOverTime > 0.0f) {
        // The fraction is carried over, so low rates still emit. At 10 per second, a step of 0.25
        // gives 2.5: 2 are emitted, and the next step reaches 3.0 and emits 3.
        rateCarry_ += static_cast<double>(emission.rateOverTime) * (to - from);
        const double whole = std::floor(rateCarry_ + kTimeEpsilon);
        // The allowance in the floor can round up a sum just short of a whole number, which would
        // leave a tiny negative carry.
        rateCarry_ = std::max(0.0, rateCarry_ - whole);
        EmitParticles(static_cast<int>(whole));
    }
    const double duration = static_cast<double>(main.duration);
    // The window leaves out from and includes to, except that time 0 is included. A burst at 0.5
    // fires in the step from 0.25 to 0.5 and not again in the one that starts at 0.5.
    const double low = from <= 0.0 ? -kTimeEpsilon : from + kTimeEpsilon;
    for (const ParticleBurst& b : emission.bursts) {
        // A cycleCount of 0 repeats until the duration ends, so the interval must be above 0 for
        // the loop to get there.
        const double interval = std::max(static_cast<double>(b.repeatInterval), 1e-3);
        for (int cycle = 0; b.cycleCount == 0 || cycle < b.cycleCount; ++cycle) {
            const double at = static_cast<double>(b.time) + cycle * interval;
            // A burst at the very end of a loop is the next loop's burst at 0.
            if (at >= duration - kTimeEpsilon || at > to + kTimeEpsilon) break;
            if (at > low) EmitParticles(b.count);
        }
    }
}

void ParticleSystem::Trim() {
    const auto cap = static_cast<size_t>(particleCap());
    if (particles_.size() <= cap) return;
    // The oldest go first.
    std::stable_sort(particles_.begin(), particles_.end(),
                     [](const Particle& a, const Particle& b) { return a.age > b.age; });
    // After the sort the surplus is at the front: with 12 particles and a cap of 10, the two
    // oldest go.
    particles_.erase(particles_.begin(),
                     particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() - cap));
}

void ParticleSystem::Step(float dt) {
    if (state_ == ParticleSystemState::Stopped || state_ == ParticleSystemState::Paused || dt <= 0.0f) return;
    Trim();
    Vector3 gravity{0.0f, -kGravity * main.gravityModifier, 0.0f};
    // Local particles move in the object's axes, so gravity is turned into them; otherwise it
    // would tilt with the object.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    // One pass over the particles: age them, drop the spent ones (the others keep their order) and
    // move the rest.
    const Vector3 fall = gravity * dt;
    // kept is the next slot to write and never passes i, so survivors move forward without
    // overwriting a particle still to be read.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime - 1e-5f) continue;
        // Velocity changes before position, so the position already uses this step's gravity.
        p.velocity += fall;
        p.position += p.velocity * dt;
        const float life = Mathf::Clamp01(p.age / p.lifetime);
        // The end size is a factor on the start size: 2 with an endSize of 0.5 is 1.5 halfway
        // through life.
        p.size = sizeOverLifetime.enabled
                     ? p.startSize * Mathf::LerpUnclamped(1.0f, sizeOverLifetime.endSize, life)
                     : p.startSize;
        p.color = colorOverLifetime.enabled
                      ? p.startColor * Color::Lerp(Color::white(), colorOverLifetime.endColor, life)
                      : p.startColor;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    // Emission follows the movement pass, so new particles stay at their birth position until the
    // next step.
    if (state_ == ParticleSystemState::Playing && emitting_) {
        const double duration = std::max(static_cast<double>(main.duration), 1e-3);
        double remaining = dt;
        // A remainder below the allowance is float noise of the frame time, not time to emit in.
        while (remaining > kTimeEpsilon && emitting_) {
            // Splits the step where the cycle ends. With a duration of 1, a time of 0.9 and a
            // looping step of 0.3, it emits from 0.9 to 1 and then from 0 to 0.2.
            const double to = std::min(time_ + remaining, duration);
            EmitBetween(time_, to);
            remaining -= to - time_;
            time_ = to;
            if (time_ >= duration - kTimeEpsilon) {
                if (main.loop) {
                    time_ = 0.0;
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }
    if (!emitting_ && particles_.empty()) state_ = ParticleSystemState::Stopped;
}

// Takes the seconds as one step, without simulationSpeed, and does nothing while stopped or
// paused.
void ParticleSystem::Simulate(float seconds) {
    Step(seconds);
}

void ParticleSystem::Awake() {
    rng_ = randomSeed ? randomSeed : kDefaultSeed;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    // A negative speed becomes 0, which Step ignores.
    const float dt = (main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) *
                     std::max(main.simulationSpeed, 0.0f);
    Step(dt);
}

// The cast on Stop names the exact signature to bind, the one that takes a stop behaviour.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("isStopped", &ParticleSystem::isStopped)
        .Property("isPaused", &ParticleSystem::isPaused)
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Property("time", &ParticleSystem::time)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop",
                static_cast<void (ParticleSystem::*)(ParticleSystemStopBehavior)>(&ParticleSystem::Stop))
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("IsAlive", &ParticleSystem::IsAlive);
}

}  // namespace velkor
