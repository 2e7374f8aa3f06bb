#pragma once
// A half-line: an origin and a unit direction (normalised on construction; a zero direction stays
// zero). Header-only on the math types, so any module may use it.

#include "platform/math/Vector3.h"

namespace velkor {

struct Ray {
    Vector3 origin{};
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}

    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace velkor
