/*
 * Registers the sprite settings for reflection under their member names, so renaming a member
 * means changing its string too.
 */
#include "platform/render/SpriteRenderer.h"

namespace velkor {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size);
}

}  // namespace velkor
