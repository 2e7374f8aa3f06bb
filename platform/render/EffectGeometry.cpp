/*
 * Turns lines, particles and sprites into one list of world-space triangles, cut into batches that
 * each cover a contiguous vertex range. Each Add method opens a batch with Begin, appends its
 * vertices and closes it with End, which fills in the count and the distance used for sorting.
 * Batches cannot nest, since End treats everything after the batch's first vertex as its own.
 * DrawOrder then sorts pointers to the batches and leaves the vertices where they are. Clear
 * starts a new build.
 */
#include "platform/render/EffectGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace velkor {

void EffectGeometry::Clear() {
    vertices_.clear();
    batches_.clear();
}

EffectBatch& EffectGeometry::Begin(EffectShading shading, const std::string& sprite, int sortingOrder) {
    EffectBatch b;
    b.shading = shading;
    b.sprite = sprite;
    b.sortingOrder = sortingOrder;
    b.first = vertices_.size();
    batches_.push_back(b);
    // The reference lasts only until another batch is added, as the vector may move its elements.
    return batches_.back();
}

void EffectGeometry::End(EffectBatch& batch, Vector3 cameraPosition) {
    batch.count = vertices_.size() - batch.first;
    if (batch.count == 0) {
        // Drops a batch that got no vertices, which also avoids dividing by zero below. This
        // removes the last batch, so the one being ended must be the newest.
        batches_.pop_back();
        return;
    }
    Vector3 sum{};
    // Averages triangle vertices, so shared corners count more than once. For a sprite or particle
    // quad the doubled corners a and c are opposite, and the average is still the centre.
    for (size_t i = batch.first; i < vertices_.size(); ++i) sum += vertices_[i].position;
    batch.distance = Vector3::Distance(sum / static_cast<float>(batch.count), cameraPosition);
}

void EffectGeometry::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 uvA, Vector2 uvC, Color color) {
    // a, b, c, d go round the quad; uvA belongs to a, uvC to c.
    const Vector2 uvB{uvC.x, uvA.y}, uvD{uvA.x, uvC.y};
    // Two triangles, a-b-c and a-c-d, share the diagonal from a to c.
    vertices_.push_back({a, uvA, color});
    vertices_.push_back({b, uvB, color});
    vertices_.push_back({c, uvC, color});
    vertices_.push_back({a, uvA, color});
    vertices_.push_back({c, uvC, color});
    vertices_.push_back({d, uvD, color});
}

void EffectGeometry::AddLine(const std::vector<Vector3>& input, float startWidth, float endWidth,
                             Color startColor, Color endColor, bool loop, Vector3 cameraPosition,
                             int sortingOrder) {
    std::vector<Vector3> points = input;
    // Closes the loop by repeating the first point, so the closing segment gets its share of
    // length, width and colour. Two points cannot enclose anything and stay an open line.
    if (loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) return;
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + Vector3::Distance(points[i], points[i - 1]);
    const float length = along.back();
    // All points coincide: there is no direction to follow, and the divisions by length below
    // would fail.
    if (length <= 0.0f) return;

    // Each point's two edge positions.
    std::vector<Vector3> left(points.size()), right(points.size());
    std::vector<Color> colors(points.size());
    Vector3 lastSide = Vector3::up();
    for (size_t i = 0; i < points.size(); ++i) {
        // The tangent at a point runs from its previous to its next neighbour, which smooths the
        // corner. In a closed loop A, B, C, A both copies of A use C and B, so the two ends of the
        // strip meet without a gap when the widths match.
        const Vector3 prev = points[i == 0 ? (loop ? points.size() - 2 : 0) : i - 1];
        const Vector3 next = points[i + 1 == points.size() ? (loop ? 1 : i) : i + 1];
        Vector3 tangent = (next - prev).normalized();
        // The neighbours coincide where a line doubles straight back; the incoming segment gives
        // the direction instead.
        if (tangent == Vector3::zero()) tangent = (points[i] - prev).normalized();
        const Vector3 toCamera = (cameraPosition - points[i]).normalized();
        Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
        // Seen end-on the strip has no side that faces the camera: keep the last one.
        if (side == Vector3::zero()) side = lastSide;
        lastSide = side;
        const float t = along[i] / length;
        // Half the width at this point: from 0.2 to 0.4, halfway along gives 0.3, so each edge
        // lies 0.15 from the line.
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        left[i] = points[i] - side * half;
        right[i] = points[i] + side * half;
        colors[i] = Color::Lerp(startColor, endColor, t);
    }
    Begin(EffectShading::Plain, std::string(), sortingOrder);
    const size_t index = batches_.size() - 1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float u0 = along[i] / length, u1 = along[i + 1] / length;
        // Six vertices for each segment. u follows the length along the strip and v goes from 0 on
        // the left edge to 1 on the right.
        vertices_.push_back({left[i], {u0, 0}, colors[i]});
        vertices_.push_back({right[i], {u0, 1}, colors[i]});
        vertices_.push_back({right[i + 1], {u1, 1}, colors[i + 1]});
        vertices_.push_back({left[i], {u0, 0}, colors[i]});
        vertices_.push_back({right[i + 1], {u1, 1}, colors[i + 1]});
        vertices_.push_back({left[i + 1], {u1, 0}, colors[i + 1]});
    }
    End(batches_[index], cameraPosition);
}

void EffectGeometry::AddLine(const LineRenderer& line, Vector3 cameraPosition) {
    const Color tint = line.drawMaterial().color;
    AddLine(line.WorldPositions(), line.startWidth, line.endWidth, line.startColor * tint,
            line.endColor * tint, line.loop, cameraPosition, line.sortingOrder);
}

void EffectGeometry::AddParticles(const ParticleSystem& system, Vector3 cameraPosition, Vector3 cameraRight,
                                  Vector3 cameraUp) {
    if (system.particles().empty()) return;
    Begin(EffectShading::SoftDot, std::string(), 0);
    const size_t index = batches_.size() - 1;
    for (const Particle& p : system.particles()) {
        // Invisible particles add no vertices; if all are skipped, End removes the batch again.
        if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
        const Vector3 c = system.WorldPosition(p);
        const Vector3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
        Quad(c - r - u, c + r - u, c + r + u, c - r + u, {0, 0}, {1, 1}, p.color);
    }
    End(batches_[index], cameraPosition);
}

void EffectGeometry::AddSprite(const SpriteRenderer& sprite, bool textured, Vector3 cameraPosition) {
    const Transform* t = sprite.transform();
    if (!t) return;
    const Color color = sprite.color * sprite.drawMaterial().color;
    if (color.a <= 0.0f) return;
    const Matrix4x4 m = t->localToWorldMatrix();
    const float hx = sprite.size.x * 0.5f, hy = sprite.size.y * 0.5f;
    // Corners go through the full matrix, so position, rotation and scale of the object apply, and
    // the sprite does not turn towards the camera.
    const Vector3 a = m.MultiplyPoint({-hx, -hy, 0}), b = m.MultiplyPoint({hx, -hy, 0});
    const Vector3 c = m.MultiplyPoint({hx, hy, 0}), d = m.MultiplyPoint({-hx, hy, 0});
    // Texture row 0 is the top of the image.
    Vector2 uvA{0, 1}, uvC{1, 0};
    // Swapping the coordinates of two opposite corners mirrors the whole image, because Quad
    // derives the other two from them.
    if (sprite.flipX) std::swap(uvA.x, uvC.x);
    if (sprite.flipY) std::swap(uvA.y, uvC.y);
    // Without a loaded texture the sprite becomes a plain quad in its tint colour.
    Begin(textured ? EffectShading::Sprite : EffectShading::Plain, textured ? sprite.sprite : std::string(),
          sprite.sortingOrder);
    const size_t index = batches_.size() - 1;
    Quad(a, b, c, d, uvA, uvC, color);
    End(batches_[index], cameraPosition);
}

std::vector<const EffectBatch*> EffectGeometry::DrawOrder() const {
    std::vector<const EffectBatch*> order;
    order.reserve(batches_.size());
    for (const EffectBatch& b : batches_) order.push_back(&b);
    // Batches at (order 0, distance 5), (0, 9) and (1, 20) come out as 9, 5, 20: sorting order
    // outranks distance. The stable sort keeps ties in the order they were added, so equal batches
    // do not swap places between frames built alike.
    std::stable_sort(order.begin(), order.end(), [](const EffectBatch* x, const EffectBatch* y) {
        if (x->sortingOrder != y->sortingOrder) return x->sortingOrder < y->sortingOrder;
        return x->distance > y->distance;
    });
    // The pointers refer into batches_ and are valid only until the next Clear or Add call.
    return order;
}

}  // namespace velkor
