#pragma once
// Calls scheduled by method name, in game time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

class Component;
struct ObjectControl;

class InvokeScheduler {
   public:
    void Schedule(Component* owner, std::string_view method, float delay, float repeatRate);
    void Cancel(const Component* owner);
    void Cancel(const Component* owner, std::string_view method);
    [[nodiscard]] bool IsScheduled(const Component* owner, std::string_view method) const;
    // Runs every call whose time has come, in time order (ties in scheduling order).
    void RunDue();
    void Clear() { entries_.clear(); }

   private:
    struct Entry {
        Component* owner;
        std::shared_ptr<ObjectControl> ownerControl;
        std::string method;
        double due;
        float repeatRate;  // <= 0: once
        unsigned long long order;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    unsigned long long nextOrder_ = 0;
};

}  // namespace velkor
