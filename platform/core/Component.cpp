/*
 * Answers questions about a component from the GameObject that owns it and passes timed work to
 * the current Runtime. Coroutines go to Routines() and calls by name to Invokes(), both under this
 * component's pointer, so they can be stopped per component.
 */
#include "platform/core/Component.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace velkor {

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

// The component must be attached: the reference returned is the owner's own string.
const std::string& Component::tag() const {
    return gameObject_->tag();
}

bool Component::CompareTag(std::string_view t) const {
    return gameObject_ && gameObject_->CompareTag(t);
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

// Renames the owning object, so its other components report the new name too; unattached, it does
// nothing.
void Component::set_name(std::string_view n) {
    if (gameObject_) gameObject_->set_name(n);
}

// Only the root's mark is tested, so a component deep in a template climbs to it.
bool Component::IsTemplateOwned() const {
    if (!gameObject_) return false;
    return gameObject_->transform()->root()->gameObject()->isAsset_;
}

void Component::set_enabled(bool value) {
    if (!CanBeDisabled() || enabled_ == value) return;
    enabled_ = value;
    // Told after enabled_ has changed, so the runtime sees the new state; setting the same value
    // never gets here.
    if (gameObject_ && Runtime::HasCurrent()) Runtime::Current().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Runtime::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    Runtime::Current().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Runtime::Current().Routines().StopAll(this);
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
    Runtime::Current().Invokes().Schedule(this, methodName, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatRate) {
    Runtime::Current().Invokes().Schedule(this, methodName, delaySeconds, repeatRate);
}

void Component::CancelInvoke() {
    Runtime::Current().Invokes().Cancel(this);
}

void Component::CancelInvoke(std::string_view methodName) {
    Runtime::Current().Invokes().Cancel(this, methodName);
}

bool Component::IsInvoking(std::string_view methodName) const {
    return Runtime::Current().Invokes().IsScheduled(this, methodName);
}

}  // namespace velkor
