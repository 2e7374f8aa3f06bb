#include "game/common/HUD.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace VelkorProject {

using namespace velkor;

void HUD::Reflect(TypeBuilder<HUD>& t) {
    t.Field("HUD_Position", &HUD::HUD_Position)
        .Field("offset", &HUD::offset)
        .Field("healthSlider", &HUD::healthSlider)
        .Field("manaSlider", &HUD::manaSlider)
        .Field("mainCam", &HUD::mainCam);
}

void HUD::Awake() {
    mainCam = Camera::main();
}

void HUD::LateUpdate() {
    if (!HUD_Position) return;
    // A camera made after the bars (a scene that builds its camera late) is picked up here.
    if (!mainCam) mainCam = Camera::main();
    if (!mainCam) return;
    const Vector3 screen = mainCam->WorldToScreenPoint(HUD_Position->position()) + offset;
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->SetScreenPivot({screen.x, screen.y});
    } else {
        transform()->set_position(screen);
    }
}

}  // namespace VelkorProject
