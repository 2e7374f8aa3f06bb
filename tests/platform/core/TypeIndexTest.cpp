// Searches by type go through the runtime's groups of components by type instead of visiting every
// component. Their answers must stay those of a walk over all components in creation order: the
// same members, the same order across several matching types, the inactive and template rules, and
// types that appear, empty out and come back between searches.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace velkor;

namespace {

class Hittable {
   public:
    virtual ~Hittable() = default;
};

class Base : public Component {};
class Derived : public Base {};
class Deeper : public Derived {};
class Target : public Component, public Hittable {};
class Plain : public Component {};

// What a search must return: every component in creation order, kept by a plain dynamic_cast.
template <typename T>
std::vector<T*> Walk(bool includeInactive) {
    std::vector<T*> out;
    Runtime::Current().ForEachComponent(
        [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <typename T>
void ExpectSameAsWalk() {
    for (bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive ? "inactive included" : "active only");
        const std::vector<T*> expected = Walk<T>(includeInactive);
        EXPECT_EQ(FindObjectsOfType<T>(includeInactive), expected);
        if (!includeInactive) {
            EXPECT_EQ(FindObjectOfType<T>(), expected.empty() ? nullptr : expected.front());
        }
    }
}

void ExpectAllSearchesAsWalk() {
    {
        SCOPED_TRACE("Base");
        ExpectSameAsWalk<Base>();
    }
    {
        SCOPED_TRACE("Derived");
        ExpectSameAsWalk<Derived>();
    }
    {
        SCOPED_TRACE("Hittable");
        ExpectSameAsWalk<Hittable>();
    }
    {
        SCOPED_TRACE("Plain");
        ExpectSameAsWalk<Plain>();
    }
}

TEST(TypeIndex, SeveralMatchingTypesComeBackInCreationOrder) {
    Runtime rt;
    std::vector<Base*> made;
    GameObject* a = GameObject::Create("a");
    made.push_back(a->AddComponent<Deeper>());
    made.push_back(a->AddComponent<Base>());
    GameObject* b = GameObject::Create("b");
    made.push_back(b->AddComponent<Derived>());
    b->AddComponent<Plain>();
    made.push_back(b->AddComponent<Deeper>());
    made.push_back(a->AddComponent<Derived>());  // on the first object, created last
    EXPECT_EQ(FindObjectsOfType<Base>(), made);
    EXPECT_EQ(FindObjectOfType<Base>(), made[0]);
    EXPECT_EQ(FindObjectOfType<Derived>(), made[0]);
    EXPECT_EQ(FindObjectsOfType<Derived>(),
              (std::vector<Derived*>{static_cast<Derived*>(made[0]), static_cast<Derived*>(made[2]),
                                     static_cast<Derived*>(made[3]), static_cast<Derived*>(made[4])}));
    ExpectAllSearchesAsWalk();
}

TEST(TypeIndex, FollowsCreationDestructionAndActivationAcrossFrames) {
    Runtime rt;
    std::vector<GameObject*> objects;
    std::vector<bool> gone;  // destroyed, or going at the end of this frame
    auto live = [&](int k) -> GameObject* {
        return k >= 0 && !gone[static_cast<size_t>(k)] ? objects[static_cast<size_t>(k)] : nullptr;
    };
    // A fixed script of changes, each followed by the comparison, within a frame and after it ends.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        GameObject* go = GameObject::Create("o");
        if (i % 3 == 0) go->AddComponent<Derived>();
        if (i % 2 == 0) go->AddComponent<Target>();
        go->AddComponent<Base>();
        if (i % 4 == 1) go->AddComponent<Plain>();
        objects.push_back(go);
        gone.push_back(false);
        if (GameObject* parent = live(i - 2)) {
            // A child under an earlier object: it follows its parent's activation.
            GameObject* child = GameObject::Create("child");
            child->AddComponent<Deeper>();
            child->transform()->SetParent(parent->transform(), false);
        }
        ExpectAllSearchesAsWalk();
        if (GameObject* o = live(i - 1); o && i % 3 == 1) o->SetActive(false);
        if (GameObject* o = live(i - 3); o && i % 5 == 4) o->SetActive(true);
        if (GameObject* o = live(i / 2); o && i % 4 == 3) {
            Destroy(o);  // still found until the frame ends
            gone[static_cast<size_t>(i / 2)] = true;
        }
        if (GameObject* o = live(5); o && i == 6) {
            rt.DestroyImmediate(o);
            gone[5] = true;
        }
        if (GameObject* o = live(7); o && i == 8) rt.DestroyImmediate(o->GetComponent<Base>());
        ExpectAllSearchesAsWalk();
        rt.StepHeadless();
        ExpectAllSearchesAsWalk();
    }
}

TEST(TypeIndex, TypesThatAppearOrEmptyOutBetweenSearchesAreFound) {
    Runtime rt;
    EXPECT_TRUE(FindObjectsOfType<Base>().empty());
    EXPECT_EQ(FindObjectOfType<Base>(), nullptr);

    // A type first made after Base was searched for.
    GameObject* go = GameObject::Create("g");
    auto* first = go->AddComponent<Deeper>();
    EXPECT_EQ(FindObjectsOfType<Base>(), std::vector<Base*>{first});

    // A type whose only member went before it was ever judged, then gets a new member.
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<Target>();
    rt.DestroyImmediate(gone);
    rt.StepHeadless();
    EXPECT_TRUE(FindObjectsOfType<Hittable>().empty());
    auto* back = GameObject::Create("back")->AddComponent<Target>();
    EXPECT_EQ(FindObjectOfType<Hittable>(), static_cast<Hittable*>(back));

    // A judged type that empties out and fills again.
    rt.DestroyImmediate(go);
    rt.StepHeadless();
    EXPECT_TRUE(FindObjectsOfType<Derived>().empty());
    auto* again = GameObject::Create("again")->AddComponent<Deeper>();
    EXPECT_EQ(FindObjectsOfType<Derived>(), std::vector<Derived*>{again});
    ExpectAllSearchesAsWalk();
}

TEST(TypeIndex, KeepsTheInactiveAndTemplateRules) {
    Runtime rt;
    GameObject* shown = GameObject::Create("shown");
    auto* active = shown->AddComponent<Derived>();
    GameObject* hidden = GameObject::Create("hidden");
    auto* inactive = hidden->AddComponent<Derived>();
    hidden->SetActive(false);
    GameObject* asset = rt.CreateDetached("asset");
    asset->AddComponent<Derived>();
    rt.MakeTemplate(asset, "prefabs/asset");

    EXPECT_EQ(FindObjectsOfType<Base>(), std::vector<Base*>{active});
    EXPECT_EQ(FindObjectsOfType<Base>(true), (std::vector<Base*>{active, inactive}));
    shown->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Base>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Base>(true), active);
    hidden->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Derived>(), inactive);
}

}  // namespace
