/*
 * Opens the windows that follow a shop purchase and makes sure the rewards are granted when a
 * reward window cannot open. In most paths the window receives the rewards and the fallback grants
 * them directly; ShowBoughtRewards reverses this, granting first and using the window for display.
 * The class keeps no state, so callers may use its methods in any order.
 */
#include "screens/progression/shop/ShopHelper.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/Vector3.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/NetworkClock.h"
#include "screens/lobby/battle/RewardCells.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/progression/shop/UIGetGoldPop.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"

namespace Tarnwood {

namespace {

// Fallback for windows that take over the granting. It must not run for rewards already credited,
// or they would be paid twice.
void GrantWithoutWindow(const std::vector<RewardConfigData>& rewards)
{
    engine::Log::Error("The reward window could not open; the rewards paid for are granted without it.");
    for (const RewardConfigData& reward : rewards) {
        RewardCells::Grant(reward, 1.0f, engine::Vector3::zero, RewardCells::Show::Quietly);
    }
}

// Parses the strings in order into one flat list. Equal rewards stay separate entries, matching
// the unmerged display.
std::vector<RewardConfigData> RewardsOf(const std::vector<std::string>& contents)
{
    std::vector<RewardConfigData> rewards;
    std::vector<RewardConfigData> one;
    for (const std::string& content : contents) {
        KeyValueResolver::GetRewardConfigDataArray(content, one);
        rewards.insert(rewards.end(), one.begin(), one.end());
    }
    return rewards;
}

// Returns null both when there is no UIController and when the window fails to open, so callers
// need a single check.
template <class W> W* Open(const PathText& path)
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->OpenWindow<W>(path.str(), std::any(), false, false, false) : nullptr;
}

} // namespace

void ShopHelper::ShowBoxRewards(const std::vector<RewardConfigData>& rewards, TreasureBoxType boxType)
{
    auto* window = Open<UIGainBoxRewardWindow>(UIPrefabPath::UI_GainBoxRewardWindow);
    if (window == nullptr) {
        GrantWithoutWindow(rewards);
        return;
    }
    window->InitRewards(rewards);
    window->SetBoxType(boxType);
}

void ShopHelper::ShowRewards(const std::vector<std::string>& contents)
{
    auto* window = Open<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow);
    if (window == nullptr) {
        GrantWithoutWindow(RewardsOf(contents));
        return;
    }
    window->InitRewardContents(contents, false);
}

void ShopHelper::ShowBoughtRewards(const std::vector<std::string>& contents)
{
    // Granted before the window is tried, so the credit does not depend on whether it opens or is
    // claimed.
    for (const RewardConfigData& reward : RewardsOf(contents)) {
        RewardCells::Grant(reward, 1.0f, engine::Vector3::zero, RewardCells::Show::Quietly);
    }
    auto* window = Open<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow);
    if (window == nullptr) {
        // Only a log entry is needed here: the loop above has already granted the rewards, and
        // GrantWithoutWindow would grant them again.
        engine::Log::Error("The reward window could not open; the rewards paid for are granted without it.");
        return;
    }
    window->InitRewardContents(contents, false);
    // Marks the rewards as already credited; without it the claim would count as a second grant.
    window->SetCredited();
}

void ShopHelper::ShowRewardList(const std::vector<RewardConfigData>& rewards)
{
    auto* window = Open<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow);
    if (window == nullptr) {
        GrantWithoutWindow(rewards);
        return;
    }
    window->InitRewards(rewards);
}

UIGetGoldPop* ShopHelper::ShowShortage(CoinType coinType, const Foundation::Long2& price, engine::Action<> goToCallback,
                                       bool isSecondaryPop)
{
    auto* pop = Open<UIGetGoldPop>(UIPrefabPath::UI_GetGoldPop);
    // The popup gets the full price and works out the shortfall itself. If it did not open,
    // goToCallback is dropped without being run.
    if (pop != nullptr) {
        pop->InitData(coinType, price, std::move(goToCallback), isSecondaryPop);
    }
    return pop;
}

double ShopHelper::SecondsToNextDay()
{
    // The clock is read once so that the date and the subtraction use the same instant. At
    // 22:30:00 the result is 5400 seconds; at exactly midnight it is 86400, not 0.
    const engine::DateTime now = NetworkClock::Now();
    return now.Date().AddDays(1.0).Subtract(now).TotalSeconds();
}

} // namespace Tarnwood
