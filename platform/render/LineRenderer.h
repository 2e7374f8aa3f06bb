#pragma once
// A strip of points drawn as a flat line facing the camera (aim lines, trails). Width and colour
// run linearly from the first point to the last. Positions are world points with useWorldSpace,
// else local to the object's transform.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace velkor {

class LineRenderer : public Renderer {
   public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first

    [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with zero points or drops points from the end. Negative counts are taken as 0.
    void set_positionCount(int n);
    // An index outside 0..positionCount-1 is logged once and ignored (GetPosition gives zero).
    void SetPosition(int index, Vector3 position);
    [[nodiscard]] Vector3 GetPosition(int index) const;
    // Replaces every point; positionCount becomes their number.
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    [[nodiscard]] const std::vector<Vector3>& GetPositions() const { return positions_; }
    // The points in world space, as drawn.
    [[nodiscard]] std::vector<Vector3> WorldPositions() const;

    static void Reflect(TypeBuilder<LineRenderer>& t);

   private:
    std::vector<Vector3> positions_;
};

}  // namespace velkor
