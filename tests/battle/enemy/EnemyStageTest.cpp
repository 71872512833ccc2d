/*
 * Builds enemy battles out of live engine objects and brings them to the moment a test wants to
 * look at. A test lays out the stage and its spawn nodes first and starts the battle afterwards,
 * so node fields can still be changed in between. From then on the helpers find enemies through
 * the living list of EnemyCtrl and hurt them through their bones. The enemy singletons are
 * released on both sides of a test, so waves and arrows do not pass from one test to the next.
 */
#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyCreateNode.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/EnemyPathNode.h"
#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/ConstantMgr.h"
#include "game/config/EnemyMgr.h"
#include "game/flow/GameCtrl.h"

namespace battletest {

using namespace Tarnwood;

void EnemyStageTest::SetUp()
{
    Singleton<EnemyCtrl>::Release();
    Singleton<AIDirectionCtrl>::Release();
    BattleStageTest::SetUp();
    EnemyMgr::Instance().Init();
}

void EnemyStageTest::TearDown()
{
    // Both are disposed while the stage still stands and released only after the base has torn it
    // down.
    AIDirectionCtrl::Instance().Dispose();
    EnemyCtrl::Instance().Dispose();
    BattleStageTest::TearDown();
    Singleton<EnemyCtrl>::Release();
    Singleton<AIDirectionCtrl>::Release();
}

ConstantConfig& EnemyStageTest::Constants()
{
    // The tests own the loaded record for their runtime; it is read again for the next test.
    return const_cast<ConstantConfig&>(*ConstantMgr::Config());
}

void EnemyStageTest::MakeEnemyStage(int stageId, float health)
{
    MakeStage(stageId, health);
    AddNode(stageId, 0, ArriveActionType::Prepare, engine::Vector3::zero);
}

EnemyCreateNode* EnemyStageTest::AddSpawn(const SpawnSpec& spec)
{
    // Runs on through the whole test process, so a spawn's number depends on the tests run before
    // it; do not look one up by a fixed name.
    static int counter = 0;
    engine::GameObject* go = engine::GameObject::Create("Spawn_" + std::to_string(counter++));
    engine::Transform* t = go->GetTransform();
    t->SetPosition(spec.at);
    // Without a path the node looks one unit towards -z, which from the default place at z = 12 is
    // towards the player's stop at the origin.
    const engine::Vector3 first = spec.path.empty() ? spec.at + engine::Vector3::back : spec.path.front();
    const engine::Vector3 ahead(first.x - spec.at.x, 0.0f, first.z - spec.at.z);
    // A first point straight above or below the spawn leaves no direction on the ground, so the
    // rotation then stays as created.
    if (ahead.SqrMagnitude() > 0.0f) {
        t->SetForward(ahead);
    }
    std::vector<engine::Ref<engine::Transform>> nodes;
    for (size_t i = 0; i < spec.path.size(); ++i) {
        // The points hang under the spawn, so they are placed after it has been moved and turned;
        // turning it later would carry them along.
        engine::GameObject* point = engine::GameObject::Create("Path_" + std::to_string(i), t);
        point->GetTransform()->SetPosition(spec.path[i]);
        // `jumps` holds indices into `path`: with jumps = {1} only the second point gets the jump
        // component and a landing place.
        if (std::find(spec.jumps.begin(), spec.jumps.end(), static_cast<int>(i)) != spec.jumps.end()) {
            engine::GameObject* land = engine::GameObject::Create("Land", point->GetTransform());
            land->GetTransform()->SetPosition(spec.land);
            EnemyPathNode* jump = point->AddComponent<EnemyPathNode>();
            jump->ActionType = EnemyActionType::JumpDown;
            jump->_downPos = land->GetTransform();
            // Comes last, once the action and the landing place are set.
            jump->ComputeJump();
        }
        nodes.emplace_back(point->GetTransform());
    }
    EnemyCreateNode* node = go->AddComponent<EnemyCreateNode>();
    node->EnemyId = spec.enemyId;
    node->Level = spec.level;
    node->WaveIndex = spec.wave;
    node->NodeType = spec.type;
    node->ActionType = spec.action;
    node->TotalEnemyCount = spec.count;
    node->CreateDelay = spec.delay;
    node->CreateInterval = spec.interval;
    node->SetNodeArray(std::move(nodes));
    node->SetEnemyRandomIdList(spec.randomIds);
    return node;
}

PlayerCharacterController* EnemyStageTest::StartEnemyBattle()
{
    PlayerCtrl& player = PlayerCtrl::Instance();
    player.InitPlayer();
    // The waves are set up between the player's creation and its first behaviour, so they are
    // ready when it sets off for its stop.
    EnemyCtrl::Instance().Init();
    player.StartBehavior();
    return player.Player();
}

PlayerCharacterController* EnemyStageTest::StartFirstWave()
{
    PlayerCharacterController* player = StartEnemyBattle();
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value; the test goes on after a failure.
    EXPECT_TRUE(WaitForWave());
    return player;
}

std::vector<EnemyBase*> EnemyStageTest::Enemies() const
{
    return EnemyCtrl::Instance().AliveEnemyList();
}

EnemyBase* EnemyStageTest::FirstEnemy() const
{
    const std::vector<EnemyBase*> enemies = Enemies();
    if (enemies.empty()) {
        ADD_FAILURE() << "no enemy";
        return nullptr;
    }
    return enemies.front();
}

AnimatorBoneData* EnemyStageTest::BoneOf(EnemyBase* enemy, BonesGroupType group)
{
    // A null enemy gives a null bone, so HitBone reports a failed assertion where it would
    // otherwise crash.
    if (enemy == nullptr || enemy->Bones() == nullptr) {
        return nullptr;
    }
    for (AnimatorBoneData* bone : enemy->Bones()->Bones()) {
        if (bone->GroupType == group) {
            return bone;
        }
    }
    return nullptr;
}

void EnemyStageTest::HitBone(EnemyBase* enemy, BonesGroupType group, float damage, float multi, DamageSource source,
                             const engine::Vector3& force)
{
    AnimatorBoneData* bone = BoneOf(enemy, group);
    // Leaves only this function on failure; the calling test carries on.
    ASSERT_NE(bone, nullptr) << "no bone of group " << static_cast<int>(group);
    enemy->Hit(damage, multi, source, bone, bone->GetTransform()->Position(), force);
}

bool EnemyStageTest::RunUntilState(EnemyBase* enemy, EnemyBehaviorState state, float seconds)
{
    return RunUntil([&] { return enemy->CurrentState() == state; }, seconds);
}

} // namespace battletest
