/*
 * Stores the line's points and hands them out in world space, with index checks on single-point
 * access. The accessors all work on the same positions_ vector, whose size is the point count.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace velkor {

void LineRenderer::set_positionCount(int n) {
    // The clamp comes before the cast, since -1 as size_t would be a huge size.
    positions_.resize(static_cast<size_t>(std::max(n, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        // With three points the message says 0..2; with none it says 0..-1.
        Debug::LogOnce(LogLevel::Error,
                       "LineRenderer on " +
                           (gameObject() ? gameObject()->HierarchyPath() : std::string("?")) +
                           ": SetPosition index " + std::to_string(index) + " is outside 0.." +
                           std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // Without a transform, local points are returned as stored. `loop` adds no closing point here.
    if (useWorldSpace || !transform()) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    // "positions" is the raw vector, while "positionCount" resizes it through the setter, so
    // negative values are clamped there too.
    t.Field("positions", &LineRenderer::positions_)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::set_positionCount)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition);
}

}  // namespace velkor
