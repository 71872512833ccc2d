// The art and templates the shared screen pieces show must be in the build: a reward of any table shows its icon
// on its background, a weapon its big icon in the new-weapon popup, and every shared window its template.

#include "tests/data/DataTestSupport.h"

#include "game/rules/KeyValueResolver.h"
#include "platform/assets/MaterialPath.h"
#include "platform/assets/TexturePath.h"
#include "ui/constants/UIPrefabPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace Tarnwood;
using datacheck::BuildAssets;
using datacheck::Data;
using datacheck::GameData;

// Takes a path as the game writes it, relative to the assets and without an ending, and adds the
// full ending of the asset kind, such as ".sprite.json". It looks only for the file's existence
// and does not open it.
bool InBuild(const std::string& path, const char* extension)
{
    return std::filesystem::exists(BuildAssets() / (path + extension));
}

// Builds the icon path from the reward's type number and value: type 1 takes the coin part, 2 the
// prop part, and every other type the weapon part. A reward of type 2 with value "5" ends in the
// prop part followed by 5.
std::string Icon(const RewardConfigData& r)
{
    const int type = static_cast<int>(r.Type);
    const std::string part = type == 1   ? TexturePath::rewardCoin.str()
                             : type == 2 ? TexturePath::rewardProp.str()
                                         : TexturePath::rewardWeapon.str();
    return TexturePath::rewardIconPath + part + r.Value;
}

TEST(ScreenArt, EveryRewardOfTheTablesShowsItsIconOnItsBackground)
{
    const GameData& d = Data();
    // Many rewards share an icon or a background, and the set keeps each path once, so a missing
    // sprite is reported a single time.
    std::set<std::string> sprites;
    for (const auto& [where, text] : datacheck::AllRewardStrings(d)) {
        std::vector<RewardConfigData> rewards;
        // One table string can hold several rewards, so the list is declared inside the loop to
        // start empty for each string.
        KeyValueResolver::GetRewardConfigDataArray(text, rewards);
        for (const RewardConfigData& r : rewards) {
            sprites.insert(Icon(r));
            sprites.insert(TexturePath::rewardBgPath + std::to_string(static_cast<int>(r.Type)));
        }
    }
    // Every weapon of the table is included, whether or not some reward grants it, because the
    // popup needs the big icon and the reward cell the small one.
    for (const auto& w : d.weapons) {
        sprites.insert(TexturePath::weaponBigIconPath + std::to_string(w.id));
        sprites.insert(TexturePath::rewardIconPath + TexturePath::rewardWeapon + std::to_string(w.id));
    }
    // Coin icons 1 to 8 are required even when no table row currently gives one of them.
    for (int coin = 1; coin <= 8; ++coin) {
        sprites.insert(TexturePath::rewardIconPath + TexturePath::rewardCoin + std::to_string(coin));
    }
    for (const char* box : {"box_normal_open", "box_silver_open", "box_gold_open"}) {
        sprites.insert(std::string("Textures/boxes/") + box);
    }
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(InBuild(sprite, ".sprite.json")) << sprite;
    }
}

TEST(ScreenArt, EverySharedWindowHasItsTemplateAndEveryTutorialHintItsText)
{
    // Going through the path constants themselves means that a changed constant is checked at its
    // new place without touching this test.
    for (const PathText* path :
         {&UIPrefabPath::UI_GainRewardWindow, &UIPrefabPath::UI_GainBoxRewardWindow, &UIPrefabPath::UI_WeaponGetPopup,
          &UIPrefabPath::UI_GuideWindow, &UIPrefabPath::UI_LoadingPage, &UIPrefabPath::UI_QuitWindow,
          &UIPrefabPath::UI_NewGameModelWindow, &UIPrefabPath::UI_WeaponWindow, &UIPrefabPath::UI_WeaponDetailWindow}) {
        EXPECT_TRUE(InBuild(path->str(), ".prefab.json")) << path->str();
    }
    for (const char* path : {"Prefabs/UI/Components/VideoLoadItem", "Prefabs/UI/Components/UITaskRewardItem",
                             "Prefabs/UI/Components/RedDot", "Prefabs/UI/UIWeaponWindow_New/UIWeaponInfoItem"}) {
        EXPECT_TRUE(InBuild(path, ".prefab.json")) << path;
    }
    EXPECT_TRUE(InBuild("Materials/UI/GuideSpotlight", ".mat.json"));
    EXPECT_TRUE(InBuild("Shaders/UI/Spotlight", ".shader.json"));
    EXPECT_TRUE(InBuild("Effects/UI/RewardFlash", ".fx2d.json"));
    EXPECT_TRUE(InBuild("Effects/UI/WeaponLevelUp", ".fx2d.json"));
    EXPECT_TRUE(InBuild("Textures/weapon/pieceBar_fill", ".sprite.json"));
    // The hint of step s is text 800 + s (101-109), 720 + s (201-210) or 540 + s (401-405); 208 has none.
    const GameData& d = Data();
    for (int step :
         {103, 104, 105, 106, 107, 108, 109, 201, 202, 203, 204, 205, 206, 207, 209, 210, 401, 402, 403, 404, 405}) {
        // The step's hundreds pick the offset: 109 becomes text 909, 201 becomes 921 and 401
        // becomes 941. The three runs of ids do not overlap, so no two steps share a hint.
        const int id = step < 200 ? 800 + step : step < 400 ? 720 + step : 540 + step;
        EXPECT_TRUE(d.HasText(id)) << "the hint of step " << step << " (text " << id << ")";
    }
}

TEST(ScreenArt, TheSpecialOpsTabTheWheelAndTheCalendarHaveTheirTemplatesAndEffects)
{
    // The list holds strings by value because it mixes path constants with literal paths; the
    // temporaries live until the loop ends.
    for (const std::string& path : {UIPrefabPath::UI_TrunWindow.str(), UIPrefabPath::UI_SignInWindow.str(),
                                    std::string("Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow"),
                                    std::string("Prefabs/UI/Components/RewardCell")}) {
        EXPECT_TRUE(InBuild(path, ".prefab.json")) << path;
    }
    EXPECT_TRUE(InBuild("Materials/UI/Grey", ".mat.json")) << "the closed sniper chapter's picture";
    EXPECT_TRUE(InBuild("Effects/UI/SignInDay", ".fx2d.json")) << "the sign-in days' states";
    for (const char* sprite : {"Textures/UIOfferTaskWindow/card_normal", "Textures/UIOfferTaskWindow/card_hard",
                               "Textures/UIOfferTaskWindow/card_finish", "Textures/UISignInWindow/day_card",
                               "Textures/UISignInWindow/day_card_grand"}) {
        EXPECT_TRUE(InBuild(sprite, ".sprite.json")) << sprite;
    }
}

TEST(ScreenArt, TheMainPageHasItsTemplatesMaterialsAndTexts)
{
    for (const PathText* path :
         {&UIPrefabPath::UI_MainPage, &UIPrefabPath::UI_SettingWindow, &UIPrefabPath::UI_ShopWindow,
          &UIPrefabPath::UI_WeaponWindow, &UIPrefabPath::UI_TaskWindow, &UIPrefabPath::UI_BattleWindow,
          &UIPrefabPath::UI_RankWindow, &UIPrefabPath::UI_TrunWindow, &UIPrefabPath::UI_SignInWindow,
          &UIPrefabPath::UI_MilitaryWindow, &UIPrefabPath::UI_MilitaryUpWindow, &UIPrefabPath::UI_OpenTreasureBoxWindow,
          &UIPrefabPath::UI_BagPop}) {
        EXPECT_TRUE(InBuild(path->str(), ".prefab.json")) << path->str();
    }
    for (const char* path : {"Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow", "Prefabs/UI/UIRankPanel/UIRankPanel"}) {
        EXPECT_TRUE(InBuild(path, ".prefab.json")) << path;
    }
    EXPECT_TRUE(InBuild(MaterialPath::lightMat.str(), ".mat.json"));
    EXPECT_TRUE(InBuild("Materials/UI/Grey", ".mat.json"));
    const GameData& d = Data();
    // Chapter, locked chapter, stage ahead, mission, the locks' tips, round, the stage types, reset, the name's
    // placeholder and the languages of the settings.
    for (int id : {41, 54, 67, 109, 184, 185, 644, 645, 775, 3100, 3101, 3102, 3103, 3104, 3105, 3106, 807, 808, 809}) {
        EXPECT_TRUE(d.HasText(id)) << id;
    }
    // From here on the text ids come from the table rows, so a new box, rank, quest or stage whose
    // name has no text fails without a change to this test.
    for (const auto& box : d.boxes) {
        EXPECT_TRUE(d.HasText(box.nameId)) << "box type " << static_cast<int>(box.boxType);
    }
    for (const auto& rank : d.military) {
        EXPECT_TRUE(d.HasText(rank.nameId)) << "military row " << rank.id;
    }
    for (const auto& quest : d.mainQuests) {
        EXPECT_TRUE(d.HasText(quest.questName)) << "main quest " << quest.id;
    }
    for (const auto& stage : d.stages) {
        EXPECT_TRUE(d.HasText(stage.chapterNameId)) << "stage " << stage.id;
    }
}

TEST(ScreenArt, TheProgressionScreensHaveTheirTemplatesPicturesAndTexts)
{
    for (const PathText* path : {&UIPrefabPath::UI_MissionWindow, &UIPrefabPath::UI_MissionExpPopup}) {
        EXPECT_TRUE(InBuild(path->str(), ".prefab.json")) << path->str();
    }
    EXPECT_TRUE(InBuild("Effects/UI/TaskClaim", ".fx2d.json"));
    const GameData& d = Data();
    // Collects the fixed pictures and the ones named by table rows first, then checks them
    // together. Quests that share an icon, or ranks of the same level, need only one file.
    std::set<std::string> sprites;
    for (int k = 1; k <= 4; ++k) {
        sprites.insert(TexturePath::taskPath + "iconBg_" + std::to_string(k));
    }
    for (const auto& q : d.dailyQuests) {
        sprites.insert(TexturePath::taskPath + q.icon);
    }
    for (const auto& q : d.achievements) {
        sprites.insert(TexturePath::taskPath + q.icon);
    }
    for (const auto& m : d.military) {
        sprites.insert(TexturePath::military + "military_" + std::to_string(m.lv));
    }
    for (int k = 1; k <= 5; ++k) {
        sprites.insert(TexturePath::rank + "itemBg_" + std::to_string(k));
        // Five row backgrounds are needed but only three "minci" pictures, so k = 4 and k = 5 add
        // a background alone.
        if (k <= 3) {
            sprites.insert(TexturePath::rank + "minci_" + std::to_string(k));
        }
    }
    for (const auto& r : d.rankingRewards) {
        sprites.insert(TexturePath::rank + r.bg);
    }
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(InBuild(sprite, ".sprite.json")) << sprite;
    }
    // The rank label, the reward names without a row, the achievements' descriptions and the screens' own labels.
    std::set<int> texts = {1, 91, 119, 122, 701, 702, 703, 715, 716, 725, 726, 727, 728, 732, 774, 788, 789, 791, 792};
    // Adds the ten ids 3600 to 3609 to the fixed list. The achievements' descriptions follow from
    // the table, and an id named twice is checked once.
    for (int id = 3600; id <= 3609; ++id) {
        texts.insert(id);
    }
    for (const auto& q : d.achievements) {
        texts.insert(q.questDesc);
    }
    for (int id : texts) {
        EXPECT_TRUE(d.HasText(id)) << id;
    }
}

} // namespace
