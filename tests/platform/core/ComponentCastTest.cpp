// Searches by type remember, per component type, whether it is the type asked for. The answers must
// stay those of a plain dynamic_cast: derived types, interfaces that are not components, misses
// asked again, and the same type asked for under different targets.

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

using namespace velkor;

namespace {

class Hittable {
   public:
    virtual ~Hittable() = default;
    virtual int Points() const = 0;
};

class Base : public Component {};
class Derived : public Base {};
class Target : public Component, public Hittable {
   public:
    int Points() const override { return 7; }
};
class Plain : public Component {};

TEST(ComponentCast, AnswersLikeADynamicCast) {
    Runtime rt;
    GameObject* go = GameObject::Create("g");
    auto* plain = go->AddComponent<Plain>();
    auto* derived = go->AddComponent<Derived>();
    auto* target = go->AddComponent<Target>();

    // Asked twice: the second answer comes from what the first one learned.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go->GetComponent<Base>(), derived);
        EXPECT_EQ(go->GetComponent<Derived>(), derived);
        EXPECT_EQ(go->GetComponent<Plain>(), plain);
        Hittable* h = go->GetComponent<Hittable>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h, static_cast<Hittable*>(target));
        EXPECT_EQ(h->Points(), 7);
        EXPECT_EQ(go->GetComponents<Component>().size(), 4u);  // the transform too
        EXPECT_EQ(ComponentCast<Derived>(plain), nullptr);
        EXPECT_EQ(ComponentCast<Base>(target), nullptr);
    }
}

TEST(ComponentCast, SearchesOfTheWholeRuntimeFindEveryMatch) {
    Runtime rt;
    std::vector<Component*> made;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("g");
        go->AddComponent<Plain>();
        made.push_back(go->AddComponent<Derived>());
        made.push_back(go->AddComponent<Base>());
        go->AddComponent<Target>();
    }
    std::vector<Base*> bases = FindObjectsOfType<Base>();
    ASSERT_EQ(bases.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(bases[i], made[i]);
    EXPECT_EQ(FindObjectsOfType<Hittable>().size(), 3u);
    EXPECT_EQ(FindObjectOfType<Derived>(), made[0]);
}

}  // namespace
