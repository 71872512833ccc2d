#pragma once

#include "engine/base/EnumNames.h"

#include <any>
#include <cstdint>
#include <vector>

namespace UIFramework {

/// The kinds of badge (red dot) a lobby widget can stand for; each kind is answered by one rule of RedDotCtrl.
enum class RedDotType : int32_t
{
    None = 0,
    DailyTask = 1,
    AchTask = 2,
    Military = 3,
    SignIn = 4,
    ShopAd = 5,
    Weapon = 6,
    MainPageAdsGainGold = 7,
    HangunWeaponUp = 8,
    MusketWeaponUp = 9,
    ShotgunWeaponUp = 10,
    SniperWeaponUp = 11,
    JujiFinger = 12,
    SniperFinger = 13,
    MainTask = 14,
    ShopFreeAd = 15,
    ShopKey = 16,
    Rank = 17,
    Trun = 18,
    DailyGift = 19,
    WeaponUpgrade = 20,
    WeaponUnlock = 21,
    NewWeapon = 22,
    AnyWeaponUnlockUpgrade = 23,
    AnyWeaponUnlock = 24,
    AnyWeaponUnlockUpgrade_Type = 25,
    AnyWeaponUnlock_Type = 26,
    ShopAgKey = 27,
    BattleTask = 28,
};
ENGINE_ENUM_NAMES(RedDotType, None, DailyTask, AchTask, Military, SignIn, ShopAd, Weapon, MainPageAdsGainGold,
                  HangunWeaponUp, MusketWeaponUp, ShotgunWeaponUp, SniperWeaponUp, JujiFinger, SniperFinger, MainTask,
                  ShopFreeAd, ShopKey, Rank, Trun, DailyGift, WeaponUpgrade, WeaponUnlock, NewWeapon,
                  AnyWeaponUnlockUpgrade, AnyWeaponUnlock, AnyWeaponUnlockUpgrade_Type, AnyWeaponUnlock_Type, ShopAgKey,
                  BattleTask)

/// The boxed values a screen hands to the badge rules: nothing (a null pointer where a list is taken), a weapon id
/// as `int` for the badge of one weapon card, or a `Tarnwood::WeaponType` for the per-kind badges.
using RedDotArgs = std::vector<std::any>;

} // namespace UIFramework
