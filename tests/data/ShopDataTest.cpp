// What the shop, the box window and the bag name must exist: a goods row for every goods cell of the shop's tabs and
// a cell for every row, a daily item for every daily gift, box rows the box window can price, reward rows for the
// bag's entries, the texts the screens read by number, and the templates and art they load.

#include "tests/data/DataTestSupport.h"

#include "game/rules/KeyValueResolver.h"
#include "ui/constants/UIPrefabPath.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;
using datacheck::GameData;
using nlohmann::json;

// Reads the template from the source assets, not from the build. Parsing throws on malformed JSON,
// which fails the calling test at once.
json Template(const std::string& path)
{
    return json::parse(datacheck::ReadSource(path + ".prefab.json"));
}

/// Every component of `type` in a template tree, with its fields.
void Components(const json& node, const std::string& type, std::vector<json>& found)
{
    // Visits the node first and then its children, depth first. A missing list counts as empty,
    // which ends the recursion at a leaf. Matches are appended and `found` is not cleared, so the
    // caller must pass an empty list to get the components of one tree alone.
    for (const json& component : node.value("components", json::array())) {
        if (component.value("type", "") == type) {
            found.push_back(component.value("fields", json::object()));
        }
    }
    for (const json& child : node.value("children", json::array())) {
        Components(child, type, found);
    }
}

TEST(ShopData, EveryGoodsCellSellsARowAndEveryRowHasACell)
{
    const GameData& d = Data();
    // Cells are keyed by goods type and argument across both tabs, so the same goods offered twice
    // are noticed even when the two cells are in different tabs.
    std::set<std::pair<std::string, int>> cells;
    for (const char* tab :
         {"Prefabs/UI/UIShopWindow/UIShopMoneySubWindow", "Prefabs/UI/UIShopWindow/UIShopPropSubWindow"}) {
        std::vector<json> found;
        Components(Template(tab), "Tarnwood.UIShopGoodItem", found);
        EXPECT_FALSE(found.empty()) << tab;
        for (const json& cell : found) {
            const bool inserted =
                cells.emplace(cell.at("_goodsType").get<std::string>(), cell.at("_goodsArg").get<int>()).second;
            EXPECT_TRUE(inserted) << "two cells sell " << cell.dump();
        }
    }
    std::set<std::pair<std::string, int>> rows;
    for (const ShopGoodsConfig& row : d.shopGoods) {
        // The enum is turned into its name because the template stores the type as text; otherwise
        // the two sets could not be compared.
        rows.emplace(engine::EnumToString(row.goodsType), row.goodsArg);
        std::vector<RewardConfigData> rewards;
        // Each goods row must hold exactly one reward; zero fails just as two do.
        EXPECT_EQ(KeyValueResolver::GetRewardConfigDataArray(row.content, rewards), 1) << "goods " << row.id;
        EXPECT_TRUE(row.buyWay == "3" || row.buyWay == "4") << "goods " << row.id << " is sold for gold or money";
    }
    // Equality checks both directions at once: a cell without a row and a row without a cell each
    // make the sets differ.
    EXPECT_EQ(cells, rows);
}

TEST(ShopData, EveryDailyGiftHasItsItemInChainOrder)
{
    const GameData& d = Data();
    std::vector<json> nodes;
    Components(Template("Prefabs/UI/UIShopWindow/UIShopGiftSubWindow"), "Tarnwood.UIShopDailyGiftNode", nodes);
    // The template must hold a single gift node, and this has to be asserted before the first one
    // is indexed below.
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0].at("_items").size(), d.dailyGifts.size());
    for (size_t k = 0; k < d.dailyGifts.size(); ++k) {
        // List positions count from 0 and ids from 1, so the third gift, at k = 2, must have id 3.
        // A gap or a swapped row in the table fails here.
        EXPECT_EQ(d.dailyGifts[k].id, static_cast<int>(k) + 1) << "list position k shows id k + 1";
        std::vector<RewardConfigData> rewards;
        EXPECT_EQ(KeyValueResolver::GetRewardConfigDataArray(d.dailyGifts[k].reward, rewards), 1);
        EXPECT_GE(d.dailyGifts[k].updateTime, 0);
    }
}

TEST(ShopData, EveryBoxRowHasAPriceAndAGoldRate)
{
    const GameData& d = Data();
    for (const TreasureBoxConfig& box : d.boxes) {
        SCOPED_TRACE(engine::EnumToString(box.boxType));
        EXPECT_GT(box.openTime, 0);
        EXPECT_GT(box.goldTime, 0) << "the box window prices the time left by it";
        // Looks only for a comma in the price text, so a plain "500" fails.
        EXPECT_NE(box.goldCost.find(','), std::string::npos) << "a big-number price";
        EXPECT_TRUE(d.HasText(box.nameId));
        EXPECT_TRUE(d.HasText(box.descId));
    }
}

TEST(ShopData, TheBagsEntriesHaveRewardRowsAndTheScreensTheirTexts)
{
    const GameData& d = Data();
    for (const auto& [type, value] : std::vector<std::pair<RewardTypeEnum, std::string>>{{RewardTypeEnum::Money, "6"},
                                                                                         {RewardTypeEnum::Money, "7"},
                                                                                         {RewardTypeEnum::Prop, "1"},
                                                                                         {RewardTypeEnum::Prop, "2"}}) {
        bool found = false;
        for (const RewardConfig& row : d.rewards) {
            if (row.type == type && row.value == value) {
                // A row counts only when both its name and its description have a text; an entry
                // without any matching row leaves the flag false.
                found = d.HasText(row.nameId) && d.HasText(row.descId);
            }
        }
        EXPECT_TRUE(found) << engine::EnumToString(type) << " " << value;
    }
    for (int id : {64, 131, 139, 140, 142, 144, 145, 146, 147, 148, 149, 182, 615}) {
        EXPECT_TRUE(d.HasText(id)) << id;
    }
}

TEST(ShopData, TheShopsTemplatesAndArtAreInTheBuild)
{
    for (const PathText* path : {&UIPrefabPath::UI_ShopWindow, &UIPrefabPath::UI_ChestProbabilityWindow,
                                 &UIPrefabPath::UI_OpenTreasureBoxWindow, &UIPrefabPath::UI_GetGoldPop,
                                 &UIPrefabPath::UI_BagPop, &UIPrefabPath::UI_RewardPop}) {
        EXPECT_TRUE(std::filesystem::exists(BuildAssets() / (path->str() + ".prefab.json"))) << path->str();
    }
    std::vector<std::string> sprites = {"Textures/boxes/box_normal", "Textures/boxes/box_silver",
                                        "Textures/boxes/box_gold", "Textures/UI/shop/price_gold",
                                        "Textures/UI/shop/price_money"};
    // Adds eight pack pictures, pack_gold_1 to pack_gold_4 and pack_money_1 to pack_money_4, to
    // the five listed above, thirteen sprites in all.
    for (const char* name : {"gold", "money"}) {
        for (int n = 1; n <= 4; ++n) {
            sprites.push_back(std::string("Textures/UI/shop/pack_") + name + "_" + std::to_string(n));
        }
    }
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(std::filesystem::exists(BuildAssets() / (sprite + ".sprite.json"))) << sprite;
    }
}

} // namespace
