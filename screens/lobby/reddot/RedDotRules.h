#pragma once

#include "screens/lobby/reddot/RedDotBase.h"

/// The badge rules: one small class per badge kind, each a single query of the player's state. RedDotCtrl::Init
/// binds them to their kinds. Per-weapon rules read a weapon id (`int`) and per-kind rules a `WeaponType` (or an
/// `int`) as the first element of `objs`; an empty list or an element of another type makes them throw.
namespace Tarnwood {

/// A finished daily task's reward is not yet taken.
class DailyTask_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// A finished achievement's reward is not yet taken.
class AchTask_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The current main-quest step is met.
class MainTask_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The military rank is open (stage number above `unlockRankRequireLevel`) and a reached rank's reward is unclaimed.
class Battle_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// A reached sign-in day is unclaimed.
class SignIn_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Another advert chest may be opened today.
class ShopAd_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Always shows.
class Weapon_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The lobby's gold-for-advert offer is available.
class MainPageAdsGainGold_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Always shows.
class HangunWeaponUp_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Always shows.
class MusketWeaponUp_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Always shows.
class ShotgunWeaponUp_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Always shows.
class SniperWeaponUp_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Snipe games are left today and the sniper mode is open (stage number above `unlockSnipeRequireLevel`).
class Sniper_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Today's free chest is not yet taken.
class ShopFreeAd_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// At least one gold-chest key is held.
class ShopKey_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// At least one silver key is held.
class ShopAgKey_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// A finished ranking reward is unclaimed.
class Rank_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// A lucky-wheel spin is left today or the spin-count bonus is due.
class Trun_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The shop's next free daily item can be taken.
class DailyGift_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The weapon (first argument, required) is known, locked, and can be unlocked with pieces now.
class NewWeapon_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The weapon (first argument; none answers false) is known and can be upgraded now.
class WeaponUpgrade_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Some weapon can be unlocked with pieces now.
class AnyWeaponUnlock_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Some weapon can be unlocked with pieces or upgraded now.
class AnyWeaponUnlockUpgrade_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Some weapon of the kind (first argument; none answers false) can be unlocked or upgraded now.
class AnyWeaponUnlockUpgrade_Type_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// Some weapon of the kind (first argument; none answers false) can be unlocked now.
class AnyWeaponUnlock_Type_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// A reached battle-pass level's reward is unclaimed.
class BattleTask_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

/// The lobby points at the sniper toggle. No kind is bound to it, so a JujiFinger badge never shows.
class Juji_RedDot : public UIFramework::RedDotBase
{
public:
    bool ShowRedDot(const UIFramework::RedDotArgs* objs, const UIFramework::RedDotArgs* selfObjes) override;
};

} // namespace Tarnwood
