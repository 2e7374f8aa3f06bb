/*
 * Keeps named method calls with the game time each is due, and RunDue makes them in order of time,
 * then of scheduling. Cancelling only marks an entry; RunDue erases marked entries and those of
 * vanished owners at its end. The owner's control block tells whether the owner still exists.
 */
#include "platform/core/InvokeScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Time.h"

namespace velkor {

// A negative delay counts as zero.
void InvokeScheduler::Schedule(Component* owner, std::string_view method, float delay, float repeatRate) {
    entries_.push_back(Entry{owner, owner->Control(), std::string(method),
                             Time::time + static_cast<double>(std::max(0.0f, delay)), repeatRate,
                             nextOrder_++});
}

void InvokeScheduler::Cancel(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view method) {
    for (auto& e : entries_)
        if (e.owner == owner && e.method == method) e.cancelled = true;
}

bool InvokeScheduler::IsScheduled(const Component* owner, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == owner && e.method == method && e.ownerControl->object;
    });
}

void InvokeScheduler::RunDue() {
    for (;;) {
        // The earliest due call; calls scheduled while running wait for their own time.
        Entry* next = nullptr;
        for (auto& e : entries_) {
            if (e.cancelled || !e.ownerControl->object || e.due > Time::time + Time::kEpsilon) continue;
            if (!next || e.due < next->due || (e.due == next->due && e.order < next->order)) next = &e;
        }
        if (!next) break;
        // Copied out because the called method may schedule more, and growing the vector would
        // leave next dangling.
        Component* owner = next->owner;
        std::string method = next->method;
        if (next->repeatRate > 0.0f) {
            // Counted from the previous due time, so late frames cause no drift: due 1.0, rate
            // 0.5, at time 2.1 it runs for 1.0, 1.5 and 2.0, then waits for 2.5.
            next->due += static_cast<double>(next->repeatRate);
        } else {
            // Marked before the call, so inside its own method a single call no longer counts as
            // scheduled.
            next->cancelled = true;
        }
        std::string error;
        if (!CallMethodByName(owner, method, {}, &error)) Debug::LogOnce(LogLevel::Error, "Invoke: " + error);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.ownerControl->object; });
}

}  // namespace velkor
