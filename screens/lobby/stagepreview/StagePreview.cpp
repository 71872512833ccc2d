/*
 * Ties a spot in the lobby scene to one stage panel. The gathering event that StagePreviewCtrl
 * triggers drives it: the handler finds the anchors, picks a stage, hangs a pooled panel and then
 * registers, so the controller can look this place up and read its anchors. The controller does so
 * straight after triggering the event, so registration has to happen inside the handler. Dispose
 * undoes the panel and the stage but keeps the anchors.
 */
#include "screens/lobby/stagepreview/StagePreview.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/StageMgr.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/PrefabName.h"
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"
#include "screens/lobby/stagepreview/WorldUIStageInfo.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<StagePreview, engine::Behaviour>("Tarnwood.StagePreview");

} // namespace

void StagePreview::Awake()
{
    EventDispatcher::Instance().AddListener(EnumEventType::Event_StagePreview_Init,
                                            EventHandler(this, &StagePreview::OnStagePreviewInit));
}

void StagePreview::OnDestroy()
{
    // Must name the same event, object and method as the registration in Awake, or the listener is
    // not matched.
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_StagePreview_Init,
                                               EventHandler(this, &StagePreview::OnStagePreviewInit));
}

bool StagePreview::ContainsStageId(int stageId) const
{
    return std::find(_allStageIdList.begin(), _allStageIdList.end(), stageId) != _allStageIdList.end();
}

void StagePreview::OnStagePreviewInit(const BaseEventArgs&)
{
    engine::Transform* self = GetTransform();
    _selfCamPosTrans = self->Find("CamPos");
    _startCamPosTrans = self->Find("CamPos_Start");
    _infoPosTrans = self->Find("InfoPos");
    // A second gathering in one visit takes no second panel.
    Dispose();

    const int chapter = PlayerMgr::Instance().ChooseChapter();
    // List order decides when several stages fit. With ids 3 (chapter 1) and 12 (chapter 2) and
    // chapter 2 chosen, 3 is passed over and 12 is taken.
    for (int id : _allStageIdList) {
        const auto stage = StageMgr::Instance().GetStageConfig(id);
        if (stage == nullptr) {
            // One flag serves the whole list: if two ids are missing, only the first one met is
            // logged, and later gatherings stay quiet too.
            if (!_toldMissingStage) {
                _toldMissingStage = true;
                engine::Log::Error("The stage preview '" + GetGameObject()->Name() + "' names stage " +
                                   std::to_string(id) + ", which the stage table lacks: it shows no panel for it.");
            }
            continue;
        }
        if (stage->chapter == chapter) {
            _currentStageConfig = stage;
            break;
        }
    }
    if (_currentStageConfig != nullptr) {
        engine::Transform* parent = _infoPosTrans.Get() != nullptr ? _infoPosTrans.Get() : self;
        engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabName::WorldUIStageInfo.str(), parent);
        WorldUIStageInfo* info = go != nullptr ? go->GetComponent<WorldUIStageInfo>() : nullptr;
        // An instance without the component could never be given back through _stageInfo, so it
        // returns to the pool here.
        if (go != nullptr && info == nullptr) {
            engine::Log::Error(PrefabName::WorldUIStageInfo.str() + " has no WorldUIStageInfo: no stage panel shows.");
            engine::PoolManager::Instance().Return(go);
        }
        if (info != nullptr) {
            // A reused instance may carry an old pose. The rotation is reset before Init because
            // Init may turn the panel to the view.
            engine::Transform* t = go->GetTransform();
            t->SetParent(parent, false);
            t->SetLocalPosition(engine::Vector3::zero);
            t->SetLocalScale(engine::Vector3::one);
            t->SetLocalEulerAngles(engine::Vector3::zero);
            _stageInfo = info;
            info->Init(_currentStageConfig);
        }
    }
    // The camera needs only the anchors and the id list, so a place without a panel registers as
    // well.
    StagePreviewCtrl::Instance().RegisterPreview(this);
}

void StagePreview::Dispose()
{
    // Clearing the reference afterwards means that a repeated call returns nothing to the pool
    // twice.
    if (WorldUIStageInfo* info = _stageInfo.Get()) {
        info->Dispose();
    }
    _stageInfo = nullptr;
    _currentStageConfig = nullptr;
}

} // namespace Tarnwood
