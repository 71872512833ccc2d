/*
 * Ends a tutorial step by way of a flying icon. InitWindow stores the target; closing starts the
 * flight with CompleteStep as its callback, or calls CompleteStep directly when the icon, target
 * or effect controller is absent.
 */
#include "screens/lobby/UINewGameModelWindow.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/FxPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UINewGameModelWindow, UIWindow>("Tarnwood.UINewGameModelWindow");

constexpr float kPrizeStartScale = 1.3f;
constexpr float kPrizeEndScale = 0.9f;

// A free function, so that the flight can call it after the window has closed without needing the
// window.
void CompleteStep()
{
    PlayerMgr::Instance().OverGuideType(GuideType::CloseNewGameModelWin_208, true);
}

} // namespace

void UINewGameModelWindow::Awake()
{
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UINewGameModelWindow::OnCloseBtnClick));
    }
}

void UINewGameModelWindow::InitWindow(const std::any& arg)
{
    // This form of any_cast gives null instead of throwing when the argument is empty or holds
    // another type. The type must match exactly: a RectTransform pointer is not taken, and
    // `_endPos` keeps its earlier value.
    if (engine::Transform* const* target = std::any_cast<engine::Transform*>(&arg)) {
        _endPos = *target;
    }
}

void UINewGameModelWindow::OnCloseBtnClick()
{
    engine::Image* icon = _icon.Get();
    engine::Transform* target = _endPos.Get();
    UIFxCtrl* fx = UIFxCtrl::Instance();
    if (icon != nullptr && target != nullptr && fx != nullptr) {
        fx->PlayAddScorePrizeTween(FxPrefabPath::fx_feiTitleUnlockPrize, icon->GetTransform()->Position(),
                                   target->Position(), icon->GetSprite(), &CompleteStep, kPrizeStartScale,
                                   kPrizeEndScale);
    } else {
        // Nothing to fly to: the step still ends, so the tutorial goes on.
        engine::Log::Warning("The new-mode window has no icon or flight target; step 208 completes at once.");
        CompleteStep();
    }
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UINewGameModelWindow>();
    }
}

} // namespace Tarnwood
