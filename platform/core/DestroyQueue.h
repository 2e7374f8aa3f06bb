#pragma once
// The destructions a runtime has been asked for and not yet carried out: each target (held by its
// control block, so one already gone reads as empty) with the game time it is due at, in the order
// they were scheduled.

#include <memory>
#include <vector>

namespace velkor {

struct ObjectControl;

class DestroyQueue {
   public:
    void Schedule(std::shared_ptr<ObjectControl> target, double due);
    // Withdraws every entry for `target`; false if there was none.
    bool Cancel(const ObjectControl* target);
    // Moves the entries due by `now` (every entry when `all`) into `due`, in scheduling order; the
    // rest keep theirs. False when nothing was due.
    bool TakeDue(double now, bool all, std::vector<std::shared_ptr<ObjectControl>>& due);
    [[nodiscard]] bool empty() const { return pending_.empty(); }

   private:
    struct Pending {
        std::shared_ptr<ObjectControl> target;
        double due;
    };
    std::vector<Pending> pending_;
};

}  // namespace velkor
