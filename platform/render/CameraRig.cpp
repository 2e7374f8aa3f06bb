#include "platform/render/CameraRig.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace velkor {

namespace {

// Active rigs in the order they were activated; the last one is the view.
std::vector<CameraRig*>& ActiveRigs() {
    static std::vector<CameraRig*> rigs;
    return rigs;
}

// Applies the active rig in the present step, before anything is drawn. Its order puts it ahead of
// the renderer and of every other system's present step.
class CameraRigSystem final : public FrameSystem {
   public:
    [[nodiscard]] int Order() const override { return -1000; }
    void PresentStep() override { CameraRig::ApplyActive(); }
};

void EnsureSystem() {
    Runtime& rt = Runtime::Current();
    if (rt.GetSystem<CameraRigSystem>()) return;
    rt.AdoptSystem(std::make_unique<CameraRigSystem>());
}

}  // namespace

void CameraRig::Reflect(TypeBuilder<CameraRig>& t) {
    t.Field("fieldOfView", &CameraRig::fieldOfView).StaticMethod("ApplyActive", &CameraRig::ApplyActive);
}

void CameraRig::OnEnable() {
    auto& rigs = ActiveRigs();
    std::erase(rigs, this);
    rigs.push_back(this);
    EnsureSystem();
}

void CameraRig::OnDisable() {
    std::erase(ActiveRigs(), this);
}

CameraRig* CameraRig::active() {
    const auto& rigs = ActiveRigs();
    return rigs.empty() ? nullptr : rigs.back();
}

void CameraRig::ApplyActive() {
    CameraRig* rig = active();
    if (!rig) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    rig->ApplyTo(*camera);
}

void CameraRig::ApplyTo(Camera& camera) const {
    // A rig on the camera's own object is already where it should be.
    if (camera.gameObject() == gameObject()) {
        camera.fieldOfView = fieldOfView;
        return;
    }
    Transform* from = transform();
    Transform* to = camera.transform();
    to->set_position(from->position());
    to->set_rotation(from->rotation());
    camera.fieldOfView = fieldOfView;
}

}  // namespace velkor
