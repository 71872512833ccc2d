/*
 * Places a stage's boss in the scene and removes it again. Awake subscribes to two events. The
 * create event looks up the stage row, then the boss row, takes the prefab from the pool,
 * registers the boss with BossCtrl and initialises it; the exit event disposes it, pools it and
 * clears the references. A missing row or template is logged and leaves no boss, which
 * BossCtrl::CreateBoss then notices.
 */
#include "battle/boss/BossCreater.h"

#include "battle/boss/BossCtrl.h"
#include "battle/boss/CloseBoss.h"
#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/BossConfigMgr.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/PrefabPath.h"

#include <string>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<BossCreater, engine::Behaviour>("Tarnwood.BossCreater");

} // namespace

void BossCreater::Awake()
{
    // The flag pairs each subscription with one removal, so a repeated Awake adds no second
    // handler.
    if (!_listening) {
        _listening = true;
        EventDispatcher& events = EventDispatcher::Instance();
        events.AddListener(EnumEventType::Event_Boss_Create, EventHandler(this, &BossCreater::OnCreateBoss));
        events.AddListener(EnumEventType::Event_Game_Exit, EventHandler(this, &BossCreater::OnGameExit));
    }
}

void BossCreater::OnDestroy()
{
    if (_listening) {
        _listening = false;
        EventDispatcher& events = EventDispatcher::Instance();
        events.RemoveListener(EnumEventType::Event_Boss_Create, EventHandler(this, &BossCreater::OnCreateBoss));
        events.RemoveListener(EnumEventType::Event_Game_Exit, EventHandler(this, &BossCreater::OnGameExit));
    }
}

void BossCreater::OnCreateBoss(const BaseEventArgs&)
{
    // Several creators may hear the same event; each answers only for its own stage.
    if (GameCtrl::Instance().GameModel().CurrentStageId != _stageId) {
        return;
    }
    const std::shared_ptr<const BossStageConfig> stageRow = BossCtrl::Instance().GetCurrentBossConfig();
    if (stageRow == nullptr) {
        engine::Log::Error("Boss stage " + std::to_string(_stageId) + " has no boss-stage row: no boss.");
        return;
    }
    // The stage row's id is the key to the boss row. The boss row gives only the prefab name; Init
    // receives the stage row.
    const std::shared_ptr<const BossConfig> bossRow = BossConfigMgr::Instance().GetBossConfig(stageRow->id);
    if (bossRow == nullptr) {
        engine::Log::Error("Boss stage " + std::to_string(_stageId) + " has no boss row " +
                           std::to_string(stageRow->id) + ": no boss.");
        return;
    }
    const std::string path = std::string(PrefabPath::bossPath.c_str()) + bossRow->prefabName;
    engine::GameObject* go = engine::PoolManager::Instance().Get(path, GetTransform());
    CloseBoss* boss = go != nullptr ? go->GetComponent<CloseBoss>() : nullptr;
    if (boss == nullptr) {
        engine::Log::Error("No boss template at '" + path + "' (or it has no CloseBoss): no boss.");
        // An object that lacks a CloseBoss was still taken from the pool, so it has to go back.
        if (go != nullptr) {
            engine::PoolManager::Instance().Return(go);
        }
        return;
    }
    go->SetActive(true);
    engine::Transform* t = go->GetTransform();
    t->SetParent(GetTransform(), false);
    // A pooled boss may carry a pose from its last use; zeroing the local values stands it exactly
    // on the creator.
    t->SetLocalEulerAngles(engine::Vector3::zero);
    t->SetLocalScale(engine::Vector3::one);
    t->SetLocalPosition(engine::Vector3::zero);
    _boss = boss;
    BossCtrl::Instance().SetCurrentBoss(boss);
    boss->Init(stageRow);
}

void BossCreater::OnGameExit(const BaseEventArgs&)
{
    if (CloseBoss* boss = _boss.Get()) {
        boss->Dispose();
        engine::PoolManager::Instance().Return(boss->GetGameObject());
        // Cleared only while it still points to this boss, so one registered since by another
        // creator stays.
        if (BossCtrl::Instance().CurrentBoss() == boss) {
            BossCtrl::Instance().SetCurrentBoss(nullptr);
        }
    }
    _boss = nullptr;
}

} // namespace Tarnwood
