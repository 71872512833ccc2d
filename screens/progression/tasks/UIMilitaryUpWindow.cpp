/*
 * Announces a promotion and pays out its gold box once per opening. InitWindow resets the closing
 * flags and fills in the rank badge and the health before and after. The continue button, the back
 * key and a closing from elsewhere end in RollBox, and _rolled keeps the second path from rolling
 * again.
 */
#include "screens/progression/tasks/UIMilitaryUpWindow.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/shop/ShopHelper.h"
#include "screens/progression/tasks/TaskScreens.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIMilitaryUpWindow, UIWindow>("Tarnwood.UIMilitaryUpWindow");

} // namespace

void UIMilitaryUpWindow::Awake()
{
    TaskScreens::Bind(_continueBtn, this, &UIMilitaryUpWindow::OnContinueBtnClick);
    OnClose.Add(engine::Action<>(this, &UIMilitaryUpWindow::OnClosing));
}

void UIMilitaryUpWindow::InitWindow(const std::any& arg)
{
    // A flag left set from an earlier opening would make continue return at once or lose the new
    // box.
    _isCloseWin = false;
    _rolled = false;
    _backKeyPending = false;
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::rankup.str(), false, 1.0f);
    // The pointer form of any_cast gives null instead of throwing, and the held type must match
    // exactly, const included.
    const auto* config = std::any_cast<std::shared_ptr<const MilitaryConfig>>(&arg);
    _curMilitaryConfig = config != nullptr ? *config : nullptr;
    if (_curMilitaryConfig == nullptr) {
        return;
    }
    const MilitaryConfigMgr& ranks = MilitaryConfigMgr::Instance();
    const int exp = _curMilitaryConfig->expNum;
    const auto rank = ranks.GetMilitaryConfigByExp(exp);
    if (rank == nullptr) {
        engine::Log::Error("The military table has no rank for " + std::to_string(exp) + " points.");
        return;
    }
    // With rows worth 100, 20 and 30 and the reached rank worth 30, the texts show 120 and 150.
    // The left figure relies on the summed rows including the reached rank.
    double total = 0.0;
    for (const auto& row : ranks.GetMilitaryConfigsByExp(exp)) {
        total += row->developNum;
    }
    TaskScreens::SetText(_leftLvText, engine::ToString(static_cast<float>(total - rank->developNum)));
    TaskScreens::SetText(_rightLvText, engine::ToString(static_cast<float>(total)));
    TaskScreens::SetSprite(_militaryIcon.Get(), TaskScreens::RankIconPath(rank->lv));
}

void UIMilitaryUpWindow::Update()
{
    // The back key continues one frame later: the chest window it opens must not take the same key press as its
    // own back key and close at once.
    if (_backKeyPending) {
        _backKeyPending = false;
        OnContinueBtnClick();
        return;
    }
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        _backKeyPending = true;
    }
}

void UIMilitaryUpWindow::OnContinueBtnClick()
{
    if (_isCloseWin) {
        return;
    }
    _isCloseWin = true;
    // Set before the close call, so that OnClosing, if raised by it, does not roll a second box.
    _rolled = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIMilitaryUpWindow>();
    }
    RollBox();
}

void UIMilitaryUpWindow::OnClosing()
{
    // Closed another way (the page closing its windows): the promotion's box is not lost.
    _isCloseWin = true;
    if (!_rolled) {
        _rolled = true;
        RollBox();
    }
}

void UIMilitaryUpWindow::RollBox()
{
    const std::vector<RewardConfigData> rewards = TreasureBoxHelper::Instance().GetBoxReward(TreasureBoxType::Gold, -1);
    // An empty roll opens no reward window and is not retried, since _rolled is already set.
    if (rewards.empty()) {
        engine::Log::Error("The promotion's gold box rolled nothing: the box tables of the current chapter are empty.");
        return;
    }
    ShopHelper::ShowBoxRewards(rewards, TreasureBoxType::Gold);
}

} // namespace Tarnwood
