// The tables as files: every key a row writes is a field of its row type, in the type's field order (the reader
// ignores an unknown key, so a misspelt one would silently leave its field at the default).

#include "platform/attribution/AdjustContentCtrl.h"
#include "tests/data/DataTestSupport.h"

#include "engine/resources/Json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;

// Compares the keys written in the JSON tables with the field names that the row types report
// through VisitFields. A file's name selects the row type, whose field list is then held against
// the keys of each row. Rows may leave fields out, but the single constants object must write them
// all. A new table file has to be tied to a row type here, or the test stops at it.
template <class Row> std::vector<std::string> FieldNames()
{
    std::vector<std::string> names;
    // VisitFields needs an object to run on, so a default row serves. Its values are ignored, and
    // the names come out in the order of the visit.
    Row row;
    row.VisitFields([&names](std::string_view name, auto&) { names.emplace_back(name); });
    return names;
}

/// The row type's field names of a table file, by its name.
std::vector<std::string> FieldsOfTable(const std::string& name)
{
    // Maps a file name without its extension to a function, so only the field list asked for is
    // built. The names must match the files exactly, including the small first letter of
    // "signInConfig".
    static const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> tables = {
        {"StageConfig", FieldNames<StageConfig>},
        {"ChapterConfig", FieldNames<ChapterConfig>},
        {"SnipeStageConfig", FieldNames<SnipeStageConfig>},
        {"SnipeChapterConfig", FieldNames<SnipeChapterConfig>},
        {"StageTypeConfig", FieldNames<StageTypeConfig>},
        {"EnemyConfig", FieldNames<EnemyConfig>},
        {"EnemyStageConfig", FieldNames<EnemyStageConfig>},
        {"BossConfig", FieldNames<BossConfig>},
        {"BossStageConfig", FieldNames<BossStageConfig>},
        {"WeaponConfig", FieldNames<WeaponConfig>},
        {"WeaponUpgradeConfig", FieldNames<WeaponUpgradeConfig>},
        {"WeaponTypeConfig", FieldNames<WeaponTypeConfig>},
        {"WeaponCompensateConfig", FieldNames<WeaponCompensateConfig>},
        {"DailyQuestConfig", FieldNames<DailyQuestConfig>},
        {"AchievementQuestConfig", FieldNames<AchievementQuestConfig>},
        {"MainQuestConfig", FieldNames<MainQuestConfig>},
        {"BattleConfig", FieldNames<BattleConfig>},
        {"MilitaryConfig", FieldNames<MilitaryConfig>},
        {"RankingConfig", FieldNames<RankingConfig>},
        {"RankingFreshConfig", FieldNames<RankingFreshConfig>},
        {"RankingRewardConfig", FieldNames<RankingRewardConfig>},
        {"RandomNameInfo", FieldNames<RandomNameInfo>},
        {"ShopGoodsConfig", FieldNames<ShopGoodsConfig>},
        {"ShopDailyGiftConfig", FieldNames<ShopDailyGiftConfig>},
        {"TreasureChestConfig", FieldNames<TreasureChestConfig>},
        {"TreasureBoxConfig", FieldNames<TreasureBoxConfig>},
        {"RewardConfig", FieldNames<RewardConfig>},
        {"signInConfig", FieldNames<SignInConfig>},
        {"TrunConfig", FieldNames<TrunConfig>},
        {"OfferTaskConfig", FieldNames<OfferTaskConfig>},
        {"OfferStageConfig", FieldNames<OfferStageConfig>},
        {"OfferRewardConfig", FieldNames<OfferRewardConfig>},
        {"NotificationInfoData", FieldNames<NotificationInfoData>},
        {"UnitConvert", FieldNames<UnitConvert>},
        {"LanguageData", FieldNames<LanguageData>},
        {"AdjustContentData", FieldNames<Foundation::AdjustContentData>},
    };
    for (const auto& [table, fields] : tables) {
        if (table == name) {
            return fields();
        }
    }
    const datacheck::GameData& d = datacheck::Data();
    // The item and probability tables are recognised by the names under which the loaded data
    // holds them, so another file of these kinds needs no entry in the list above.
    if (d.chestItems.count(name)) {
        return FieldNames<TreasureChestItemConfig>();
    }
    if (d.boxItems.count(name)) {
        return FieldNames<TreasureBoxItemConfig>();
    }
    if (d.probabilityTables.count(name)) {
        return FieldNames<TreasureProbabilityConfig>();
    }
    // An empty list means the name is unknown. The caller turns that into a failure.
    return {};
}

/// Empty when `keys` are fields of `fields` in their order, else what is wrong.
std::string KeyProblem(const std::vector<std::string>& keys, const std::vector<std::string>& fields)
{
    // The lowest field index the next key may have. With fields id, name, cost, the keys id, cost
    // move it from 0 to 1 and then to 3, which is fine. The keys cost, id move it to 3, and id at
    // index 0 is then out of order.
    size_t at = 0;
    for (const std::string& key : keys) {
        auto it = std::find(fields.begin(), fields.end(), key);
        // Tested before the order, so a misspelt key is reported as unknown and not as misplaced.
        if (it == fields.end()) {
            return "'" + key + "' is no field";
        }
        const size_t index = static_cast<size_t>(it - fields.begin());
        if (index < at) {
            return "'" + key + "' is out of the field order";
        }
        // One past the key just found: fields may be skipped, but a key can neither go back nor
        // repeat.
        at = index + 1;
    }
    return {};
}

TEST(DataFormat, EveryRowWritesFieldsOfItsRowTypeInTheirOrder)
{
    size_t files = 0;
    // Takes every entry directly in the folder, so each file put there must belong to a known
    // table.
    for (const auto& entry : std::filesystem::directory_iterator(datacheck::SourceAssets() / "JsonData")) {
        const std::string name = entry.path().stem().string();
        const std::vector<std::string> fields = FieldsOfTable(name);
        ASSERT_FALSE(fields.empty()) << name << " has no row type";
        engine::json::Document doc;
        std::string error;
        // Parsed with the engine's own JSON document. The order check relies on its objects giving
        // their keys in the order of the file.
        ASSERT_TRUE(doc.Parse(datacheck::ReadSource("JsonData/" + name + ".json"), &error)) << name << ": " << error;
        ASSERT_TRUE(doc.Root().is_array()) << name;
        size_t index = 0;
        for (const auto& row : doc.Root()) {
            // A wrong shape ends the whole test, as there are no keys to read. A wrong key further
            // down only records a failure, so one run lists all the bad rows of well-formed
            // tables.
            ASSERT_TRUE(row.is_object()) << name << " row " << index;
            std::vector<std::string> keys;
            for (auto it = row.begin(); it != row.end(); ++it) {
                keys.push_back(it.key());
            }
            const std::string problem = KeyProblem(keys, fields);
            EXPECT_TRUE(problem.empty()) << name << " row " << index << ": " << problem;
            ++index;
        }
        ++files;
    }
    // An empty folder would otherwise pass.
    EXPECT_GT(files, 0u);
    // The constants: every field, each once, in order.
    engine::json::Document constants;
    ASSERT_TRUE(constants.Parse(datacheck::ReadSource("GameData/ConstantConfig.asset.json")));
    std::vector<std::string> keys;
    for (auto it = constants.Root().begin(); it != constants.Root().end(); ++it) {
        keys.push_back(it.key());
    }
    // Compares the complete lists, so a missing constant fails here, while a missing field in a
    // table row is allowed.
    EXPECT_EQ(keys, FieldNames<ConstantConfig>());
}

} // namespace
