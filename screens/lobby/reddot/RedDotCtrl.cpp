/*
 * Maps badge kinds to rule objects and to the widgets that show them. Init fills the rule table,
 * while widgets add and remove themselves in a separate table. A question goes through Check,
 * which asks the rules with the caller's arguments and the widget's own data and turns an
 * exception into false. NotifyAll runs the same check for the widgets of one kind and passes each
 * the result.
 */
#include "screens/lobby/reddot/RedDotCtrl.h"

#include "core/log/LogUtility.h"
#include "screens/lobby/reddot/RedDotItem.h"
#include "screens/lobby/reddot/RedDotRules.h"

#include <algorithm>
#include <exception>
#include <string>

namespace UIFramework {

using namespace Tarnwood;

void RedDotCtrl::Init()
{
    // Only the rules are replaced; widgets that registered earlier stay in their lists.
    _redDotConditionDict.Clear();
    auto add = [this](RedDotType type, std::unique_ptr<RedDotBase> rule) {
        _redDotConditionDict.Set(type, std::move(rule));
    };
    add(RedDotType::DailyTask, std::make_unique<DailyTask_RedDot>());
    add(RedDotType::AchTask, std::make_unique<AchTask_RedDot>());
    add(RedDotType::MainTask, std::make_unique<MainTask_RedDot>());
    add(RedDotType::Military, std::make_unique<Battle_RedDot>());
    add(RedDotType::SignIn, std::make_unique<SignIn_RedDot>());
    add(RedDotType::ShopAd, std::make_unique<ShopAd_RedDot>());
    add(RedDotType::Weapon, std::make_unique<Weapon_RedDot>());
    add(RedDotType::MainPageAdsGainGold, std::make_unique<MainPageAdsGainGold_RedDot>());
    add(RedDotType::HangunWeaponUp, std::make_unique<HangunWeaponUp_RedDot>());
    add(RedDotType::MusketWeaponUp, std::make_unique<MusketWeaponUp_RedDot>());
    add(RedDotType::ShotgunWeaponUp, std::make_unique<ShotgunWeaponUp_RedDot>());
    add(RedDotType::SniperWeaponUp, std::make_unique<SniperWeaponUp_RedDot>());
    add(RedDotType::SniperFinger, std::make_unique<Sniper_RedDot>());
    add(RedDotType::ShopFreeAd, std::make_unique<ShopFreeAd_RedDot>());
    add(RedDotType::ShopKey, std::make_unique<ShopKey_RedDot>());
    add(RedDotType::Rank, std::make_unique<Rank_RedDot>());
    add(RedDotType::Trun, std::make_unique<Trun_RedDot>());
    add(RedDotType::DailyGift, std::make_unique<DailyGift_RedDot>());
    // WeaponUnlock and NewWeapon share one rule class, each with its own object, so both need a
    // weapon id as their first argument.
    add(RedDotType::WeaponUnlock, std::make_unique<NewWeapon_RedDot>());
    add(RedDotType::NewWeapon, std::make_unique<NewWeapon_RedDot>());
    add(RedDotType::WeaponUpgrade, std::make_unique<WeaponUpgrade_RedDot>());
    add(RedDotType::AnyWeaponUnlock, std::make_unique<AnyWeaponUnlock_RedDot>());
    add(RedDotType::AnyWeaponUnlockUpgrade, std::make_unique<AnyWeaponUnlockUpgrade_RedDot>());
    add(RedDotType::AnyWeaponUnlockUpgrade_Type, std::make_unique<AnyWeaponUnlockUpgrade_Type_RedDot>());
    add(RedDotType::AnyWeaponUnlock_Type, std::make_unique<AnyWeaponUnlock_Type_RedDot>());
    add(RedDotType::ShopAgKey, std::make_unique<ShopAgKey_RedDot>());
    add(RedDotType::BattleTask, std::make_unique<BattleTask_RedDot>());
}

void RedDotCtrl::RegisterRedDot(const std::vector<RedDotType>& redDotTypes, RedDotItem* item)
{
    for (RedDotType type : redDotTypes) {
        RegisterRedDot(type, item);
    }
}

void RedDotCtrl::RegisterRedDot(RedDotType redDotType, RedDotItem* item)
{
    // Indexing creates the list when a kind is first registered. A kind named twice by one widget
    // puts it in the list twice, and NotifyAll then checks it twice.
    _redDotObjDict[redDotType].push_back(engine::Ref<RedDotItem>(item));
}

void RedDotCtrl::UnRegisterRedDot(const RedDotItem* item)
{
    // Every list is searched instead of the widget's redDotTypes, which is a public field and may
    // have changed since registration. A null item removes nothing.
    for (auto& [type, items] : _redDotObjDict) {
        // A destroyed widget reads as null through its reference, so the comparison goes by handle.
        std::erase_if(items, [item](const engine::Ref<RedDotItem>& ref) {
            return item != nullptr && ref.Handle() == item->Handle();
        });
    }
}

bool RedDotCtrl::Check(const std::vector<RedDotType>& redDotTypes, const RedDotArgs* objs, const RedDotArgs* selfObjs)
{
    // Stops at the first true, so later rules are not run. A rule that throws counts as false, and
    // the kinds after it are still asked.
    return std::any_of(redDotTypes.begin(), redDotTypes.end(),
                       [&](RedDotType type) { return Check(type, objs, selfObjs); });
}

bool RedDotCtrl::Check(RedDotType redDotType, const RedDotArgs* objs, const RedDotArgs* selfObjs)
{
    std::unique_ptr<RedDotBase>* rule = _redDotConditionDict.Find(redDotType);
    if (rule == nullptr || *rule == nullptr) {
        return false;
    }
    // Catching here keeps one failing rule from ending the loop in NotifyAll or the caller's
    // screen update.
    try {
        return (*rule)->ShowRedDot(objs, selfObjs);
    } catch (const std::exception& e) {
        Foundation::LogUtility::LogError(std::string("The badge rule of ") + engine::EnumToString(redDotType) +
                                         " failed: " + e.what());
    } catch (...) {
        Foundation::LogUtility::LogError(std::string("The badge rule of ") + engine::EnumToString(redDotType) +
                                         " failed with an unknown exception");
    }
    return false;
}

void RedDotCtrl::NotifyAll(RedDotType redDotType, const RedDotArgs* objs)
{
    const std::vector<engine::Ref<RedDotItem>>* items = _redDotObjDict.Find(redDotType);
    if (items == nullptr) {
        return;
    }
    // A check may register or destroy widgets: walk a copy.
    const std::vector<engine::Ref<RedDotItem>> snapshot = *items;
    for (const engine::Ref<RedDotItem>& ref : snapshot) {
        // A widget destroyed by an earlier check in this loop is still in the copy, but its
        // reference reads as null and it is skipped.
        if (RedDotItem* item = ref.Get()) {
            // All the widget's kinds are asked, not just the notified one. If a widget stands for
            // DailyTask and AchTask, a DailyTask that turns false must not hide a badge that
            // AchTask still holds up.
            item->SetData(Check(item->redDotTypes, objs, &item->selfDatas), false);
        }
    }
}

} // namespace UIFramework
