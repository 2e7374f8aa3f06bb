/*
 * Turns shader source into linked programs, finds uniform locations, refills stream buffers and
 * loads sprite textures, so the passes need not repeat that GL work. Link compiles both stages
 * through Compile and stores the result in a Program, whose map then keeps the locations U looks
 * up. Sprite textures are kept by name in sprites_, failed ones included. GL is reached through
 * the gl table, so its entry points must be loaded and a context current before these methods run.
 */
#include "platform/render/RenderContext.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"

namespace velkor {

// A name the linked program does not use gives -1, which is cached like a real location; GL
// ignores uniform calls on -1.
GLint RenderContext::U(Program& p, const char* name) {
    auto it = p.uniforms.find(name);
    if (it != p.uniforms.end()) return it->second;
    const GLint loc = gl.GetUniformLocation(p.id, name);
    p.uniforms.emplace(name, loc);
    return loc;
}

GLuint RenderContext::Compile(GLenum kind, const char* body, const std::string& defines, std::string* error) {
    const GLuint shader = gl.CreateShader(kind);
#ifdef __EMSCRIPTEN__
    constexpr bool kGles = true;  // WebGL 2 takes GLSL ES 3.00
#else
    constexpr bool kGles = false;
#endif
    // GLSL wants the version line ahead of other code, hence header, defines, body. With null
    // lengths GL reads each part up to its terminating zero.
    const char* parts[3] = {shaders::Header(kGles), defines.c_str(), body};
    gl.ShaderSource(shader, 3, parts, nullptr);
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

bool RenderContext::Link(Program& p, const char* vertex, const char* fragment, std::string* error,
                         const std::string& defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    // Deleting an attached shader only flags it; GL frees it once the program no longer holds it.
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

void RenderContext::DeleteProgram(Program& p) {
    if (p.id) gl.DeleteProgram(p.id);
}

void RenderContext::Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // At least doubling keeps size changes rare: with a capacity of 1000, a request for 1200
        // bytes gives 2000 and one for 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old contents so the driver need not wait for last frame's draws.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

RenderContext::Texture& RenderContext::SpriteTexture(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    Texture t;
    std::string path = AssetDatabase::Root() + "/ui/" + name;
    // "heart" is read as heart.png and "heart.jpg" as it stands; a dot anywhere in the name counts
    // as an extension.
    if (name.find('.') == std::string::npos) path += ".png";
    ImagePixels image;
    std::string error;
    if (ImageFile::Read(path, 4, image, &error)) {
        gl.GenTextures(1, &t.id);
        gl.BindTexture(GL_TEXTURE_2D, t.id);
        // No mipmaps are uploaded, and GL's default minifying filter needs them, so without this
        // the texture would be incomplete.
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
    // A failed read is stored too, with id 0 and ok false, so the file is not tried again. Later
    // insertions do not move the map's elements, so the returned reference survives them.
    return sprites_.emplace(name, t).first->second;
}

int RenderContext::FogModeIndex() {
    if (!RenderSettings::fog) return 0;
    switch (RenderSettings::fogMode) {
        case FogMode::Linear:
            return 1;
        case FogMode::Exponential:
            return 2;
        case FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

// Uniform calls act on the program in use, so p must be the current one.
void RenderContext::SetFog(Program& p, Vector3 cameraPosition) {
    gl.Uniform1i(U(p, "uFogMode"), FogModeIndex());
    gl.Uniform3f(U(p, "uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                 RenderSettings::fogEndDistance);
    const Color f = RenderSettings::fogColor;
    gl.Uniform3f(U(p, "uFogColor"), f.r, f.g, f.b);
    gl.Uniform3f(U(p, "uCameraPos"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
}

void RenderContext::Release() {
    for (auto& [name, t] : sprites_)
        if (t.id) gl.DeleteTextures(1, &t.id);
}

}  // namespace velkor
