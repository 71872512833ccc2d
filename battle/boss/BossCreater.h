#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Tarnwood {

class CloseBoss;

/// Where a boss stage's boss stands: on event 37 for its stage it takes the boss of the stage's rows from the pool
/// ("Prefabs/Models/Boss/" + prefabName) under itself and initialises it; on event 35 it gives the boss back.
class BossCreater : public engine::Behaviour
{
public:
    void Awake() override;
    void OnDestroy() override;

    /// The boss made for the current battle, or null.
    CloseBoss* Boss() const { return _boss.Get(); }
    int StageId() const { return _stageId; }
    void SetStageId(int stageId) { _stageId = stageId; }

    ENGINE_FIELDS_DERIVED(BossCreater, engine::Behaviour, _stageId)

private:
    void OnCreateBoss(const BaseEventArgs& args);
    void OnGameExit(const BaseEventArgs& args);

    int _stageId = 0;
    engine::Ref<CloseBoss> _boss;
    bool _listening = false;
};

} // namespace Tarnwood
