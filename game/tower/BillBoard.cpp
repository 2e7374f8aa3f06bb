/*
 * Update aims at the camera's position anew each frame and does nothing without a main camera.
 */
#include "game/tower/BillBoard.h"

#include "platform/render/Camera.h"

using namespace velkor;

void BillBoard::Reflect(TypeBuilder<BillBoard>&) {}

void BillBoard::Update() {
    if (Camera* cam = Camera::main()) transform()->LookAt(cam->transform()->position());
}
