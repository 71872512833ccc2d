#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// The older form of a path: a list of transforms walked with a cursor. When the path is collected (event 28) it
/// rewinds and registers with PlayerPathCtrl. The battle uses PlayerPathNode instead.
class PlayerPathNodes : public engine::Behaviour
{
public:
    /// Listens for the path's collection.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

    /// Whether the cursor is on the first node.
    bool IsFirstNode() const { return _currentIndex == 0; }
    /// Whether the cursor is on the last node.
    bool IsEndNode() const { return _currentIndex + 1 == static_cast<int>(NodeList.size()); }
    /// Advances the cursor and answers that node (null past the end).
    engine::Transform* UseNode();
    /// The cursor.
    int CurrentIndex() const { return _currentIndex; }

    /// The nodes in path order.
    std::vector<engine::Ref<engine::Transform>> NodeList;

    ENGINE_FIELDS_DERIVED(PlayerPathNodes, engine::Behaviour, NodeList)

private:
    void OnInitPlayerPath(const BaseEventArgs& args);

    int _currentIndex = 0;
    bool _listening = false;
};

} // namespace Tarnwood
