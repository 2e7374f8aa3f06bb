// Copies of pooled templates are reused after their destruction; a reused copy must be
// indistinguishable from a fresh one.

#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Transform.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// A pooled type with reflected fields (copied from the template) and unreflected state (only a
// fresh construction resets it).
class Shot : public Component {
   public:
    static void Reflect(TypeBuilder<Shot>& t) {
        t.Field("speed", &Shot::speed).Field("tip", &Shot::tip).Field("outside", &Shot::outside).Pooled();
    }
    float speed = 1.0f;
    Ref<GameObject> tip;      // inside the prefab: remapped to the copy's own
    Ref<GameObject> outside;  // outside it: kept
    int hitsSeen = 0;         // not reflected
    int starts = 0;
    void Start() override {
        ++starts;
        Journal().push_back("shot.Start");
    }
    void Update() override { Journal().push_back("shot.Update"); }
    void OnDestroy() override { Journal().push_back("shot.OnDestroy"); }
};

class ObjectPooling : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterTestTypes();
        TypeRegistry::Register<Shot>("PoolTestShot");
        Journal().clear();
        outsider = GameObject::Create("Outsider");
        // Shot (Shot) -> Tip (Recorder "tip", count 3, layer 5, at z = 0.5)
        templ = rt.CreateDetached("Shot");
        Shot* shot = templ->AddComponent<Shot>();
        shot->speed = 35.0f;
        GameObject* tip = rt.CreateDetached("Tip");
        rt.LinkChild(templ, tip);
        tip->set_layer(5);
        tip->transform()->set_localPosition({0, 0, 0.5f});
        Recorder::nextLabel = "tip";
        tip->AddComponent<Recorder>()->count = 3;
        Recorder::nextLabel = "r";
        shot->tip = tip;
        shot->outside = outsider;
        rt.MakeTemplate(templ, "test/shot");
        proto = shot;
    }

    Shot* Fire(Vector3 at = {}) { return Instantiate(proto, at, Quaternion::identity()); }
    static GameObject* TipOf(const Shot* s) { return s->transform()->GetChild(0)->gameObject(); }

    // Spoils everything a later copy must not inherit.
    static void Scribble(Shot* s) {
        s->speed = -1.0f;
        s->hitsSeen = 9;
        GameObject* tip = TipOf(s);
        tip->set_layer(7);
        tip->set_tag("Player");
        tip->set_name("Bent");
        tip->transform()->set_localPosition({4, 4, 4});
        tip->GetComponent<Recorder>()->count = 99;
        tip->GetComponent<Recorder>()->set_enabled(false);
    }

    Runtime rt;
    GameObject* outsider = nullptr;
    GameObject* templ = nullptr;
    Shot* proto = nullptr;
};

TEST_F(ObjectPooling, AReusedCopyIsAFreshCopy) {
    Shot* first = Fire();
    rt.StepHeadless();
    Scribble(first);
    Ref<Shot> oldShot = first;
    Ref<GameObject> oldRoot = first->gameObject();
    Ref<GameObject> oldTip = TipOf(first);
    GameObject* storage = first->gameObject();
    Destroy(first->gameObject());
    rt.StepHeadless();
    EXPECT_FALSE(oldShot);
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldTip);
    EXPECT_EQ(rt.PooledCopyCount(), 1u);
    EXPECT_TRUE(FindObjectsOfType<Shot>().empty());

    Journal().clear();
    const std::int64_t before = GameObject::Create("Marker")->GetInstanceID();
    Shot* again = Fire({1, 2, 3});
    ASSERT_EQ(again->gameObject(), storage);  // the same storage, taken from the shelf
    EXPECT_EQ(rt.PooledCopyCount(), 0u);
    EXPECT_EQ(again->gameObject()->name(), "Shot(Clone)");
    EXPECT_EQ(again->speed, 35.0f);
    EXPECT_EQ(again->hitsSeen, 0);
    EXPECT_EQ(again->starts, 0);
    GameObject* tip = TipOf(again);
    EXPECT_EQ(again->tip.get(), tip);
    EXPECT_EQ(again->outside.get(), outsider);
    EXPECT_EQ(tip->name(), "Tip");
    EXPECT_EQ(tip->layer(), 5);
    EXPECT_EQ(tip->tag(), "Untagged");
    EXPECT_EQ(tip->transform()->localPosition(), (Vector3{0, 0, 0.5f}));
    EXPECT_EQ(again->transform()->position(), (Vector3{1, 2, 3}));
    auto* rec = tip->GetComponent<Recorder>();
    EXPECT_EQ(rec->count, 3);
    EXPECT_TRUE(rec->enabled());
    EXPECT_EQ(rec->label, "tip");
    // New instance ids, in the order a fresh copy takes them: object, transform, components, then
    // the children.
    // (The marker took `before` and its transform the next one.)
    EXPECT_EQ(again->gameObject()->GetInstanceID(), before + 2);
    EXPECT_EQ(again->transform()->GetInstanceID(), before + 3);
    EXPECT_EQ(again->GetInstanceID(), before + 4);
    EXPECT_EQ(tip->GetInstanceID(), before + 5);
    EXPECT_EQ(tip->transform()->GetInstanceID(), before + 6);
    EXPECT_EQ(rec->GetInstanceID(), before + 7);
    // Woken inside Instantiate, started at the next step, found by searches.
    EXPECT_EQ(EntriesOf("tip"), (std::vector<std::string>{"Awake", "OnEnable"}));
    rt.StepHeadless();
    EXPECT_EQ(again->starts, 1);
    EXPECT_EQ(FindObjectsOfType<Shot>(), std::vector<Shot*>{again});
    EXPECT_EQ(FindObjectsOfType<Recorder>(), std::vector<Recorder*>{rec});
}

TEST_F(ObjectPooling, AReusedCopyMatchesAFreshOneFieldForField) {
    Shot* a = Fire();
    Shot* b = Fire();
    rt.StepHeadless();
    Scribble(a);
    Destroy(a->gameObject());
    rt.StepHeadless();
    Shot* reused = Fire();
    Shot* fresh = Fire();
    ASSERT_EQ(rt.PooledCopyCount(), 0u);
    ASSERT_NE(fresh, b);
    // Every reflected field of every component reads the same on both, inner references aside.
    auto compare = [](const GameObject* x, const GameObject* y) {
        ASSERT_EQ(x->components().size(), y->components().size());
        for (size_t i = 1; i < x->components().size(); ++i) {
            const Component* cx = x->components()[i].get();
            const Component* cy = y->components()[i].get();
            const TypeInfo* info = TypeRegistry::Of(cx);
            ASSERT_EQ(info, TypeRegistry::Of(cy));
            info->ForEachField([&](const TypeInfo::Member& m) {
                if (m.name == "tip") return;
                EXPECT_EQ(m.get(*cx), m.get(*cy)) << info->name << "." << m.name;
            });
            EXPECT_EQ(cx->enabled(), cy->enabled());
        }
        EXPECT_EQ(x->name(), y->name());
        EXPECT_EQ(x->layer(), y->layer());
        EXPECT_EQ(x->transform()->localPosition(), y->transform()->localPosition());
    };
    compare(reused->gameObject(), fresh->gameObject());
    compare(TipOf(reused), TipOf(fresh));
    EXPECT_EQ(reused->hitsSeen, fresh->hitsSeen);
}

TEST_F(ObjectPooling, AReusedCopyUpdatesAfterEverythingMadeBeforeIt) {
    Shot* first = Fire();
    rt.StepHeadless();
    Destroy(first->gameObject());
    rt.StepHeadless();
    Recorder::nextLabel = "late";
    GameObject::Create("Late")->AddComponent<Recorder>();
    Recorder::nextLabel = "r";
    Fire();
    rt.StepHeadless();
    Journal().clear();
    rt.StepHeadless();
    std::vector<std::string> updates;
    for (const std::string& e : Journal())
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"late.Update", "shot.Update", "tip.Update"}));
}

TEST_F(ObjectPooling, ACopyThatChangedShapeIsFreedNotShelved) {
    struct Case {
        const char* what;
        std::function<void(Shot*)> change;
    };
    const Case cases[] = {
        {"component added", [](Shot* s) { s->gameObject()->AddComponent<Recorder>(); }},
        {"component removed",
         [](Shot* s) { Runtime::Current().DestroyImmediate(TipOf(s)->GetComponent<Recorder>()); }},
        {"child added", [](Shot* s) { GameObject::Create("Extra")->transform()->SetParent(s->transform()); }},
        {"child removed", [](Shot* s) { Runtime::Current().DestroyImmediate(TipOf(s)); }},
    };
    for (const Case& c : cases) {
        Shot* s = Fire();
        rt.StepHeadless();
        c.change(s);
        Destroy(s->gameObject());
        rt.StepHeadless();
        EXPECT_EQ(rt.PooledCopyCount(), 0u) << c.what;
    }
    // A whole copy destroyed as part of another object goes with it.
    Shot* carried = Fire();
    GameObject* holder = GameObject::Create("Holder");
    carried->transform()->SetParent(holder->transform());
    Destroy(holder);
    rt.StepHeadless();
    EXPECT_EQ(rt.PooledCopyCount(), 0u);
}

TEST_F(ObjectPooling, OnlyTemplatesWithAPooledRootAreShelved) {
    GameObject* plain = rt.CreateDetached("Plain");
    plain->AddComponent<Recorder>();
    rt.MakeTemplate(plain, "test/plain");
    Destroy(Instantiate(plain));
    // A scene object copied is never pooled, even with a pooled type on it.
    GameObject* live = GameObject::Create("Live");
    live->AddComponent<Shot>();
    Destroy(Instantiate(live));
    rt.StepHeadless();
    EXPECT_EQ(rt.PooledCopyCount(), 0u);
}

TEST_F(ObjectPooling, DestroyingTheTemplateFreesItsShelf) {
    Shot* a = Fire();
    Shot* b = Fire();
    rt.StepHeadless();
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    rt.StepHeadless();
    ASSERT_EQ(rt.PooledCopyCount(), 2u);
    Journal().clear();
    rt.DestroyImmediate(templ);
    EXPECT_EQ(rt.PooledCopyCount(), 0u);
    // The emptied copies ran no hook on the way out (they had run OnDestroy already).
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ObjectPooling, ADelayedDestructionOfAnEarlierLifeDoesNotReachTheReusedCopy) {
    Shot* first = Fire();
    rt.StepHeadless();
    Destroy(first->gameObject(), 0.5f);  // the removal an arrow schedules at start-up
    Destroy(first->gameObject());        // and the hit that comes first
    rt.StepHeadless();
    Ref<Shot> again = Fire();
    ASSERT_EQ(rt.PooledCopyCount(), 0u);             // the first life's storage
    for (int i = 0; i < 60; ++i) rt.StepHeadless();  // well past the first life's 0.5 s
    EXPECT_TRUE(again);
}

}  // namespace
