/*
 * Shows the outcome of a bounty battle and leads the player out of it. InitWindow unpacks the won
 * flag, shows the matching block, follows the current task to its stage to find an icon, and
 * records the finished task on a win. The receive button and the back key both end in
 * OnReceiveBtnClick, where _isCloseWin lets the exit run once per opening. InitWindow clears that
 * flag again for the next opening.
 */
#include "screens/lobby/battle/UIGameResultWindow_Offer.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/rows/OfferStageConfig.h"
#include "game/config/rows/OfferTaskConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIGameResultWindow_Offer, UIWindow>("Tarnwood.UIGameResultWindow_Offer");

constexpr float kFadeTime = 0.375f;

} // namespace

void UIGameResultWindow_Offer::Awake()
{
    if (engine::CanvasGroup* group = _bgCanvas.Get()) {
        OpenAnimation.push_back(std::make_shared<FadeInOutAnimation>(group, 0.0f, 1.0f, kFadeTime));
    }
    if (MyButton* button = _receiveBtn.Get()) {
        button->onClick.Add(engine::Action<>(this, &UIGameResultWindow_Offer::OnReceiveBtnClick));
    }
}

void UIGameResultWindow_Offer::InitWindow(const std::any& arg)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // Runs before the argument check, so an opening without an argument refreshes this data too.
    player.UpdateTreasureBoxData();
    _isCloseWin = false;
    if (!arg.has_value()) {
        return;
    }
    // The pointer form of any_cast gives null for a box of another type instead of throwing, so
    // such an argument counts as a loss.
    const bool* flag = std::any_cast<bool>(&arg);
    const bool won = flag != nullptr && *flag;
    if (engine::GameObject* go = _winGo.Get()) {
        go->SetActive(won);
    }
    if (engine::GameObject* go = _loseGo.Get()) {
        go->SetActive(!won);
    }
    const int taskId = GameCtrl::Instance().GameModel().OfferTaskId;
    const auto task = OfferConfigMgr::Instance().GetOfferTaskConfigById(taskId);
    // The stage is reached through the task, so a failure of either lookup leaves it null and
    // takes the error branch below.
    const auto stage = task != nullptr ? OfferConfigMgr::Instance().GetOfferStageConfigById(task->stageId) : nullptr;
    std::shared_ptr<engine::Sprite> icon;
    if (stage != nullptr) {
        icon = engine::Resources::Load<engine::Sprite>(TexturePath::stageType.str() +
                                                       std::string(engine::EnumToString(stage->stageType)));
    } else {
        engine::Log::Error(engine::Format("The bounty result finds no {0} {1}: it shows no stage icon.",
                                          task == nullptr ? "task" : "stage",
                                          task == nullptr ? taskId : task->stageId));
    }
    // Kept apart from the icon lookup: a win completes the task even when its stage was not found.
    if (won) {
        player.FinishOfferTask(taskId);
    }
    engine::Image* target = won ? _stageTypeIcon_win.Get() : _stageTypeIcon_lose.Get();
    if (target != nullptr) {
        target->SetSprite(icon);
        // Without a sprite the image is switched off, so no empty picture stands in the block.
        target->SetEnabled(icon != nullptr);
    }
}

void UIGameResultWindow_Offer::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnReceiveBtnClick();
    }
}

void UIGameResultWindow_Offer::OnReceiveBtnClick()
{
    if (_isCloseWin) {
        return;
    }
    // Set before the closing starts, so a second click or the back key during the exit stops at
    // the check above.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIGameResultWindow_Offer>();
    }
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::ExitGame);
}

} // namespace Tarnwood
