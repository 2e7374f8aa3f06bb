#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner (y up), width and height are not negative.

#include <algorithm>

#include "platform/core/Value.h"
#include "platform/math/Vector2.h"

namespace velkor {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    // The rectangle spanned by two opposite corners in any order.
    [[nodiscard]] static Rect FromCorners(Vector2 a, Vector2 b) {
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    }

    [[nodiscard]] Vector2 min() const { return {x, y}; }
    [[nodiscard]] Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] Vector2 size() const { return {width, height}; }
    [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }

    static void Reflect(RecordBuilder<Rect>& r) {
        r.Field("x", &Rect::x)
            .Field("y", &Rect::y)
            .Field("width", &Rect::width)
            .Field("height", &Rect::height);
    }
};

}  // namespace velkor
