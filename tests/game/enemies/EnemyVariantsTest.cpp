/*
 * Fires each enemy kind's attack by calling AttackEvent on its animation events directly, then
 * looks at what has appeared in the scene. The archer and mage copy a template at a spawn point
 * hung on the model. Those copies are found by the template's name plus "(Clone)" and compared
 * with the point, the range or the solved throw. The melee enemy must add no object. Templates and
 * spawn points have to be assigned before the attack is fired, since the shot is made during that
 * call.
 */
#include <gtest/gtest.h>

#include "game/enemies/Enemy_Archer.h"
#include "game/enemies/Enemy_Mage.h"
#include "game/enemies/Enemy_Melee.h"
#include "game/enemies/Projectile.h"
#include "game/player/Arrow.h"
#include "platform/physics/ConstantForce.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace velkor;
using namespace VelkorProject;
using namespace VelkorProject::test;

namespace {

class EnemyVariants : public EnemyScene {
   protected:
    // A spawn point on the model, raised and ahead, turned 90 degrees to the right.
    Transform* SpawnPoint(Enemy* e) {
        GameObject* point = GameObject::Create("SpawnPoint");
        point->transform()->SetParent(e->animator->transform(), false);
        // The quarter turn makes the point's rotation differ from the model's, so a shot that took
        // the wrong one of the two shows up.
        point->transform()->set_localPosition({0, 1.5f, 0.5f});
        point->transform()->set_localRotation(Quaternion::Euler({0, 90, 0}));
        return point->transform();
    }
    GameObject* OrbTemplate() {
        GameObject* t = rt.CreateDetached("Orb");
        velkor::testing::AddBody(t, velkor::testing::Floating());
        // The fall comes from this force; the mage test hands the same -9.81 to Solve, so the two
        // must change together.
        t->AddComponent<ConstantForce>()->force = {0, -9.81f, 0};
        auto* c = t->AddComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.2f;
        t->AddComponent<Projectile>();
        rt.MakeTemplate(t, "test/Orb");
        return t;
    }
};

TEST_F(EnemyVariants, ArcherShootsOneArrowFromItsPointWithItsRangeLessTheArrowLength) {
    GameObject* arrowTemplate = rt.CreateDetached("EnemyArrow");
    // The z scale is the arrow length that comes off the range: 15 - 2 gives the 13 expected
    // below.
    arrowTemplate->transform()->set_localScale({1, 1, 2});
    arrowTemplate->AddComponent<Arrow>();
    rt.MakeTemplate(arrowTemplate, "test/EnemyArrow");

    auto* archer = MakeEnemy<Enemy_Archer>({3, 0, 0});
    archer->transform()->set_rotation(Quaternion::Euler({0, 30, 0}));
    archer->enemyArrow = arrowTemplate->GetComponent<Arrow>();
    archer->arrowSpawnPoint = SpawnPoint(archer);
    Frames(1);

    archer->enemyAnimationEvents->AttackEvent();
    // No frame has run since the attack, so the arrow still stands exactly where it was made.
    ASSERT_EQ(Count("EnemyArrow(Clone)"), 1);
    Arrow* arrow = GameObject::Find("EnemyArrow(Clone)")->GetComponent<Arrow>();
    const Transform* point = archer->arrowSpawnPoint;
    EXPECT_LT(Vector3::Distance(arrow->transform()->position(), point->position()), 1e-4f);
    // q and -q are the same rotation, hence the absolute value; 0.99999 allows about half a
    // degree.
    EXPECT_GT(std::fabs(Quaternion::Dot(arrow->transform()->rotation(), point->rotation())), 0.99999f);
    EXPECT_FLOAT_EQ(arrow->get_speed(), 35.0f);
    EXPECT_EQ(arrow->get_damage(), 1);
    EXPECT_FLOAT_EQ(arrow->get_Range(), 13.0f);
    // It lives (15 - 2) / 35 seconds.
    Seconds(0.3f);
    // 13 / 35 is about 0.37 s: still flying at 0.3 s, gone at 0.45 s.
    EXPECT_EQ(Count("EnemyArrow(Clone)"), 1);
    Seconds(0.15f);
    EXPECT_EQ(Count("EnemyArrow(Clone)"), 0);
}

TEST_F(EnemyVariants, ArcherWithoutTemplateOrPointSkipsTheShot) {
    auto* archer = MakeEnemy<Enemy_Archer>({0, 0, 0});
    archer->arrowSpawnPoint = SpawnPoint(archer);
    // The point is set but enemyArrow is not, so the missing template alone has to stop the shot.
    archer->enemyAnimationEvents->AttackEvent();
    Frames(1);
    EXPECT_EQ(Count("EnemyArrow(Clone)"), 0);
}

TEST_F(EnemyVariants, MageLobsItsProjectileOntoTheHerosChest) {
    GameObject* orb = OrbTemplate();
    Hero({4, 0, 10});
    auto* mage = MakeEnemy<Enemy_Mage>({0, 0, 0});
    mage->projectile = orb->GetComponent<Projectile>();
    mage->projectileSpawnPoint = SpawnPoint(mage);
    mage->damage = 7;
    Frames(1);

    const Vector3 from = mage->projectileSpawnPoint->position();
    mage->enemyAnimationEvents->AttackEvent();
    ASSERT_EQ(Count("Orb(Clone)"), 1);
    Projectile* shot = GameObject::Find("Orb(Clone)")->GetComponent<Projectile>();
    EXPECT_EQ(shot->damage, 7);
    EXPECT_LT(Vector3::Distance(shot->transform()->position(), from), 1e-4f);
    // Turned level towards the target, not to the spawn point's rotation.
    const Vector3 flat = Vector3{4, 0, 10 - from.z}.normalized();
    EXPECT_GT(Vector3::Dot(shot->transform()->forward(), flat), 0.9999f);
    // The hero stands at y = 0, so 1.5 is the height of the chest aimed at.
    const Projectile::Shot expected = Projectile::Solve(from, {4, 1.5f, 10}, 30.0f, -9.81f);
    const Vector3 v = shot->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(Vector3::Distance(v, expected.velocity), 1e-3f);
    // Its climb leaves at the throw angle.
    EXPECT_NEAR(v.y / std::hypot(v.x, v.z), std::tan(30.0f * Mathf::Deg2Rad), 1e-4f);
}

TEST_F(EnemyVariants, MeleeAttackLeavesNothingBehind) {
    auto* melee = MakeEnemy<Enemy_Melee>({0, 0, 0});
    // Counted once the enemy is complete, so a difference can only come from the attack or the
    // frame after it.
    const size_t before = rt.AllObjects(true).size();
    melee->enemyAnimationEvents->AttackEvent();
    Frames(1);
    EXPECT_EQ(rt.AllObjects(true).size(), before);
}

}  // namespace
