#include "game/config/TreasureBoxMgr.h"

#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "game/config/ConfigTable.h"
#include "platform/assets/Files.h"

namespace Tarnwood {

void TreasureBoxMgr::Init()
{
    ReadFile();
}

void TreasureBoxMgr::ReadFile()
{
    ConfigTable::Guard(ConfigTable::Form::A, Files::treasureBoxConfig, [this] {
        _treasureChestList = ConfigTable::Read<TreasureBoxConfig>(Files::treasureBoxConfig);
        for (const auto& row : _treasureChestList) {
            _treasureBoxDic.TryAdd(row->boxType, row);
        }
    });
}

template <class Row> ConfigRows<Row> TreasureBoxMgr::ReadChapterTable(const std::string& stem, int chapter)
{
    const std::string path = Files::jsonFolder + "/" + stem + "_" + std::to_string(chapter);
    ConfigRows<Row> rows;
    ConfigTable::Guard(ConfigTable::Form::A, path, [&] {
        ConfigRows<Row> read = ConfigTable::Read<Row>(path);
        if constexpr (requires(const Row& row) { row.weight; }) {
            ConfigTable::TotalWeight(read, path, [](const Row& row) { return row.weight; });
        }
        rows = std::move(read);
    });
    return rows;
}

std::shared_ptr<const TreasureBoxConfig> TreasureBoxMgr::BoxRow(TreasureBoxType boxType) const
{
    const auto* row = _treasureBoxDic.Find(boxType);
    if (row == nullptr || *row == nullptr) {
        engine::Log::Error("The treasure-box table has no row for the box type " + engine::EnumToString(boxType) + ".");
        return nullptr;
    }
    return *row;
}

ConfigRows<TreasureBoxItemConfig> TreasureBoxMgr::GetTreasureBoxItemConfigs(TreasureBoxType boxType, int chapter)
{
    if (const auto* byChapter = _boxItemConfigs.Find(boxType)) {
        if (const auto* cached = byChapter->Find(chapter)) {
            return *cached;
        }
    }
    const std::shared_ptr<const TreasureBoxConfig> box = BoxRow(boxType);
    if (box == nullptr) {
        return {};
    }
    ConfigRows<TreasureBoxItemConfig> rows = ReadChapterTable<TreasureBoxItemConfig>(box->itemConfig, chapter);
    if (rows.empty() && chapter != kFallbackChapter) {
        rows = ReadChapterTable<TreasureBoxItemConfig>(box->itemConfig, kFallbackChapter);
    }
    _boxItemConfigs[boxType].Set(chapter, rows);
    return rows;
}

ConfigRows<TreasureProbabilityConfig> TreasureBoxMgr::GetTreasureBoxItemInfoConfigs(TreasureBoxType boxType,
                                                                                    int chapter)
{
    if (const auto* byChapter = _boxItemInfoConfigs.Find(boxType)) {
        if (const auto* cached = byChapter->Find(chapter)) {
            return *cached;
        }
    }
    const std::shared_ptr<const TreasureBoxConfig> box = BoxRow(boxType);
    if (box == nullptr) {
        return {};
    }
    ConfigRows<TreasureProbabilityConfig> rows =
        ReadChapterTable<TreasureProbabilityConfig>(box->probabilityConfig, chapter);
    _boxItemInfoConfigs[boxType].Set(chapter, rows);
    return rows;
}

} // namespace Tarnwood
