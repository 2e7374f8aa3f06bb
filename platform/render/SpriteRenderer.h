#pragma once
// A flat textured quad in the world (sparks, markers): the sprite's name, a tint and mirroring.

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"

namespace velkor {

class SpriteRenderer : public Renderer {
   public:
    std::string sprite;  // sprite name; empty draws a plain quad in `color`
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1.0f, 1.0f};  // world units

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace velkor
