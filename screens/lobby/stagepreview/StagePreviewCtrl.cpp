/*
 * Frames the current stage with the main camera on each lobby visit. SetStagePreview triggers the
 * gathering event, which makes the previews register themselves, then looks up the current stage's
 * preview and either places the camera or starts a move and a rotate tween. Dispse ends the visit
 * by releasing panels and emptying the list. The last stage and chapter outlive it, because the
 * next visit compares against them to choose between a jump and a flight.
 */
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/stagepreview/StagePreview.h"

namespace Tarnwood {

void StagePreviewCtrl::Init()
{
    // Placing the camera at once does not update _lastChapter, so this value is what the first
    // visit with a different stage is compared with.
    _lastChapter = PlayerMgr::Instance().ChooseChapter();
}

void StagePreviewCtrl::SetStagePreview()
{
    PlayerMgr& player = PlayerMgr::Instance();
    _currentStageId = player.CurrentStageId();
    engine::Camera* camera = engine::Camera::Main();
    _cameraTran = camera != nullptr ? camera->GetTransform() : nullptr;
    if (camera == nullptr) {
        engine::Log::Error("There is no main camera: the lobby's stage previews cannot frame their stages.");
    }
    // A tween left from an earlier call would go on moving the camera after it has been placed.
    StopFlight();
    // The lookup below depends on this event: it fills the preview list and the anchors.
    EventDispatcher::Instance().TriggerEvent(BaseEventArgs(EnumEventType::Event_StagePreview_Init));
    _currentPreview = GetPreview(_currentStageId);

    engine::Transform* cameraTran = _cameraTran.Get();
    StagePreview* current = _currentPreview.Get();
    engine::Transform* target = current != nullptr ? current->SelfCamPosTrans() : nullptr;
    if (_lastStageId <= 0 || _lastStageId == _currentStageId) {
        if (cameraTran != nullptr && target != nullptr) {
            cameraTran->SetPosition(target->Position());
            cameraTran->SetEulerAngles(target->EulerAngles());
        }
    } else {
        engine::Transform* from = nullptr;
        float time = _stageAnimTime;
        // Going from stage 5 to 6 in one chapter flies from the anchor of 5 to that of 6 in 0.8
        // seconds. If 6 opens another chapter, the flight starts at the start anchor of 6 and
        // takes 1.2 seconds.
        if (player.ChooseChapter() == _lastChapter) {
            StagePreview* last = GetPreview(_lastStageId);
            from = last != nullptr ? last->SelfCamPosTrans() : nullptr;
        } else {
            _lastChapter = player.ChooseChapter();
            from = current != nullptr ? current->StartCamPosTrans() : nullptr;
            time = _chapterAnimTime;
        }
        if (cameraTran != nullptr && from != nullptr && target != nullptr) {
            cameraTran->SetPosition(from->Position());
            cameraTran->SetEulerAngles(from->EulerAngles());
            _moveTween = engine::tween::Move(cameraTran, target->Position(), time);
            _rotateTween =
                engine::tween::Rotate(cameraTran, target->EulerAngles(), time, engine::tween::RotateMode::Fast);
        }
    }
    // Recorded even if the camera could not be moved, so the next visit still compares with this
    // stage.
    _lastStageId = _currentStageId;
}

void StagePreviewCtrl::Dispse()
{
    StopFlight();
    _currentPreview = nullptr;
    // Disposing a preview does not touch this list, so the loop may run over it directly.
    for (const engine::Ref<StagePreview>& preview : _allPreviewList) {
        if (StagePreview* p = preview.Get()) {
            p->Dispose();
        }
    }
    _allPreviewList.clear();
}

void StagePreviewCtrl::RegisterPreview(StagePreview* preview)
{
    if (preview == nullptr) {
        return;
    }
    // Previews register again whenever the event is triggered, so two calls of SetStagePreview
    // without Dispse between them would otherwise list each one twice.
    for (const engine::Ref<StagePreview>& listed : _allPreviewList) {
        if (listed.Get() == preview) {
            return;
        }
    }
    _allPreviewList.emplace_back(preview);
}

StagePreview* StagePreviewCtrl::GetPreview(int stageId) const
{
    // Registration order decides if two previews hold the same id. The whole id list is searched,
    // so a match need not be the stage whose panel is shown.
    for (const engine::Ref<StagePreview>& preview : _allPreviewList) {
        StagePreview* p = preview.Get();
        if (p != nullptr && p->ContainsStageId(stageId)) {
            return p;
        }
    }
    return nullptr;
}

bool StagePreviewCtrl::IsFlying() const
{
    return _moveTween.IsActive() || _rotateTween.IsActive();
}

void StagePreviewCtrl::StopFlight()
{
    // Also runs before the first flight, when both tweens are still default-constructed.
    _moveTween.Kill();
    _rotateTween.Kill();
}

} // namespace Tarnwood
