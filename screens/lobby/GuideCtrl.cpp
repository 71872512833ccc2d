/*
 * Shows tutorial steps in one shared window and raises or lowers the controls they point at.
 * GuideClick records the step, fetches the window if none is held, then activates, orders and
 * fills it. Closing just deactivates the window and keeps the reference, so the next step reuses
 * it without going to the pool. The recorded step outlives the closing, which lets EndStepAt
 * compare against it at any later time.
 */
#include "screens/lobby/GuideCtrl.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/PlayerMgr.h"
#include "game/services/Analytics.h"
#include "screens/lobby/UIGuideWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/depth/UIDepth.h"

namespace Tarnwood {

namespace {

// Nothing reads this constant; its initialiser registers the component under this name.
const auto kRegistration = engine::RegisterComponent<GuideCtrl, engine::Behaviour>("Tarnwood.GuideCtrl");

} // namespace

void GuideCtrl::GuideClick(engine::Transform* btn, GuideType type, float maskSize, bool isNeedFinger,
                           engine::Action<> callback)
{
    // Recorded before the window is fetched, so CurGuideType and EndStepAt work for this step even
    // when the window cannot be shown.
    _curGuideType = type;
    UIGuideWindow* window = _guideWin.Get();
    if (window == nullptr) {
        UIController* ui = UIController::Instance();
        engine::Transform* root = ui != nullptr ? ui->FxRoot() : nullptr;
        engine::GameObject* go = engine::PoolManager::Instance().Get(UIPrefabPath::UI_GuideWindow.str(), root);
        window = go != nullptr ? go->GetComponent<UIGuideWindow>() : nullptr;
        if (window == nullptr) {
            engine::Log::Error("The tutorial window " + UIPrefabPath::UI_GuideWindow.str() +
                               " has no UIGuideWindow; step " + std::to_string(static_cast<int>(type)) +
                               " is not shown.");
            // An instance without the component is of no use here and goes back to the pool;
            // _guideWin stays unset, so the next step tries again.
            if (go != nullptr) {
                engine::PoolManager::Instance().Return(go);
            }
        } else {
            engine::Transform* t = go->GetTransform();
            t->SetLocalPosition(engine::Vector3::zero);
            t->SetLocalScale(engine::Vector3::one);
            _guideWin = window;
        }
    }
    if (window != nullptr) {
        window->GetGameObject()->SetActive(true);
        // Above everything else under the effect root (tips, flights), as it takes the whole screen.
        window->GetTransform()->SetAsLastSibling();
        window->InitClickData(btn, type, maskSize, isNeedFinger, std::move(callback));
    }
    // Sent even when no window could be shown.
    Analytics::Send("guide", "join", engine::Format("{0} ", static_cast<int>(type)));
}

void GuideCtrl::CloseGuideWindow()
{
    if (UIGuideWindow* window = _guideWin.Get()) {
        window->GetGameObject()->SetActive(false);
    }
}

bool GuideCtrl::EndStepAt(engine::Transform* btn, GuideType type)
{
    // Lowering and closing happen for whatever step is passed; just the completion depends on the
    // match. With step 5 shown last, ending step 4 tidies up and answers false.
    LowerControl(btn);
    CloseGuideWindow();
    if (_curGuideType != type) {
        return false;
    }
    PlayerMgr::Instance().OverGuideType(type, true);
    return true;
}

void GuideCtrl::RaiseControl(engine::Transform* control)
{
    if (control == nullptr) {
        return;
    }
    if (UIDepth* depth = control->GetGameObject()->GetOrAddComponent<UIDepth>()) {
        depth->SetSortingOrder(kRaisedOrder);
    }
}

void GuideCtrl::LowerControl(engine::Transform* control)
{
    if (control == nullptr) {
        return;
    }
    if (UIDepth* depth = control->GetGameObject()->GetComponent<UIDepth>()) {
        // Needs the component, so it runs before the destruction.
        depth->RemoveAll();
        engine::Object::Destroy(depth);
    }
}

engine::Vector3 GuideCtrl::WorldCentre(engine::Transform* control)
{
    if (control == nullptr) {
        return engine::Vector3::zero;
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(control)) {
        // The centre is in the control's own space, measured from its pivot: 100 by 40 with the
        // pivot at the lower left gives (50, 20). TransformPoint then brings it into world space.
        const engine::Vector2 centre = rect->GetRect().Center();
        return rect->TransformPoint(engine::Vector3(centre.x, centre.y, 0.0f));
    }
    return control->Position();
}

void GuideCtrl::StartFingerBobbing(engine::Transform* target, engine::tween::Sequence& sequence)
{
    // Killed before the null test, so a null target also stops the old bobbing, and before the
    // position is read, so the old sequence no longer moves the target.
    sequence.Kill();
    if (target == nullptr) {
        return;
    }
    using namespace engine::tween;
    // Both goals are offsets from this one reading, so the loops do not drift: from (100, 50) the
    // finger goes to (90, 70), then (110, 30), and a round takes 0.7 s.
    const engine::Vector3 p = target->LocalPosition();
    sequence = Sequence::Create();
    sequence.Append(LocalMove(target, p + engine::Vector3(-10.0f, 20.0f, 0.0f), 0.25f).SetEase(Ease::OutQuart))
        .Append(LocalMove(target, p + engine::Vector3(10.0f, -20.0f, 0.0f), 0.45f).SetEase(Ease::OutQuart))
        .SetLoops(-1, LoopType::Restart)
        .SetUpdate(true)
        .SetTarget(target);
}

} // namespace Tarnwood
