// A scheduled destruction can be withdrawn, so an object that planned its own removal (an arrow's
// lifetime) can be kept and used again; what was not withdrawn still goes.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace velkor;

namespace {

class Tracked : public Component {
   public:
    int* destroyedCount = nullptr;
    void OnDestroy() override {
        if (destroyedCount) ++*destroyedCount;
    }
};

void StepSeconds(Runtime& rt, float seconds) {
    const int frames = static_cast<int>(seconds / Runtime::HeadlessFrameTime()) + 1;
    for (int i = 0; i < frames; ++i) rt.StepHeadless();
}

TEST(CancelDestroy, WithdrawnDestructionsLeaveTheObjectAndLaterOnesStillRun) {
    Runtime rt;
    int destroyed = 0;
    GameObject* go = GameObject::Create("arrow");
    go->AddComponent<Tracked>()->destroyedCount = &destroyed;
    Ref<GameObject> ref(go);

    Destroy(go, 1.0f);
    Destroy(go, 2.0f);  // both entries are withdrawn
    EXPECT_TRUE(go->IsDestroyScheduled());
    EXPECT_TRUE(rt.CancelDestroy(go));
    EXPECT_FALSE(go->IsDestroyScheduled());
    EXPECT_FALSE(rt.CancelDestroy(go));  // nothing left to withdraw
    StepSeconds(rt, 2.5f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(rt.Find("arrow"), go);

    // Due at the end of this very frame, withdrawn before it ends.
    Destroy(go);
    EXPECT_TRUE(rt.CancelDestroy(go));
    rt.StepHeadless();
    ASSERT_TRUE(ref);

    // Used again: a new schedule runs as usual.
    Destroy(go, 0.5f);
    StepSeconds(rt, 1.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
}

TEST(CancelDestroy, OnlyTheNamedTargetIsSpared) {
    Runtime rt;
    GameObject* kept = GameObject::Create("kept");
    GameObject* other = GameObject::Create("other");
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    auto* component = kept->AddComponent<Tracked>();
    Ref<GameObject> keptRef(kept), otherRef(other), parentRef(parent), childRef(child);
    Ref<Tracked> componentRef(component);

    Destroy(kept);
    Destroy(component);  // a component's own schedule is not the object's
    Destroy(other);
    Destroy(parent);
    Destroy(child);
    EXPECT_TRUE(rt.CancelDestroy(kept));
    EXPECT_TRUE(rt.CancelDestroy(child));  // its parent's destruction still takes it along
    EXPECT_FALSE(rt.CancelDestroy(nullptr));
    rt.StepHeadless();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(otherRef);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

}  // namespace
