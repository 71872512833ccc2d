/*
 * Spawns a fixed number of enemies at one place, for one wave of the stages it belongs to. The
 * init event makes a matching node record its path and register with EnemyCtrl, which later calls
 * StartCreateEnemy. From there a delay timer and a series timer lead to CreateEnemy, where each
 * attempt counts as spawned, even one that fails. Failed attempts are reported to EnemyCtrl, so
 * the wave does not wait for enemies that will never appear.
 */
#include "battle/enemy/EnemyCreateNode.h"

#include "battle/enemy/EnemyBase.h"
#include "battle/enemy/EnemyCtrl.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/EnemyMgr.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/PrefabPath.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<EnemyCreateNode, engine::Behaviour>("Tarnwood.EnemyCreateNode");

} // namespace

void EnemyCreateNode::Awake()
{
    // The flag pairs one AddListener with one RemoveListener, so a repeated Awake does not make
    // the node register twice for one event.
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_InitEnemy,
                                                EventHandler(this, &EnemyCreateNode::OnInitEnemy));
    }
}

void EnemyCreateNode::OnDestroy()
{
    Dispose();
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_InitEnemy,
                                                   EventHandler(this, &EnemyCreateNode::OnInitEnemy));
    }
}

void EnemyCreateNode::OnInitEnemy(const BaseEventArgs&)
{
    const int stage = GameCtrl::Instance().GameModel().CurrentStageId;
    if (stage == Level) {
        Register();
    } else if (std::find(AdditionalLevel.begin(), AdditionalLevel.end(), stage) != AdditionalLevel.end()) {
        // A node with Level 3 and AdditionalLevel {7} becomes a Level 7 node in stage 7, and
        // CreateEnemy's error text then names stage 7.
        Level = stage;
        Register();
    }
}

void EnemyCreateNode::Register()
{
    _nodePosArray.clear();
    for (const engine::Ref<engine::Transform>& ref : _nodeArray) {
        engine::Transform* t = ref.Get();
        // An empty path entry takes the node's own position instead of being left out, so both
        // arrays keep the same length and order when they are handed to the enemy's Init.
        _nodePosArray.push_back(t != nullptr ? t->Position() : GetTransform()->Position());
    }
    // Starts the count afresh for each battle; StartCreateSeries subtracts it from the total, so
    // an old count would shorten the new series.
    _hasCreateEnemyCount = 0;
    EnemyCtrl::Instance().RegisterEnemyCreateNode(this);
}

void EnemyCreateNode::StartCreateEnemy()
{
    if (TotalEnemyCount <= 0) {
        return;
    }
    if (CreateDelay <= 0.0f) {
        // The first enemy is made within this call, so a caller finds it as soon as the call
        // returns. With a total of 5 the series then makes the other 4; with a total of 1 no timer
        // is started.
        CreateEnemy();
        if (TotalEnemyCount - _hasCreateEnemyCount > 0) {
            StartCreateSeries();
        }
        return;
    }
    // Ends an earlier delay before its handle is overwritten; otherwise Dispose could no longer
    // reach that timer and it would start a series of its own.
    _delayTimer.ForceEnd();
    _delayTimer = ArcadeFramework::Extension::StartTimer(this, CreateDelay, 1, nullptr, engine::Action<>([this] {
                                                             _delayTimer.Reset();
                                                             StartCreateSeries();
                                                         }));
}

void EnemyCreateNode::StartCreateSeries()
{
    // Counts attempts, not living enemies: a skipped spawn uses up its place and is not tried
    // again.
    const int rest = TotalEnemyCount - _hasCreateEnemyCount;
    if (rest <= 0) {
        return;
    }
    _createTimer.ForceEnd();
    _createTimer =
        ArcadeFramework::Extension::StartTimer(this, CreateInterval, rest, engine::Action<>([this] { CreateEnemy(); }),
                                               engine::Action<>([this] { _createTimer.Reset(); }));
}

void EnemyCreateNode::Dispose()
{
    _delayTimer.ForceEnd();
    _delayTimer.Reset();
    _createTimer.ForceEnd();
    _createTimer.Reset();
}

// A positive EnemyId wins over the random list, and the list over the pick from all the config
// manager offers. The result can be null, which CreateEnemy turns into a skip.
std::shared_ptr<const EnemyConfig> EnemyCreateNode::ChooseConfig() const
{
    EnemyMgr& enemies = EnemyMgr::Instance();
    if (EnemyId > 0) {
        return enemies.GetEnemyConfig(EnemyId);
    }
    if (!_enemyRandomIdList.empty()) {
        // The pick is used directly as an index, so this relies on Range leaving out its upper
        // bound: three ids must give 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(_enemyRandomIdList.size()));
        return enemies.GetEnemyConfig(_enemyRandomIdList[static_cast<size_t>(pick)]);
    }
    return enemies.GetRandomEnemyConfig();
}

// Checks the enemy row, the stage row and the template in that order before taking anything from
// the pool, so those failures leave nothing to give back. Only a template without an EnemyBase
// fails after the object is taken.
EnemyBase* EnemyCreateNode::CreateEnemy()
{
    _hasCreateEnemyCount += 1;
    const std::string where = "Spawn node '" + GetGameObject()->Name() + "' (stage " + std::to_string(Level) +
                              ", wave " + std::to_string(WaveIndex) + ")";
    // Every failure leaves through here. OnEnemySkipped may end the running wave, so nothing is
    // done after it but returning null.
    auto skip = [&](const std::string& why) -> EnemyBase* {
        engine::Log::Error(where + ": " + why + "; the enemy is skipped.");
        EnemyCtrl::Instance().OnEnemySkipped(WaveIndex);
        return nullptr;
    };
    std::shared_ptr<const EnemyConfig> config = ChooseConfig();
    if (config == nullptr) {
        return skip(EnemyId > 0 ? "no enemy row " + std::to_string(EnemyId) : "no enemy row to pick at random");
    }
    const int stageId = GameCtrl::Instance().GameModel().CurrentStageId;
    // Looks the stage row up by the chosen row's id, since EnemyId is 0 or less when the enemy was
    // picked at random.
    std::shared_ptr<const EnemyStageConfig> stageConfig = EnemyMgr::Instance().GetEnemyStageConfig(config->id, stageId);
    if (stageConfig == nullptr) {
        return skip("enemy " + std::to_string(config->id) + " has no stage row for stage " + std::to_string(stageId));
    }
    const std::string path = PrefabPath::enemyPath + config->prefabName;
    if (engine::Resources::Load<engine::Prefab>(path) == nullptr) {
        return skip("no enemy template at '" + path + "'");
    }
    engine::Transform* t = GetTransform();
    engine::GameObject* go = engine::PoolManager::Instance().Get(path, nullptr, t->Position(), t->Rotation());
    EnemyBase* enemy = go != nullptr ? go->GetComponent<EnemyBase>() : nullptr;
    if (enemy == nullptr) {
        if (go != nullptr) {
            // The object is already out of the pool and no enemy will own it, so it goes back
            // before the skip.
            engine::PoolManager::Instance().Return(go);
        }
        return skip("the template '" + path + "' has no enemy");
    }
    enemy->Init(config, stageConfig, WaveIndex, _nodePosArray, _nodeArray, ActionType);
    return enemy;
}

} // namespace Tarnwood
