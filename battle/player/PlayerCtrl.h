#pragma once

#include "core/base/Singleton.h"
#include "core/update/UpdateEvent.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Tarnwood {

class PlayerCharacterController;
class PlayerPathNode;

/// The player's side of a battle: collects the path nodes of the current stage, creates the character
/// ("Prefabs/Models/Player/Player", from the object pool) at the first node, starts its behaviour, sends it on to
/// the next node after each wave, and disposes it when the battle is left.
///
/// A battle that cannot be played (no node registers for the stage, the template is missing or lacks its
/// controller, no weapon can be taken into the hand) is logged and left on the next frame through the exit
/// procedure, nothing recorded; until the character is disposed, the other calls of the battle do nothing.
/// Main thread only.
class PlayerCtrl : public Singleton<PlayerCtrl>
{
public:
    /// The nodes, then the character at the first one, then its set-up.
    void InitPlayer();
    /// Collects and sorts the nodes of the current stage (event 28); nodes of equal Index keep their scene order.
    void InitPathNode();
    /// Adds a node (nodes call this while the path is collected).
    void RegisterPathNode(PlayerPathNode* node);
    /// Places the character at the current node under a new "PlayerRoot"; false when it cannot be made.
    bool CreatePlayer();
    /// Starts the character's behaviour and its first node.
    void StartBehavior();
    /// Moves the cursor to the next node; past the end the last node stays current. Answers the current node.
    PlayerPathNode* SetNextNode();
    /// Sends the character on to the next node.
    void MoveToNextNode();
    /// Disposes the character and forgets it.
    void Dispose();

    /// The character, or null outside a battle.
    PlayerCharacterController* Player() const;
    /// The collected nodes, in path order.
    std::vector<PlayerPathNode*> PathNodes() const;
    /// The cursor, and the node under it.
    int CurrentNodeIndex() const { return _currentNodeIndex; }
    PlayerPathNode* CurrentNode() const;
    /// Whether this battle was found unplayable (and is being left).
    bool BattleUnplayable() const { return _unplayable; }
    /// Marks the battle unplayable for the reason `why` (logged) and leaves it on the next frame through the exit
    /// procedure, nothing recorded.
    void Unplayable(const std::string& why);

private:
    friend class Singleton<PlayerCtrl>;
    PlayerCtrl() = default;

    std::vector<engine::Ref<PlayerPathNode>> _pathNodeList;
    int _currentNodeIndex = 0;
    engine::Ref<PlayerPathNode> _currentNode;
    engine::Ref<PlayerCharacterController> _player;
    bool _unplayable = false;
    ArcadeFramework::UpdateEventHandle _exitWatch;
};

} // namespace Tarnwood
