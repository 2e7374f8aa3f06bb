#include "platform/core/DestroyQueue.h"

#include <utility>

#include "platform/core/Object.h"

namespace velkor {

void DestroyQueue::Schedule(std::shared_ptr<ObjectControl> target, double due) {
    pending_.push_back({std::move(target), due});
}

bool DestroyQueue::Cancel(const ObjectControl* target) {
    const size_t before = pending_.size();
    std::erase_if(pending_, [target](const Pending& p) { return p.target.get() == target; });
    return pending_.size() != before;
}

bool DestroyQueue::TakeDue(double now, bool all, std::vector<std::shared_ptr<ObjectControl>>& due) {
    // Due entries move out in scheduling order; the rest close up, keeping theirs. One pass, no
    // scratch buffer: most frames retire a few entries out of many still waiting.
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (all || p.due <= now) {
            due.push_back(std::move(p.target));
        } else {
            if (kept != i) pending_[kept] = std::move(p);
            ++kept;
        }
    }
    if (due.empty()) return false;
    pending_.resize(kept);
    return true;
}

}  // namespace velkor
