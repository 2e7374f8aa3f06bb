/*
 * Computes world poses from local ones and back by walking up the parent chain. Nothing in world
 * space is stored, so moving a parent moves its descendants without any update pass, and reading a
 * world value costs one step per ancestor. World setters convert their argument into the parent's
 * space and store the local result. Changes of parent and the order of root objects go through
 * Runtime, while the order among siblings is kept in the parent's child list.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace velkor {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// Removes the parent's rotation from the left. With the parent turned 90 degrees about y and q at
// 120 degrees about y, the stored local rotation is 30 degrees.
void Transform::set_rotation(Quaternion q) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * q.normalized()).normalized() : q.normalized();
}

// Multiplies the scales per axis and ignores rotation, so it is approximate when a rotated object
// sits under a parent scaled unevenly.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scales, rotates, then moves, and passes the result to the parent. Without rotation, a scale of 2
// and a position of 10 turn 3 into 16. InverseTransformPoint must undo these steps in reverse
// order.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost ancestor first, then this transform: (16 - 10) / 2 gives 3 again. An axis
// scaled to 0 cannot be undone and yields 0 instead of infinity or NaN.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // Turns the delta by the world rotation but does not scale it, so a step of 1 is one world
    // unit at any scale.
    if (relativeTo == Space::Self) delta = TransformDirection(delta);
    set_position(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Moves the object along the arc around the point, then turns it by the same angle, so it
    // keeps the same side towards the point.
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    // The world pose has to be read before Reparent, because these getters depend on the current
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Runtime::Current().Reparent(gameObject(), newParent ? newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        // From here parent_ is the new parent. Dividing by its scale keeps the world scale: 6
        // under a parent of 3 becomes a local 2. An axis on which the parent has scale 0 gets 0.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one path segment per round and searches the direct children of the current transform. The
// first live match is taken for good: if "A/B" meets two children named A, the second is not tried
// when the first lacks a B. An empty path gives null.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* cur = this;
    while (!nameOrPath.empty()) {
        size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroyScheduled()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else {
        return Runtime::Current().RootIndexOf(gameObject());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Runtime::Current().SetRootIndex(gameObject(), index);
        return;
    }
    auto& list = parent_->children_;
    // Removed before clamping, so the index counts positions among the other siblings. With 4
    // children, index 9 is clamped to 3, which puts this one last.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Also true for the transform itself, since the walk starts there.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent changes children_ while the loop runs, so it walks a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace velkor
