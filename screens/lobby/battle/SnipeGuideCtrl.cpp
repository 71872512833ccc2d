/*
 * Keeps the decision whether the sniper tutorial is due and owns the link to its one running
 * overlay. Init reads the decision from the player's guide record, StartGuide builds the overlay,
 * and Dispose removes it and decides afresh. StartGuide does not test the decision itself, so
 * callers ask ShouldStartGuide first.
 */
#include "screens/lobby/battle/SnipeGuideCtrl.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/battle/UISnipeModeGuide.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

void SnipeGuideCtrl::Init()
{
    // Step 304 stands for the whole tutorial. The flag must be set before ResetStep, which does
    // nothing while it is false.
    _shouldStartGuide = !PlayerMgr::Instance().IsCompleteGuide(GuideType::Snipe_ClickOpenMirrorBtn_304);
    ResetStep();
}

void SnipeGuideCtrl::ResetStep()
{
    if (!_shouldStartGuide) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    // Clearing all four steps makes a tutorial that was broken off begin again at 301.
    for (GuideType step : {GuideType::Snipe_Press_301, GuideType::Snipe_Slide_302, GuideType::Snipe_Release_303,
                           GuideType::Snipe_ClickOpenMirrorBtn_304}) {
        player.SetNotComplete(step);
    }
}

void SnipeGuideCtrl::StartGuide()
{
    // An overlay still running is disposed first, so that two never lie over each other.
    if (UISnipeModeGuide* running = _guide.Get()) {
        running->Dispose();
        _guide = nullptr;
    }
    UIController* ui = UIController::Instance();
    engine::Transform* root = ui != nullptr ? ui->FxRoot() : nullptr;
    const auto prefab = AssetLoader::Load<engine::Prefab>(UIPrefabPath::UI_SnipeModeGuide.str());
    engine::GameObject* go = prefab != nullptr && root != nullptr ? engine::Instantiate(prefab, root) : nullptr;
    UISnipeModeGuide* guide = go != nullptr ? go->GetComponent<UISnipeModeGuide>() : nullptr;
    if (guide == nullptr) {
        engine::Log::Error("The sniper tutorial " + UIPrefabPath::UI_SnipeModeGuide.str() +
                           " cannot be made; the battle goes on without it.");
        // An instance without the UISnipeModeGuide component would otherwise stay under the effect
        // root with nothing to remove it.
        if (go != nullptr) {
            engine::Object::Destroy(go);
        }
        return;
    }
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalRotation(engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3::one);
    // Stored before Init, so that the callback, even if it ran during Init, would clear the link
    // and not be overwritten by it.
    _guide = guide;
    guide->Init(engine::Action<>([this]() { _guide = nullptr; }));
}

void SnipeGuideCtrl::OnLastStepEnd()
{
    _shouldStartGuide = false;
}

void SnipeGuideCtrl::Dispose()
{
    if (UISnipeModeGuide* running = _guide.Get()) {
        running->Dispose();
    }
    _guide = nullptr;
    Init();
}

} // namespace Tarnwood
