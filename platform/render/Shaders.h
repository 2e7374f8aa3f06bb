#pragma once
// The renderer's GLSL. Bodies are written in the common part of GLSL 3.30 core and GLSL ES 3.00
// (explicit input locations, `in`/`out`, one fragment output, no derivatives or integer
// textures); the version line, and for ES the default precision, is put in front at compile time.
//
// Conventions, shared by every program:
//   uViewProj      world to clip (projection x worldToCamera), column-major
//   uCameraPos     world position of the eye, for fog distances and highlights
//   uFogMode       0 off, 1 linear, 2 exponential, 3 exponential squared (RenderSettings)
//   uFogParams     (density, start distance, end distance)
//   uFogColor      rgb
// Colours are display values (no sRGB conversion); alpha is straight (not premultiplied).

namespace velkor::shaders {

// "#version 330 core" on desktop GL, "#version 300 es" + "precision highp float;" on GLES.
const char* Header(bool gles);

// Lit meshes, drawn instanced: per vertex position (0) and normal (1); per instance the model matrix
// (2-5), the normal matrix's columns (6-8), colour (9) and emission (10; its fourth value is 1 when
// the surface receives shadows). One directional light, shadowed through uShadowMap (a depth texture
// with comparison on, at unit 1) when uShadowOn is 1; up to kMaxPointLights point or spot lights,
// hemisphere ambient, fog. Compiled with VELKOR_SHADOWS (0 or 1), VELKOR_POINT_LIGHTS (0 to
// kMaxPointLights) and VELKOR_FOG_MODE (0 to 3) defined, the program has these built in and ignores
// uShadowOn, uPointCount and uFogMode (MeshPass keeps one such variant per combination in use).
extern const char* kLitVertex;
extern const char* kLitFragment;
constexpr int kMaxPointLights = 8;

// The shadow map's depth pass: the lit program's position (0) and model matrix (2-5) attributes,
// uViewProj the light's view-projection.
extern const char* kShadowVertex;
extern const char* kShadowFragment;

// Lines, particles and world sprites: position (0), uv (1), colour (2). uShading 0 = plain colour,
// 1 = a soft round dot, 2 = texture x colour. Fogged like the meshes.
extern const char* kEffectVertex;
extern const char* kEffectFragment;

// Screen-space UI: position in pixels (0), uv (1), colour (2). uCoverage 1 reads the texture's red
// channel as coverage (font atlas), 0 reads it as RGBA (sprites).
extern const char* kUiVertex;
extern const char* kUiFragment;

// A gradient sky on a full-screen triangle made from gl_VertexID (no vertex buffer).
extern const char* kSkyVertex;
extern const char* kSkyFragment;

}  // namespace velkor::shaders
