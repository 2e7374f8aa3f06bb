#pragma once
// The UI over everything at the window's full resolution: canvases in sort order, images, fills and
// text (UiGeometry), text from the font atlas (DejaVu Sans) whose new glyphs are uploaded as the
// frame needs them.

#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderContext.h"
#include "platform/render/UiGeometry.h"

namespace velkor {

class UiPass {
   public:
    explicit UiPass(RenderContext& context) : c_(context), gl(context.gl) {}

    // Links the UI program; false with the driver's message.
    bool Link(std::string* error);
    // Loads the font; false with a message (the UI is then drawn without text).
    bool LoadFont(std::string* error);
    // The vertex stream.
    void CreateBuffers();
    // The font atlas's texture.
    void CreateFontTexture();
    void Release();

    void Draw(int width, int height);

   private:
    void UploadFont();

    RenderContext& c_;
    gl::Functions& gl;
    RenderContext::Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    GLuint fontTexture_ = 0;
    FontAtlas font_;
    UiGeometry geometry_;
};

}  // namespace velkor
