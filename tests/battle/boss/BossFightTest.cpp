// The boss on the test stage: weak points and their groups, the attack cycle with its weak window and blow, the
// interrupt, damage by the stage's ratios with its numbers and kill events, death, and the boss's creation; the
// screen marks over the boss and a walker placed through the camera of the frame the view turns in.

#include "tests/battle/boss/BossStageTest.h"

#include "battle/boss/BossCreater.h"
#include "battle/boss/BossCtrl.h"
#include "battle/boss/CloseBoss.h"
#include "battle/boss/WeakPoint.h"
#include "battle/boss/WeakPointGroupView.h"
#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/AIDirectionModel.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/view/fx/UIDamageFx.h"
#include "core/events/EventDispatcher.h"
#include "core/util/CustomMathfTool.h"
#include "engine/anim/Animator.h"
#include "engine/base/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/EnemyMgr.h"
#include "game/config/rows/BossStageConfig.h"
#include "game/config/rows/EnemyStageConfig.h"
#include "game/flow/GameCtrl.h"
#include "ui/controller/UIController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace battletest {
namespace {

using BossFightTest = BossStageTest;

// --- weak points ---

TEST_F(BossFightTest, AGroupBreaksOnceByItsLastWeakPointAndComesBackWholeWhenShownAgain)
{
    MakeEnemyStage(1);
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    std::vector<engine::Ref<engine::Transform>> points;
    // The two points stand 3 apart at x = 0 and x = 3, so spheres of radius 0.5 around them cannot
    // overlap and a position can match at most one of them.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* p = engine::GameObject::Create("P" + std::to_string(i));
        p->GetTransform()->SetPosition(Vector3(i * 3.0f, 1, 10));
        points.emplace_back(p->GetTransform());
    }
    WeakPointGroupView* view = holder->AddComponent<WeakPointGroupView>();
    view->SetWeakPointTransList(points);
    int breaks = 0;
    // The action captures a local by reference, so it may run only while this test body is still
    // on the stack.
    view->Init([&] { ++breaks; });
    WeakPointGroup* group = view->Group();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->AllWeakPoints().size(), 2u);
    EXPECT_TRUE(group->AliveWeakPoints().empty()) << "nothing shows before Show";

    view->Show();
    ASSERT_EQ(group->AliveWeakPoints().size(), 2u);
    // Both pointers are kept because the alive list shrinks as points break. They have to stay
    // usable after a break, since the same objects are checked again after the second Show.
    WeakPointBase* first = group->AliveWeakPoints()[0];
    WeakPointBase* second = group->AliveWeakPoints()[1];
    engine::RectTransform* mark = first->Mark();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->GetGameObject()->ActiveSelf());
    EXPECT_EQ(mark->GetGameObject()->Tag(), "WeakPoint") << "for scripts to aim at";

    // The sphere's surface counts (default radius 0.5); just past it does not.
    WeakPointBase* found = nullptr;
    EXPECT_TRUE(group->Check(Vector3(0.5f, 1, 10), found));
    EXPECT_EQ(found, first);
    // `found` still holds the first point from the call above, so this also shows that a miss
    // clears the output instead of leaving the old hit in it. The second point is 2.49 away here
    // and cannot match either.
    EXPECT_FALSE(group->Check(Vector3(0.51f, 1, 10), found));
    EXPECT_EQ(found, nullptr);

    // Health 1 (the default): 0 and 0.4 leave it alive, the 0.6 that takes it to exactly 0 breaks it.
    first->Hit(0.0f);
    first->Hit(0.4f);
    EXPECT_TRUE(first->Alive);
    first->Hit(0.6f);
    EXPECT_FALSE(first->Alive);
    EXPECT_FALSE(mark->GetGameObject()->ActiveSelf());
    EXPECT_EQ(breaks, 0);
    // Damage of 5 on a health of 1 must count as one break, however far it overshoots.
    second->Hit(5.0f);
    EXPECT_EQ(breaks, 1) << "the last break runs the action once";
    EXPECT_TRUE(group->AliveWeakPoints().empty());

    // Show after a full break revives the same weak points at full health and keeps their marks,
    // so nothing has to be created anew.
    view->Show();
    EXPECT_EQ(group->AliveWeakPoints().size(), 2u);
    EXPECT_FLOAT_EQ(first->CurrentHealth(), 1.0f);
    EXPECT_EQ(first->Mark(), mark) << "the mark is reused";
    view->Hide();
    EXPECT_TRUE(group->AliveWeakPoints().empty());
    EXPECT_FALSE(first->Alive);
    EXPECT_EQ(breaks, 1) << "hiding runs nothing";

    // The exit gives the group and its weak points back to the factory.
    const int idleGroups = WeakPointCreater::Instance().IdleGroups();
    // The event is handled before TriggerEvent returns, as the group is gone on the next line;
    // `group`, `first` and `second` must not be used from here on. TearDown raises the same event
    // again, so handling it has to work for a view that no longer has a group.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
    EXPECT_EQ(view->Group(), nullptr);
    // The factory is shared through its Instance, so the count is compared with the one taken just
    // before the exit and not with a fixed number.
    EXPECT_EQ(WeakPointCreater::Instance().IdleGroups(), idleGroups + 1);
}

// An alive list that is empty from the start must not be taken for one whose last point has just
// broken: neither Show nor Hide may run the action here.
TEST_F(BossFightTest, AGroupWithoutAttachPointsShowsNothingAndNeverBreaks)
{
    MakeEnemyStage(1);
    WeakPointGroupView* view = engine::GameObject::Create("Empty")->AddComponent<WeakPointGroupView>();
    int breaks = 0;
    view->Init([&] { ++breaks; });
    view->Show();
    WeakPointBase* found = nullptr;
    EXPECT_TRUE(view->Group()->AliveWeakPoints().empty());
    EXPECT_FALSE(view->Group()->Check(Vector3::zero, found));
    view->Hide();
    EXPECT_EQ(breaks, 0);
}

// --- the boss ---

TEST_F(BossFightTest, TheCreatorMakesTheStagesBossWhichWaitsForTheFirstWave)
{
    // MakeBoss reads `created_` between making the boss and starting the player's behaviour, which
    // is why the waiting state is checked through that flag and not on the boss as returned.
    CloseBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetGameObject()->Name().find("Boss_Butcher"), 0u);
    EXPECT_TRUE(boss->Alive);
    EXPECT_TRUE(created_) << "made idle, its behaviour off until a wave starts";
    EXPECT_FLOAT_EQ(boss->Health, Row().health);
    EXPECT_EQ(boss->CurrentState(), BossBehaviorType::Idle);
    EXPECT_EQ(boss->AllWeakPointGroups().size(), 2u);
    EXPECT_TRUE(boss->ActiveWeakPointGroups().empty()) << "the butcher has no always-shown group";
    // While the boss lives, its bone colliders are on the DieEnemy layer; the killing test below
    // finds them on Enemy once it has fallen. The layer names alone would suggest the reverse.
    const int dieEnemy = engine::LayerMask::NameToLayer("DieEnemy");
    for (engine::Collider* c : boss->Bones()->Colliders()) {
        EXPECT_EQ(c->GetGameObject()->Layer(), dieEnemy);
    }
    // No frame runs between the event and the check, so the boss has to switch its behaviour on
    // inside the event's handler.
    StartWave();
    EXPECT_TRUE(boss->EnableBehavior);
}

TEST_F(BossFightTest, AnAttackSlowsDownShowsItsGroupThenLandsItsBlowAndTheCycleGoesOn)
{
    CloseBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    PlayerCharacterController* player = Player();
    ASSERT_NE(player, nullptr);
    const float health = player->Health();
    // Drops what was raised while the stage was made, so that the count of shown weak points below
    // covers this attack alone.
    TakeEvents();
    StartWave();
    // The wait is the row's own interval plus one second of slack, so a change to the table's
    // interval does not break the test.
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == BossBehaviorType::Attack; }, Row().attackInterval + 1));
    EXPECT_EQ(boss->CurrentAttackType(), BossAttackAnimType::Attack_Right) << "a fresh boss opens with the second";
    ASSERT_TRUE(RunUntilWeakWindow(boss, 3.0f));
    EXPECT_FLOAT_EQ(boss->Animator()->GetFloat("AttackSpeed"), 0.01f);
    EXPECT_EQ(boss->ActiveWeakPointGroups().front(), View(boss, WeakPointGroupShowConditionType::Attack_Right));
    EXPECT_EQ(EventCount("Event_Boss_ShowWeakPoint"), 1);
    Run(1.0f);
    EXPECT_FLOAT_EQ(player->Health(), health) << "the window holds until the blow";

    ASSERT_TRUE(RunUntil([&] { return player->Health() < health; }, 8.0f));
    // RunUntil stops at the first frame with less health, so the exact difference shows that one
    // blow took the row's attack value once.
    EXPECT_FLOAT_EQ(player->Health(), health - Row().attack);
    EXPECT_FLOAT_EQ(boss->Animator()->GetFloat("AttackSpeed"), 1.0f);
    EXPECT_TRUE(boss->ActiveWeakPointGroups().empty());
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == BossBehaviorType::Idle; }, 4.0f));
    EXPECT_EQ(boss->AttackTypeValue(), 0);

    // The cycle of [left, right]: right, left, right.
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == BossBehaviorType::Attack; }, Row().attackInterval + 1));
    EXPECT_EQ(boss->CurrentAttackType(), BossAttackAnimType::Attack_Left);
    // Idle has to be waited for first: the left attack is still the current state, so waiting for
    // Attack straight away would succeed at once on the same attack. The longer limit leaves room
    // for the whole uninterrupted attack, its weak window included.
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == BossBehaviorType::Idle; }, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == BossBehaviorType::Attack; }, Row().attackInterval + 1));
    EXPECT_EQ(boss->CurrentAttackType(), BossAttackAnimType::Attack_Right);
}

TEST_F(BossFightTest, BreakingTheAttacksGroupInterruptsItAndTheBlowNeverLands)
{
    CloseBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    PlayerCharacterController* player = Player();
    const float health = player->Health();
    StartWave();
    // The limit covers the idle interval before the attack and then up to three seconds until its
    // weak window opens.
    ASSERT_TRUE(RunUntilWeakWindow(boss, Row().attackInterval + 3.0f));
    WeakPointGroupView* view = boss->ActiveWeakPointGroups().front();
    // The point is taken before the hits because the alive list is empty once it breaks. Its
    // position is read anew for each hit, from the bone it is attached to.
    WeakPointBase* point = view->Group()->AliveWeakPoints().front();
    AnimatorBoneData* arm = Bone(boss, BonesGroupType::RightArm);
    ASSERT_NE(arm, nullptr);
    // 10 x 1 x 3 on a weak point of 60: the second hit breaks it; each also counts on the boss, three times over.
    const float before = boss->Health;
    boss->Hit(10.0f, 1.0f, DamageSource::Bullet, arm, point->AttachTrans->Position());
    EXPECT_EQ(boss->CurrentState(), BossBehaviorType::Attack);
    boss->Hit(10.0f, 1.0f, DamageSource::Bullet, arm, point->AttachTrans->Position());
    // The arm has no ratio of its own here and counts as body: 1 x 3 x 10 = 30 for each hit, 60
    // for both. The weak point goes from 60 to 30 and then to 0, which is why the first hit leaves
    // the attack running.
    EXPECT_FLOAT_EQ(boss->Health, before - 2 * Row().bodyDamageRatio * Row().weakPointDamageRatio * 10.0f);
    EXPECT_EQ(boss->CurrentState(), BossBehaviorType::Hit);
    EXPECT_EQ(boss->AttackTypeValue(), static_cast<int>(BossAttackAnimType::Break));
    EXPECT_FLOAT_EQ(boss->Animator()->GetFloat("AttackSpeed"), 1.0f);
    EXPECT_TRUE(boss->ActiveWeakPointGroups().empty());

    // The blow is called directly, so the check does not depend on whether the interrupted
    // animation would still have reached it.
    boss->ApplyAttackDamage();
    EXPECT_FLOAT_EQ(player->Health(), health) << "the blow's event does nothing after an interrupt";
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == BossBehaviorType::Idle; }, 4.0f));
    EXPECT_EQ(boss->AttackTypeValue(), 0);
    Run(1.0f);
    EXPECT_FLOAT_EQ(player->Health(), health);
}

// The bone chooses the head or body ratio and the position decides whether a weak point is met.
// Hit takes the two separately, so the cases can combine them freely, such as a head bone with a
// position on the arm's weak point.
TEST_F(BossFightTest, DamageFollowsTheStageRatiosAndOnlyBulletsReachWeakPointsAndShowNumbers)
{
    CloseBoss* boss = MakeBoss();
    ASSERT_NE(boss, nullptr);
    const BossStageConfig& row = Row();
    AnimatorBoneData* head = Bone(boss, BonesGroupType::Head);
    AnimatorBoneData* body = Bone(boss, BonesGroupType::Body);
    // The first attack's weak window: the right arm's group, its weak point on the forearm.
    StartWave();
    ASSERT_TRUE(RunUntilWeakWindow(boss, row.attackInterval + 3.0f));
    WeakPointGroupView* view = boss->ActiveWeakPointGroups().front();
    const Vector3 weak = view->Group()->AliveWeakPoints().front()->AttachTrans->Position();
    // Five units off the body bone along z, on the side away from the player, so that a bullet
    // there meets no weak point and only the bone's ratio applies.
    const Vector3 away = body->GetTransform()->Position() + Vector3(0, 0, 5);
    struct Case
    {
        DamageSource source;
        AnimatorBoneData* bone;
        Vector3 at;
        float multi;
        float expected;
        int numbers;
    };
    // With a body ratio of 1 and a weak point ratio of 3, the first case costs 10 and the third
    // costs the head ratio times 30. The last two use the weak point's position too but stay at
    // 10, as neither source is multiplied there.
    const Case cases[] = {
        {DamageSource::Bullet, body, away, 1.0f, row.bodyDamageRatio * 10.0f, 1},
        {DamageSource::Bullet, head, away, 2.0f, row.headDamageRatio * 2.0f * 10.0f, 1},
        {DamageSource::Bullet, head, weak, 1.0f, row.headDamageRatio * row.weakPointDamageRatio * 10.0f, 1},
        {DamageSource::Grenade, body, weak, 1.0f, row.bodyDamageRatio * 10.0f, 0},
        {DamageSource::Explosive, body, weak, 1.0f, row.bodyDamageRatio * 10.0f, 0},
    };
    // The cases share one boss and one weak window, so each is measured as a difference from the
    // health and the numbers just before it. No frame runs between them, so no number can end in
    // the meantime and upset the count.
    for (const Case& c : cases) {
        const float before = boss->Health;
        const int numbers = Numbers();
        boss->Hit(10.0f, c.multi, c.source, c.bone, c.at);
        EXPECT_FLOAT_EQ(before - boss->Health, c.expected) << static_cast<int>(c.source);
        EXPECT_FLOAT_EQ(GameCtrl::Instance().GameModel().BossCurrentHealth.Value(), boss->Health);
        EXPECT_EQ(Numbers() - numbers, c.numbers) << static_cast<int>(c.source);
    }
    // One bullet leaves the weak point at 60 - 30 = 30. A second bullet case at `weak` would break
    // it and leave the alive list empty, and front() could then no longer be called.
    EXPECT_FLOAT_EQ(view->Group()->AliveWeakPoints().front()->CurrentHealth(), 60.0f - row.weakPointDamageRatio * 10.0f)
        << "only the bullet reached the weak point";
}

TEST_F(BossFightTest, MarksStandOnTheirTargetsThroughTheCameraOfTheFrameTheViewTurnsIn)
{
    // A walker standing behind the player: its arrow sits on the bottom edge, where a turn moves it along.
    CloseBoss* boss = MakeBoss([&] {
        auto row = EnemyMgr::Instance().GetEnemyStageConfig(1, kBossStage);
        ASSERT_NE(row, nullptr);
        // The row is the shared configuration, changed in place before the walker is spawned from
        // it. Zero speed keeps the walker where it was put and zero attack keeps it from hurting
        // the player.
        auto& tuning = const_cast<EnemyStageConfig&>(*row);
        tuning.speed = 0.0f;
        tuning.attack = 0.0f;
        SpawnSpec spec;
        spec.level = kBossStage;
        spec.at = Vector3(-3, 0, -12);
        // The path is the spawn point alone, so the walker has nowhere to go.
        spec.path = {spec.at};
        AddSpawn(spec);
    });
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(WaitForWave());
    ASSERT_TRUE(RunUntilWeakWindow(boss, Row().attackInterval + 3.0f));
    WeakPointBase* point = boss->ActiveWeakPointGroups().front()->Group()->AliveWeakPoints().front();
    ASSERT_NE(point->Mark(), nullptr);
    EnemyBase* walker = FirstEnemy();
    AIDirectionModel* arrow = nullptr;
    for (AIDirectionModel* m : AIDirectionCtrl::Instance().Models()) {
        // Goes through all the models and keeps the one made for this walker; `arrow` stays null
        // if there is none.
        arrow = m->Enemy() == walker ? m : arrow;
    }
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->isShow());
    const Vector3 hitAt = point->AttachTrans->Position();
    // This takes the weak point from 60 to 30 and not to 0, so its mark stays up for the
    // comparison after the turn.
    boss->Hit(10.0f, 1.0f, DamageSource::Bullet, Bone(boss, BonesGroupType::Body), hitAt);
    UIDamageFx* number = nullptr;
    for (UIDamageFx* fx :
         UIController::Instance()->GameRoot()->GetGameObject()->GetComponentsInChildren<UIDamageFx>()) {
        // Effects that are not playing can be among the children, so only a started one is taken.
        number = fx->IsStarted() ? fx : number;
    }
    ASSERT_NE(number, nullptr);

    engine::Camera* camera = engine::Camera::Main();
    engine::Camera* uiCamera = UIController::Instance()->UICamera();
    engine::RectTransform* marks = UIController::Instance()->GameRoot()->GetGameObject()->GetRectTransform();
    // Projects with the camera as it stands at the moment of the call. The same world point
    // therefore gives different results before and after the turn, and the order of the calls
    // below matters.
    const auto onScreen = [&](const Vector3& world) {
        return ArcadeFramework::CustomMathfTool::WorldToAnchorPosition(camera, uiCamera, world, marks);
    };
    const auto numberAt = [&] { return number->GetGameObject()->GetRectTransform()->AnchoredPosition(); };
    // The finger goes down in a frame too short to move the number along its own path, so that its offset from the
    // hit point's projection reads the same in the next frame.
    Frame([&] { Press(Centre()); }, 1e-4f);
    const engine::Vector2 numberOffset = numberAt() - onScreen(hitAt);
    const Vector3 lookedAlong = camera->GetTransform()->Forward();
    const engine::Vector2 arrowWas = arrow->Rect()->AnchoredPosition();

    Frame([&] { Move(Centre() + engine::Vector2(200, 0)); });
    // A dot product below cos(1°), about 0.99985, means the view turned by more than one degree.
    // Without such a turn, marks placed through the previous frame's camera would pass the checks
    // below as well.
    ASSERT_LT(Vector3::Dot(camera->GetTransform()->Forward(), lookedAlong), std::cos(1.0f * engine::Mathf::Deg2Rad))
        << "the view turned in this frame";
    const engine::Vector2 markAt = point->Mark()->AnchoredPosition();
    // The attach point is read again because the boss's animation may have moved it in this frame
    // too.
    const engine::Vector2 expected = onScreen(point->AttachTrans->Position());
    EXPECT_NEAR(markAt.x, expected.x, 0.5f);
    EXPECT_NEAR(markAt.y, expected.y, 0.5f);

    const engine::Vector2 arrowAt = arrow->Rect()->AnchoredPosition();
    // Makes sure the turn shows on the arrow at all; an arrow that had not moved would make the
    // next comparison worthless.
    EXPECT_GT((arrowAt - arrowWas).Magnitude(), 10.0f) << "the turn moved the arrow along its edge";
    // Placing the arrow again with no frame in between must change nothing. If the frame had
    // placed it before the view turned, this call would shift it.
    arrow->UpdatePos();
    EXPECT_NEAR(arrowAt.x, arrow->Rect()->AnchoredPosition().x, 0.5f) << "placed again through the camera as it is";
    EXPECT_NEAR(arrowAt.y, arrow->Rect()->AnchoredPosition().y, 0.5f);

    ASSERT_TRUE(number->IsStarted());
    // The number is measured against the fixed point of the hit, not against the attach point,
    // which goes on moving with the arm.
    const engine::Vector2 offset = numberAt() - onScreen(hitAt);
    EXPECT_NEAR(offset.x, numberOffset.x, 0.5f);
    EXPECT_NEAR(offset.y, numberOffset.y, 0.5f);
    // Lifts the finger where it last was, so the touch ends without a further turn.
    Frame([&] { Lift(Centre() + engine::Vector2(200, 0)); });
}

TEST_F(BossFightTest, TheKillingHitRaisesItsSourcesEventThenTheBossFallsOnce)
{
    struct Case
    {
        DamageSource source;
        BonesGroupType part;
        // Null means that the kill raises none of the three kill events.
        const char* event;
        int headKills;
    };
    const Case cases[] = {
        {DamageSource::Bullet, BonesGroupType::Head, "Event_Game_Page_Play_Head_Shot", 1},
        {DamageSource::Bullet, BonesGroupType::Body, "Event_Game_Page_Play_Body_Shot", 0},
        {DamageSource::Grenade, BonesGroupType::Body, "Event_Game_Page_GrenadeKill", 0},
        {DamageSource::Explosive, BonesGroupType::Body, nullptr, 0},
        {DamageSource::Zombie_Explosion, BonesGroupType::Body, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.source));
        // Each case needs a living boss on a new stage. The framework has already run SetUp and
        // will run TearDown after the body, so tearing down first keeps the two in pairs. Nothing
        // taken from the previous round's stage may be used after this.
        TearDown();
        SetUp();
        CloseBoss* boss = MakeBoss();
        ASSERT_NE(boss, nullptr);
        // Only the difference is checked, so kills counted in earlier rounds do not matter.
        const int headKills = GameCtrl::Instance().GameModel().HeadKillEnemyCount;
        TakeEvents();
        // One more than the health left makes the hit deadly at a ratio of 1, and the health must
        // then stop at 0 and not go below. No wave has been started by this test, so the boss can
        // be killed while it still waits.
        boss->Hit(boss->Health + 1.0f, 1.0f, c.source, Bone(boss, c.part), boss->GetTransform()->Position());
        EXPECT_FALSE(boss->Alive);
        EXPECT_FLOAT_EQ(boss->Health, 0.0f);
        EXPECT_EQ(boss->CurrentState(), BossBehaviorType::Die);
        EXPECT_TRUE(boss->Bones()->Enable()) << "a ragdoll";
        for (engine::Collider* collider : boss->Bones()->Colliders()) {
            EXPECT_EQ(collider->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("Enemy"));
        }
        // Taking the events also empties the record, so all the counts below work on this one
        // copy.
        const std::vector<std::string> events = TakeEvents();
        for (const char* kill :
             {"Event_Game_Page_Play_Head_Shot", "Event_Game_Page_Play_Body_Shot", "Event_Game_Page_GrenadeKill"}) {
            const int n = static_cast<int>(std::count(events.begin(), events.end(), kill));
            // The null check has to come first, as a std::string cannot be made from a null
            // pointer. For the grenade the three expected counts are 0, 0 and 1; for the explosive
            // they are all 0.
            EXPECT_EQ(n, c.event != nullptr && std::string(c.event) == kill ? 1 : 0) << kill;
        }
        // Success is raised once whatever the source, even for those without a kill event.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Event_Game_Page_Show_Mission_Success"), 1);
        EXPECT_EQ(GameCtrl::Instance().GameModel().HeadKillEnemyCount - headKills, c.headKills);
        // A bullet to the head would raise an event and add a head kill on a living boss, so it is
        // the hit most likely to show a second death.
        boss->Hit(100.0f, 1.0f, DamageSource::Bullet, Bone(boss, BonesGroupType::Head), Vector3::zero);
        EXPECT_TRUE(TakeEvents().empty()) << "a dead boss takes no hits";
    }
}

TEST_F(BossFightTest, ABossStageWithoutItsBossIsLeftAsUnplayable)
{
    // MakeBoss is not used, because it would add the creator object: the stage number is that of a
    // boss stage, but nothing in the scene can make its boss.
    MakeEnemyStage(kBossStage);
    StartEnemyBattle();
    BossCtrl::Instance().CreateBoss();
    EXPECT_EQ(BossCtrl::Instance().CurrentBoss(), nullptr);
    // The check looks for this part of the message, so rewording the error means changing it here
    // too.
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "cannot be played"));
}

} // namespace
} // namespace battletest
