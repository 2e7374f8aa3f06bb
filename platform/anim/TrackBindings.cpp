/*
 * Connects sampled poses to live transforms, one cache slot per list index. Both Bind and Apply go
 * through Resolve, which returns the cached target while it is still valid and searches again
 * otherwise. The callback runs only when such a search succeeds, and before Apply writes to the
 * transform.
 */
#include "platform/anim/TrackBindings.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace velkor {

Transform* TrackBindings::Resolve(Transform& root, size_t slot, const std::string& path,
                                  const OnBind& onBind) {
    if (slots_.size() <= slot) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    // A failed search leaves the target null, so this check falls through and the path is looked
    // up again on the next call; a child added later still binds.
    if (s.tried && s.path == path) {
        Transform* t = s.target.get();
        // A destroyed child reads as null; a re-parented one may have left the hierarchy.
        if (t && t->IsChildOf(&root)) return t;
    }
    s.path = path;
    s.tried = true;
    Transform* found = path.empty() ? &root : root.Find(path);
    s.target = found;
    if (!found) {
        Debug::LogOnce(LogLevel::Warning, owner_ + " on \"" + root.gameObject()->name() + "\": track \"" +
                                              path + "\" names no child");
        return nullptr;
    }
    if (onBind) onBind(slot, *found);
    return found;
}

void TrackBindings::Bind(Transform& root, const std::vector<std::string>& paths, const OnBind& onBind) {
    for (size_t i = 0; i < paths.size(); ++i) Resolve(root, i, paths[i], onBind);
}

void TrackBindings::Apply(Transform& root, const std::vector<anim::TrackPose>& poses, const OnBind& onBind) {
    for (size_t i = 0; i < poses.size(); ++i) {
        const anim::TrackPose& pose = poses[i];
        // Skipped before Resolve, so a track with nothing to write costs no lookup and gives no
        // warning.
        if (pose.channels == 0) continue;
        Transform* t = Resolve(root, i, pose.path, onBind);
        if (!t) continue;
        if (pose.channels & anim::kPosePosition) t->set_localPosition(pose.position);
        if (pose.channels & anim::kPoseRotation) t->set_localRotation(pose.rotation);
        if (pose.channels & anim::kPoseScale) t->set_localScale(pose.scale);
    }
}

}  // namespace velkor
