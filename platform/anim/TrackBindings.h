#pragma once
// Binds the paths of sampled track poses to the transforms below an animated object and writes the
// poses into them. Lookups are cached per slot; a slot looks again when its transform is gone or no
// longer below the root, or when the pose in that slot names another path.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Object.h"

namespace velkor {

class Transform;

class TrackBindings {
   public:
    using OnBind = std::function<void(size_t slot, Transform& target)>;

    // `owner` names the component in the one-time warning about a path that finds nothing.
    explicit TrackBindings(std::string owner = "Animator") : owner_(std::move(owner)) {}

    // Slot i follows paths[i]; `onBind` runs for every slot that binds now (fresh or re-bound).
    void Bind(Transform& root, const std::vector<std::string>& paths, const OnBind& onBind = {});
    // Writes the flagged channels of each pose (slot = index in `poses`) as local position, rotation
    // and scale. Poses with no channels, and paths that find no transform, are left alone.
    void Apply(Transform& root, const std::vector<anim::TrackPose>& poses, const OnBind& onBind = {});
    void Clear() { slots_.clear(); }

   private:
    struct Slot {
        std::string path;
        Ref<Transform> target;
        bool tried = false;
    };
    Transform* Resolve(Transform& root, size_t slot, const std::string& path, const OnBind& onBind);

    std::string owner_;
    std::vector<Slot> slots_;
};

}  // namespace velkor
