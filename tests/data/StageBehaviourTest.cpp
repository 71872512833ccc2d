// Every stage id of the normal, sniper and bounty tables in the scene its row names, as the battle sees it: the scene
// is loaded through the engine's loader with the battle's behaviours, the battle's own collection events are sent for
// the stage, and what registers must make a playable stage: a path with distinct indices and a fighting stop per
// wave, spawn nodes whose waves run from 0 without gaps, walks with their jumps landing below, enemies with their
// stage rows, the boss with its rows, the helicopter, moving scenery with its target, and props of the scene's stages.

#include "tests/data/DataTestSupport.h"

#include "battle/boss/BossCreater.h"
#include "battle/enemy/EnemyCreateNode.h"
#include "battle/enemy/EnemyCtrl.h"
#include "battle/enemy/EnemyPathNode.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/scene/EnvAction_SimpleMove.h"
#include "battle/scene/Explosive.h"
#include "battle/scene/Helicopter.h"
#include "core/events/EventDispatcher.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;

/// The serialised field `name` of a behaviour, read as the scene loader writes it.
template <class T, class C> T FieldOf(const C& component, std::string_view name)
{
    T out{};
    component.VisitFields([&](std::string_view field, const auto& value) {
        if constexpr (std::is_convertible_v<std::decay_t<decltype(value)>, T>) {
            if (field == name) {
                out = value;
            }
        }
    });
    return out;
}

template <class C> std::vector<C*> AllOf(engine::Scene* scene)
{
    std::vector<C*> out;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        for (C* c : root->GetComponentsInChildren<C>(true)) {
            out.push_back(c);
        }
    }
    return out;
}

struct Stage
{
    int id = 0;
    StageType type = StageType::Normal;
    std::string scene;
};

std::vector<Stage> AllStages()
{
    std::vector<Stage> out;
    for (const auto& s : Data().stages) {
        out.push_back({s.id, s.stageType, s.sceneName});
    }
    for (const auto& s : Data().snipeStages) {
        out.push_back({s.id, StageType::Snipe, s.sceneName});
    }
    for (const auto& s : Data().offerStages) {
        out.push_back({s.id, s.stageType, s.sceneName});
    }
    return out;
}

/// The enemy rows a spawn node can draw.
std::vector<int> EnemiesOf(const EnemyCreateNode& node)
{
    if (node.EnemyId > 0) {
        return {node.EnemyId};
    }
    const auto picks = FieldOf<std::vector<int>>(node, "_enemyRandomIdList");
    if (!picks.empty()) {
        return picks;
    }
    std::vector<int> random;
    for (const auto& row : Data().enemies) {
        if (row.enableRandom) {
            random.push_back(row.id);
        }
    }
    return random;
}

class StageBehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Data();
        engine::Resources::Clear();
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
        engine::SetupResources(*runtime_, BuildAssets());
    }
    void TearDown() override
    {
        runtime_->Quit();
        runtime_.reset();
        engine::Resources::Clear();
        engine::LayerMask::ResetDefaults();
    }

    std::unique_ptr<engine::Runtime> runtime_;
};

void CheckPath(const Stage& stage, size_t waves)
{
    PlayerCtrl& player = PlayerCtrl::Instance();
    player.InitPathNode();
    const std::vector<PlayerPathNode*> path = player.PathNodes();
    ASSERT_FALSE(path.empty()) << "no path node registers";
    std::set<int> indices;
    size_t prepares = 0;
    for (PlayerPathNode* node : path) {
        EXPECT_TRUE(indices.insert(node->Index).second) << "index " << node->Index << " twice";
        prepares += node->ArriveActionType == ArriveActionType::Prepare;
        if (node->ArriveActionType == ArriveActionType::WaitEnvAction) {
            const auto* action = node->GetGameObject()->GetComponent<EnvAction_SimpleMove>();
            ASSERT_NE(action, nullptr) << node->GetGameObject()->Name() << " waits for no action";
            EXPECT_NE(FieldOf<engine::Ref<engine::Transform>>(*action, "_actionTarget").Get(), nullptr)
                << node->GetGameObject()->Name() << ": an action without its target";
        }
    }
    EXPECT_GE(prepares, 1u) << "no fighting stop";
    if (waves > 0) {
        EXPECT_TRUE(prepares == 1 || prepares == waves) << prepares << " fighting stops for " << waves << " waves";
    }
}

/// The waves of the stage's spawn nodes (after the collection event), checked node by node.
std::set<int> CheckSpawns(const Stage& stage, engine::Scene* scene)
{
    std::set<int> waves;
    size_t registered = 0;
    for (EnemyCreateNode* node : AllOf<EnemyCreateNode>(scene)) {
        if (node->Level != stage.id) {
            continue;
        }
        ++registered;
        const std::string name = node->GetGameObject()->Name();
        waves.insert(node->WaveIndex);
        EXPECT_GE(node->TotalEnemyCount, 1) << name;
        const auto& walk = node->NodeArray();
        EXPECT_FALSE(walk.empty()) << name << " has no walk";
        for (size_t i = 0; i < walk.size(); ++i) {
            engine::Transform* step = walk[i].Get();
            if (step == nullptr) {
                ADD_FAILURE() << name << ": a lost walk node";
                continue;
            }
            const auto* jump = step->GetGameObject()->GetComponent<EnemyPathNode>();
            if (jump == nullptr || jump->ActionType != EnemyActionType::JumpDown) {
                continue;
            }
            EXPECT_LT(i + 1, walk.size()) << name << ": nothing after the jump";
            engine::Transform* landing = jump->_downPos.Get();
            if (landing == nullptr) {
                ADD_FAILURE() << name << ": a jump without its landing";
                continue;
            }
            EXPECT_LT(landing->Position().y, step->Position().y - 0.5f) << name << ": the landing is not below";
        }
        for (int enemy : EnemiesOf(*node)) {
            bool hasRow = false;
            for (const auto& row : Data().enemies) {
                hasRow = hasRow || row.id == enemy;
            }
            EXPECT_TRUE(hasRow) << name << ": no enemy row " << enemy;
            bool hasStageRow = false;
            for (const auto& row : Data().enemyStages) {
                hasStageRow = hasStageRow || (row.enemyId == enemy && row.stageId == stage.id);
            }
            EXPECT_TRUE(hasStageRow) << name << ": enemy " << enemy << " has no stage row";
        }
    }
    EXPECT_EQ(static_cast<int>(registered), EnemyCtrl::Instance().NodeCount()) << "registered spawn nodes";
    int expected = 0;
    for (int wave : waves) {
        EXPECT_EQ(wave, expected++) << "waves run from 0 without gaps";
    }
    if (stage.type != StageType::Boss) {
        EXPECT_FALSE(waves.empty()) << "no spawn node registers";
    }
    return waves;
}

void CheckStageObjects(const Stage& stage, engine::Scene* scene)
{
    int bosses = 0;
    for (BossCreater* creator : AllOf<BossCreater>(scene)) {
        bosses += creator->StageId() == stage.id;
    }
    int helicopters = 0;
    for (Helicopter* helicopter : AllOf<Helicopter>(scene)) {
        helicopters += FieldOf<int>(*helicopter, "_stageId") == stage.id;
    }
    EXPECT_EQ(bosses, stage.type == StageType::Boss ? 1 : 0) << "boss creators";
    EXPECT_EQ(helicopters, stage.type == StageType::Copter ? 1 : 0) << "helicopters";
    if (stage.type == StageType::Boss) {
        const BossStageConfig* row = nullptr;
        for (const auto& r : Data().bossStages) {
            row = r.stageId == stage.id ? &r : row;
        }
        ASSERT_NE(row, nullptr) << "no boss stage row";
        bool boss = false;
        for (const auto& r : Data().bosses) {
            boss = boss || r.id == row->id;
        }
        EXPECT_TRUE(boss) << "no boss row " << row->id;
    }
}

TEST_F(StageBehaviourTest, EveryStageRegistersAPlayablePathWavesAndWhatItsTypeNeeds)
{
    std::map<std::string, std::set<int>> stagesOfScene;
    for (const Stage& stage : AllStages()) {
        stagesOfScene[stage.scene].insert(stage.id);
    }
    GameCtrl& game = GameCtrl::Instance();
    for (const Stage& stage : AllStages()) {
        SCOPED_TRACE(stage.scene + ", stage " + std::to_string(stage.id));
        // Each battle loads its scene afresh: registration takes an additional level as the node's own.
        ASSERT_TRUE(runtime_->Scenes().LoadSceneNow("Scenes/" + stage.scene));
        engine::Scene* scene = runtime_->Scenes().GetActiveScene();
        ASSERT_NE(scene, nullptr);
        game.SetCurrentStageTypeAndId(stage.type, stage.id);
        EnemyCtrl::Instance().Dispose();
        EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_InitEnemy));
        const std::set<int> waves = CheckSpawns(stage, scene);
        CheckPath(stage, waves.size());
        CheckStageObjects(stage, scene);
        EnemyCtrl::Instance().Dispose();
        PlayerCtrl::Instance().Dispose();
    }
    // Props name only stages their scene serves.
    for (const auto& [sceneName, ids] : stagesOfScene) {
        ASSERT_TRUE(runtime_->Scenes().LoadSceneNow("Scenes/" + sceneName));
        for (Explosive* prop : AllOf<Explosive>(runtime_->Scenes().GetActiveScene())) {
            EXPECT_FALSE(prop->StageIdArray.empty()) << sceneName << ": " << prop->GetGameObject()->Name();
            for (int id : prop->StageIdArray) {
                EXPECT_TRUE(ids.count(id))
                    << sceneName << ": " << prop->GetGameObject()->Name() << " names stage " << id;
            }
        }
    }
}

} // namespace
