#include "game/rules/TreasureChestHelper.h"

#include "engine/base/Log.h"
#include "game/config/TreasureChestMgr.h"
#include "game/config/WeightedDraw.h"
#include "game/rules/TreasureBoxHelper.h"

#include <string>

namespace Tarnwood {

RewardConfigData TreasureChestHelper::GetRandomSingleReward(int id)
{
    const TreasureChestMgr& chests = TreasureChestMgr::Instance();
    const int64_t total = chests.GetTotalWeight(id);
    const auto* items = chests.GetItemConfigList(id);
    if (total <= 0 || items == nullptr) {
        engine::Log::Warning("The chest " + std::to_string(id) + " has nothing to draw: it gives no reward.");
        return {};
    }
    const int64_t r = WeightedDraw::Below(total);
    int64_t running = 0;
    for (const auto& item : *items) {
        running += item->weight;
        if (running > r) {
            RewardConfigData data;
            data.Type = item->type;
            data.Value = item->value;
            data.Amount = TreasureBoxHelper::RangeAmount(item->numRange);
            return data;
        }
    }
    return {};
}

std::vector<RewardConfigData> TreasureChestHelper::GetMultiRandomReward(int id, int num)
{
    std::vector<RewardConfigData> rewards;
    for (int i = 0; i < num; ++i) {
        rewards.push_back(GetRandomSingleReward(id));
    }
    return rewards;
}

} // namespace Tarnwood
