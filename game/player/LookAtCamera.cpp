/*
 * Awake looks the camera up once and Update reuses it, so a later change of main camera is missed
 * unless mainCam is reassigned.
 */
#include "game/player/LookAtCamera.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace VelkorProject {

using namespace velkor;

void LookAtCamera::Reflect(TypeBuilder<LookAtCamera>& t) {
    t.Field("mainCam", &LookAtCamera::mainCam);
}

void LookAtCamera::Awake() {
    mainCam = Camera::main();
}

void LookAtCamera::Update() {
    if (mainCam) transform()->LookAt(mainCam->transform()->position());
}

}  // namespace VelkorProject
