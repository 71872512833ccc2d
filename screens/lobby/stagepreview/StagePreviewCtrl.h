#pragma once

#include "core/base/Singleton.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class Transform;
}

namespace Tarnwood {

class StagePreview;

/// The lobby's 3D stage previews: each time the lobby is entered it gathers the scene's StagePreviews (event
/// Event_StagePreview_Init, 80) and puts the main camera at the current stage's "CamPos": at once on the first
/// visit and when the stage is the one shown last; after a stage passed in the same chapter, a flight from the
/// previous stage's "CamPos" (_stageAnimTime); after a change of chapter, a flight from the current stage's
/// "CamPos_Start" (_chapterAnimTime). The last stage and chapter carry over from one visit to the next. When no
/// preview holds the stage needed, the camera stays where it is. Main thread only.
class StagePreviewCtrl : public Singleton<StagePreviewCtrl>
{
public:
    /// Seconds of a flight between two stages of a chapter, and from a chapter's start.
    static constexpr float kStageAnimTime = 0.8f;
    static constexpr float kChapterAnimTime = 1.2f;

    /// At launch: the chapter the lobby shows first.
    void Init() override;
    /// On entering the lobby: the previews register, the camera is placed or starts its flight.
    void SetStagePreview();
    /// On leaving the lobby: every preview gives its panel back and the list is emptied; a flight still under way
    /// stops where it is.
    void Dispse();

    /// Adds a preview (once: a preview listed already is not added again).
    void RegisterPreview(StagePreview* preview);
    /// The first registered preview that stands for `stageId`, or null.
    StagePreview* GetPreview(int stageId) const;

    /// The previews registered on this visit.
    const std::vector<engine::Ref<StagePreview>>& AllPreviews() const { return _allPreviewList; }
    /// The current stage's preview, or null.
    StagePreview* CurrentPreview() const { return _currentPreview.Get(); }
    /// The chapter and stage shown last, and the stage shown now (-1 before any).
    int LastChapter() const { return _lastChapter; }
    int LastStageId() const { return _lastStageId; }
    int CurrentStageId() const { return _currentStageId; }
    /// Whether the camera is flying.
    bool IsFlying() const;

private:
    void StopFlight();

    int _lastChapter = -1;
    int _lastStageId = -1;
    int _currentStageId = -1;
    engine::Ref<engine::Transform> _cameraTran;
    float _stageAnimTime = kStageAnimTime;
    float _chapterAnimTime = kChapterAnimTime;
    std::vector<engine::Ref<StagePreview>> _allPreviewList;
    engine::Ref<StagePreview> _currentPreview;
    engine::tween::Tween _moveTween;
    engine::tween::Tween _rotateTween;
};

} // namespace Tarnwood
