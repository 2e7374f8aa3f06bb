/*
 * Feeds a contact tracker hand-made shape pairs over four Begin, Add, End rounds and checks the
 * events each round yields. Every round builds on the last, so the rounds cannot be reordered.
 * Events are compared as one short string that fixes order, phase and kind together.
 */
#include <gtest/gtest.h>

#include "platform/physics/ContactTracker.h"

namespace velkor::physics::detail {
namespace {

ContactEvent Pair(uint32_t a, uint32_t b, ContactKind kind = ContactKind::Trigger, float pointX = 0.0f) {
    ContactEvent e;
    e.shapeA = {a, 1};
    e.shapeB = {b, 1};
    e.kind = kind;
    e.point = {pointX, 0, 0};
    return e;
}

// Writes both indices without a separator, so the text is only unambiguous for single-digit
// indices.
std::string Describe(const std::vector<ContactEvent>& events) {
    std::string out;
    for (const ContactEvent& e : events) {
        out += e.phase == ContactPhase::Enter ? 'E' : e.phase == ContactPhase::Stay ? 'S' : 'X';
        out += std::to_string(e.shapeA.index) + std::to_string(e.shapeB.index);
        out += e.kind == ContactKind::Trigger ? 't' : 'c';
        out += ' ';
    }
    return out;
}

TEST(ContactTracker, OrdersMergesAndKeepsTheDeepestDuplicate) {
    ContactTracker tracker;
    std::vector<ContactEvent> events;

    tracker.Begin();
    tracker.Add(Pair(3, 4), 0.0f);
    // A more negative second argument means deeper, so the point with x = 7 must win over x = 5.
    tracker.Add(Pair(1, 2, ContactKind::Collision, 5.0f), -0.01f);
    tracker.Add(Pair(1, 2, ContactKind::Collision, 7.0f), -0.03f);  // deeper: this one is kept
    tracker.Add(Pair(1, 2, ContactKind::Trigger), 0.0f);            // same shapes, other kind
    tracker.End(events);
    EXPECT_EQ(Describe(events), "E12t E12c E34t ");
    EXPECT_EQ(events[1].point.x, 7.0f);

    tracker.Begin();
    tracker.Add(Pair(3, 4), 0.0f);
    tracker.Add(Pair(1, 2, ContactKind::Collision, 9.0f), 0.0f);
    tracker.Add(Pair(0, 9), 0.0f);
    tracker.End(events);
    EXPECT_EQ(Describe(events), "E09t X12t S12c S34t ");
    EXPECT_EQ(events[2].point.x, 9.0f);  // stays carry this step's data

    // An empty round ends what the previous one held; 12t already ended there and is not reported
    // twice.
    tracker.Begin();
    tracker.End(events);
    EXPECT_EQ(Describe(events), "X09t X12c X34t ");
    EXPECT_EQ(events[1].point.x, 0.0f);  // exits carry no contact point

    tracker.Begin();
    tracker.End(events);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace velkor::physics::detail
