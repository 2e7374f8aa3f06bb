/*
 * Sorts the scene's mesh renderers into opaque, translucent and shadow-casting instances, streams
 * them into one GPU buffer and draws them, with the sky in between. Prepare fills the buffer and
 * the ranges that Draw and DrawCasters read, so it has to run before either. Clear stores the
 * sky's colours and matrix, which Draw uses up once the opaque meshes are down. Link, CreateMeshes
 * and CreateSky set up the GL objects all of this relies on, and Release deletes them.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FrustumPlanes.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowPass.h"

namespace velkor {

namespace {

// Expands along the first row. The sign is what Collect needs: a scale of (-1, 1, 1) gives -1, a
// mirrored model whose triangles wind the other way.
float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// At least the longest a unit vector can become under the model's 3x3 part: the square root of the
// largest row sum of |M^T M| (which bounds its largest eigenvalue). Exact for rotations with any
// scale along the mesh's axes; above it, never below, when a parent's scale shears a child.
float LargestStretch(const Matrix4x4& m) {
    // The columns are the images of the mesh's axes, so their dot products are the entries of M^T
    // M. A scale of (2, 1, 1) gives row sums 4, 1 and 1, and a result of 2.
    Vector3 columns[3];
    for (int c = 0; c < 3; ++c) columns[c] = Vector3{m.at(0, c), m.at(1, c), m.at(2, c)};
    float largest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float row = 0.0f;
        // The absolute values matter: terms of opposite sign would otherwise cancel and the sum
        // would no longer bound the eigenvalue.
        for (int j = 0; j < 3; ++j) row += std::fabs(Vector3::Dot(columns[i], columns[j]));
        largest = std::max(largest, row);
    }
    return std::sqrt(largest);
}

Color Lighten(Color c, float t) {
    return Color::Lerp(c, Color::white(), t);
}

}  // namespace

bool MeshPass::Link(std::string* error) {
    // The && stops at the first failure, so a lit program that does not link leaves its own
    // message in error.
    return c_.Link(lit_, shaders::kLitVertex, shaders::kLitFragment, error) &&
           c_.Link(sky_, shaders::kSkyVertex, shaders::kSkyFragment, error);
}

// Builds one vertex array per primitive. The loop index is cast to PrimitiveType and also picks
// the slot in meshes_, so kPrimitiveCount must stay equal to the number of enumerators.
void MeshPass::CreateMeshes() {
    for (int t = 0; t < kPrimitiveCount; ++t) {
        const MeshData data = PrimitiveMesh::Build(static_cast<PrimitiveType>(t));
        MeshBuffers& m = meshes_[static_cast<size_t>(t)];
        gl.GenVertexArrays(1, &m.vao);
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        gl.GenBuffers(1, &m.ibo);
        // The vertex array records this index buffer binding, so it must be made while m.vao is
        // bound; DrawInstances then binds only the vertex array.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // The farthest vertex from the mesh's origin, not from its middle, because Collect centres
        // the sphere on the model's translation.
        for (const MeshVertex& v : data.vertices) m.radius = std::max(m.radius, v.position.magnitude());
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               RenderContext::Offset(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               RenderContext::Offset(offsetof(MeshVertex, normal)));
        // Attributes 2 to 10 advance once per instance instead of once per vertex. Their pointers
        // are left to DrawInstances, since the offset into the instance stream differs for each
        // range.
        for (GLuint a = 2; a <= 10; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribDivisor(a, 1);
        }
    }
    gl.GenBuffers(1, &instanceVbo_);
    // Unbinding keeps a later index buffer bind from changing the last primitive's vertex array.
    gl.BindVertexArray(0);
}

void MeshPass::CreateSky() {
    // The sky's three vertices read no attributes, but a core profile context draws nothing unless
    // some vertex array is bound.
    gl.GenVertexArrays(1, &skyVao_);
    gl.BindVertexArray(0);
}

// Needs the GL context to be current. GL ignores the name 0 in its delete calls, so meshes that
// were never created need no check.
void MeshPass::Release() {
    for (MeshBuffers& m : meshes_) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    gl.DeleteBuffers(1, &instanceVbo_);
    gl.DeleteVertexArrays(1, &skyVao_);
    c_.DeleteProgram(lit_);
    for (auto& [key, program] : litVariants_) c_.DeleteProgram(program);
    litVariants_.clear();
    c_.DeleteProgram(sky_);
}

// Returns a pointer to a light the scene owns, or nullptr, which SetLights turns into a black sun.
// With several candidates the order of FindObjectsOfType decides.
Light* MeshPass::FindSun() {
    for (Light* l : Runtime::Current().FindObjectsOfType<Light>())
        if (l->enabled() && l->intensity > 0.0f && l->type == LightType::Directional) return l;
    return nullptr;
}

void MeshPass::Clear(Camera& camera, const Matrix4x4& viewProj, Vector3 eye) {
    const Color bg = camera.backgroundColor;
    // Drops a sky that an earlier Clear left undrawn, so it cannot appear behind a camera that
    // clears to a colour.
    skyPending_ = false;
    // glClear obeys the depth mask: with depth writes off, the depth buffer would keep its old
    // contents.
    gl.DepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor:
            gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox:
            // The sky is drawn after the opaque meshes, on the far plane where none was drawn, so
            // the pixels they cover are not shaded twice.
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            // With fog on, the horizon takes the fog colour, so that distant fogged meshes meet
            // the sky in the same tone. Otherwise it is the background moved 35% towards white: a
            // channel of 0.2 becomes 0.48.
            skyHorizon_ = RenderSettings::fog ? RenderSettings::fogColor : Lighten(bg, 0.35f);
            skyGround_ = skyHorizon_ * 0.6f;
            skyZenith_ = bg;
            skyInverseViewProj_ = viewProj.inverse();
            skyEye_ = eye;
            skyPending_ = true;
            break;
        case CameraClearFlags::Depth:
        case CameraClearFlags::Nothing:
            // Nothing was drawn before this camera: start from black rather than last frame.
            gl.ClearColor(0, 0, 0, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
    }
}

RenderContext::Program& MeshPass::LitProgram(bool shadows, int pointLights) {
    const int fog = RenderContext::FogModeIndex();
    // Packs the three features into one number: fog mode 1 with shadows and 3 point lights gives
    // (1 * 2 + 1) * 16 + 3 = 51. Keys stay distinct only while pointLights is below 16, so
    // kMaxPointLights must not pass 15.
    const int key = (fog * 2 + (shadows ? 1 : 0)) * 16 + pointLights;
    auto it = litVariants_.find(key);
    if (it == litVariants_.end()) {
        RenderContext::Program program;
        const std::string defines = "#define VELKOR_SHADOWS " + std::to_string(shadows ? 1 : 0) +
                                    "\n#define VELKOR_POINT_LIGHTS " + std::to_string(pointLights) +
                                    "\n#define VELKOR_FOG_MODE " + std::to_string(fog) + "\n";
        std::string error;
        // A variant that fails is still stored, with id 0, so the compile is tried once and not
        // again on every frame that needs it.
        if (!c_.Link(program, shaders::kLitVertex, shaders::kLitFragment, &error, defines)) {
            Debug::LogOnce(LogLevel::Warning, "a lit program variant does not build (" + error +
                                                  "); the general one draws instead");
            c_.DeleteProgram(program);
            program.id = 0;
        }
        it = litVariants_.emplace(key, std::move(program)).first;
    }
    // The reference stays valid when later variants are added, because an unordered_map does not
    // move its elements on a rehash; it ends when Release clears the map.
    return it->second.id ? it->second : lit_;
}

std::vector<Light*> MeshPass::NearbyLights(Vector3 eye, const FrustumPlanes& view) {
    struct Near {
        Light* light;
        float score;
    };
    std::vector<Near> nearby;
    for (Light* l : Runtime::Current().FindObjectsOfType<Light>()) {
        // Directional lights have no position to rank by; the sun reaches the shader through its
        // own uniforms.
        if (!l->enabled() || l->intensity <= 0.0f || l->type == LightType::Directional) continue;
        const float d = Vector3::Distance(l->transform()->position(), eye);
        // The score is the distance from the eye to the edge of the light's reach, negative inside
        // it. A light 10 away with range 8 scores 2 and beats one 5 away with range 1, which
        // scores 4.
        nearby.push_back({l, d - l->range});
    }
    // The lights whose reach comes closest to the eye matter most on screen.
    std::stable_sort(nearby.begin(), nearby.end(),
                     [](const Near& a, const Near& b) { return a.score < b.score; });
    // The cut comes before the view test, so a light dropped here does not return when a kept one
    // turns out to lie outside the view.
    if (nearby.size() > static_cast<size_t>(shaders::kMaxPointLights))
        nearby.resize(shaders::kMaxPointLights);
    // Of those, the ones whose reach does not touch the view light nothing in the picture: leaving
    // them out changes no pixel and spares every pixel their share of the shader.
    std::vector<Light*> out;
    out.reserve(nearby.size());
    // The tested sphere is slightly larger than the range, 10 becoming 10.101, so rounding cannot
    // drop a light that just touches the view. The lower bound keeps a zero range from giving an
    // empty sphere.
    for (const Near& n : nearby)
        if (view.Intersects(n.light->transform()->position(),
                            std::max(n.light->range, 1e-3f) * 1.01f + 1e-3f))
            out.push_back(n.light);
    return out;
}

// Uniform calls act on the program in use, so lit must already be bound, as Draw does. nearby may
// hold at most kMaxPointLights entries, which NearbyLights ensures.
void MeshPass::SetLights(RenderContext::Program& lit, Light* sun, const std::vector<Light*>& nearby,
                         const ShadowPass& shadows) {
    if (sun) {
        // A light shines along its forward axis; the uniform holds the opposite direction, from
        // the surface to the light.
        const Vector3 toLight = -sun->transform()->forward();
        const Color c = sun->color * sun->intensity;
        gl.Uniform3f(c_.U(lit, "uLightDir"), toLight.x, toLight.y, toLight.z);
        gl.Uniform3f(c_.U(lit, "uLightColor"), c.r, c.g, c.b);
    } else {
        // A program keeps its uniforms between frames, so a missing sun has to be written as
        // black; skipping the calls would leave the last sun shining.
        gl.Uniform3f(c_.U(lit, "uLightDir"), 0, 1, 0);
        gl.Uniform3f(c_.U(lit, "uLightColor"), 0, 0, 0);
    }
    const Color a = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    gl.Uniform3f(c_.U(lit, "uAmbient"), a.r, a.g, a.b);
    // Each light takes four floats in each array, so light 2 starts at element 8. Slots past the
    // last light stay zero, and the whole arrays are uploaded each time.
    std::array<float, 4 * shaders::kMaxPointLights> posRange{}, colors{}, spots{};
    for (size_t i = 0; i < nearby.size(); ++i) {
        const Light* l = nearby[i];
        const Vector3 p = l->transform()->position();
        const Color c = l->color * l->intensity;
        const Vector3 f = l->transform()->forward();
        // The cosine of half the cone angle: a 90 degree spot gives cos 45, about 0.707. Point
        // lights get -2, below any real cosine, so that no direction counts as outside the cone.
        // The clamp keeps the half angle between 0.5 and 89.5 degrees.
        const float cosHalf = l->type == LightType::Spot
                                  ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad)
                                  : -2.0f;
        const float pr[4] = {p.x, p.y, p.z, l->range};
        const float cc[4] = {c.r, c.g, c.b, 1.0f};
        const float sd[4] = {f.x, f.y, f.z, cosHalf};
        std::copy(pr, pr + 4, posRange.begin() + static_cast<std::ptrdiff_t>(i * 4));
        std::copy(cc, cc + 4, colors.begin() + static_cast<std::ptrdiff_t>(i * 4));
        std::copy(sd, sd + 4, spots.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    gl.Uniform1i(c_.U(lit, "uPointCount"), static_cast<GLint>(nearby.size()));
    gl.Uniform4fv(c_.U(lit, "uPointPosRange"), shaders::kMaxPointLights, posRange.data());
    gl.Uniform4fv(c_.U(lit, "uPointColor"), shaders::kMaxPointLights, colors.data());
    gl.Uniform4fv(c_.U(lit, "uSpotDirCos"), shaders::kMaxPointLights, spots.data());

    // The sampler's value is a texture unit, not a texture name; it has to match the GL_TEXTURE1
    // binding below.
    gl.Uniform1i(c_.U(lit, "uShadowMap"), 1);
    gl.Uniform1i(c_.U(lit, "uShadowOn"), shadows.on() ? 1 : 0);
    if (shadows.on()) {
        const ShadowFrustum& f = shadows.frustum();
        gl.UniformMatrix4fv(c_.U(lit, "uShadowViewProj"), 1, GL_FALSE, f.viewProjection.m.data());
        // The normal offset is a texel and a half; the remaining bias is tiny because the depth
        // pass already pushes depths back by the slope (glPolygonOffset).
        gl.Uniform3f(c_.U(lit, "uShadowParams"), 1.0f / static_cast<float>(f.resolution), 1.5f * f.texelSize,
                     0.0005f);
    }
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, shadows.texture());
    // Makes unit 0 active again so that a later texture bind does not replace the shadow map on
    // unit 1.
    gl.ActiveTexture(GL_TEXTURE0);
}

// Puts each enabled renderer in the camera's mask through two sphere tests, one against the view
// and one against the light's volume, and files an instance under each list it belongs to. An
// opaque caster in view lands in both opaque_ and casters_.
void MeshPass::Collect(const Camera& camera, Vector3 eye, const Matrix4x4& viewProj,
                       const Matrix4x4* casterViewProj) {
    // Clearing keeps the vectors' capacity, so a steady scene does not allocate here every frame.
    for (auto& perType : opaque_)
        for (auto& list : perType) list.clear();
    for (auto& perType : casters_)
        for (auto& list : perType) list.clear();
    translucent_.clear();
    const FrustumPlanes view = FrustumPlanes::FromViewProjection(viewProj);
    // Without a caster matrix these planes only fill the variable: casts checks the pointer before
    // it tests them.
    const FrustumPlanes light =
        FrustumPlanes::FromViewProjection(casterViewProj ? *casterViewProj : viewProj);
    for (MeshRenderer* r : Runtime::Current().FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || !RenderContext::InMask(camera.cullingMask, r->gameObject()->layer())) continue;
        const MeshFilter* filter = r->meshFilter();
        if (!filter) continue;
        const std::optional<PrimitiveType> type = PrimitiveMesh::FromName(filter->mesh);
        if (!type) {
            Debug::LogOnce(LogLevel::Warning, "MeshFilter on " + r->gameObject()->HierarchyPath() +
                                                  ": no mesh \"" + filter->mesh + "\"; it is not drawn");
            continue;
        }
        const Material& material = r->drawMaterial();
        if (!material.mainTexture.empty())
            Debug::LogOnce(LogLevel::Info,
                           "material textures are not drawn yet (\"" + material.mainTexture + "\")");
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        const int t = static_cast<int>(*type);
        // The margin below 1 keeps a colour that is opaque but for rounding out of the sorted, one
        // by one translucent path.
        const bool translucent = material.color.a < 0.999f;
        // The bounding sphere: the mesh's, moved, and grown by the most the model stretches.
        const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        // The factor and the small constant absorb rounding, so a mesh on the edge is kept. A mesh
        // radius of 0.5 under a scale of 2 gives 1.0101.
        const float radius = meshes_[static_cast<size_t>(t)].radius * LargestStretch(model) * 1.01f + 1e-4f;
        const bool seen = view.Intersects(centre, radius);
        const bool casts =
            !translucent && casterViewProj && r->castShadows && light.Intersects(centre, radius);
        if (!seen) ++c_.stats.meshesCulled;
        // A mesh outside the view still goes on when it casts, because its shadow may fall on
        // something visible. It counts as culled all the same.
        if (!seen && !casts) continue;
        // The inverse is worked out only after culling, so dropped meshes do not pay for it.
        const Matrix4x4 inverse = model.inverse();
        Instance inst{};
        inst.model = model.m;
        // Normals need the inverse transpose to stay perpendicular to a surface under uneven
        // scale: a scale of 2 along x gives a factor of 0.5 there. Row c of the inverse becomes
        // column c, and elements 3, 7 and 11 stay zero as padding.
        for (int c = 0; c < 3; ++c)
            for (int row = 0; row < 3; ++row)
                inst.normal[static_cast<size_t>(c * 4 + row)] =
                    inverse.at(c, row);  // transpose of the inverse
        inst.color = {material.color.r, material.color.g, material.color.b, material.color.a};
        inst.emission = {material.emissionColor.r, material.emissionColor.g, material.emissionColor.b,
                         r->receiveShadows ? 1.0f : 0.0f};
        const bool mirrored = Determinant3(model) < 0.0f;
        // Must come before the test of seen below, or casters outside the view would lose their
        // shadows.
        if (casts) casters_[static_cast<size_t>(t)][mirrored ? 1 : 0].push_back(inst);
        if (!seen) continue;
        if (translucent) {
            inst.emission[3] = 0.0f;  // glass and ghosts take no shadow
            translucent_.push_back({inst, t, mirrored, Vector3::Distance(centre, eye)});
        } else {
            // A mirrored mesh that casts no shadow gets 1 | 2 = 3. Prepare reads bit 0 back to
            // choose the winding.
            const size_t variant = (mirrored ? 1u : 0u) | (r->castShadows ? 0u : 2u);
            opaque_[static_cast<size_t>(t)][variant].push_back(inst);
        }
    }
    // Blending needs the far surfaces laid down first. Each object has one distance, from its
    // origin to the eye, and the stable sort keeps equal ones in a fixed order from frame to frame
    // when the scene order is the same.
    std::stable_sort(translucent_.begin(), translucent_.end(),
                     [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
}

// Draws count consecutive instances of one primitive. The range is chosen by moving the instance
// attribute pointers, so the vertex array is changed on every call and holds the last range used.
void MeshPass::DrawInstances(int type, bool mirrored, size_t firstInstance, size_t count) {
    if (count == 0) return;
    const MeshBuffers& m = meshes_[static_cast<size_t>(type)];
    gl.BindVertexArray(m.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // An instance is 36 floats or 144 bytes, so a range starting at instance 10 begins at byte
    // 1440.
    const size_t base = firstInstance * sizeof(Instance);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
    // An attribute holds at most four floats, so the model matrix takes locations 2 to 5, one
    // column every 16 bytes; the normal matrix follows in 6 to 8.
    for (GLuint i = 0; i < 4; ++i)
        gl.VertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kStride,
                               RenderContext::Offset(base + offsetof(Instance, model) + i * 16));
    for (GLuint i = 0; i < 3; ++i)
        gl.VertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, kStride,
                               RenderContext::Offset(base + offsetof(Instance, normal) + i * 16));
    gl.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kStride,
                           RenderContext::Offset(base + offsetof(Instance, color)));
    gl.VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kStride,
                           RenderContext::Offset(base + offsetof(Instance, emission)));
    // Mirroring reverses the winding on screen. Without the switch, back face culling would remove
    // the near side of a mirrored mesh and show its inside.
    gl.FrontFace(mirrored ? GL_CW : GL_CCW);
    gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                             static_cast<GLsizei>(count));
    ++c_.stats.meshDrawCalls;
    c_.stats.meshInstances += static_cast<int>(count);
}

// Lays the stream out as opaque ranges, then translucent instances, then casters. With 3 opaque
// cubes, 2 glass ones and 1 caster, the opaque range starts at 0, translucentFirst_ is 3 and the
// caster range starts at 5.
void MeshPass::Prepare(const Camera& camera, Vector3 eye, const Matrix4x4& viewProj,
                       const Matrix4x4* casterViewProj) {
    Collect(camera, eye, viewProj, casterViewProj);
    upload_.clear();
    ranges_.clear();
    casterRanges_.clear();
    for (int t = 0; t < kPrimitiveCount; ++t)
        for (size_t variant = 0; variant < 4; ++variant) {
            auto& list = opaque_[static_cast<size_t>(t)][variant];
            if (list.empty()) continue;
            // The size of upload_ is the range's first index only before the list is appended, so
            // the range is stored first.
            ranges_.push_back({t, (variant & 1u) != 0, upload_.size(), list.size()});
            upload_.insert(upload_.end(), list.begin(), list.end());
        }
    translucentFirst_ = upload_.size();
    // Copied in sorted order, which lets Draw find translucent instance i at translucentFirst_ +
    // i.
    for (const Translucent& tr : translucent_) upload_.push_back(tr.instance);
    for (int t = 0; t < kPrimitiveCount; ++t)
        for (size_t mirrored = 0; mirrored < 2; ++mirrored) {
            auto& list = casters_[static_cast<size_t>(t)][mirrored];
            if (list.empty()) continue;
            casterRanges_.push_back({t, mirrored != 0, upload_.size(), list.size()});
            upload_.insert(upload_.end(), list.begin(), list.end());
        }
    if (!upload_.empty())
        c_.Stream(instanceVbo_, instanceCapacity_, upload_.data(), upload_.size() * sizeof(Instance));
}

// Leaves its own program bound and culling off; Draw restores both before the translucent meshes.
void MeshPass::DrawSky() {
    skyPending_ = false;
    gl.UseProgram(sky_.id);
    gl.UniformMatrix4fv(c_.U(sky_, "uInverseViewProj"), 1, GL_FALSE, skyInverseViewProj_.m.data());
    gl.Uniform3f(c_.U(sky_, "uCameraPos"), skyEye_.x, skyEye_.y, skyEye_.z);
    gl.Uniform3f(c_.U(sky_, "uZenith"), skyZenith_.r, skyZenith_.g, skyZenith_.b);
    gl.Uniform3f(c_.U(sky_, "uHorizon"), skyHorizon_.r, skyHorizon_.g, skyHorizon_.b);
    gl.Uniform3f(c_.U(sky_, "uGround"), skyGround_.r, skyGround_.g, skyGround_.b);
    // On the far plane, where the depth is still the clear's.
    gl.Enable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value, which GL_LESS would reject.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(skyVao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Back to the comparison that the translucent meshes after the sky are drawn with.
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);
}

void MeshPass::Draw(const Matrix4x4& viewProj, Light* sun, Vector3 eye, const ShadowPass& shadows) {
    RenderContext::Program* lit = nullptr;
    // With no mesh in view lit stays null and the light search is skipped, but a pending sky is
    // still drawn.
    if (!ranges_.empty() || !translucent_.empty()) {
        const std::vector<Light*> nearby = NearbyLights(eye, FrustumPlanes::FromViewProjection(viewProj));
        // The number of lights is part of the variant, so SetLights must be given this same list.
        lit = &LitProgram(shadows.on(), static_cast<int>(nearby.size()));
        gl.UseProgram(lit->id);
        gl.UniformMatrix4fv(c_.U(*lit, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
        c_.SetFog(*lit, eye);
        SetLights(*lit, sun, nearby, shadows);
    }
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    for (const Range& r : ranges_) DrawInstances(r.type, r.mirrored, r.first, r.count);
    if (skyPending_) {
        DrawSky();
        if (lit) gl.UseProgram(lit->id);
        gl.Enable(GL_CULL_FACE);
    }

    if (!translucent_.empty()) {
        gl.Enable(GL_BLEND);
        // Alpha uses its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent meshes are still tested against the opaque depth but do not write their own,
        // so one does not cut out another behind it.
        gl.DepthMask(GL_FALSE);
        // One draw per instance, because grouping by primitive would break the farthest first
        // order.
        for (size_t i = 0; i < translucent_.size(); ++i)
            DrawInstances(translucent_[i].primitive, translucent_[i].mirrored, translucentFirst_ + i, 1);
        gl.DepthMask(GL_TRUE);
    }
    // DrawInstances may have left the winding on GL_CW after a mirrored mesh.
    gl.FrontFace(GL_CCW);
    gl.BindVertexArray(0);
}

// Reads the stream and ranges of the last Prepare. Each draw sets the winding and vertex array
// itself, so the caller's choice of those does not survive.
void MeshPass::DrawCasters() {
    for (const Range& r : casterRanges_) DrawInstances(r.type, r.mirrored, r.first, r.count);
}

}  // namespace velkor
