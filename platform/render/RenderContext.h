#pragma once
// What the render passes share: the GL entry points, linking programs and finding their uniforms,
// streaming vertex data, the UI sprite textures (effects and UI both draw them), fog uniforms, and
// the figures of the frame being drawn. Owned by the RenderSystem; each pass keeps its own GL
// objects and state (ShadowPass, MeshPass, EffectPass, UiPass).

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/math/Vector3.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/RenderSystem.h"

namespace velkor {

class RenderContext {
   public:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
    };
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
        bool ok = false;
    };

    gl::Functions gl;
    RenderSystem::Stats stats;  // of the frame being drawn

    // A uniform's location, looked up once per program.
    GLint U(Program& p, const char* name);
    // Compiles and links a program; false with the driver's message. `defines` ("#define NAME VALUE"
    // lines) go between the version line and the bodies.
    bool Link(Program& p, const char* vertex, const char* fragment, std::string* error,
              const std::string& defines = {});
    void DeleteProgram(Program& p);
    // Grows a stream buffer to at least `bytes` and fills it.
    void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes);
    // The texture of a UI sprite (assets/ui/<name>.png), read on first use; not ok (and logged once)
    // when the file cannot be read.
    Texture& SpriteTexture(const std::string& name);
    // RenderSettings' fog as the shaders number it: 0 off, 1 linear, 2 exponential, 3 squared.
    [[nodiscard]] static int FogModeIndex();
    // Fog from RenderSettings, and the eye it is measured from.
    void SetFog(Program& p, Vector3 cameraPosition);
    // Deletes the sprite textures.
    void Release();

    // A byte offset into a bound buffer, as GL takes it.
    static const void* Offset(size_t bytes) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes the offset as a pointer
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
    }
    // Whether a camera's culling mask takes a layer (layers out of range always are).
    static bool InMask(int mask, int layer) {
        return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }

   private:
    GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string* error);

    std::unordered_map<std::string, Texture> sprites_;
};

}  // namespace velkor
