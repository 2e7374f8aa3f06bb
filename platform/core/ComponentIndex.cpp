#include "platform/core/ComponentIndex.h"

#include "platform/core/Component.h"

namespace velkor {

namespace {
// Clears a component's entry in a list, found through the slot it recorded.
void ClearSlot(std::vector<Component*>& list, size_t slot, const Component* c) {
    if (slot < list.size() && list[slot] == c) list[slot] = nullptr;
}
}  // namespace

void ComponentIndex::Add(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
    const std::type_info* type = &typeid(*c);
    auto [at, isNew] = groupOfType_.try_emplace(type, static_cast<std::uint32_t>(typeGroups_.size()));
    if (isNew) typeGroups_.push_back(TypeGroup{type, {}, 0, false});
    TypeGroup& group = typeGroups_[at->second];
    c->typeGroup_ = at->second;
    c->typeSlot_ = group.members.size();
    group.members.push_back(c);
}

void ComponentIndex::Forget(Component* c) {
    ClearSlot(components_, c->slot_, c);
    if (c->typeGroup_ < typeGroups_.size()) {
        TypeGroup& group = typeGroups_[c->typeGroup_];
        ClearSlot(group.members, c->typeSlot_, c);
        ++group.holes;
        if (!group.dirty) {
            group.dirty = true;
            dirtyGroups_.push_back(c->typeGroup_);
        }
    }
    ++holes_;
}

namespace {
// A list is closed up once a good share of it is gaps, so a frame that removes a few components
// does not walk every list (the cost stays in proportion to the removals).
bool WorthClosing(size_t holes, size_t size) {
    return holes > 0 && holes * 8 >= size;
}
}  // namespace

void ComponentIndex::CloseGaps(std::vector<Component*>& list, size_t Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->*slot = out;
        list[out++] = c;
    }
    list.resize(out);
}

bool ComponentIndex::Compact() {
    std::erase_if(dirtyGroups_, [this](std::uint32_t g) {
        TypeGroup& group = typeGroups_[g];
        if (!WorthClosing(group.holes, group.members.size())) return false;
        CloseGaps(group.members, &Component::typeSlot_);
        group.holes = 0;
        group.dirty = false;
        return true;
    });
    if (!WorthClosing(holes_, components_.size())) return false;
    CloseGaps(components_, &Component::slot_);
    holes_ = 0;
    return true;
}

const std::vector<std::uint32_t>& ComponentIndex::GroupsOf(const std::type_info& t,
                                                           bool (*isT)(Component*)) const {
    TypeSearch& search = searches_[&t];
    // Groups made since the last search of this type wait to be judged, in the order they came.
    for (; search.seen < typeGroups_.size(); ++search.seen)
        search.unjudged.push_back(static_cast<std::uint32_t>(search.seen));
    if (!search.unjudged.empty()) {
        // A group is judged by asking one of its members; an empty group has nothing to return
        // and stays unjudged until it has one.
        bool added = false;
        std::erase_if(search.unjudged, [&](std::uint32_t g) {
            for (Component* c : typeGroups_[g].members) {
                if (!c) continue;
                if (isT(c)) {
                    search.matching.push_back(g);
                    added = true;
                }
                return true;
            }
            return false;
        });
        if (added) std::sort(search.matching.begin(), search.matching.end());
    }
    return search.matching;
}

}  // namespace velkor
