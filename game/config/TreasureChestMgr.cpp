#include "game/config/TreasureChestMgr.h"

#include "game/config/ConfigTable.h"
#include "platform/assets/Files.h"

namespace Tarnwood {

void TreasureChestMgr::Init()
{
    ReadFile();
}

void TreasureChestMgr::ReadFile()
{
    ConfigTable::Guard(ConfigTable::Form::A, Files::treasureChestConfig, [this] {
        _treasureChestList = ConfigTable::Read<TreasureChestConfig>(Files::treasureChestConfig);
    });
    for (const auto& chest : _treasureChestList) {
        const std::string itemPath = Files::jsonFolder + "/" + chest->itemConfig;
        ConfigTable::Guard(ConfigTable::Form::A, itemPath, [&] {
            // The chest's list is registered before its table is read, so a chest whose table fails still
            // answers an (empty) list.
            ConfigRows<TreasureChestItemConfig>& items = _treasureChestItemDic[chest->id];
            const ConfigRows<TreasureChestItemConfig> rows = ConfigTable::Read<TreasureChestItemConfig>(itemPath);
            const int64_t weight =
                ConfigTable::TotalWeight(rows, itemPath, [](const TreasureChestItemConfig& r) { return r.weight; });
            items.insert(items.end(), rows.begin(), rows.end());
            ConfigTable::AddUnique(_treasureChestTotalWeightDic, chest->id, weight);
        });
        const std::string probabilityPath = Files::jsonFolder + "/" + chest->probabilityConfig;
        ConfigTable::Guard(ConfigTable::Form::A, probabilityPath, [&] {
            ConfigRows<TreasureProbabilityConfig>& shown = _treasureChestProbabilityDic[chest->id];
            const ConfigRows<TreasureProbabilityConfig> rows =
                ConfigTable::Read<TreasureProbabilityConfig>(probabilityPath);
            shown.insert(shown.end(), rows.begin(), rows.end());
        });
    }
}

std::shared_ptr<const TreasureChestConfig> TreasureChestMgr::GetTreasureChestConfig(int id) const
{
    return ConfigTable::First(_treasureChestList, [&](const TreasureChestConfig& r) { return r.id == id; });
}

const ConfigRows<TreasureChestItemConfig>* TreasureChestMgr::GetItemConfigList(int id) const
{
    return _treasureChestItemDic.Find(id);
}

int64_t TreasureChestMgr::GetTotalWeight(int id) const
{
    const int64_t* weight = _treasureChestTotalWeightDic.Find(id);
    return weight != nullptr ? *weight : 0;
}

const ConfigRows<TreasureProbabilityConfig>* TreasureChestMgr::GetProbabilityConfigList(int id) const
{
    return _treasureChestProbabilityDic.Find(id);
}

} // namespace Tarnwood
