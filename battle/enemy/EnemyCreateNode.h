#pragma once

#include "battle/enemy/EnemyTypes.h"
#include "core/events/EventArgs.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

class EnemyBase;
struct EnemyConfig;

/// A spawn point placed in a stage's scene: which enemy it spawns (`EnemyId`, or a random one of
/// `_enemyRandomIdList`, or of the rows marked for random picks), for which stage (`Level`, or one of
/// `AdditionalLevel`, which it then takes as its `Level`) and wave, how many, after what delay and at what interval,
/// and the path its enemies walk (`_nodeArray`). When the battle collects its enemies (event 29) a node of the current
/// stage records its path's world positions and registers with EnemyCtrl; a Static node spawns at once and its
/// enemies wait for their wave, a Dynamic one when its wave starts. Spawns run on the update manager's timers in game
/// time, at most one a frame. A spawn that cannot be made (no enemy row, no stage row, no template, or a template
/// without an enemy) is logged and skipped, and EnemyCtrl counts one enemy fewer in the node's wave.
class EnemyCreateNode : public engine::Behaviour
{
public:
    /// Listens for the collection of the enemies.
    void Awake() override;
    /// Stops listening and ends the timers.
    void OnDestroy() override;

    /// Starts spawning: at once (and the rest at the interval) without a delay, else after the delay at the interval.
    void StartCreateEnemy();
    /// Ends the pending delay and spawn series.
    void Dispose();
    /// How many enemies the node spawns.
    int GetTotalEnemyCount() const { return TotalEnemyCount; }
    /// Seconds between spawns.
    float GetCreateInterval() const { return CreateInterval; }
    /// The path's world positions recorded at registration.
    const std::vector<engine::Vector3>& NodePosArray() const { return _nodePosArray; }
    /// The path's nodes.
    const std::vector<engine::Ref<engine::Transform>>& NodeArray() const { return _nodeArray; }
    /// Sets the path (tests and tools).
    void SetNodeArray(std::vector<engine::Ref<engine::Transform>> nodes) { _nodeArray = std::move(nodes); }
    /// Sets the random rows (tests and tools).
    void SetEnemyRandomIdList(std::vector<int> ids) { _enemyRandomIdList = std::move(ids); }
    /// Enemies spawned (or skipped) so far.
    int HasCreateEnemyCount() const { return _hasCreateEnemyCount; }
    /// Whether the delay or a spawn series is pending.
    bool IsSpawning() const { return _delayTimer.Enable() || _createTimer.Enable(); }
    /// Spawns one enemy now; null (logged) when it cannot be made.
    EnemyBase* CreateEnemy();

    /// The enemy row to spawn; 0 or less picks at random.
    int EnemyId = 1;
    /// The stage id the node belongs to.
    int Level = 1;
    /// Further stage ids for which the node is used.
    std::vector<int> AdditionalLevel;
    /// The 0-based wave of the node's enemies.
    int WaveIndex = 0;
    /// When the node spawns.
    EnemyNodeType NodeType = EnemyNodeType::Dynamic;
    /// How its enemies enter the scene.
    EnemyActionType ActionType = EnemyActionType::None;
    /// How many enemies the node spawns.
    int TotalEnemyCount = 1;
    /// Seconds before the node starts spawning.
    float CreateDelay = 0.0f;
    /// Seconds between spawns (0 or less: one a frame).
    float CreateInterval = -1.0f;

    ENGINE_FIELDS_DERIVED(EnemyCreateNode, engine::Behaviour, EnemyId, _enemyRandomIdList, Level, AdditionalLevel,
                          WaveIndex, NodeType, ActionType, _nodeArray, TotalEnemyCount, CreateDelay, CreateInterval)

private:
    void OnInitEnemy(const BaseEventArgs& args);
    void Register();
    void StartCreateSeries();
    std::shared_ptr<const EnemyConfig> ChooseConfig() const;

    std::vector<int> _enemyRandomIdList;
    std::vector<engine::Ref<engine::Transform>> _nodeArray;
    std::vector<engine::Vector3> _nodePosArray;
    int _hasCreateEnemyCount = 0;
    ArcadeFramework::TimerEventHandle _delayTimer;
    ArcadeFramework::TimerEventHandle _createTimer;
    bool _listening = false;
};

} // namespace Tarnwood
