/*
 * Gathers one step's touching pairs between Begin and End, then merges them with the previous
 * step's pairs to label each as entering, staying or exiting. The merge needs both lists sorted by
 * Less and free of duplicates, which End ensures before it keeps the new list for the next step.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <cassert>

namespace velkor::physics::detail {

bool ContactTracker::Less(const ContactEvent& a, const ContactEvent& b) {
    if (a.shapeA != b.shapeA) return a.shapeA < b.shapeA;
    if (a.shapeB != b.shapeB) return a.shapeB < b.shapeB;
    // The kind is part of a pair's identity, so two shapes whose contact changes kind give an Exit
    // and an Enter, not a Stay.
    return a.kind < b.kind;
}

bool ContactTracker::SamePair(const ContactEvent& a, const ContactEvent& b) {
    return a.shapeA == b.shapeA && a.shapeB == b.shapeB && a.kind == b.kind;
}

void ContactTracker::Begin() {
    current_.clear();
}

void ContactTracker::Add(const ContactEvent& pair, float depth) {
    assert(pair.shapeA < pair.shapeB && "contact pairs are stored in ShapeId order");
    current_.push_back({pair, depth});
}

void ContactTracker::End(std::vector<ContactEvent>& events) {
    events.clear();
    // Stable order with the deepest duplicate first, so the unique pass keeps it.
    std::sort(current_.begin(), current_.end(), [](const Entry& a, const Entry& b) {
        if (Less(a.pair, b.pair)) return true;
        if (Less(b.pair, a.pair)) return false;
        // Among equal pairs -0.02 sorts before 0.01, and std::unique keeps the first of each run.
        return a.depth < b.depth;
    });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Entry& a, const Entry& b) { return SamePair(a.pair, b.pair); }),
                   current_.end());

    auto emit = [&events](const ContactEvent& pair, ContactPhase phase) {
        events.push_back(pair);
        events.back().phase = phase;
        // An Exit keeps the pair's shapes and kind, but its contact geometry and velocity are
        // zeroed.
        if (phase == ContactPhase::Exit) {
            events.back().point = {};
            events.back().normal = {};
            events.back().relativeVelocity = {};
        }
    };
    size_t i = 0, j = 0;
    // With previous (1,2), (1,4) and current (1,2), (1,3) of one kind, this emits Stay (1,2),
    // Enter (1,3), Exit (1,4).
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && Less(current_[i].pair, previous_[j].pair))) {
            emit(current_[i++].pair, ContactPhase::Enter);
        } else if (i == current_.size() || Less(previous_[j].pair, current_[i].pair)) {
            emit(previous_[j++].pair, ContactPhase::Exit);
        } else {
            emit(current_[i++].pair, ContactPhase::Stay);
            ++j;
        }
    }
    // Swapping keeps both buffers' capacity; the old pairs now in current_ stay there until Begin
    // clears them.
    std::swap(current_, previous_);
}

void ContactTracker::Clear() {
    current_.clear();
    previous_.clear();
}

}  // namespace velkor::physics::detail
