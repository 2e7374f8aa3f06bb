#pragma once
// Turns window input positions into the UI's screen pixels and touch fingers into pointer ids.
//
// The window reports the mouse in window points (origin top-left, y down) and fingers in 0..1 of
// the window; the UI wants drawable pixels with the origin bottom-left and y up. On a high-DPI
// screen one point is several pixels, so the mapper needs both sizes.
//
// The mouse is pointer 0. A finger gets the lowest free id from 1 up when it touches and keeps it
// until it lifts, so ids stay small and a second finger never takes the first one's id.

#include <cstdint>
#include <map>

#include "platform/math/Vector2.h"

namespace velkor {

class PointerMapper {
   public:
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    [[nodiscard]] Vector2 FromWindowPoint(float x, float y) const;
    [[nodiscard]] Vector2 FromNormalised(float x, float y) const;

    // The pointer id of a finger that touched (a finger already down keeps its id).
    int FingerDown(std::int64_t finger);
    // The id of a finger that is down, -1 for an unknown one.
    [[nodiscard]] int FingerId(std::int64_t finger) const;
    // Forgets a lifted finger; returns the id it had, -1 for an unknown one.
    int FingerUp(std::int64_t finger);
    [[nodiscard]] int fingersDown() const { return static_cast<int>(fingers_.size()); }

   private:
    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    std::map<std::int64_t, int> fingers_;
};

}  // namespace velkor
