#pragma once

#include "core/base/Singleton.h"
#include "engine/base/OrderedMap.h"
#include "game/config/ConfigRows.h"
#include "game/config/rows/TreasureChestConfig.h"
#include "game/config/rows/TreasureChestItemConfig.h"
#include "game/config/rows/TreasureProbabilityConfig.h"

#include <cstdint>
#include <memory>

namespace Tarnwood {

/// The shop chests with, per chest, the item table drawn from and the drop-rate table shown.
class TreasureChestMgr : public Singleton<TreasureChestMgr>
{
public:
    /// Reads the chest table, then each chest's item and drop-rate tables (named by the chest row, below the
    /// table folder). Every table is read on its own: one that fails is logged and the others still load.
    void Init() override;

    /// The chest rows in table order.
    const ConfigRows<TreasureChestConfig>& TreasureChestList() const { return _treasureChestList; }
    /// The first chest row with that id, or null.
    std::shared_ptr<const TreasureChestConfig> GetTreasureChestConfig(int id) const;
    /// The chest's item rows, or null for a chest that is not in the table.
    const ConfigRows<TreasureChestItemConfig>* GetItemConfigList(int id) const;
    /// The sum of the weights of the chest's item rows; 0 for a chest without item table. An item table with a
    /// negative weight fails as a whole (its failure line names it) and adds nothing.
    int64_t GetTotalWeight(int id) const;
    /// The chest's drop-rate rows, or null for a chest that is not in the table.
    const ConfigRows<TreasureProbabilityConfig>* GetProbabilityConfigList(int id) const;

private:
    friend class Singleton<TreasureChestMgr>;
    TreasureChestMgr() = default;

    void ReadFile();

    ConfigRows<TreasureChestConfig> _treasureChestList;
    engine::OrderedMap<int, ConfigRows<TreasureChestItemConfig>> _treasureChestItemDic;
    engine::OrderedMap<int, int64_t> _treasureChestTotalWeightDic;
    engine::OrderedMap<int, ConfigRows<TreasureProbabilityConfig>> _treasureChestProbabilityDic;
};

} // namespace Tarnwood
