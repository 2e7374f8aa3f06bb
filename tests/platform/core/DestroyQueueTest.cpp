// The runtime's pending destructions: due entries leave in the order they were scheduled, the rest
// stay with their times, and a withdrawal takes every entry of its target.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/DestroyQueue.h"
#include "platform/core/Object.h"

using namespace velkor;

namespace {

// The returned pointers are borrowed and last only as long as the fixture's shared owners.
// Comparing them checks identity and order at once.
std::vector<ObjectControl*> Raw(const std::vector<std::shared_ptr<ObjectControl>>& list) {
    std::vector<ObjectControl*> out;
    out.reserve(list.size());
    for (const auto& c : list) out.push_back(c.get());
    return out;
}

class DestroyQueueTest : public ::testing::Test {
   protected:
    std::shared_ptr<ObjectControl> a = std::make_shared<ObjectControl>();
    std::shared_ptr<ObjectControl> b = std::make_shared<ObjectControl>();
    std::shared_ptr<ObjectControl> c = std::make_shared<ObjectControl>();
    DestroyQueue queue;
    std::vector<std::shared_ptr<ObjectControl>> due;
};

TEST_F(DestroyQueueTest, DueEntriesLeaveInSchedulingOrderAndTheRestWait) {
    queue.Schedule(a, 2.0);
    queue.Schedule(b, 1.0);
    queue.Schedule(c, 3.0);
    EXPECT_FALSE(queue.TakeDue(0.5, false, due));
    EXPECT_TRUE(due.empty());
    ASSERT_TRUE(queue.TakeDue(2.0, false, due));  // due at exactly `now` counts
    // At 2.0 both `a` (2.0) and `b` (1.0) are due; `a` comes first because it was scheduled first,
    // though its time is later.
    EXPECT_EQ(Raw(due), (std::vector<ObjectControl*>{a.get(), b.get()}));
    ASSERT_TRUE(queue.TakeDue(10.0, false, due));
    // `due` still held `a` and `b` when it was passed in, so finding `c` alone shows that a
    // successful take replaces the old contents.
    EXPECT_EQ(Raw(due), (std::vector<ObjectControl*>{c.get()}));
    EXPECT_TRUE(queue.empty());
}

TEST_F(DestroyQueueTest, AllTakesEveryEntryWhateverItsTime) {
    queue.Schedule(a, 100.0);
    queue.Schedule(b, 0.0);
    // The flag overrides the clock: at 0.0 even `a`, set for 100.0, leaves.
    ASSERT_TRUE(queue.TakeDue(0.0, true, due));
    EXPECT_EQ(Raw(due), (std::vector<ObjectControl*>{a.get(), b.get()}));
    EXPECT_TRUE(queue.empty());
}

TEST_F(DestroyQueueTest, CancelWithdrawsEveryEntryOfItsTargetOnly) {
    queue.Schedule(a, 1.0);
    queue.Schedule(b, 1.0);
    queue.Schedule(a, 5.0);
    // One call drops both entries of `a`, at 1.0 and 5.0, so the next call finds nothing and
    // returns false, as it does for the never scheduled `c`.
    EXPECT_TRUE(queue.Cancel(a.get()));
    EXPECT_FALSE(queue.Cancel(a.get()));
    EXPECT_FALSE(queue.Cancel(c.get()));
    ASSERT_TRUE(queue.TakeDue(10.0, false, due));
    EXPECT_EQ(Raw(due), (std::vector<ObjectControl*>{b.get()}));
}

}  // namespace
