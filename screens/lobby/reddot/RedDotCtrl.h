#pragma once

#include "core/base/Singleton.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Ref.h"
#include "screens/lobby/reddot/RedDotBase.h"
#include "screens/lobby/reddot/RedDotType.h"

#include <memory>
#include <vector>

namespace UIFramework {

class RedDotItem;

/// The badge registry: one rule object per badge kind (filled once by Init, at launch) and, per kind, the badge
/// widgets that stand for it (they register themselves when created and leave when destroyed). Badges are pulled:
/// screens ask their widgets to Check when something that could change the answer happened. Main thread only.
class RedDotCtrl : public Singleton<RedDotCtrl>
{
public:
    /// Empties the rule table and fills it with a new rule object per kind, in the fixed table order (27 entries;
    /// None and JujiFinger get none).
    void Init() override;

    /// RegisterRedDot for each kind of the list, in order.
    void RegisterRedDot(const std::vector<RedDotType>& redDotTypes, RedDotItem* item);
    /// Appends `item` to the widgets of a kind (no duplicate check).
    void RegisterRedDot(RedDotType redDotType, RedDotItem* item);
    /// Removes `item` from every kind's list that holds it.
    void UnRegisterRedDot(const RedDotItem* item);

    /// Asks the kinds in order and answers true at the first that answers true; false for none or an empty list.
    bool Check(const std::vector<RedDotType>& redDotTypes, const RedDotArgs* objs, const RedDotArgs* selfObjs);
    /// The kind's rule's answer; false for a kind without a rule, and false (logged at error level) when the rule
    /// throws.
    bool Check(RedDotType redDotType, const RedDotArgs* objs, const RedDotArgs* selfObjs);
    /// Re-checks, without forcing, every live widget registered under the kind, in registration order.
    void NotifyAll(RedDotType redDotType, const RedDotArgs* objs);

    /// The rules by kind, in table order.
    const engine::OrderedMap<RedDotType, std::unique_ptr<RedDotBase>>& RedDotConditionDict() const
    {
        return _redDotConditionDict;
    }
    /// The widgets by kind, in the order the kinds were first registered.
    const engine::OrderedMap<RedDotType, std::vector<engine::Ref<RedDotItem>>>& RedDotObjDict() const
    {
        return _redDotObjDict;
    }

private:
    friend class Singleton<RedDotCtrl>;
    RedDotCtrl() = default;

    engine::OrderedMap<RedDotType, std::unique_ptr<RedDotBase>> _redDotConditionDict;
    engine::OrderedMap<RedDotType, std::vector<engine::Ref<RedDotItem>>> _redDotObjDict;
};

} // namespace UIFramework
