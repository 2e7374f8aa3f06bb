/*
 * Checks that copying an object tree gives an independent tree with the right references, pose and
 * wake-up hooks, and that reparenting and scene unloading treat objects as expected. Recorder
 * components write their hooks to a shared journal, which the fixture clears before each test. The
 * later tests stand outside the fixture and build their own runtime.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace velkor;
using namespace velkor::testing;

namespace {

// Poses that pass through a parent's rotation pick up float rounding, so each axis is compared
// within 1e-4.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class Instantiation : public ::testing::Test {
   protected:
    void SetUp() override {
        RegisterTestTypes();
        Journal().clear();
    }
    Runtime rt;
};

TEST_F(Instantiation, InnerReferencesAreRemappedAndOuterOnesKept) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Enemy");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform());
    // Each original logs "r.Awake" as it is added, and each copied recorder logs it once more,
    // which makes the four counted at the end.
    auto* rootRec = root->AddComponent<Recorder>();
    auto* modelRec = model->AddComponent<Recorder>();
    rootRec->target = model;     // inner
    rootRec->peer = modelRec;    // inner component
    modelRec->target = outside;  // outer
    modelRec->count = 7;

    GameObject* copy = Instantiate(root, Vector3{1, 2, 3}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    // The search starts at the copy's own transform, so it can only find the child that was copied
    // along with it.
    GameObject* copyModel = copy->transform()->Find("Model")->gameObject();
    ASSERT_NE(copyModel, model);
    auto* copyRoot = copy->GetComponent<Recorder>();
    auto* copyModelRec = copyModel->GetComponent<Recorder>();
    EXPECT_EQ(copyRoot->target.get(), copyModel);
    EXPECT_EQ(copyRoot->peer.get(), copyModelRec);
    EXPECT_EQ(copyModelRec->target.get(), outside);
    EXPECT_EQ(copyModelRec->count, 7);
    ExpectNear(copy->transform()->position(), {1, 2, 3});
    // The copy woke inside Instantiate, so the caller can configure it before its first step.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Awake"), 4);
}

TEST_F(Instantiation, CopyUnderAParentKeepsLocalPoseUnlessInWorldSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_position({10, 0, 0});
    GameObject* templ = GameObject::Create("T");
    templ->transform()->set_position({0, 1, 0});
    // With false the local offset (0, 1, 0) is kept and the parent's (10, 0, 0) is added, giving
    // (10, 1, 0). With true the world position stays (0, 1, 0), so the local offset has to absorb
    // the parent's.
    GameObject* local = Instantiate(templ, parent->transform(), false);
    GameObject* world = Instantiate(templ, parent->transform(), true);
    ExpectNear(local->transform()->position(), {10, 1, 0});
    ExpectNear(world->transform()->position(), {0, 1, 0});
    EXPECT_EQ(local->transform()->parent(), parent->transform());
}

TEST_F(Instantiation, InactiveOriginalGivesInactiveCopyWithoutHooks) {
    GameObject* templ = GameObject::Create("T");
    templ->AddComponent<Recorder>()->label = "t";
    templ->SetActive(false);
    // The original was active when its recorder was added and has already logged hooks; clearing
    // them leaves only what the copy does.
    Journal().clear();
    GameObject* copy = Instantiate(templ);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Journal().empty());
    copy->SetActive(true);
    // The entries appear under "t", so the label had been copied before Awake ran.
    EXPECT_EQ(EntriesOf("t"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(TransformHierarchy, SetParentWithAndWithoutKeepingTheWorldPose) {
    Runtime rt;
    GameObject* p = GameObject::Create("P");
    p->transform()->set_position({5, 0, 0});
    p->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    GameObject* c = GameObject::Create("C");
    c->transform()->set_position({0, 0, 1});
    // Keeping the world pose means the local pose is recomputed against the moved and turned
    // parent.
    c->transform()->SetParent(p->transform(), true);
    ExpectNear(c->transform()->position(), {0, 0, 1});
    GameObject* d = GameObject::Create("D");
    d->transform()->set_localPosition({0, 0, 1});
    // Here the local pose is kept instead, so the object moves in the world: the parent's 90
    // degree turn maps local (0, 0, 1) to (1, 0, 0), and adding (5, 0, 0) gives (6, 0, 0).
    d->transform()->SetParent(p->transform(), false);
    ExpectNear(d->transform()->localPosition(), {0, 0, 1});
    ExpectNear(d->transform()->position(), {6, 0, 0});  // +z of the parent points along world +x
    // `c` was attached first and holds index 0 until the next call moves `d` in front of it.
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
    EXPECT_EQ(p->transform()->Find("C"), c->transform());
    EXPECT_EQ(GameObject::Find("/P/D"), d);
    EXPECT_EQ(GameObject::Find("D"), d);
    // No cycles.
    p->transform()->SetParent(d->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

class Singleton : public Component {
   public:
    static inline Singleton* instance = nullptr;
    void Awake() override {
        if (instance && instance != this) {
            // Destruction is deferred, so this component lives on until the end of the frame;
            // returning here keeps it from replacing the registered instance meanwhile.
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void OnDestroy() override {
        // A duplicate also gets here when it is destroyed, and the check keeps it from clearing
        // the pointer to the surviving instance.
        if (instance == this) instance = nullptr;
    }
};

TEST(SurvivingObjects, SecondCopyOfASurvivingSingletonDestroysItself) {
    Runtime rt;
    GameObject* first = GameObject::Create("Ads");
    first->AddComponent<Singleton>();
    Scene* old = rt.ActiveScene();
    Scene* next = rt.CreateScene("Next");
    // The new scene becomes active before the old one is unloaded, so the second "Ads" object
    // below has a live scene to be created in.
    rt.SetActiveScene(next);
    rt.UnloadSceneNow(old);
    Ref<GameObject> firstRef = first;
    EXPECT_TRUE(firstRef);  // survived the unload
    GameObject* second = GameObject::Create("Ads");
    Ref<GameObject> secondRef = second;
    second->AddComponent<Singleton>();
    // The duplicate asked for its own destruction in Awake, and that takes effect at the end of
    // this step.
    rt.StepHeadless();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Singleton::instance, first->GetComponent<Singleton>());
    EXPECT_EQ(GameObject::Find("Ads"), first);
}

}  // namespace
