/*
 * Stateless scalar functions that build on one another: Clamp01 bounds the interpolations that
 * don't extrapolate, Repeat wraps values into a period, and the angle functions use it, through
 * DeltaAngle, to turn the short way round.
 */
#pragma once
// Scalar helpers in degrees and seconds, as game code expects them.

#include <algorithm>
#include <cmath>

namespace velkor {

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

[[nodiscard]] inline float Clamp(float v, float lo, float hi) noexcept {
    // hi is applied last and wins if the bounds are crossed: Clamp(5, 10, 0) gives 0.
    return std::min(std::max(v, lo), hi);
}
[[nodiscard]] inline int Clamp(int v, int lo, int hi) noexcept {
    return std::min(std::max(v, lo), hi);
}
[[nodiscard]] inline float Clamp01(float v) noexcept {
    return Clamp(v, 0.0f, 1.0f);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}
[[nodiscard]] inline float InverseLerp(float a, float b, float v) noexcept {
    // Equal ends would divide by zero. Descending ranges work: InverseLerp(10, 0, 7.5) is -2.5 /
    // -10 = 0.25.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
[[nodiscard]] inline float Sign(float v) noexcept {
    return v >= 0.0f ? 1.0f : -1.0f;
}
[[nodiscard]] inline bool Approximately(float a, float b) noexcept {
    // The tolerance grows with the values but has a floor of 8e-6 for those near zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) noexcept {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
[[nodiscard]] inline float Repeat(float t, float length) noexcept {
    // floor wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
    // rounding, so length itself can come back.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
[[nodiscard]] inline float PingPong(float t, float length) noexcept {
    t = Repeat(t, length * 2.0f);
    // A triangle wave: PingPong(5, 3) is 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles, in (-180, 180].
[[nodiscard]] inline float DeltaAngle(float current, float target) noexcept {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
[[nodiscard]] inline float LerpAngle(float a, float b, float t) noexcept {
    // The sum isn't wrapped: LerpAngle(350, 10, 1) gives 370.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
[[nodiscard]] inline float MoveTowardsAngle(float current, float target, float maxDelta) noexcept {
    float d = DeltaAngle(current, target);
    // Returns target itself, since current + d may be a whole turn off: from 350 to 10 it would be
    // 370.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
[[nodiscard]] inline float SmoothStep(float from, float to, float t) noexcept {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace Mathf

}  // namespace velkor
