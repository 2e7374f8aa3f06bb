/*
 * Keeps an ordered list of animation clients and steps them in that order. Each client stores its
 * own index into the list, so leaving needs no search. A client that leaves during a step only has
 * its entry nulled; the gaps are closed once the walk is over.
 */
#include "platform/anim/AnimationSystem.h"

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace velkor {

AnimationSystem& AnimationSystem::Of(Runtime& runtime) {
    if (auto* s = runtime.GetSystem<AnimationSystem>()) return *s;
    auto owned = std::make_unique<AnimationSystem>();
    AnimationSystem* raw = owned.get();
    runtime.AdoptSystem(std::move(owned));
    return *raw;
}

AnimationSystem* AnimationSystem::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Component& component, Client& client) {
    // A slot of -1 means not joined, so adding a client twice leaves its first entry and its place
    // in the order.
    if (client.animationSlot_ >= 0) return;
    client.animationSlot_ = static_cast<int>(entries_.size());
    entries_.push_back({Ref<Component>(&component), &client});
    ++count_;
}

void AnimationSystem::Remove(Client& client) {
    const int slot = client.animationSlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= entries_.size() ||
        entries_[static_cast<size_t>(slot)].client != &client)
        return;
    // Only marked here: the step may be walking the list.
    entries_[static_cast<size_t>(slot)].client = nullptr;
    client.animationSlot_ = -1;
    --count_;
    dirty_ = true;
    if (!stepping_) Compact();
}

void AnimationSystem::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.client) continue;
        // Survivors keep their order and learn their new index: from A, null, C, the client C
        // moves from slot 2 to 1, where Remove will look for it.
        e.client->animationSlot_ = static_cast<int>(out);
        if (out != i) entries_[out] = std::move(e);
        ++out;
    }
    entries_.resize(out);
}

void AnimationSystem::AnimationStep(float dt) {
    stepping_ = true;
    const float unscaled = Time::unscaledDeltaTime;
    // Clients enabled during the step wait for the next frame; clients that leave (disabled or
    // destroyed by an event of another) are skipped.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up by index on every pass, since an Add during a step can reallocate the entries.
        Client* client = entries_[i].client;
        if (!client || !entries_[i].component) continue;
        client->StepAnimation(dt, unscaled);
    }
    stepping_ = false;
    Compact();
}

}  // namespace velkor
