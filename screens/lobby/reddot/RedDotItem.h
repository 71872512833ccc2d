#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "screens/lobby/reddot/RedDotType.h"

#include <vector>

namespace engine {
class Transform;
}

namespace UIFramework {

/// A badge widget on a button or tab: it lists the badge kinds it stands for and shows its badge object while any
/// of their rules holds. It registers with RedDotCtrl when created and leaves when destroyed; with `_isStartCheck`
/// it checks itself once when it first becomes active, otherwise the badge keeps its template state until the
/// screen calls Check.
///
///     RedDotItem* dot = MethodExtension::GetComponentByPath<RedDotItem>(this, "TaskBtn/RedDot");
///     dot->Check();                               // kinds without arguments
///     dot->Check(RedDotArgs{std::any(weaponId)}); // the badge of one weapon card
class RedDotItem : public engine::Behaviour
{
public:
    /// The badge object shown or hidden.
    engine::Ref<engine::Transform> _RedDot;
    /// Whether the widget checks itself when it first becomes active.
    bool _isStartCheck = false;
    /// The kinds this widget stands for, in the order they are asked.
    std::vector<RedDotType> redDotTypes;
    /// The widget's own data, handed to every rule as its second argument.
    RedDotArgs selfDatas;
    /// The state last applied to the badge object.
    bool bCachedRedDot = false;

    /// Registers with every kind of the list.
    void Awake() override;
    /// The start check, when asked for.
    void Start() override;
    /// Leaves the registry.
    void OnDestroy() override;

    /// Shows the badge exactly when RedDotCtrl::Check(redDotTypes, objs, selfDatas) holds (forced).
    void Check(const RedDotArgs* objs = nullptr);
    /// Check with arguments.
    void Check(const RedDotArgs& objs) { Check(&objs); }
    /// Applies a state: when forced or when it differs from the last one, the badge object is made active exactly
    /// when `bRedDot` holds and the state is remembered; otherwise nothing happens.
    void SetData(bool bRedDot, bool bForceRefresh);
    /// Replaces the widget's own data when `args` is given.
    void SetSelfData(const RedDotArgs* args);
    /// The kinds this widget stands for.
    const std::vector<RedDotType>& GetRedDotTypes() const { return redDotTypes; }

    ENGINE_FIELDS_DERIVED(RedDotItem, engine::Behaviour, _RedDot, _isStartCheck, redDotTypes)
};

} // namespace UIFramework
