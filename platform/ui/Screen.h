#pragma once
// The size of the screen the UI is laid out for, in pixels (origin bottom-left, y up). The window
// layer sets it when the window opens or resizes; headless it stays at the 1920x1080 reference.

#include <cassert>

#include "platform/core/InputTap.h"
#include "platform/math/Vector2.h"

namespace velkor {

struct Screen {
    static constexpr int kReferenceWidth = 1920;
    static constexpr int kReferenceHeight = 1080;

    static inline int width = kReferenceWidth;
    static inline int height = kReferenceHeight;

    static void SetResolution(int w, int h) {
        assert(w > 0 && h > 0 && "Screen::SetResolution: sizes must be positive");
        if (InputTap::Listening() && (w != width || h != height))
            InputTap::Report(InputEvent::Of(InputEvent::Kind::ScreenSize, w, static_cast<float>(h)));
        width = w;
        height = h;
    }
    static void Reset() { SetResolution(kReferenceWidth, kReferenceHeight); }

    // A point given in 1920x1080 reference pixels (automation scripts) as screen pixels: each axis is
    // scaled on its own, so the corners of the reference are the corners of the screen.
    [[nodiscard]] static Vector2 FromReference(Vector2 p) {
        return {p.x * static_cast<float>(width) / static_cast<float>(kReferenceWidth),
                p.y * static_cast<float>(height) / static_cast<float>(kReferenceHeight)};
    }
    [[nodiscard]] static Vector2 ToReference(Vector2 p) {
        return {p.x * static_cast<float>(kReferenceWidth) / static_cast<float>(width),
                p.y * static_cast<float>(kReferenceHeight) / static_cast<float>(height)};
    }
};

}  // namespace velkor
