#pragma once

#include "core/base/Singleton.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Tarnwood {

class EnemyBase;
class EnemyCreateNode;

/// The waves of a battle. At the battle's start it collects the spawn nodes of the current stage (event 29),
/// counts the enemies of every wave, lets the Static nodes spawn their waiting enemies, and then starts a wave each
/// time the battle model lets the enemies act (the player has arrived at a fighting stop). A wave's start wakes its
/// waiting enemies, shows their off-screen arrows, lets its Dynamic nodes spawn, writes the wave into the battle
/// model and shouts. Enemies register as they spawn: during a running wave they start at once, whatever their wave.
///
/// Every death counts against the dead enemy's own wave. A wave ends when its last enemy has died (deaths of its
/// enemies that started early count for it) or at once when it has none; then the arrows go, and either the player
/// is sent on to the next stop or, after the last wave, the mission is won (on a boss stage the boss ends it). A
/// spawn that cannot be made counts one enemy fewer in its wave. A stage other than a boss stage with no spawn node
/// cannot be played and is left without a result. Main thread only.
class EnemyCtrl : public Singleton<EnemyCtrl>
{
public:
    /// The battle's start; see the class comment.
    void Init() override;
    /// A new enemy (from its kind's Init): started at once during a running wave, else waiting for its wave.
    void Register(EnemyBase* enemy);
    /// A death (from the kind's Death).
    void OnEnemyDie(EnemyBase* enemy);
    /// A spawn of wave `waveIndex` that could not be made: the wave counts one enemy fewer.
    void OnEnemySkipped(int waveIndex);
    /// A spawn node of the current stage.
    void RegisterEnemyCreateNode(EnemyCreateNode* node);
    /// The battle's end: the nodes stop, every enemy not yet disposed is disposed, the lists are emptied.
    void Dispose();
    /// The start of the current wave (from the battle model's EnemyEnableAction becoming true).
    void StartWave();

    /// Every registered living enemy, of any wave.
    std::vector<EnemyBase*> AliveEnemyList() const;
    /// The enemies of the running wave that were alive when it started and are still alive.
    std::vector<EnemyBase*> CurrentWaveAliveEnemyList() const;
    /// Deaths still needed to end the current (or next) wave.
    int CurrentWaveRestEnemyCount() const;
    /// Whether the next death is the last of the battle: one enemy left in the last wave.
    bool IsLastEnemy() const;
    /// The 0-based current (or next) wave.
    int CurrentWave() const { return _currentWave; }
    /// The largest wave index among the nodes.
    int MaxWave() const { return _maxWave; }
    /// Whether a wave runs.
    bool InWaving() const { return _inWaving; }
    /// The enemies of a wave, as counted at the start (less the spawns that failed).
    int WaveTotal(int waveIndex) const;
    /// The registered nodes.
    int NodeCount() const;

private:
    friend class Singleton<EnemyCtrl>;
    EnemyCtrl() = default;

    void OnEnemyEnableAction(bool enable);
    void CountDown(int waveIndex);
    void EndWave();
    void Unsubscribe();
    int RestOf(int waveIndex) const;

    std::vector<engine::Ref<EnemyBase>> _aliveEnemyList;
    std::vector<engine::Ref<EnemyBase>> _deadEnemyList;
    std::vector<engine::Ref<EnemyCreateNode>> _defaultCreateNodeList;
    engine::OrderedMap<int, std::vector<engine::Ref<EnemyCreateNode>>> _allCreateNodeDic;
    engine::OrderedMap<int, int> _waveEnemeyTotalCountDic;
    // Deaths still needed by each wave.
    engine::OrderedMap<int, int> _waveRestEnemyCountDic;
    int _currentWave = 0;
    int _maxWave = 0;
    bool _inWaving = false;
    bool _startingWave = false;
    bool _subscribed = false;
    std::vector<engine::Ref<EnemyBase>> _currentWaveAliveEnemyList;
};

} // namespace Tarnwood
