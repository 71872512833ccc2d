#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace Tarnwood {

class BaseEventArgs;
class WorldUIStageInfo;
struct StageConfig;

/// A stage's place in the lobby scene: where the camera looks at it from ("CamPos"), where the camera starts when
/// the chapter changes ("CamPos_Start") and where its world panel hangs ("InfoPos"). On Event_StagePreview_Init
/// (80) it takes a WorldUIStageInfo from the pool for the first of its stages that belongs to the chosen chapter
/// and registers with StagePreviewCtrl (also without one). A stage id the stage table lacks is logged once and
/// shows no panel. Main thread only.
class StagePreview : public engine::Behaviour
{
public:
    /// The stages this place stands for (set in the scene).
    std::vector<int> _allStageIdList;

    /// Subscribes to event 80.
    void Awake() override;
    /// Unsubscribes.
    void OnDestroy() override;

    /// The anchors (found on event 80), or null.
    engine::Transform* SelfCamPosTrans() const { return _selfCamPosTrans.Get(); }
    engine::Transform* StartCamPosTrans() const { return _startCamPosTrans.Get(); }
    engine::Transform* InfoPosTrans() const { return _infoPosTrans.Get(); }
    /// Whether the place stands for `stageId`.
    bool ContainsStageId(int stageId) const;
    /// Gives the panel back to the pool and forgets it and its stage.
    void Dispose();

    /// The panel shown and its stage, or null.
    WorldUIStageInfo* StageInfo() const { return _stageInfo.Get(); }
    const std::shared_ptr<const StageConfig>& CurrentStageConfig() const { return _currentStageConfig; }

    ENGINE_FIELDS_DERIVED(StagePreview, engine::Behaviour, _allStageIdList)

private:
    void OnStagePreviewInit(const BaseEventArgs& args);

    engine::Ref<engine::Transform> _selfCamPosTrans;
    engine::Ref<engine::Transform> _startCamPosTrans;
    engine::Ref<engine::Transform> _infoPosTrans;
    engine::Ref<WorldUIStageInfo> _stageInfo;
    std::shared_ptr<const StageConfig> _currentStageConfig;
    bool _toldMissingStage = false;
};

} // namespace Tarnwood
