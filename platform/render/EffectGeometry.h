#pragma once
// The unlit, blended things of the world as triangles: line strips that face the camera, particles
// as camera-facing round dots, sprites as flat quads. Built on the CPU each frame (no GL here) into
// one vertex list with a batch per renderer; the renderer sorts the batches back to front and draws
// them after the opaque meshes, depth-tested but not writing depth.

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace velkor {

class LineRenderer;
class ParticleSystem;
class SpriteRenderer;

struct EffectVertex {
    Vector3 position;  // world
    Vector2 uv;
    Color color;
};

enum class EffectShading { Plain, SoftDot, Sprite };

struct EffectBatch {
    EffectShading shading = EffectShading::Plain;
    std::string sprite;     // Sprite shading: the texture's name
    int sortingOrder = 0;   // higher draws later
    float distance = 0.0f;  // from the camera to the batch's centre, for back-to-front order
    size_t first = 0;
    size_t count = 0;  // vertices, three per triangle
};

class EffectGeometry {
   public:
    void Clear();

    // A strip through `points` (world) `width` wide, turned about its own direction to face the
    // camera. Width and colour run from the first values to the last by length along the strip.
    void AddLine(const std::vector<Vector3>& points, float startWidth, float endWidth, Color startColor,
                 Color endColor, bool loop, Vector3 cameraPosition, int sortingOrder);
    void AddLine(const LineRenderer& line, Vector3 cameraPosition);
    // One dot per living particle, `size` across, in the camera's plane.
    void AddParticles(const ParticleSystem& system, Vector3 cameraPosition, Vector3 cameraRight,
                      Vector3 cameraUp);
    // The sprite's quad in its object's x-y plane (it faces -z like the quad primitive), `size` wide
    // and high before the object's scale. `textured` says whether the sprite's texture is loaded.
    void AddSprite(const SpriteRenderer& sprite, bool textured, Vector3 cameraPosition);

    [[nodiscard]] const std::vector<EffectVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<EffectBatch>& batches() const { return batches_; }
    // The batches in drawing order: by sorting order, then farthest first.
    [[nodiscard]] std::vector<const EffectBatch*> DrawOrder() const;

   private:
    EffectBatch& Begin(EffectShading shading, const std::string& sprite, int sortingOrder);
    void End(EffectBatch& batch, Vector3 cameraPosition);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 uvA, Vector2 uvC, Color color);

    std::vector<EffectVertex> vertices_;
    std::vector<EffectBatch> batches_;
};

}  // namespace velkor
