#pragma once
// A screen-space overlay canvas: the root of a UI tree. A canvas with no canvas above it covers the
// whole screen; its scale factor maps the 1920x1080 reference layout onto the real screen size.
//
// Scale factor (screenMatchMode): Expand, the default, scales by the smaller of the width ratio and
// the height ratio, so the whole 1920x1080 reference layout fits on any window shape: at 1280x720
// every canvas unit is 2/3 of a pixel, at 2560x1440 4/3; a window wider than 16:9 keeps the height and
// gives the extra room to the sides, a narrower one keeps the width and gives it above and below.
// MatchWidthOrHeight blends the two ratios in log space by matchWidthOrHeight (0 = follow the width,
// 1 = the height, 0.5 = the geometric mean); Shrink takes the larger ratio (fills, may crop).
//
// The player's UI scale (userScale, 0.75..1.5) multiplies every root canvas's factor on top of the
// match mode: at 1.5 a 1920x1080 reference layout sees a canvas of 1280x720 units on any 16:9 screen,
// at 0.75 one of 2560x1440. It is one value for the whole process, so every canvas of every scene
// takes it, also those loaded later. A root canvas's maxUserScale caps what it takes.
//
// A canvas inside another canvas is laid out like any child element; it draws on its own layer with
// its own sortingOrder only when overrideSorting is set, otherwise as part of its parent canvas.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace velkor {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
   public:
    // Higher orders draw on top and receive the pointer first.
    int sortingOrder = 0;
    // The resolution the layout is authored for.
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // MatchWidthOrHeight only: 0 = scale with the screen width, 1 = with the height; values between
    // blend in log space.
    float matchWidthOrHeight = 1.0f;
    // How the screen's width and height ratios make the scale factor.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // Nested canvases only: draw and hit-test on a layer of their own with their own sortingOrder.
    bool overrideSorting = false;
    // The most of the player's UI scale this root canvas takes (a crowded screen: 1.25 lays it out
    // as at 125 % when the player chose 150 %); smaller scales apply unchanged.
    float maxUserScale = kMaxUserScale;

    // Screen pixels per canvas unit (of the root canvas for nested ones).
    [[nodiscard]] float scaleFactor() const;
    // The topmost enabled canvas above this one, or this one.
    [[nodiscard]] Canvas* rootCanvas() const;
    [[nodiscard]] bool isRootCanvas() const { return rootCanvas() == this; }
    // Root canvases: the whole screen in canvas units (origin bottom-left).
    [[nodiscard]] Rect canvasRect() const;
    // The sort order this canvas draws with: its own when it is a layer, else its parent layer's.
    [[nodiscard]] int renderOrder() const;

    // The player's UI scale, clamped to [kMinUserScale, kMaxUserScale]; 1 leaves the layout as authored.
    static constexpr float kMinUserScale = 0.75f;
    static constexpr float kMaxUserScale = 1.5f;
    static void SetUserScale(float scale);
    [[nodiscard]] static float userScale() { return userScale_; }

    // The scale factor a canvas with these settings has on a screen of this size (without the
    // player's UI scale).
    [[nodiscard]] static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match,
                                              ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);

    static void Reflect(TypeBuilder<Canvas>& t);

   private:
    static inline float userScale_ = 1.0f;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
