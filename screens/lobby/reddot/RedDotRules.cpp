/*
 * Decides whether badges show, mostly by passing on one answer from PlayerMgr or WeaponCtrl. The
 * rules read the game's state afresh on each call and store nothing. Those about one weapon or
 * weapon type take it from the first of the screen's arguments, through FirstInt; the widget's own
 * data is not used. Missing constants and unreadable arguments are reported by throwing, which
 * RedDotCtrl::Check logs and counts as false.
 */
#include "screens/lobby/reddot/RedDotRules.h"

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "game/config/ConstantMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"

#include <stdexcept>

namespace Tarnwood {

using UIFramework::RedDotArgs;

namespace {

const ConstantConfig& Constants()
{
    const auto& config = ConstantMgr::Config();
    if (config == nullptr) {
        // Throwing here lets the rules read their limits without a null check of their own.
        throw std::logic_error("the constants are not loaded");
    }
    return *config;
}

/// The first argument as an integer (a boxed int or any enumeration of the game that a screen boxes).
int FirstInt(const RedDotArgs& objs, const char* rule)
{
    if (objs.empty()) {
        throw std::invalid_argument(std::string(rule) + " needs an argument and was given an empty list");
    }
    const std::any& first = objs.front();
    // The cast matches the exact type without converting, so a boxed long or short is not read as
    // an int. Given a pointer, it answers null on a mismatch instead of throwing, which lets the
    // next type be tried.
    if (const int* value = std::any_cast<int>(&first)) {
        return *value;
    }
    // WeaponType is the one enumeration read here; a value boxed as another one reaches the throw
    // below.
    if (const WeaponType* type = std::any_cast<WeaponType>(&first)) {
        return static_cast<int>(*type);
    }
    throw std::invalid_argument(std::string(rule) + " cannot read its argument of type " + first.type().name());
}

std::shared_ptr<WeaponData> Weapon(const RedDotArgs& objs, const char* rule)
{
    // The result can be null, so the rules that call this test it before use.
    return WeaponCtrl::Instance().GetWeaponData(FirstInt(objs, rule));
}

bool HasOne(CoinType coin)
{
    // One is the smallest whole amount, so this asks whether the player owns any of the coin at
    // all.
    return PlayerMgr::Instance().IsEnoughCoin(coin, Foundation::Long2(1));
}

} // namespace

bool DailyTask_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsHaveDailyTaskReward();
}

bool AchTask_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsHaveAchTaskReward();
}

bool MainTask_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsFinishMainTask();
}

bool Battle_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    PlayerMgr& player = PlayerMgr::Instance();
    // The comparison is strict: with a required level of 5, stage 5 shows nothing and stage 6 goes
    // on to the reward test. The constants are read first, so this throws if they are not loaded.
    return player.CurrentStageNum() > Constants().unlockRankRequireLevel && player.IsHaveMilitaryRewardCanGain();
}

bool SignIn_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().HasUnclaimedSignInReward();
}

bool ShopAd_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().HasAdTreasureChestNum();
}

bool Weapon_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    // Holds unconditionally, so a widget that lists this kind shows its badge, and kinds listed
    // after it are not asked.
    return true;
}

bool MainPageAdsGainGold_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsCanWatchMainPageAds();
}

bool HangunWeaponUp_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return true;
}

bool MusketWeaponUp_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return true;
}

bool ShotgunWeaponUp_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return true;
}

bool SniperWeaponUp_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return true;
}

bool Sniper_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const ConstantConfig& constants = Constants();
    // Both limits are strict. With a play limit of 3 and a required level of 10, 2 plays at stage
    // 11 show the badge, while 3 plays or stage 10 do not.
    return player.SnipePlayNum() < constants.snipePlayNumLimit &&
           player.CurrentStageNum() > constants.unlockSnipeRequireLevel;
}

bool ShopFreeAd_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().HasAdTreasureChestFreeNum();
}

bool ShopKey_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return HasOne(CoinType::key);
}

bool ShopAgKey_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return HasOne(CoinType::keyAg);
}

bool Rank_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsHaveRankingReward();
}

bool Trun_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsHaveTrunCountAndReward();
}

bool DailyGift_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsHaveRewardDailyGift();
}

bool NewWeapon_RedDot::ShowRedDot(const RedDotArgs* objs, const RedDotArgs*)
{
    if (objs == nullptr) {
        // A missing argument list is treated as a caller's mistake and ends up in the log.
        // WeaponUpgrade_RedDot answers a quiet false in the same case.
        throw std::invalid_argument("NewWeapon_RedDot needs a weapon id and was given none");
    }
    const std::shared_ptr<WeaponData> weapon = Weapon(*objs, "NewWeapon_RedDot");
    // The null test must come first, since the other two read the weapon. The badge is for a
    // weapon still locked that can be unlocked now, so it goes out once the weapon is unlocked.
    return weapon != nullptr && !weapon->IsUnlocked && weapon->EnableUnlock();
}

bool WeaponUpgrade_RedDot::ShowRedDot(const RedDotArgs* objs, const RedDotArgs*)
{
    if (objs == nullptr) {
        // Only a null list is quiet; an empty one still throws in FirstInt.
        return false;
    }
    const std::shared_ptr<WeaponData> weapon = Weapon(*objs, "WeaponUpgrade_RedDot");
    return weapon != nullptr && weapon->EnableUpgrade();
}

bool AnyWeaponUnlock_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return WeaponCtrl::Instance().AnyWeaponUnlock();
}

bool AnyWeaponUnlockUpgrade_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return WeaponCtrl::Instance().AnyWeaponUnlockUpgrade();
}

bool AnyWeaponUnlockUpgrade_Type_RedDot::ShowRedDot(const RedDotArgs* objs, const RedDotArgs*)
{
    if (objs == nullptr) {
        return false;
    }
    // FirstInt accepts a boxed int as well as a boxed WeaponType, so the screen may pass either,
    // and the cast turns the number back into the type.
    const auto type = static_cast<WeaponType>(FirstInt(*objs, "AnyWeaponUnlockUpgrade_Type_RedDot"));
    return WeaponCtrl::Instance().AnyWeaponUnlockUpgradeByType(type);
}

bool AnyWeaponUnlock_Type_RedDot::ShowRedDot(const RedDotArgs* objs, const RedDotArgs*)
{
    // Without a type there is nothing to ask about, so the badge stays off and nothing is logged.
    if (objs == nullptr) {
        return false;
    }
    const auto type = static_cast<WeaponType>(FirstInt(*objs, "AnyWeaponUnlock_Type_RedDot"));
    return WeaponCtrl::Instance().AnyWeaponUnlockByType(type);
}

bool BattleTask_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsHaveBattleRewardCanGain();
}

bool Juji_RedDot::ShowRedDot(const RedDotArgs*, const RedDotArgs*)
{
    return PlayerMgr::Instance().IsShowJujiFinger();
}

} // namespace Tarnwood
