#include "game/rules/TreasureBoxHelper.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "game/config/ConstantMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/WeightedDraw.h"
#include "game/player/PlayerMgr.h"
#include "game/player/RuleMath.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/LobbyServices.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace Tarnwood {

namespace {

// Redraws of one prop or piece reward before the draw gives up.
constexpr int kMaxPieceDraws = 1000;

// The item rows whose value reads as a number and that pass `keep`, as (table position, row).
template <class Keep>
std::vector<std::pair<size_t, const TreasureBoxItemConfig*>>
Candidates(const ConfigRows<TreasureBoxItemConfig>& configs, Keep keep)
{
    std::vector<std::pair<size_t, const TreasureBoxItemConfig*>> found;
    for (size_t i = 0; i < configs.size(); ++i) {
        const TreasureBoxItemConfig& item = *configs[i];
        int value = 0;
        if (!RuleMath::ParseInt(item.value, value)) {
            engine::Log::Error("A box item of type " + std::to_string(static_cast<int>(item.type)) +
                               " has the value '" + item.value + "', which is no number; it is never drawn.");
            continue;
        }
        if (keep(item, value)) {
            found.emplace_back(i, &item);
        }
    }
    return found;
}

int64_t TotalWeight(const std::vector<std::pair<size_t, const TreasureBoxItemConfig*>>& candidates)
{
    int64_t total = 0;
    for (const auto& [position, item] : candidates) {
        total += item->weight;
    }
    return total;
}

// The candidate whose running weight first exceeds a draw in [0, total).
const std::pair<size_t, const TreasureBoxItemConfig*>*
Draw(const std::vector<std::pair<size_t, const TreasureBoxItemConfig*>>& candidates, int64_t total)
{
    const int64_t r = WeightedDraw::Below(total);
    int64_t running = 0;
    for (const auto& candidate : candidates) {
        running += candidate.second->weight;
        if (running > r) {
            return &candidate;
        }
    }
    return nullptr;
}

// Each index swaps with a partner drawn from 0 to count - 2, as the shared list shuffle does, but from the game's
// one seeded generator.
template <class T> void Shuffle(std::vector<T>& list)
{
    const int count = static_cast<int>(list.size());
    if (count < 2) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::Range(0, count - 1);
        if (j != i) {
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }
}

bool IsPiece(const TreasureBoxItemConfig& item)
{
    return item.type == RewardTypeEnum::Prop || item.type == RewardTypeEnum::WeaponPiece;
}

} // namespace

std::vector<RewardConfigData> TreasureBoxHelper::GetBoxReward(TreasureBoxType boxType, int chapter)
{
    std::vector<RewardConfigData> result;
    if (LobbyServices::Get().CurGuideType() == GuideType::ClickGoldGainBoxBtn_404) {
        if (const auto& constants = ConstantMgr::Config()) {
            KeyValueResolver::GetRewardConfigDataArray(constants->treasureBoxFirstReward, result);
        }
        return result;
    }
    if (chapter < 0) {
        chapter = PlayerMgr::Instance().CurrentChapter();
    }
    TreasureBoxMgr& boxes = TreasureBoxMgr::Instance();
    const auto& rows = boxes.TreasureBoxDic();
    if (!rows.ContainsKey(boxType) || !rows.At(boxType)) {
        engine::Log::Error("The box type " + std::to_string(static_cast<int>(boxType)) +
                           " has no row in the box table: the box holds nothing.");
        return result;
    }
    const TreasureBoxConfig& row = *rows.At(boxType);
    const ConfigRows<TreasureBoxItemConfig> items = boxes.GetTreasureBoxItemConfigs(boxType, chapter);
    for (auto part :
         {GetCoinReward(items, row.moneyCount, CoinType::money),
          GetCoinReward(items, row.militaryCount, CoinType::militaryPoint), GetPieceReward(items, row.pieceCount)}) {
        result.insert(result.end(), part.begin(), part.end());
    }
    Shuffle(result);
    return result;
}

std::vector<RewardConfigData> TreasureBoxHelper::GetCoinReward(const ConfigRows<TreasureBoxItemConfig>& configs,
                                                               int count, CoinType coin)
{
    std::vector<RewardConfigData> result;
    if (count <= 0) {
        return result;
    }
    const auto candidates = Candidates(configs, [coin](const TreasureBoxItemConfig& item, int value) {
        return item.type == RewardTypeEnum::Money && value == static_cast<int>(coin);
    });
    const int64_t total = TotalWeight(candidates);
    if (total <= 0) {
        engine::Log::Warning("The box items of currency " + std::to_string(static_cast<int>(coin)) +
                             " have no weight: " + std::to_string(count) + " rewards are left out.");
        return result;
    }
    for (int i = 0; i < count; ++i) {
        if (const auto* drawn = Draw(candidates, total)) {
            result.push_back(GetRewardConfigDataByConfig(drawn->second, false));
        }
    }
    return result;
}

std::vector<RewardConfigData> TreasureBoxHelper::GetPieceReward(const ConfigRows<TreasureBoxItemConfig>& configs,
                                                                int count)
{
    std::vector<RewardConfigData> result;
    if (count <= 0) {
        return result;
    }
    const auto candidates = Candidates(configs, [](const TreasureBoxItemConfig& item, int) { return IsPiece(item); });
    const int64_t total = TotalWeight(candidates);
    const WeaponCtrl& weapons = WeaponCtrl::Instance();
    const auto unusable = [&](const TreasureBoxItemConfig& item) {
        int weaponId = 0;
        return item.type == RewardTypeEnum::WeaponPiece && RuleMath::ParseInt(item.value, weaponId) &&
               weapons.CannotPieceUnlock(weaponId);
    };
    std::vector<size_t> drawnPositions;
    for (int n = 0; n < count; ++n) {
        const bool anyLeft = std::any_of(candidates.begin(), candidates.end(), [&](const auto& c) {
            return c.second->weight > 0 && !unusable(*c.second) &&
                   std::find(drawnPositions.begin(), drawnPositions.end(), c.first) == drawnPositions.end();
        });
        if (total <= 0 || !anyLeft) {
            engine::Log::Warning("The box item table has too few distinct props and pieces: " +
                                 std::to_string(count - n) + " of " + std::to_string(count) + " rewards are left out.");
            break;
        }
        const std::pair<size_t, const TreasureBoxItemConfig*>* chosen = nullptr;
        for (int tries = 0; tries < kMaxPieceDraws && chosen == nullptr; ++tries) {
            const auto* drawn = Draw(candidates, total);
            if (drawn == nullptr || unusable(*drawn->second) ||
                std::find(drawnPositions.begin(), drawnPositions.end(), drawn->first) != drawnPositions.end()) {
                continue;
            }
            chosen = drawn;
        }
        if (chosen == nullptr) {
            engine::Log::Warning("The prop and piece draw of a box gave up after " + std::to_string(kMaxPieceDraws) +
                                 " tries.");
            break;
        }
        drawnPositions.push_back(chosen->first);
        result.push_back(GetRewardConfigDataByConfig(chosen->second, true));
    }
    return result;
}

RewardConfigData TreasureBoxHelper::GetRewardConfigDataByConfig(const TreasureBoxItemConfig* randomItem, bool isWeight)
{
    RewardConfigData data;
    if (randomItem == nullptr) {
        return data;
    }
    data.Type = randomItem->type;
    data.Value = randomItem->value;
    data.Amount = isWeight ? WeightedAmount(randomItem->numRange) : RangeAmount(randomItem->numRange);
    return data;
}

void TreasureBoxHelper::SetCurBoxInfoType(TreasureBoxType boxType)
{
    BoxInfoConfigs =
        TreasureBoxMgr::Instance().GetTreasureBoxItemInfoConfigs(boxType, PlayerMgr::Instance().CurrentChapter());
}

std::string TreasureBoxHelper::RangeAmount(const std::string& numRange)
{
    const std::vector<std::string> parts = engine::Split(numRange, U',');
    if (parts.size() < 2) {
        return numRange;
    }
    int low = 0;
    int high = 0;
    if (!RuleMath::ParseInt(parts[0], low) || !RuleMath::ParseInt(parts[1], high)) {
        engine::Log::Error("The amount range '" + numRange + "' is not two integers; it gives 0.");
        return "0";
    }
    // Both ends are included.
    const int top = high == std::numeric_limits<int>::max() ? high : high + 1;
    return std::to_string(engine::Random::Range(low, top));
}

std::string TreasureBoxHelper::WeightedAmount(const std::string& numRange)
{
    std::vector<std::pair<int, int>> pairs;
    int64_t total = 0;
    for (const std::string& part : engine::Split(numRange, U',')) {
        const std::vector<std::string> fields = engine::Split(part, U':');
        int value = 0;
        int weight = 0;
        if (fields.size() < 2 || !RuleMath::ParseInt(fields[0], value) || !RuleMath::ParseInt(fields[1], weight) ||
            weight < 0) {
            engine::Log::Error("The weighted amounts '" + numRange + "' hold '" + part +
                               "', which is no value:weight pair of a weight of 0 or more; it is skipped.");
            continue;
        }
        pairs.emplace_back(value, weight);
        total += weight;
    }
    if (total <= 0) {
        return "0";
    }
    const int64_t r = WeightedDraw::Below(total);
    int64_t running = 0;
    for (const auto& [value, weight] : pairs) {
        running += weight;
        if (running > r) {
            return std::to_string(value);
        }
    }
    return "0";
}

} // namespace Tarnwood
