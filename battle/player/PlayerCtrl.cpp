/*
 * Holds the path and the character of one battle. InitPlayer raises an event during which the
 * nodes register themselves, sorts them and creates the character at the first; StartBehavior then
 * hands it that node. From there the cursor moves through SetNextNode, called either by
 * MoveToNextNode or by the character itself when it runs on without a stop. Each failure of the
 * set-up goes to Unplayable, whose flag makes StartBehavior and MoveToNextNode return early until
 * Dispose or the next InitPlayer clears it.
 */
#include "battle/player/PlayerCtrl.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerPathNode.h"
#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameCtrl.h"
#include "platform/assets/PrefabPath.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

PlayerCharacterController* PlayerCtrl::Player() const
{
    return _player.Get();
}

PlayerPathNode* PlayerCtrl::CurrentNode() const
{
    return _currentNode.Get();
}

// Nodes whose Ref has become null are left out, so a position in this list need not match
// CurrentNodeIndex.
std::vector<PlayerPathNode*> PlayerCtrl::PathNodes() const
{
    std::vector<PlayerPathNode*> nodes;
    for (const engine::Ref<PlayerPathNode>& ref : _pathNodeList) {
        if (PlayerPathNode* node = ref.Get()) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

// Each step needs the one before: the character is placed at the first node, and Init is called on
// the character just made.
void PlayerCtrl::InitPlayer()
{
    _unplayable = false;
    InitPathNode();
    if (_currentNode.Get() == nullptr) {
        Unplayable("no path node is laid out for stage " +
                   std::to_string(GameCtrl::Instance().GameModel().CurrentStageId));
        return;
    }
    if (!CreatePlayer()) {
        Unplayable("the player character cannot be made");
        return;
    }
    if (!_player.Get()->Init()) {
        Unplayable("the player has no weapon to fight with");
    }
}

void PlayerCtrl::InitPathNode()
{
    // Emptied first, or a second collection would add to the nodes of the last one.
    _pathNodeList.clear();
    // The nodes have to call RegisterPathNode while this event is raised, since the sort follows
    // directly.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_Game_InitPlayerPath));
    std::stable_sort(_pathNodeList.begin(), _pathNodeList.end(),
                     [](const engine::Ref<PlayerPathNode>& a, const engine::Ref<PlayerPathNode>& b) {
                         // Both Refs are read without a check, so the list must hold only live
                         // nodes here; RegisterPathNode keeps null out.
                         return a.Get()->Index < b.Get()->Index;
                     });
    _currentNodeIndex = 0;
    // An empty path gives a null node, which InitPlayer takes as unplayable.
    _currentNode = _pathNodeList.empty() ? nullptr : _pathNodeList.front();
}

void PlayerCtrl::RegisterPathNode(PlayerPathNode* node)
{
    if (node != nullptr) {
        _pathNodeList.emplace_back(node);
    }
}

bool PlayerCtrl::CreatePlayer()
{
    PlayerPathNode* node = _currentNode.Get();
    if (node == nullptr) {
        return false;
    }
    const std::string path = PrefabPath::playerPath + "Player";
    // Checked before anything is created, so that a missing template leaves no empty PlayerRoot in
    // the scene.
    if (engine::Resources::Load<engine::Prefab>(path) == nullptr) {
        engine::Log::Error("No player template at '" + path + "'.");
        return false;
    }
    engine::GameObject* root = engine::GameObject::Create("PlayerRoot");
    engine::GameObject* model = engine::PoolManager::Instance().Get(path);
    if (model == nullptr) {
        return false;
    }
    engine::Transform* t = model->GetTransform();
    t->SetPosition(node->Position());
    t->SetLocalEulerAngles(node->EulerAngle());
    t->SetParent(root->GetTransform(), true);
    _player = model->GetComponent<PlayerCharacterController>();
    if (_player.Get() == nullptr) {
        engine::Log::Error("The player template '" + path + "' has no PlayerCharacterController.");
        return false;
    }
    return true;
}

void PlayerCtrl::StartBehavior()
{
    PlayerCharacterController* player = _player.Get();
    if (_unplayable || player == nullptr) {
        return;
    }
    engine::Log::Info("Stage " + std::to_string(GameCtrl::Instance().GameModel().CurrentStageId) + " starts on " +
                      std::to_string(_pathNodeList.size()) + " path nodes.");
    // StartMotion has to come first, because arriving at the first node can already change the
    // state and start a run.
    player->StartMotion();
    player->StartFirstNode(_currentNode.Get());
}

// With three nodes the index goes 0, 1, 2 and then 3, where the range check fails and the third
// node stays current. The index itself keeps counting, so it can lie past the end of the list.
PlayerPathNode* PlayerCtrl::SetNextNode()
{
    _currentNodeIndex += 1;
    if (_currentNodeIndex >= 0 && _currentNodeIndex < static_cast<int>(_pathNodeList.size())) {
        _currentNode = _pathNodeList[static_cast<size_t>(_currentNodeIndex)];
    }
    return _currentNode.Get();
}

void PlayerCtrl::MoveToNextNode()
{
    PlayerCharacterController* player = _player.Get();
    // Tested before SetNextNode, so the cursor does not move when there is nobody to send.
    if (_unplayable || player == nullptr) {
        return;
    }
    PlayerPathNode* node = SetNextNode();
    if (node != nullptr) {
        player->MoveToNextNode(node);
    }
}

// The nodes and the cursor are kept; the next InitPathNode replaces them.
void PlayerCtrl::Dispose()
{
    if (PlayerCharacterController* player = _player.Get()) {
        player->Dispose();
    }
    _player = nullptr;
    _unplayable = false;
}

void PlayerCtrl::Unplayable(const std::string& why)
{
    _unplayable = true;
    engine::Log::Error("This battle cannot be played: " + why + ". It is left without a result.");
    // Left on the next frame, so that the battle procedure's entry finishes first.
    const int64_t frame = engine::Time::FrameCount();
    // A second reason replaces the first watch, so the exit is asked for once.
    _exitWatch.Destroy();
    _exitWatch = ArcadeFramework::Extension::AddUpdateListener(
        this, ArcadeFramework::UpdaterType::Update,
        engine::Func<bool>([frame] { return engine::Time::FrameCount() > frame; }), engine::Action<>(),
        engine::Action<>([] {
            GameCtrl& game = GameCtrl::Instance();
            // The battle may have been left by other means in the meantime; then the procedure is
            // not changed again.
            if (game.CurrentProcedure() == GameProcedureState::Game) {
                game.ChangeProcedure(GameProcedureState::ExitGame);
            }
        }));
}

} // namespace Tarnwood
