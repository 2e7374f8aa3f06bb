/*
 * Ties each object's control block and instance id to its life, so weak references read null once
 * it is destroyed or orphaned.
 */
#include "platform/core/Object.h"

namespace velkor {

namespace {
std::int64_t gNextInstanceId = 1;
}

Object::Object() : control_(std::make_shared<ObjectControl>()), instanceId_(gNextInstanceId++) {
    control_->object = this;
}

Object::~Object() {
    control_->object = nullptr;
}

void Object::Orphan() {
    control_->object = nullptr;
    // The old block stays null for earlier references; new ones need a fresh block.
    control_ = std::make_shared<ObjectControl>();
    control_->object = this;
}

void Object::Renew() {
    instanceId_ = gNextInstanceId++;
    destroyScheduled_ = false;
}

}  // namespace velkor
