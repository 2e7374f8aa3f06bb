#pragma once
// An ordered list of subscribers. Subscribing or unsubscribing while the event is being raised is
// safe: a subscriber removed during a call is not called afterwards, one added is called from the
// next raise on.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velkor {

template <typename... Args>
class Event {
   public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // `owner` lets a subscriber remove all of its handlers with Remove(owner).
    Token Add(Handler h, const void* owner = nullptr) {
        Token t = ++lastToken_;
        entries_.push_back(Entry{t, owner, std::move(h), true});
        return t;
    }
    void Remove(Token t) {
        for (auto& e : entries_)
            if (e.token == t) e.alive = false;
        Compact();
    }
    void Remove(const void* owner) {
        if (!owner) return;
        for (auto& e : entries_)
            if (e.owner == owner) e.alive = false;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.alive = false;
        Compact();
    }
    [[nodiscard]] bool Empty() const {
        for (const auto& e : entries_)
            if (e.alive) return false;
        return true;
    }
    [[nodiscard]] size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].alive) continue;
            Handler h = entries_[i].handler;  // a copy: the handler may remove itself
            h(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

   private:
    struct Entry {
        Token token;
        const void* owner;
        Handler handler;
        bool alive;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    int depth_ = 0;
};

}  // namespace velkor
