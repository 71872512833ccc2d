/*
 * Turns a reward's type, value and amount strings into picture paths, an amount text, a credit to
 * the player or an effect. The Read functions parse strictly and give an empty optional for
 * unusable text, which the pictures, the amount text and the grant each handle in their own way.
 * Grant checks what its branch needs before it changes anything, then credits, and starts
 * PlayEffects last. The class holds no state, so a caller can show a reward and grant it later.
 */
#include "screens/lobby/battle/RewardCells.h"

#include "core/numbers/Long2Tools.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "game/player/PlayerMgr.h"
#include "game/player/RuleMath.h"
#include "game/rules/WeaponCtrl.h"
#include "platform/assets/FxPrefabPath.h"
#include "platform/assets/TexturePath.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/effects/UIFxCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarnwood {

using Foundation::Long2;

namespace {

/// Images of one coin flight.
constexpr int kCoinImages = 7;

// Accepts a member name or its number. For a number that no member has, such as 99, both sides of
// the comparison read "99" and the value is refused.
template <class E> std::optional<E> ReadNamed(const std::string& value)
{
    E parsed{};
    if (!engine::EnumFromString(value, parsed)) {
        return std::nullopt;
    }
    // A number parses whatever it is; only the members of the enumeration have a name.
    if (engine::EnumToString(parsed) == std::to_string(static_cast<int>(parsed))) {
        return std::nullopt;
    }
    return parsed;
}

void Unreadable(const RewardConfigData& data, const char* why)
{
    engine::Log::Error("The reward of type " + engine::EnumToString(data.Type) + " with value '" + data.Value +
                       "' and amount '" + data.Amount + "' " + why + "; it grants nothing.");
}

} // namespace

std::string RewardCells::BackgroundPath(RewardTypeEnum type)
{
    return TexturePath::rewardBgPath + std::to_string(static_cast<int>(type));
}

// Currencies and props go through their enumeration, so a value written as a member name leads to
// the same numbered picture as its number. Weapon values are appended as they stand, without a
// check.
std::string RewardCells::IconPath(const RewardConfigData& data)
{
    switch (data.Type) {
    case RewardTypeEnum::Money:
        if (const auto coin = ReadCoin(data.Value)) {
            return TexturePath::rewardIconPath + TexturePath::rewardCoin + std::to_string(static_cast<int>(*coin));
        }
        engine::Log::Error("The reward currency '" + data.Value + "' does not exist; its cell shows no icon.");
        return {};
    case RewardTypeEnum::Prop:
        if (const auto prop = ReadProp(data.Value)) {
            return TexturePath::rewardIconPath + TexturePath::rewardProp + std::to_string(static_cast<int>(*prop));
        }
        engine::Log::Error("The reward prop '" + data.Value + "' does not exist; its cell shows no icon.");
        return {};
    case RewardTypeEnum::WeaponPiece:
    case RewardTypeEnum::Weapon:
        return TexturePath::rewardIconPath + TexturePath::rewardWeapon + data.Value;
    default:
        return {};
    }
}

std::string RewardCells::AmountText(const RewardConfigData& data)
{
    const std::optional<Long2> amount = ReadAmount(data.Amount);
    return std::string("x").append(Long2Tools::ToString(amount.value_or(Long2::zero), 1));
}

// Checks both halves of the text before Long2 parses it: "1.5,3" gives mantissa 1.5 and exponent
// 3. Without a comma, find returns npos and substr takes the whole text as the mantissa.
std::optional<Long2> RewardCells::ReadAmount(const std::string& text)
{
    const size_t comma = text.find(',');
    const std::string_view mantissa = std::string_view(text).substr(0, comma);
    double value = 0.0;
    if (!engine::TryParse(mantissa, value) || !std::isfinite(value)) {
        return std::nullopt;
    }
    // The exponent has to be a whole number that fits 64 bits; "2," has an empty one and depends
    // on this parse to be refused.
    if (comma != std::string::npos) {
        int64_t exponent = 0;
        if (!engine::TryParse(std::string_view(text).substr(comma + 1), exponent)) {
            return std::nullopt;
        }
    }
    // An exception from Long2 becomes an empty result here, so callers need to handle only one
    // kind of failure.
    try {
        return Long2::Convert(Long2(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<CoinType> RewardCells::ReadCoin(const std::string& value)
{
    return ReadNamed<CoinType>(value);
}

std::optional<PropType> RewardCells::ReadProp(const std::string& value)
{
    return ReadNamed<PropType>(value);
}

// Each branch parses first and returns through Unreadable on failure, so a bad reward leaves the
// player record untouched.
void RewardCells::Grant(const RewardConfigData& data, float times, const engine::Vector3& from, Show show)
{
    PlayerMgr& player = PlayerMgr::Instance();
    switch (data.Type) {
    case RewardTypeEnum::Money: {
        const auto coin = ReadCoin(data.Value);
        const auto amount = ReadAmount(data.Amount);
        if (!coin || !amount) {
            Unreadable(data, coin ? "has an amount that cannot be read" : "names no currency");
            return;
        }
        // The credit comes before the effect. PlayEffects may show nothing, for instance without a
        // UIFxCtrl, and the player still has the coins.
        player.AddCoin(*coin, *amount * times);
        if (show == Show::Effects) {
            PlayEffects(data, from);
        }
        return;
    }
    case RewardTypeEnum::Prop: {
        const auto prop = ReadProp(data.Value);
        const auto amount = ReadAmount(data.Amount);
        if (!prop || !amount) {
            Unreadable(data, prop ? "has an amount that cannot be read" : "names no prop");
            return;
        }
        // A prop that can be read but is neither of these two passes through without a credit and
        // without a log entry.
        if (*prop == PropType::treat) {
            player.AddTreat(*amount * times);
        } else if (*prop == PropType::grenade) {
            player.AddGrenade(*amount * times);
        }
        return;
    }
    case RewardTypeEnum::WeaponPiece: {
        int weaponId = 0;
        int count = 0;
        if (!RuleMath::ParseInt(data.Value, weaponId) || !RuleMath::ParseInt(data.Amount, count)) {
            Unreadable(data, "cannot be read as a weapon and a whole number of pieces");
            return;
        }
        // The cast drops the fraction of `times`: 10 pieces at 1.5 give 10, and at 0.5 give 0. The
        // product is formed in 64 bits and then clamped, so 2000000000 pieces at 2 become
        // 2147483647 and do not wrap.
        const int64_t total = static_cast<int64_t>(count) * static_cast<int64_t>(times);
        WeaponCtrl::Instance().AddWeaponPiece(
            weaponId, static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max())));
        return;
    }
    case RewardTypeEnum::Weapon: {
        int weaponId = 0;
        if (!RuleMath::ParseInt(data.Value, weaponId)) {
            Unreadable(data, "names no weapon");
            return;
        }
        // `times` plays no part here, since a weapon is either unlocked or not.
        WeaponCtrl::Instance().UnlockWeapon(weaponId, WeaponUnlockWay::Other);
        if (show == Show::Effects) {
            PlayEffects(data, from);
        }
        return;
    }
    default:
        Unreadable(data, "is of no known type");
        return;
    }
}

// Parses the value again because it can be called without Grant. Unreadable values are skipped
// silently here; logging them is left to Grant.
void RewardCells::PlayEffects(const RewardConfigData& data, const engine::Vector3& from)
{
    if (data.Type == RewardTypeEnum::Money) {
        const auto coin = ReadCoin(data.Value);
        UIFxCtrl* fx = UIFxCtrl::Instance();
        if (coin && fx != nullptr) {
            fx->PlayAddCoinEffect(FxPrefabPath::fx_Coins, from, *coin, {}, nullptr, false, nullptr, kCoinImages);
        }
    } else if (data.Type == RewardTypeEnum::Weapon) {
        int weaponId = 0;
        if (RuleMath::ParseInt(data.Value, weaponId)) {
            UIWeaponGetPopup::Present(weaponId);
        }
    }
}

} // namespace Tarnwood
