/*
 * Holds the GLSL bodies for lit meshes, the shadow depth pass, effects, UI and sky as string
 * constants that start without a version line. Header supplies the text that goes in front. The
 * fog code is a macro pasted by string concatenation into the lit and effect fragment bodies, so
 * both fade in the same way. Within a pair, the vertex body's `out` names must match the fragment
 * body's `in` names, and the attribute locations must match the vertex layouts of the code that
 * draws.
 */
#include "platform/render/Shaders.h"

namespace velkor::shaders {

// GLSL accepts nothing but blanks and comments before #version, so this text goes first, then any
// VELKOR_ defines, then the body. ES fragment shaders have no default float precision, and a float
// declared without one fails to compile.
const char* Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Fog as RenderSettings::FogFactor computes it. A program compiled with VELKOR_FOG_MODE defined has
// that mode built in and ignores uFogMode: software rasterisers run both sides of every branch, so
// the modes not taken would otherwise cost every pixel.
#define VELKOR_FOG_GLSL                                                                             \
    "uniform int uFogMode;\n"                                                                       \
    "uniform vec3 uFogParams;\n"                                                                    \
    "uniform vec3 uFogColor;\n"                                                                     \
    "#ifdef VELKOR_FOG_MODE\n"                                                                      \
    "const int kFogMode = VELKOR_FOG_MODE;\n"                                                       \
    "#define FOG_MODE kFogMode\n"                                                                   \
    "#else\n"                                                                                       \
    "#define FOG_MODE uFogMode\n"                                                                   \
    "#endif\n"                                                                                      \
    "float FogFactor(float d) {\n"                                                                  \
    "    if (FOG_MODE == 1) {\n"                                                                    \
    "        if (uFogParams.z <= uFogParams.y) return d < uFogParams.y ? 1.0 : 0.0;\n"              \
    "        return clamp((uFogParams.z - d) / (uFogParams.z - uFogParams.y), 0.0, 1.0);\n"         \
    "    }\n"                                                                                       \
    "    if (FOG_MODE == 2) return clamp(exp(-uFogParams.x * d), 0.0, 1.0);\n"                      \
    "    if (FOG_MODE == 3) { float e = uFogParams.x * d; return clamp(exp(-e * e), 0.0, 1.0); }\n" \
    "    return 1.0;\n"                                                                             \
    "}\n"

// The model matrix arrives as four per-instance columns and is rebuilt here. Normals use a matrix
// of their own because a non-uniform scale in the model matrix would tilt them off the surface.
// The result may not have unit length, and interpolation shortens it further, so the fragment body
// normalises it again. vWorld drops w without dividing, which holds as long as the model matrix is
// affine.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProj * world;
}
)";

// Sums ambient, sun and point lights, then applies fog last so highlights and emission fade too.
// Ambient is scaled by 1.15 for a normal pointing up and 0.55 for one pointing down. Points
// outside the shadow map count as lit. The loop bound and array sizes of 8 must stay equal to
// kMaxPointLights. Falloff reaches zero at the range: with range 10 and distance 5 it is (1 -
// 25/100) squared, about 0.56. A spot with cosine 0.5 is dark at that edge and full from mix(0.5,
// 1, 0.25) = 0.625 inwards; the -2 of a point light skips the cone.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;  // rgb emission, a: 1 when the surface receives shadows
uniform vec3 uCameraPos;
uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;   // colour x intensity; black without a directional light
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];  // position, range
uniform vec4 uPointColor[8];     // colour x intensity
uniform vec4 uSpotDirCos[8];     // direction the spot shines, cos of its half angle (-2: point light)
uniform int uShadowOn;
uniform mat4 uShadowViewProj;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uShadowParams;      // one texel in map units, normal offset in world units, depth bias
layout(location = 0) out vec4 fragColor;
#ifdef VELKOR_SHADOWS
const int kShadowOn = VELKOR_SHADOWS;
#define SHADOW_ON kShadowOn
#else
#define SHADOW_ON uShadowOn
#endif
#ifdef VELKOR_POINT_LIGHTS
const int kPointCount = VELKOR_POINT_LIGHTS;
#define POINT_COUNT kPointCount
#else
#define POINT_COUNT uPointCount
#endif
)" VELKOR_FOG_GLSL R"(
// How much of the directional light reaches this point: four comparisons half a texel either side,
// each filtered between four texels by the sampler, so edges are soft rather than stepped (a 3x3
// texel footprint for four lookups: the software rasterisers the tests run on pay per lookup).
float SunVisibility(vec3 n, float facing) {
    if (SHADOW_ON == 0 || vEmission.a < 0.5) return 1.0;
    // Pushed off the surface along its normal, more where the light grazes it (acne lives there).
    vec3 p = vWorld + n * (uShadowParams.y * (1.0 - 0.5 * facing));
    vec4 clip = uShadowViewProj * vec4(p, 1.0);
    vec3 s = clip.xyz / clip.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float z = s.z - uShadowParams.z;
    float h = 0.5 * uShadowParams.x;
    float lit = texture(uShadowMap, vec3(s.x - h, s.y - h, z)) + texture(uShadowMap, vec3(s.x + h, s.y - h, z)) +
                texture(uShadowMap, vec3(s.x - h, s.y + h, z)) + texture(uShadowMap, vec3(s.x + h, s.y + h, z));
    return lit * 0.25;
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPos - vWorld);
    // Hemisphere ambient: a little more from above, so the tops of shapes read.
    vec3 light = uAmbient * (0.85 + 0.3 * n.y);
    float facing = dot(n, uLightDir);
    float diffuse = max(facing, 0.0);
    float sun = diffuse > 0.0 ? SunVisibility(n, diffuse) : 1.0;
    light += uLightColor * (diffuse * sun);
    vec3 halfway = normalize(uLightDir + toEye);
    vec3 highlight = uLightColor * (pow(max(dot(n, halfway), 0.0), 32.0) * 0.2 * step(0.0, diffuse) * sun);
    for (int i = 0; i < 8; ++i) {
        if (i >= POINT_COUNT) break;
        vec3 toLight = uPointPosRange[i].xyz - vWorld;
        float d = length(toLight);
        float r = max(uPointPosRange[i].w, 1e-3);
        float fall = clamp(1.0 - (d * d) / (r * r), 0.0, 1.0);
        fall *= fall;
        vec3 l = toLight / max(d, 1e-4);
        float cone = 1.0;
        float c = uSpotDirCos[i].w;
        if (c > -1.5) cone = smoothstep(c, mix(c, 1.0, 0.25), dot(-l, uSpotDirCos[i].xyz));
        light += uPointColor[i].rgb * (max(dot(n, l), 0.0) * fall * cone);
    }
    vec3 color = vColor.rgb * light + highlight + vEmission.rgb;
    color = mix(uFogColor, color, FogFactor(length(vWorld - uCameraPos)));
    fragColor = vec4(color, vColor.a);
}
)";

// Location 1 is left out and the others keep the numbers they have in kLitVertex, so the instanced
// mesh layout serves both programs. Renumbering an attribute in one body means renumbering it in
// the other.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Depth only: no colour target is attached.
const char* kShadowFragment = R"(
void main() {
}
)";

// Positions are already in world space, so there is no model matrix. They are passed on unchanged
// because the fog needs the distance to the eye at each pixel.
const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// For the round dot, uv 0 to 1 is mapped to -1 to 1 around the centre. Alpha is untouched up to
// radius 0.45, half at 0.725 and gone at 1; the quad's corners beyond that are discarded. Fog
// changes rgb and leaves alpha alone, so a faint particle stays faint in the distance. FogFactor
// is the share of the surface's own colour that remains: linear fog from 0 to 300 gives 0.75 at
// distance 75.
const char* kEffectFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uCameraPos;
uniform int uShading;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
)" VELKOR_FOG_GLSL R"(
void main() {
    vec4 color = vColor;
    if (uShading == 1) {
        float r = length(vUv * 2.0 - 1.0);
        if (r > 1.0) discard;
        color.a *= 1.0 - smoothstep(0.45, 1.0, r);
    } else if (uShading == 2) {
        color *= texture(uTexture, vUv);
    }
    if (color.a <= 0.002) discard;
    color.rgb = mix(uFogColor, color.rgb, FogFactor(length(vWorld - uCameraPos)));
    fragColor = color;
}
)";

// Maps pixels to clip space with the origin at the bottom left and y upwards: on an 800 pixel wide
// screen, x = 200 gives 200 / 800 * 2 - 1 = -0.5. Both parts of uScreenSize must be non-zero.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage goes into alpha while rgb becomes white, so the vertex colour alone tints the glyph. A
// coverage of 0.5 under a colour with alpha 0.8 gives alpha 0.4.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

// Draw three vertices: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle that contains
// the whole -1 to 1 square. With z equal to w the depth is 1, the far plane, so against a buffer
// cleared to 1 a plain "less" depth test would reject the sky.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point and subtracts the eye to get the view direction, so
// uInverseViewProj and uCameraPos must come from the same camera. The division by w is needed
// because a perspective inverse does not leave w at 1. dir.y is the sine of the elevation: the
// zenith colour is full at 0.55, about 33 degrees up, and the ground colour at -0.25, about 14
// degrees down. Both sides give uHorizon at 0, so no seam shows there.
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 up = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, dir.y));
    vec3 color = dir.y >= 0.0 ? up : mix(uHorizon, uGround, smoothstep(0.0, 0.25, -dir.y));
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace velkor::shaders
