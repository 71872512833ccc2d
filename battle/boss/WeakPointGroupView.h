#pragma once

#include "battle/boss/BossTypes.h"
#include "battle/boss/WeakPoint.h"
#include "core/events/EventArgs.h"
#include "core/update/UpdateEvent.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace Tarnwood {

/// One group of weak points on the boss model: the attach points (one weak point each), their health and radius
/// and when the group shows. Init makes the battle's group from the factory; every frame, once the camera rig has
/// moved the camera, the group's marks follow their points (so a mark sits on its point in the picture of that frame
/// while the view turns); when the battle is left the group goes back to the factory. Keeps its subscription to the
/// exit event for the life of the boss model, also while the model waits in the pool. Main thread only.
class WeakPointGroupView : public engine::Behaviour
{
public:
    void Awake() override;
    void OnDestroy() override;
    /// Starts / ends the per-frame placing of the marks.
    void OnEnable() override;
    void OnDisable() override;

    /// A group from the factory, one weak point per attach point, the break action stored in the group.
    void Init(engine::Action<> onGroupBreak);
    /// Shows / hides the current group (nothing without one).
    void Show();
    void Hide();

    /// The group of the current battle, or null.
    WeakPointGroup* Group() const { return _group.get(); }
    /// When the group shows.
    WeakPointGroupShowConditionType ConditionType = WeakPointGroupShowConditionType::None;
    /// Set on the template; nothing reads it.
    WeakPointGroupType Type = WeakPointGroupType::Normal;

    /// The attach points (authoring and tests).
    void SetWeakPointTransList(std::vector<engine::Ref<engine::Transform>> list)
    {
        _weakPointTransList = std::move(list);
    }
    const std::vector<engine::Ref<engine::Transform>>& WeakPointTransList() const { return _weakPointTransList; }

    ENGINE_FIELDS_DERIVED(WeakPointGroupView, engine::Behaviour, Type, ConditionType, _weakPointTransList, _health,
                          _radius)

private:
    void OnGameExit(const BaseEventArgs& args);
    void DisposeGroup();

    std::vector<engine::Ref<engine::Transform>> _weakPointTransList;
    float _health = 1.0f;
    float _radius = 0.5f;
    std::unique_ptr<WeakPointGroup> _group;
    bool _listening = false;
    ArcadeFramework::UpdateEventHandle _placer;
};

} // namespace Tarnwood
