#pragma once

// The boss tests' stage: the enemies' test stage with the boss tables read and stage 12's boss made as a battle
// makes it, 15 m ahead of the player's stop and facing it.

#include "tests/battle/enemy/EnemyStageTest.h"

#include "battle/boss/BossCreater.h"
#include "battle/boss/BossCtrl.h"
#include "battle/boss/BossTypes.h"
#include "battle/boss/CloseBoss.h"
#include "battle/boss/WeakPointGroupView.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/bones/AnimatorBoneData.h"
#include "battle/enemy/bones/AnimatorBones.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/view/fx/UIDamageFx.h"
#include "core/events/EventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/rows/BossStageConfig.h"
#include "game/flow/GameCtrl.h"
#include "ui/controller/UIController.h"

#include <functional>

namespace battletest {

using namespace Tarnwood;
using engine::Vector3;

constexpr int kBossStage = 12; // the butcher: attacks [left, right], one weak point per attack, health 1500

class BossStageTest : public EnemyStageTest
{
protected:
    void SetUp() override
    {
        EnemyStageTest::SetUp();
        BossConfigMgr::Instance().Init();
    }
    void TearDown() override
    {
        EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_Exit));
        EnemyStageTest::TearDown();
    }

    // Stage 12 (or boss stage `stage`) with the player at its stop (and what `layOut` adds) and a creator 15 m ahead
    // facing it; the boss made as a battle makes it.
    CloseBoss* MakeBoss(const std::function<void()>& layOut = nullptr, int stage = kBossStage)
    {
        MakeEnemyStage(stage);
        if (layOut) {
            layOut();
        }
        GameCtrl& game = GameCtrl::Instance();
        game.GameModel().BossMaxHealth = Row().health;
        engine::GameObject* go = engine::GameObject::Create("Boss");
        // Off centre by half its stride, so that the player's straight view meets a leg.
        go->GetTransform()->SetPosition(Vector3(0.28f, 0, 15));
        go->GetTransform()->SetLocalEulerAngles(Vector3(0, 180, 0));
        go->AddComponent<BossCreater>()->SetStageId(stage);
        Frame();
        // The battle procedure's order: the player, the waves, the boss, then the player's behaviour.
        PlayerCtrl::Instance().InitPlayer();
        EnemyCtrl::Instance().Init();
        BossCtrl::Instance().CreateBoss();
        CloseBoss* boss = BossCtrl::Instance().CurrentBoss();
        created_ = boss != nullptr && !boss->EnableBehavior;
        PlayerCtrl::Instance().StartBehavior();
        Frame();
        return boss;
    }
    // Whether the boss was made waiting (behaviour off) before the player started.
    bool created_ = false;
    static const BossStageConfig& Row() { return *BossCtrl::Instance().GetCurrentBossConfig(); }
    static void StartWave()
    {
        EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_StartWave));
    }
    static AnimatorBoneData* Bone(CloseBoss* boss, BonesGroupType group)
    {
        for (AnimatorBoneData* bone : boss->Bones()->Bones()) {
            if (bone->GroupType == group) {
                return bone;
            }
        }
        return nullptr;
    }
    static WeakPointGroupView* View(CloseBoss* boss, WeakPointGroupShowConditionType condition)
    {
        for (WeakPointGroupView* view : boss->AllWeakPointGroups()) {
            if (view->ConditionType == condition) {
                return view;
            }
        }
        return nullptr;
    }
    // Frames until the boss is in the weak window of its current attack.
    bool RunUntilWeakWindow(CloseBoss* boss, float seconds)
    {
        return RunUntil([&] { return !boss->ActiveWeakPointGroups().empty(); }, seconds);
    }
    static int Numbers()
    {
        int n = 0;
        for (UIDamageFx* fx :
             UIController::Instance()->GameRoot()->GetGameObject()->GetComponentsInChildren<UIDamageFx>()) {
            n += fx->IsStarted() ? 1 : 0;
        }
        return n;
    }
};

} // namespace battletest
