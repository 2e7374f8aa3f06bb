/*
 * Plain two-dimensional float arithmetic in which normalized and ClampMagnitude guard against a
 * zero length, while operator/ divides as told.
 */
#pragma once

#include <cmath>

namespace velkor {

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing lengths, and spares the square root.
    [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] Vector2 normalized() const {
        float m = magnitude();
        // The result has length 1 or is exactly zero: {3, 4} becomes {0.6, 0.8}, while a length of
        // 1e-5 or less gives {0, 0}.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        // Shorter vectors pass unchanged. {3, 4} limited to 2 is scaled by 2 / 5 to {1.2, 1.6}. A
        // negative maxLength would reverse the direction.
        return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
    }
};

// Lets the factor stand on the left, by way of the member operator.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace velkor
