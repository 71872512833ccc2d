/*
 * Runs a stage's waves from the spawn nodes that register with it. Init gathers the nodes, adds up
 * each wave's enemies and starts the Static nodes; the enable action then leads to StartWave.
 * Deaths and skipped spawns both pass through CountDown, and when the current wave's rest count
 * reaches zero EndWave moves on to the next wave or to the stage's success. The rest count
 * includes enemies not yet spawned, so a wave goes on while its nodes still have some to make,
 * even with nobody alive. Waves are 0-based here and passed to GameCtrl as 1-based numbers.
 */
#include "battle/enemy/EnemyCtrl.h"

#include "battle/enemy/AIDirectionCtrl.h"
#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyCreateNode.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/weapon/LastBullet.h"
#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/Layers.h"
#include "platform/audio/AudioCtrl.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

namespace {

// Copies the objects that still exist into a separate list of plain pointers. Callers can loop
// over it while the calls they make add to or remove from the member list.
template <class T> std::vector<T*> Live(const std::vector<engine::Ref<T>>& refs)
{
    std::vector<T*> out;
    out.reserve(refs.size());
    for (const engine::Ref<T>& ref : refs) {
        if (T* t = ref.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

// The living enemies' bones follow their animation as triggers and are found by queries alone: they touch nothing,
// so the physics world makes no pairs of them (dozens of overlapping bones would otherwise raise trigger events
// every step). Queries ignore this rule; a dead enemy's bones leave the layer and fall as a ragdoll.
void KeepLivingBonesOutOfContacts()
{
    const int living = engine::LayerMask::NameToLayer(Layers::DieEnemy);
    if (living < 0) {
        return;
    }
    // Covers the 32 layers a layer mask can hold, the living layer itself among them, so bones
    // ignore each other too.
    for (int layer = 0; layer < 32; ++layer) {
        engine::Physics::IgnoreLayerCollision(living, layer, true);
    }
}

// Also sweeps out references whose object is gone, so the lists do not gather empty entries over a
// battle.
template <class T> void Remove(std::vector<engine::Ref<T>>& refs, const T* item)
{
    std::erase_if(refs, [item](const engine::Ref<T>& ref) { return ref.Get() == item || ref.Get() == nullptr; });
}

} // namespace

// --- the battle's start and end ---

void EnemyCtrl::Init()
{
    LastBulletCtrl::Instance().SetLastEnemyQuery([] { return EnemyCtrl::Instance().IsLastEnemy(); });
    // Drops the subscription of an earlier Init, so that one enable signal does not call the
    // handler twice.
    Unsubscribe();
    _inWaving = false;
    _startingWave = false;
    _aliveEnemyList.clear();
    _deadEnemyList.clear();
    _currentWaveAliveEnemyList.clear();
    _defaultCreateNodeList.clear();
    _allCreateNodeDic.Clear();
    _waveEnemeyTotalCountDic.Clear();
    _waveRestEnemyCountDic.Clear();
    _currentWave = 0;
    _maxWave = 0;
    KeepLivingBonesOutOfContacts();

    // Nodes call RegisterEnemyCreateNode while this event is handled. It must therefore come after
    // the lists are cleared and before the loop below, which reads what they registered.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_InitEnemy));

    for (const auto& [wave, nodes] : _allCreateNodeDic) {
        _maxWave = std::max(_maxWave, wave);
        int total = 0;
        for (EnemyCreateNode* node : Live(nodes)) {
            // Two nodes of 3 and 2 enemies make a wave of 5; a negative count adds nothing instead
            // of cancelling another node's enemies.
            total += std::max(0, node->GetTotalEnemyCount());
        }
        _waveEnemeyTotalCountDic.Set(wave, total);
        _waveRestEnemyCountDic.Set(wave, total);
    }

    GameCtrl& game = GameCtrl::Instance();
    // A Boss stage may have no spawn nodes; in other stage types a missing layout is reported as
    // unplayable, unless the battle already is.
    if (_allCreateNodeDic.empty() && game.GameModel().CurrentStageType != StageType::Boss) {
        PlayerCtrl& player = PlayerCtrl::Instance();
        if (!player.BattleUnplayable()) {
            player.Unplayable("no spawn node is laid out for stage " + std::to_string(game.GameModel().CurrentStageId));
        }
    }

    // The wave counts must be in place first: a Static node may skip a spawn during this call, and
    // setting the totals afterwards would bring the skipped enemy back into the count.
    for (EnemyCreateNode* node : Live(_defaultCreateNodeList)) {
        node->StartCreateEnemy();
    }
    game.SetTotalEnemyCount(static_cast<int>(Live(_aliveEnemyList).size()));

    // Subscribed only now, so an enable signal cannot start a wave before the counts and the
    // Static nodes' first enemies are ready.
    game.GameModel().EnemyEnableAction.onValueChanged.Add(engine::Action<bool>(this, &EnemyCtrl::OnEnemyEnableAction));
    _subscribed = true;
    // The highest index plus one: nodes in waves 0 and 2 give 3 waves, of which wave 1 is empty
    // and ends as soon as it starts.
    game.SetMaxWave(_maxWave + 1);
}

// Undoes Init: stops the nodes' timers before removing the enemies, so no new ones arrive
// meanwhile. The wave number and counts keep their last values until the next Init.
void EnemyCtrl::Dispose()
{
    Unsubscribe();
    for (const auto& [wave, nodes] : _allCreateNodeDic) {
        for (EnemyCreateNode* node : Live(nodes)) {
            node->Dispose();
        }
    }
    _allCreateNodeDic.Clear();
    for (EnemyCreateNode* node : Live(_defaultCreateNodeList)) {
        node->Dispose();
    }
    _defaultCreateNodeList.clear();
    // Living and dead enemies are gathered before the lists are cleared, since afterwards nothing
    // here would refer to them. The loop then disposes those not yet disposed.
    std::vector<EnemyBase*> enemies = Live(_aliveEnemyList);
    for (EnemyBase* enemy : Live(_deadEnemyList)) {
        enemies.push_back(enemy);
    }
    _aliveEnemyList.clear();
    _deadEnemyList.clear();
    _currentWaveAliveEnemyList.clear();
    for (EnemyBase* enemy : enemies) {
        if (!enemy->HasDispose()) {
            enemy->Dispose();
        }
    }
    _inWaving = false;
    _startingWave = false;
}

void EnemyCtrl::Unsubscribe()
{
    if (_subscribed) {
        _subscribed = false;
        GameCtrl::Instance().GameModel().EnemyEnableAction.onValueChanged.Remove(
            engine::Action<bool>(this, &EnemyCtrl::OnEnemyEnableAction));
    }
}

// A Static node goes into both collections: the default list makes it spawn during Init, the wave
// dictionary makes its enemies count towards their wave.
void EnemyCtrl::RegisterEnemyCreateNode(EnemyCreateNode* node)
{
    if (node == nullptr) {
        return;
    }
    if (node->NodeType == EnemyNodeType::Static) {
        _defaultCreateNodeList.emplace_back(node);
    }
    _allCreateNodeDic[node->WaveIndex].emplace_back(node);
}

// --- waves ---

void EnemyCtrl::OnEnemyEnableAction(bool enable)
{
    if (enable) {
        StartWave();
    }
}

void EnemyCtrl::StartWave()
{
    if (_inWaving) {
        return;
    }
    _inWaving = true;
    // A death during the start (a standing bloater bursts at once) ends the wave only once the start is complete.
    _startingWave = true;
    if (!_allCreateNodeDic.ContainsKey(_currentWave)) {
        engine::Log::Warning("Wave " + std::to_string(_currentWave) + " of stage " +
                             std::to_string(GameCtrl::Instance().GameModel().CurrentStageId) +
                             " has no spawn node: it is an empty wave.");
    }
    // Picks up the enemies that were spawned ahead for this wave and have been standing until now;
    // those of later waves go on waiting.
    _currentWaveAliveEnemyList.clear();
    for (EnemyBase* enemy : Live(_aliveEnemyList)) {
        if (enemy->Alive() && enemy->WaveIndex() == _currentWave) {
            _currentWaveAliveEnemyList.emplace_back(enemy);
        }
    }
    for (EnemyBase* enemy : Live(_currentWaveAliveEnemyList)) {
        enemy->StartWalk();
    }
    // Comes before the Dynamic nodes spawn, because Register asks for an AI direction for each
    // enemy that arrives during a wave.
    AIDirectionCtrl::Instance().Init();
    // The check keeps an empty wave out of the dictionary, where indexing adds a missing key, as
    // RegisterEnemyCreateNode relies on.
    if (_allCreateNodeDic.ContainsKey(_currentWave)) {
        const std::vector<engine::Ref<EnemyCreateNode>> nodes = _allCreateNodeDic[_currentWave];
        for (EnemyCreateNode* node : Live(nodes)) {
            if (node->NodeType == EnemyNodeType::Dynamic) {
                node->StartCreateEnemy();
            }
        }
    }
    GameCtrl& game = GameCtrl::Instance();
    // Read after the nodes have started, since a spawn skipped during the start has already
    // lowered the total.
    const int total = WaveTotal(_currentWave);
    engine::Log::Info("Wave " + std::to_string(_currentWave + 1) + " of " + std::to_string(_maxWave + 1) +
                      " of stage " + std::to_string(game.GameModel().CurrentStageId) +
                      " starts: " + std::to_string(total) + " enemies.");
    game.SetCurWave(_currentWave + 1);
    game.SetCurWaveMaxEnemyNum(total);
    // Includes enemies of this wave that died before or during its start: a total of 6 with 4 left
    // gives 2. A skipped spawn lowers both numbers and so does not show as a kill.
    game.SetCurWaveKillEnemyNum(std::max(0, total - RestOf(_currentWave)));
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::zombieShout, false, 1.0f);
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_StartWave));
    _startingWave = false;
    // Makes up for the end that CountDown held back during the start, and also ends a wave with no
    // enemies. `_inWaving` is asked again because a Dispose during the calls above would have
    // cleared it.
    if (_inWaving && RestOf(_currentWave) <= 0) {
        EndWave();
    }
}

void EnemyCtrl::EndWave()
{
    // Both changes come before the event and StartNextWave: StartWave returns at once while
    // `_inWaving` is set, and it reads `_currentWave` to choose its nodes.
    _inWaving = false;
    _currentWave += 1;
    AIDirectionCtrl::Instance().Dispose();
    GameCtrl& game = GameCtrl::Instance();
    EventDispatcher& events = EventDispatcher::Instance();
    // With `_maxWave` 2, ending wave 1 makes `_currentWave` 2 and the last wave follows; ending
    // that one makes it 3 and the stage is won.
    if (_maxWave >= _currentWave) {
        events.TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Show_Next_Wave));
        game.StartNextWave();
        return;
    }
    // Clearing the waves of a Boss stage does not win it; no success is raised from here.
    if (game.GameModel().CurrentStageType == StageType::Boss) {
        return;
    }
    events.TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Page_Show_Mission_Success));
    game.GameSuccess();
}

// --- enemies ---

void EnemyCtrl::Register(EnemyBase* enemy)
{
    if (enemy == nullptr) {
        return;
    }
    // Outside a wave the enemy is only listed and stays put until StartWave sets its wave walking.
    if (_inWaving) {
        enemy->StartWalk();
        AIDirectionCtrl::Instance().CreateAIDirection(enemy);
    }
    _aliveEnemyList.emplace_back(enemy);
}

void EnemyCtrl::OnEnemyDie(EnemyBase* enemy)
{
    if (enemy == nullptr) {
        return;
    }
    GameCtrl& game = GameCtrl::Instance();
    game.OnKillEnemy();
    const int wave = enemy->WaveIndex();
    // Kills of another wave are left out of the current wave's number; StartWave works them out
    // from the counts when that wave begins.
    if (_inWaving && wave == _currentWave) {
        game.AddCurWaveKillEnemyNum(1);
    }
    Remove(_aliveEnemyList, enemy);
    Remove(_currentWaveAliveEnemyList, enemy);
    _deadEnemyList.emplace_back(enemy);
    // Comes last because it may end the wave and with it the stage, by which time the enemy must
    // have moved to the dead list.
    CountDown(wave);
}

void EnemyCtrl::OnEnemySkipped(int waveIndex)
{
    if (_waveEnemeyTotalCountDic.ContainsKey(waveIndex)) {
        // Lowers the total as CountDown lowers the rest, so a wave of 5 with one skip needs 4
        // kills and shows 4 as its maximum.
        _waveEnemeyTotalCountDic[waveIndex] = std::max(0, _waveEnemeyTotalCountDic[waveIndex] - 1);
    }
    if (_inWaving && waveIndex == _currentWave) {
        GameCtrl::Instance().SetCurWaveMaxEnemyNum(WaveTotal(waveIndex));
    }
    CountDown(waveIndex);
}

void EnemyCtrl::CountDown(int waveIndex)
{
    if (_waveRestEnemyCountDic.ContainsKey(waveIndex)) {
        _waveRestEnemyCountDic[waveIndex] -= 1;
    }
    // Only the current wave can end here. An enemy of a later wave that dies early just lowers
    // that wave's rest, which StartWave checks when its turn comes.
    if (_inWaving && !_startingWave && waveIndex == _currentWave && RestOf(waveIndex) <= 0) {
        EndWave();
    }
}

// --- queries ---

std::vector<EnemyBase*> EnemyCtrl::AliveEnemyList() const
{
    return Live(_aliveEnemyList);
}

std::vector<EnemyBase*> EnemyCtrl::CurrentWaveAliveEnemyList() const
{
    return Live(_currentWaveAliveEnemyList);
}

int EnemyCtrl::RestOf(int waveIndex) const
{
    const int* rest = _waveRestEnemyCountDic.Find(waveIndex);
    // A wave without nodes has no entry and counts as 0 left, which lets StartWave end it at once.
    return rest != nullptr ? *rest : 0;
}

int EnemyCtrl::CurrentWaveRestEnemyCount() const
{
    return RestOf(_currentWave);
}

// True in the final wave once at most one enemy is left to kill, unspawned ones included: with one
// alive and two still to come the rest is 3 and the answer is no. LastBulletCtrl asks this through
// the query set in Init.
bool EnemyCtrl::IsLastEnemy() const
{
    return CurrentWaveRestEnemyCount() <= 1 && _currentWave >= _maxWave;
}

int EnemyCtrl::WaveTotal(int waveIndex) const
{
    const int* total = _waveEnemeyTotalCountDic.Find(waveIndex);
    return total != nullptr ? *total : 0;
}

// Adds up the nodes of all waves that still exist; a Static node counts once, since the default
// list is not read.
int EnemyCtrl::NodeCount() const
{
    int count = 0;
    for (const auto& [wave, nodes] : _allCreateNodeDic) {
        count += static_cast<int>(Live(nodes).size());
    }
    return count;
}

} // namespace Tarnwood
