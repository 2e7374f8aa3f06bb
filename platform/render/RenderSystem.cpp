#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/input/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectGeometry.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UiGeometry.h"

namespace velkor {

namespace {

constexpr int kPrimitiveCount = 7;

// One mesh instance as the lit shader reads it (attributes 2-10).
struct Instance {
    std::array<float, 16> model;
    std::array<float, 12> normal;  // three columns of the normal matrix, each padded to four
    std::array<float, 4> color;
    std::array<float, 4> emission;  // rgb, then 1 when the surface receives shadows
};
static_assert(sizeof(Instance) == 36 * sizeof(float));

struct Translucent {
    Instance instance;
    int primitive = 0;
    bool mirrored = false;
    float distance = 0.0f;
};

struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    bool ok = false;
};

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

bool InMask(int mask, int layer) {
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

Color Lighten(Color c, float t) {
    return Color::Lerp(c, Color::white(), t);
}

}  // namespace

struct RenderSystem::State {
    gl::Functions gl;
    Window* window = nullptr;
    std::weak_ptr<void> alive;

    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
    };
    Program lit, effect, ui, sky, shadow;
    std::array<MeshBuffers, kPrimitiveCount> meshes{};
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;  // bytes
    GLuint effectVao = 0, effectVbo = 0;
    size_t effectCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0;
    size_t uiCapacity = 0;
    GLuint skyVao = 0;
    GLuint fontTexture = 0;
    int fontGeneration = -1;
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    int fboWidth = 0, fboHeight = 0;
    // The directional light's depth map; a 1x1 texture until shadows are first drawn, so the lit
    // program's shadow sampler always has a depth texture behind it.
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;
    bool shadowFboOk = false;
    bool shadowOn = false;  // this frame's meshes are shadowed
    ShadowFrustum shadowFrustum;

    FontAtlas font;
    std::unordered_map<std::string, Texture> sprites;
    UiGeometry uiGeometry;
    EffectGeometry effects;
    // Opaque instances per primitive and variant: bit 0 mirrored, bit 1 casts no shadow.
    std::array<std::array<std::vector<Instance>, 4>, kPrimitiveCount> opaque;
    struct Range {
        int type;
        bool mirrored;
        bool casts;
        size_t first, count;
    };
    std::vector<Range> ranges;
    size_t translucentFirst = 0;
    std::vector<Translucent> translucent;
    std::vector<Instance> upload;
    Stats stats;

    [[nodiscard]] bool Alive() const { return !alive.expired(); }

    GLint U(Program& p, const char* name) {
        auto it = p.uniforms.find(name);
        if (it != p.uniforms.end()) return it->second;
        const GLint loc = gl.GetUniformLocation(p.id, name);
        p.uniforms.emplace(name, loc);
        return loc;
    }

    GLuint Compile(GLenum kind, const char* body, std::string* error) {
        const GLuint shader = gl.CreateShader(kind);
        const char* parts[2] = {shaders::Header(false), body};
        gl.ShaderSource(shader, 2, parts, nullptr);
        gl.CompileShader(shader);
        GLint ok = 0;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
            if (error) *error = std::string("shader does not compile: ") + log;
            gl.DeleteShader(shader);
            return 0;
        }
        return shader;
    }

    bool Link(Program& p, const char* vertex, const char* fragment, std::string* error) {
        const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
        if (!vs) return false;
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
        if (!fs) {
            gl.DeleteShader(vs);
            return false;
        }
        p.id = gl.CreateProgram();
        gl.AttachShader(p.id, vs);
        gl.AttachShader(p.id, fs);
        gl.LinkProgram(p.id);
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint ok = 0;
        gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl.GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
            if (error) *error = std::string("shaders do not link: ") + log;
            return false;
        }
        return true;
    }

    void CreateMeshes() {
        for (int t = 0; t < kPrimitiveCount; ++t) {
            const MeshData data = PrimitiveMesh::Build(static_cast<PrimitiveType>(t));
            MeshBuffers& m = meshes[static_cast<size_t>(t)];
            gl.GenVertexArrays(1, &m.vao);
            gl.BindVertexArray(m.vao);
            gl.GenBuffers(1, &m.vbo);
            gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                          data.vertices.data(), GL_STATIC_DRAW);
            gl.GenBuffers(1, &m.ibo);
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                          data.indices.data(), GL_STATIC_DRAW);
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            gl.EnableVertexAttribArray(0);
            gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                   Offset(offsetof(MeshVertex, position)));
            gl.EnableVertexAttribArray(1);
            gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                   Offset(offsetof(MeshVertex, normal)));
            for (GLuint a = 2; a <= 10; ++a) {
                gl.EnableVertexAttribArray(a);
                gl.VertexAttribDivisor(a, 1);
            }
        }
        gl.GenBuffers(1, &instanceVbo);
        gl.BindVertexArray(0);
    }

    void CreateStreams() {
        gl.GenVertexArrays(1, &effectVao);
        gl.BindVertexArray(effectVao);
        gl.GenBuffers(1, &effectVbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, effectVbo);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                               Offset(offsetof(EffectVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                               Offset(offsetof(EffectVertex, uv)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                               Offset(offsetof(EffectVertex, color)));

        gl.GenVertexArrays(1, &uiVao);
        gl.BindVertexArray(uiVao);
        gl.GenBuffers(1, &uiVbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                               Offset(offsetof(UiVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));

        gl.GenVertexArrays(1, &skyVao);
        gl.BindVertexArray(0);

        gl.GenTextures(1, &shadowTexture);
        gl.BindTexture(GL_TEXTURE_2D, shadowTexture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        const GLuint farthest = 0xFFFFFFFFu;  // everything lit until a map is drawn
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farthest);

        gl.GenTextures(1, &fontTexture);
        gl.BindTexture(GL_TEXTURE_2D, fontTexture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                      GL_UNSIGNED_BYTE, font.pixels().data());
        int first = 0, last = 0;
        font.TakeDirtyRows(first, last);
        fontGeneration = font.generation();
    }

    // Grows a stream buffer to at least `bytes` and fills it.
    void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old contents so the driver need not wait for last frame's draws.
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    Texture& SpriteTexture(const std::string& name) {
        auto it = sprites.find(name);
        if (it != sprites.end()) return it->second;
        Texture t;
        std::string path = AssetDatabase::Root() + "/ui/" + name;
        if (name.find('.') == std::string::npos) path += ".png";
        ImagePixels image;
        std::string error;
        if (ImageFile::Read(path, 4, image, &error)) {
            gl.GenTextures(1, &t.id);
            gl.BindTexture(GL_TEXTURE_2D, t.id);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          image.data.data());
            t.width = image.width;
            t.height = image.height;
            t.ok = true;
        } else {
            Debug::LogOnce(LogLevel::Warning, "sprite \"" + name + "\" is drawn as a plain colour: " + error);
        }
        return sprites.emplace(name, t).first->second;
    }

    bool EnsureTarget(int width, int height) {
        if (fbo && fboWidth == width && fboHeight == height) return true;
        if (!fbo) {
            gl.GenFramebuffers(1, &fbo);
            gl.GenRenderbuffers(1, &fboColor);
            gl.GenRenderbuffers(1, &fboDepth);
        }
        gl.BindRenderbuffer(GL_RENDERBUFFER, fboColor);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, fboDepth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth);
        const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        fboWidth = width;
        fboHeight = height;
        if (!ok)
            Debug::LogOnce(LogLevel::Warning,
                           "the scaled 3D view cannot be made; drawing at full resolution");
        return ok;
    }

    void SetFog(Program& p, Vector3 cameraPosition) {
        int mode = 0;
        if (RenderSettings::fog) {
            switch (RenderSettings::fogMode) {
                case FogMode::Linear:
                    mode = 1;
                    break;
                case FogMode::Exponential:
                    mode = 2;
                    break;
                case FogMode::ExponentialSquared:
                    mode = 3;
                    break;
            }
        }
        gl.Uniform1i(U(p, "uFogMode"), mode);
        gl.Uniform3f(U(p, "uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                     RenderSettings::fogEndDistance);
        const Color f = RenderSettings::fogColor;
        gl.Uniform3f(U(p, "uFogColor"), f.r, f.g, f.b);
        gl.Uniform3f(U(p, "uCameraPos"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
    }

    void Clear(Camera& camera, const Matrix4x4& viewProj, Vector3 eye) {
        const Color bg = camera.backgroundColor;
        gl.DepthMask(GL_TRUE);
        switch (camera.clearFlags) {
            case CameraClearFlags::SolidColor:
                gl.ClearColor(bg.r, bg.g, bg.b, 1.0f);
                gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Skybox: {
                gl.Clear(GL_DEPTH_BUFFER_BIT);
                const Color horizon = RenderSettings::fog ? RenderSettings::fogColor : Lighten(bg, 0.35f);
                const Color ground = horizon * 0.6f;
                gl.UseProgram(sky.id);
                const Matrix4x4 inverse = viewProj.inverse();
                gl.UniformMatrix4fv(U(sky, "uInverseViewProj"), 1, GL_FALSE, inverse.m.data());
                gl.Uniform3f(U(sky, "uCameraPos"), eye.x, eye.y, eye.z);
                gl.Uniform3f(U(sky, "uZenith"), bg.r, bg.g, bg.b);
                gl.Uniform3f(U(sky, "uHorizon"), horizon.r, horizon.g, horizon.b);
                gl.Uniform3f(U(sky, "uGround"), ground.r, ground.g, ground.b);
                gl.Disable(GL_DEPTH_TEST);
                gl.BindVertexArray(skyVao);
                gl.DrawArrays(GL_TRIANGLES, 0, 3);
                break;
            }
            case CameraClearFlags::Depth:
            case CameraClearFlags::Nothing:
                // Nothing was drawn before this camera: start from black rather than last frame.
                gl.ClearColor(0, 0, 0, 1);
                gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
        }
    }

    // The first enabled directional light with some intensity.
    static Light* FindSun() {
        for (Light* l : Runtime::Current().FindObjectsOfType<Light>())
            if (l->enabled() && l->intensity > 0.0f && l->type == LightType::Directional) return l;
        return nullptr;
    }

    void SetLights(Light* sun, Vector3 eye) {
        struct Near {
            Light* light;
            float score;
        };
        std::vector<Near> nearby;
        for (Light* l : Runtime::Current().FindObjectsOfType<Light>()) {
            if (!l->enabled() || l->intensity <= 0.0f || l->type == LightType::Directional) continue;
            const float d = Vector3::Distance(l->transform()->position(), eye);
            nearby.push_back({l, d - l->range});
        }
        // The lights whose reach comes closest to the eye matter most on screen.
        std::stable_sort(nearby.begin(), nearby.end(),
                         [](const Near& a, const Near& b) { return a.score < b.score; });
        if (nearby.size() > static_cast<size_t>(shaders::kMaxPointLights))
            nearby.resize(shaders::kMaxPointLights);

        if (sun) {
            const Vector3 toLight = -sun->transform()->forward();
            const Color c = sun->color * sun->intensity;
            gl.Uniform3f(U(lit, "uLightDir"), toLight.x, toLight.y, toLight.z);
            gl.Uniform3f(U(lit, "uLightColor"), c.r, c.g, c.b);
        } else {
            gl.Uniform3f(U(lit, "uLightDir"), 0, 1, 0);
            gl.Uniform3f(U(lit, "uLightColor"), 0, 0, 0);
        }
        const Color a = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
        gl.Uniform3f(U(lit, "uAmbient"), a.r, a.g, a.b);
        std::array<float, 4 * shaders::kMaxPointLights> posRange{}, colors{}, spots{};
        for (size_t i = 0; i < nearby.size(); ++i) {
            const Light* l = nearby[i].light;
            const Vector3 p = l->transform()->position();
            const Color c = l->color * l->intensity;
            const Vector3 f = l->transform()->forward();
            const float cosHalf =
                l->type == LightType::Spot
                    ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad)
                    : -2.0f;
            const float pr[4] = {p.x, p.y, p.z, l->range};
            const float cc[4] = {c.r, c.g, c.b, 1.0f};
            const float sd[4] = {f.x, f.y, f.z, cosHalf};
            std::copy(pr, pr + 4, posRange.begin() + static_cast<std::ptrdiff_t>(i * 4));
            std::copy(cc, cc + 4, colors.begin() + static_cast<std::ptrdiff_t>(i * 4));
            std::copy(sd, sd + 4, spots.begin() + static_cast<std::ptrdiff_t>(i * 4));
        }
        gl.Uniform1i(U(lit, "uPointCount"), static_cast<GLint>(nearby.size()));
        gl.Uniform4fv(U(lit, "uPointPosRange"), shaders::kMaxPointLights, posRange.data());
        gl.Uniform4fv(U(lit, "uPointColor"), shaders::kMaxPointLights, colors.data());
        gl.Uniform4fv(U(lit, "uSpotDirCos"), shaders::kMaxPointLights, spots.data());

        gl.Uniform1i(U(lit, "uShadowMap"), 1);
        gl.Uniform1i(U(lit, "uShadowOn"), shadowOn ? 1 : 0);
        if (shadowOn) {
            const ShadowFrustum& f = shadowFrustum;
            gl.UniformMatrix4fv(U(lit, "uShadowViewProj"), 1, GL_FALSE, f.viewProjection.m.data());
            // The normal offset is a texel and a half; the remaining bias is tiny because the depth
            // pass already pushes depths back by the slope (glPolygonOffset).
            gl.Uniform3f(U(lit, "uShadowParams"), 1.0f / static_cast<float>(f.resolution), 1.5f * f.texelSize,
                         0.0005f);
        }
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, shadowTexture);
        gl.ActiveTexture(GL_TEXTURE0);
    }

    void CollectMeshes(const Camera& camera, Vector3 eye) {
        for (auto& perType : opaque)
            for (auto& list : perType) list.clear();
        translucent.clear();
        for (MeshRenderer* r : Runtime::Current().FindObjectsOfType<MeshRenderer>()) {
            if (!r->enabled() || !InMask(camera.cullingMask, r->gameObject()->layer())) continue;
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
            const Matrix4x4 inverse = model.inverse();
            Instance inst{};
            inst.model = model.m;
            for (int c = 0; c < 3; ++c)
                for (int row = 0; row < 3; ++row)
                    inst.normal[static_cast<size_t>(c * 4 + row)] =
                        inverse.at(c, row);  // transpose of the inverse
            inst.color = {material.color.r, material.color.g, material.color.b, material.color.a};
            inst.emission = {material.emissionColor.r, material.emissionColor.g, material.emissionColor.b,
                             r->receiveShadows ? 1.0f : 0.0f};
            const bool mirrored = Determinant3(model) < 0.0f;
            const int t = static_cast<int>(*type);
            if (material.color.a < 0.999f) {
                const Vector3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
                inst.emission[3] = 0.0f;  // glass and ghosts take no shadow
                translucent.push_back({inst, t, mirrored, Vector3::Distance(centre, eye)});
            } else {
                const size_t variant = (mirrored ? 1u : 0u) | (r->castShadows ? 0u : 2u);
                opaque[static_cast<size_t>(t)][variant].push_back(inst);
            }
        }
        std::stable_sort(translucent.begin(), translucent.end(),
                         [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
    }

    void DrawInstances(int type, bool mirrored, size_t firstInstance, size_t count) {
        if (count == 0) return;
        const MeshBuffers& m = meshes[static_cast<size_t>(type)];
        gl.BindVertexArray(m.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const size_t base = firstInstance * sizeof(Instance);
        constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
        for (GLuint i = 0; i < 4; ++i)
            gl.VertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kStride,
                                   Offset(base + offsetof(Instance, model) + i * 16));
        for (GLuint i = 0; i < 3; ++i)
            gl.VertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, kStride,
                                   Offset(base + offsetof(Instance, normal) + i * 16));
        gl.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kStride, Offset(base + offsetof(Instance, color)));
        gl.VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kStride,
                               Offset(base + offsetof(Instance, emission)));
        gl.FrontFace(mirrored ? GL_CW : GL_CCW);
        gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(count));
        ++stats.meshDrawCalls;
        stats.meshInstances += static_cast<int>(count);
    }

    // Collects this frame's instances and uploads them once for the shadow and the main pass.
    void PrepareMeshes(const Camera& camera, Vector3 eye) {
        CollectMeshes(camera, eye);
        upload.clear();
        ranges.clear();
        for (int t = 0; t < kPrimitiveCount; ++t)
            for (size_t variant = 0; variant < 4; ++variant) {
                auto& list = opaque[static_cast<size_t>(t)][variant];
                if (list.empty()) continue;
                ranges.push_back({t, (variant & 1u) != 0, (variant & 2u) == 0, upload.size(), list.size()});
                upload.insert(upload.end(), list.begin(), list.end());
            }
        translucentFirst = upload.size();
        for (const Translucent& tr : translucent) upload.push_back(tr.instance);
        if (!upload.empty())
            Stream(instanceVbo, instanceCapacity, upload.data(), upload.size() * sizeof(Instance));
    }

    // (Re)creates the depth map at `size` texels. False when the driver refuses the framebuffer.
    bool EnsureShadowMap(int size) {
        if (shadowFbo && shadowSize == size) return shadowFboOk;
        if (!shadowFbo) gl.GenFramebuffers(1, &shadowFbo);
        gl.BindTexture(GL_TEXTURE_2D, shadowTexture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                      nullptr);
        gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        gl.DrawBuffers(1, &none);
        gl.ReadBuffer(GL_NONE);
        shadowFboOk = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!shadowFboOk)
            Debug::LogOnce(LogLevel::Warning, "the shadow map's framebuffer is incomplete; shadows are not drawn");
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowSize = size;
        return shadowFboOk;
    }

    // Renders the casters' depths as the sun sees them over the camera's view. Leaves the default
    // framebuffer bound; the caller sets its own target and viewport afterwards.
    void DrawShadowMap(const Camera& camera, Light& sun) {
        const int size = QualitySettings::shadowResolution();
        if (!EnsureShadowMap(size)) return;
        shadowFrustum =
            ShadowFrustum::Fit(camera, sun.transform()->forward(), QualitySettings::shadowDistance(), size);
        gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        gl.Viewport(0, 0, size, size);
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LESS);
        gl.Disable(GL_BLEND);
        // Back faces only: a closed shape's far side casts its shadow, so its lit near side never
        // shadows itself (no acne), and a floor's bottom alone is drawn; one-sided planes and quads
        // (floors, decals) cast nothing. The offset pushes depths back by their slope as well.
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_FRONT);
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.PolygonOffset(1.5f, 3.0f);
        gl.UseProgram(shadow.id);
        gl.UniformMatrix4fv(U(shadow, "uViewProj"), 1, GL_FALSE, shadowFrustum.viewProjection.m.data());
        const int calls = stats.meshDrawCalls, instances = stats.meshInstances;
        for (const Range& r : ranges)
            if (r.casts) DrawInstances(r.type, r.mirrored, r.first, r.count);
        stats.shadowDrawCalls = stats.meshDrawCalls - calls;
        stats.shadowCasters = stats.meshInstances - instances;
        stats.meshDrawCalls = calls;
        stats.meshInstances = instances;
        gl.Disable(GL_POLYGON_OFFSET_FILL);
        gl.BindVertexArray(0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowOn = true;
    }

    void DrawMeshes(const Matrix4x4& viewProj, Light* sun, Vector3 eye) {
        if (upload.empty()) return;
        gl.UseProgram(lit.id);
        gl.UniformMatrix4fv(U(lit, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
        SetFog(lit, eye);
        SetLights(sun, eye);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LESS);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
        for (const Range& r : ranges) DrawInstances(r.type, r.mirrored, r.first, r.count);

        if (!translucent.empty()) {
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.DepthMask(GL_FALSE);
            for (size_t i = 0; i < translucent.size(); ++i)
                DrawInstances(translucent[i].primitive, translucent[i].mirrored, translucentFirst + i, 1);
            gl.DepthMask(GL_TRUE);
        }
        gl.FrontFace(GL_CCW);
        gl.BindVertexArray(0);
    }

    void DrawEffects(const Matrix4x4& viewProj, Camera& camera, Vector3 eye) {
        effects.Clear();
        Runtime& rt = Runtime::Current();
        for (LineRenderer* l : rt.FindObjectsOfType<LineRenderer>())
            if (l->enabled() && InMask(camera.cullingMask, l->gameObject()->layer()))
                effects.AddLine(*l, eye);
        const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
        for (ParticleSystem* p : rt.FindObjectsOfType<ParticleSystem>())
            if (p->enabled() && InMask(camera.cullingMask, p->gameObject()->layer()))
                effects.AddParticles(*p, eye, right, up);
        for (SpriteRenderer* s : rt.FindObjectsOfType<SpriteRenderer>()) {
            if (!s->enabled() || !InMask(camera.cullingMask, s->gameObject()->layer())) continue;
            const bool textured = !s->sprite.empty() && SpriteTexture(s->sprite).ok;
            effects.AddSprite(*s, textured, eye);
        }
        if (effects.batches().empty()) return;
        Stream(effectVbo, effectCapacity, effects.vertices().data(),
               effects.vertices().size() * sizeof(EffectVertex));
        gl.UseProgram(effect.id);
        gl.UniformMatrix4fv(U(effect, "uViewProj"), 1, GL_FALSE, viewProj.m.data());
        gl.Uniform1i(U(effect, "uTexture"), 0);
        SetFog(effect, eye);
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_CULL_FACE);
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.BindVertexArray(effectVao);
        gl.ActiveTexture(GL_TEXTURE0);
        for (const EffectBatch* b : effects.DrawOrder()) {
            gl.Uniform1i(U(effect, "uShading"), static_cast<GLint>(b->shading));
            if (b->shading == EffectShading::Sprite)
                gl.BindTexture(GL_TEXTURE_2D, SpriteTexture(b->sprite).id);
            gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b->first), static_cast<GLsizei>(b->count));
            ++stats.effectBatches;
        }
        gl.DepthMask(GL_TRUE);
        gl.BindVertexArray(0);
    }

    void UploadFont() {
        int first = 0, last = 0;
        if (!font.TakeDirtyRows(first, last)) return;
        gl.BindTexture(GL_TEXTURE_2D, fontTexture);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kAtlasSize, last - first, GL_RED,
                         GL_UNSIGNED_BYTE,
                         font.pixels().data() + static_cast<size_t>(first) * FontAtlas::kAtlasSize);
    }

    void DrawUi(int width, int height) {
        uiGeometry.Build(font, [this](const std::string& name) -> std::optional<Vector2> {
            const Texture& t = SpriteTexture(name);
            if (!t.ok) return std::nullopt;
            return Vector2{static_cast<float>(t.width), static_cast<float>(t.height)};
        });
        stats.uiVertices = static_cast<int>(uiGeometry.vertices().size());
        if (uiGeometry.batches().empty()) return;
        UploadFont();
        Stream(uiVbo, uiCapacity, uiGeometry.vertices().data(),
               uiGeometry.vertices().size() * sizeof(UiVertex));
        gl.UseProgram(ui.id);
        gl.Uniform2f(U(ui, "uScreenSize"), static_cast<float>(width), static_cast<float>(height));
        gl.Uniform1i(U(ui, "uTexture"), 0);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.BindVertexArray(uiVao);
        gl.ActiveTexture(GL_TEXTURE0);
        for (const UiBatch& b : uiGeometry.batches()) {
            const bool text = b.sprite.empty();
            gl.Uniform1i(U(ui, "uCoverage"), text ? 1 : 0);
            gl.BindTexture(GL_TEXTURE_2D, text ? fontTexture : SpriteTexture(b.sprite).id);
            gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.uiBatches;
        }
        gl.BindVertexArray(0);
    }

    void Render() {
        if (!Alive() || !Runtime::HasCurrent()) return;
        const auto t0 = std::chrono::steady_clock::now();
        stats = Stats{};
        const int width = std::max(window->drawableWidth(), 1);
        const int height = std::max(window->drawableHeight(), 1);
        Camera* camera = Camera::main();

        const float scale = std::clamp(QualitySettings::resolutionScale(), 0.25f, 1.0f);
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        const bool scaled = camera && (sw != width || sh != height) && EnsureTarget(sw, sh);

        Light* sun = nullptr;
        shadowOn = false;
        if (camera) {
            sun = FindSun();
            PrepareMeshes(*camera, camera->transform()->position());
            if (ShadowFrustum::Wanted(sun) && !upload.empty()) DrawShadowMap(*camera, *sun);
        }

        gl.BindFramebuffer(GL_FRAMEBUFFER, scaled ? fbo : 0);
        gl.Viewport(0, 0, scaled ? sw : width, scaled ? sh : height);
        gl.Disable(GL_SCISSOR_TEST);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.DepthMask(GL_TRUE);
        if (camera) {
            const Vector3 eye = camera->transform()->position();
            const Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
            Clear(*camera, viewProj, eye);
            DrawMeshes(viewProj, sun, eye);
            DrawEffects(viewProj, *camera, eye);
        } else {
            gl.ClearColor(0, 0, 0, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (scaled) {
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl.BlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        gl.Viewport(0, 0, width, height);
        DrawUi(width, height);
        stats.cpuMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    void Release() {
        if (!Alive()) return;
        for (MeshBuffers& m : meshes) {
            gl.DeleteVertexArrays(1, &m.vao);
            gl.DeleteBuffers(1, &m.vbo);
            gl.DeleteBuffers(1, &m.ibo);
        }
        const GLuint buffers[] = {instanceVbo, effectVbo, uiVbo};
        gl.DeleteBuffers(3, buffers);
        const GLuint arrays[] = {effectVao, uiVao, skyVao};
        gl.DeleteVertexArrays(3, arrays);
        gl.DeleteTextures(1, &fontTexture);
        for (auto& [name, t] : sprites)
            if (t.id) gl.DeleteTextures(1, &t.id);
        if (fbo) {
            gl.DeleteFramebuffers(1, &fbo);
            const GLuint rbs[] = {fboColor, fboDepth};
            gl.DeleteRenderbuffers(2, rbs);
        }
        if (shadowFbo) gl.DeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) gl.DeleteTextures(1, &shadowTexture);
        for (Program* p : {&lit, &effect, &ui, &sky, &shadow})
            if (p->id) gl.DeleteProgram(p->id);
    }
};

RenderSystem::RenderSystem() : s_(std::make_unique<State>()) {}

RenderSystem::~RenderSystem() {
    s_->Release();
}

RenderSystem* RenderSystem::Install(Runtime& runtime, Window& window, std::string* error) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    State& s = *rs->s_;
    s.window = &window;
    s.alive = window.lifetime();
    std::string missing;
    if (!gl::LoadFunctions(s.gl, &Window::GetProcAddress, &missing)) {
        if (error) *error = "OpenGL entry points are missing: " + missing;
        return nullptr;
    }
    std::string why;
    if (!s.Link(s.lit, shaders::kLitVertex, shaders::kLitFragment, &why) ||
        !s.Link(s.effect, shaders::kEffectVertex, shaders::kEffectFragment, &why) ||
        !s.Link(s.ui, shaders::kUiVertex, shaders::kUiFragment, &why) ||
        !s.Link(s.sky, shaders::kSkyVertex, shaders::kSkyFragment, &why) ||
        !s.Link(s.shadow, shaders::kShadowVertex, shaders::kShadowFragment, &why)) {
        if (error) *error = why;
        return nullptr;
    }
    std::string fontError;
    if (!s.font.Load(FontAtlas::kDefaultFont, &fontError))
        Debug::LogError(fontError + " (install fonts-dejavu-core); UI text is not drawn");
    s.CreateMeshes();
    s.CreateStreams();
    RenderSystem* raw = rs.get();
    runtime.AdoptSystem(std::move(rs));
    return raw;
}

RenderSystem* RenderSystem::Current() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::PresentStep() {
    s_->Render();
}
void RenderSystem::Render() {
    s_->Render();
}

bool RenderSystem::Capture(ImagePixels& out) {
    State& s = *s_;
    if (!s.Alive()) return false;
    s.Render();
    const int w = std::max(s.window->drawableWidth(), 1), h = std::max(s.window->drawableHeight(), 1);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    s.gl.ReadBuffer(GL_BACK);
    s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    s.gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    out.width = w;
    out.height = h;
    out.channels = 3;
    out.data.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // GL's rows start at the bottom; pictures start at the top.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        std::uint8_t* dst = out.data.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

bool RenderSystem::Screenshot(const std::string& path, std::string* error) {
    ImagePixels image;
    if (!Capture(image)) {
        if (error) *error = "cannot take a screenshot: the window is closed";
        return false;
    }
    return ImageFile::WritePng(path, image, error);
}

void RenderSystem::Finish() {
    if (s_->Alive()) s_->gl.Finish();
}

const RenderSystem::Stats& RenderSystem::stats() const {
    return s_->stats;
}

bool Screenshot(const std::string& path, std::string* error) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        if (error) *error = "cannot take a screenshot: no renderer runs (headless)";
        return false;
    }
    return rs->Screenshot(path, error);
}

}  // namespace velkor
