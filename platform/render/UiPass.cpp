/*
 * Draws one frame of UI from triangles built on the CPU. Draw rebuilds the geometry, which can add
 * glyphs to the atlas, then sends the changed atlas rows and the vertices, and issues one draw
 * call per batch in order. The program, vertex array, buffer and font texture have to be created
 * before the first Draw.
 */
#include "platform/render/UiPass.h"

#include <optional>

#include "platform/render/Shaders.h"

namespace velkor {

bool UiPass::Link(std::string* error) {
    return c_.Link(program_, shaders::kUiVertex, shaders::kUiFragment, error);
}

bool UiPass::LoadFont(std::string* error) {
    return font_.Load(FontAtlas::kDefaultFont, error);
}

void UiPass::CreateBuffers() {
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.EnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, so vbo_ must be bound first. The
    // component counts (2, 2, 4) have to follow any change to UiVertex's fields.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                           RenderContext::Offset(offsetof(UiVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                           RenderContext::Offset(offsetof(UiVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                           RenderContext::Offset(offsetof(UiVertex, color)));
}

void UiPass::CreateFontTexture() {
    gl.GenTextures(1, &fontTexture_);
    gl.BindTexture(GL_TEXTURE_2D, fontTexture_);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed one byte per texel; the default alignment of 4 would skew any width that is
    // not a multiple of 4.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                  GL_UNSIGNED_BYTE, font_.pixels().data());
    int first = 0, last = 0;
    // The whole atlas was just uploaded, so the pending range is taken and dropped to spare
    // UploadFont sending it again.
    font_.TakeDirtyRows(first, last);
}

void UiPass::Release() {
    gl.DeleteBuffers(1, &vbo_);
    gl.DeleteVertexArrays(1, &vao_);
    gl.DeleteTextures(1, &fontTexture_);
    c_.DeleteProgram(program_);
}

void UiPass::UploadFont() {
    int first = 0, last = 0;
    if (!font_.TakeDirtyRows(first, last)) return;
    gl.BindTexture(GL_TEXTURE_2D, fontTexture_);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // `last` is exclusive: first = 10 and last = 14 send 4 rows, starting 10 * kAtlasSize bytes
    // in.
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kAtlasSize, last - first, GL_RED,
                     GL_UNSIGNED_BYTE,
                     font_.pixels().data() + static_cast<size_t>(first) * FontAtlas::kAtlasSize);
}

void UiPass::Draw(int width, int height) {
    geometry_.Build(font_, [this](const std::string& name) -> std::optional<Vector2> {
        const RenderContext::Texture& t = c_.SpriteTexture(name);
        if (!t.ok) return std::nullopt;
        return Vector2{static_cast<float>(t.width), static_cast<float>(t.height)};
    });
    // Set before the early return, so a frame without UI reports 0 vertices.
    c_.stats.uiVertices = static_cast<int>(geometry_.vertices().size());
    if (geometry_.batches().empty()) return;
    UploadFont();
    c_.Stream(vbo_, capacity_, geometry_.vertices().data(), geometry_.vertices().size() * sizeof(UiVertex));
    gl.UseProgram(program_.id);
    gl.Uniform2f(c_.U(program_, "uScreenSize"), static_cast<float>(width), static_cast<float>(height));
    gl.Uniform1i(c_.U(program_, "uTexture"), 0);
    // Batch order alone decides what covers what, and triangles of either winding must show.
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha uses GL_ONE so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
    // where GL_SRC_ALPHA would give 0.5.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(vao_);
    gl.ActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : geometry_.batches()) {
        // Plain boxes take this path too, as they sample the atlas's plain-colour texel.
        const bool text = b.sprite.empty();
        gl.Uniform1i(c_.U(program_, "uCoverage"), text ? 1 : 0);
        gl.BindTexture(GL_TEXTURE_2D, text ? fontTexture_ : c_.SpriteTexture(b.sprite).id);
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++c_.stats.uiBatches;
    }
    gl.BindVertexArray(0);
}

}  // namespace velkor
