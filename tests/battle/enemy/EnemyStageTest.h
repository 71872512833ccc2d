#pragma once

// The enemy tests' stage: the shared battle stage with the enemy tables read, spawn nodes laid out by each test and
// the enemies' singletons released between tests.

#include "battle/enemy/EnemyTypes.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/weapon/WeaponTypes.h"
#include "tests/battle/support/BattleStageTest.h"

#include <string>
#include <vector>

namespace Tarnwood {
class EnemyBase;
class EnemyCreateNode;
class EnemyPathNode;
struct ConstantConfig;
} // namespace Tarnwood

namespace battletest {

/// A spawn node as a test lays it out.
struct SpawnSpec
{
    int wave = 0;
    int enemyId = 1;
    int count = 1;
    float delay = 0.0f;
    float interval = -1.0f;
    Tarnwood::EnemyNodeType type = Tarnwood::EnemyNodeType::Dynamic;
    Tarnwood::EnemyActionType action = Tarnwood::EnemyActionType::None;
    engine::Vector3 at = engine::Vector3(0.0f, 0.0f, 12.0f);
    /// World positions of the path; a point listed in `jumps` jumps down to `land`.
    std::vector<engine::Vector3> path = {engine::Vector3(0.0f, 0.0f, 3.0f)};
    std::vector<int> jumps;
    engine::Vector3 land;
    int level = 1;
    std::vector<int> randomIds;
};

class EnemyStageTest : public BattleStageTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A writable view of the loaded constants (the tests set a value for their case).
    static Tarnwood::ConstantConfig& Constants();

    /// The stage (ground and walls), a stop for the player at the origin facing +z, and the battle model's stage.
    void MakeEnemyStage(int stageId = 1, float health = 100.0f);
    /// A spawn node.
    Tarnwood::EnemyCreateNode* AddSpawn(const SpawnSpec& spec);
    /// The battle's start as the battle procedure makes it: the player, the waves, the player's behaviour.
    Tarnwood::PlayerCharacterController* StartEnemyBattle();
    /// The start of the battle and its first wave (the player has arrived at its stop).
    Tarnwood::PlayerCharacterController* StartFirstWave();
    /// The living enemies.
    std::vector<Tarnwood::EnemyBase*> Enemies() const;
    /// The first living enemy (a failure when there is none).
    Tarnwood::EnemyBase* FirstEnemy() const;

    /// The first bone of `enemy` in `group`, or null.
    static Tarnwood::AnimatorBoneData* BoneOf(Tarnwood::EnemyBase* enemy, Tarnwood::BonesGroupType group);
    /// One hit on the bone of `group`, at the bone's position.
    static void HitBone(Tarnwood::EnemyBase* enemy, Tarnwood::BonesGroupType group, float damage, float multi = 1.0f,
                        Tarnwood::DamageSource source = Tarnwood::DamageSource::Bullet,
                        const engine::Vector3& force = engine::Vector3::zero);
    /// Frames until `enemy` is in `state` (at most `seconds`).
    bool RunUntilState(Tarnwood::EnemyBase* enemy, Tarnwood::EnemyBehaviorState state, float seconds);
};

} // namespace battletest
