#pragma once
// Registers the render component types (Camera, Renderer, MeshFilter, MeshRenderer, Light,
// LineRenderer, ParticleSystem, SpriteRenderer) and the static RenderSettings and QualitySettings
// with the type registry. Safe to call more than once.

namespace velkor {

void RegisterRenderTypes();

}  // namespace velkor
