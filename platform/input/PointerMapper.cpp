/*
 * Scales positions by the ratio of two stored sizes and hands out pointer ids from a map of the
 * fingers now down. Both conversions read what SetSizes last stored, so it has to run again when
 * either size changes.
 */
#include "platform/input/PointerMapper.h"

#include <algorithm>
#include <set>

namespace velkor {

void PointerMapper::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // Sizes below 1 become 1, so FromWindowPoint never divides by zero.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
}

Vector2 PointerMapper::FromWindowPoint(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // With a window 600 points high and a drawable of 1200 pixels, y = 100 gives 1200 - 100 * 2 =
    // 1000.
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

Vector2 PointerMapper::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

int PointerMapper::FingerDown(std::int64_t finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    std::set<int> used;
    for (const auto& [f, id] : fingers_) used.insert(id);
    // With ids 1 and 3 taken, the search stops at 2.
    int id = 1;
    while (used.count(id)) ++id;
    fingers_[finger] = id;
    return id;
}

int PointerMapper::FingerId(std::int64_t finger) const {
    auto it = fingers_.find(finger);
    return it == fingers_.end() ? -1 : it->second;
}

int PointerMapper::FingerUp(std::int64_t finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return -1;
    const int id = it->second;
    fingers_.erase(it);
    return id;
}

}  // namespace velkor
