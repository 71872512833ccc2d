// Table rows through the real managers: the first byte picks one of the game's tables, the rest replaces it in a
// copy of the game's tables, and the manager that owns it reads it (and the tables it names) as at launch.

#include "engine/base/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/EnemyMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/NotificationInfoMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/RandomNameInfoMgr.h"
#include "game/config/RankingConfigMgr.h"
#include "game/config/RewardConfigMgr.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/config/SignInConfigMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/StageTypeMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/TreasureChestMgr.h"
#include "game/config/TrunConfigMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "platform/assets/Files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace Tarnwood;

template <class Manager> void Reload()
{
    Singleton<Manager>::Release();
    Manager::Instance().Init();
}

struct Table
{
    std::string_view path;
    std::function<void()> read;
};

const std::vector<Table>& Tables()
{
    static const std::vector<Table> tables = {
        {Files::unitConvert, Reload<UnitConvertMgr>},
        {Files::weaponConfig, Reload<WeaponConfigMgr>},
        {Files::weaponUpgradeConfig, Reload<WeaponConfigMgr>},
        {Files::weaponTypeConfig, Reload<WeaponConfigMgr>},
        {Files::stageConfig,
         [] {
             Reload<StageMgr>();
             (void)StageMgr::Instance().GetFirstStageInChapter(StageMgr::Instance().MinChapterId());
         }},
        {Files::enemyConfig, Reload<EnemyMgr>},
        {Files::enemyStageConfig, Reload<EnemyMgr>},
        {Files::dailyQuestConfig,
         [] {
             Reload<QuestConfigTaskMgr>();
             (void)QuestConfigTaskMgr::Instance().GetDailyTaskList(-1);
             (void)QuestConfigTaskMgr::Instance().GetAchievementTaskList(0);
         }},
        {Files::achievementQuestConfig, Reload<QuestConfigTaskMgr>},
        {Files::mainQuestConfig, Reload<QuestConfigTaskMgr>},
        {Files::battleConfig, Reload<BattleConfigMgr>},
        {Files::shopGoodsConfig, Reload<ShopGoodsMgr>},
        {Files::weaponCompensateConfig, Reload<ShopGoodsMgr>},
        {Files::shopDailyGiftConfig, Reload<ShopGoodsMgr>},
        {Files::treasureChestConfig, Reload<TreasureChestMgr>},
        {Files::rewardConfig, Reload<RewardConfigMgr>},
        {Files::signInConfig, Reload<SignInConfigMgr>},
        {Files::notificationInfo, Reload<NotificationInfoMgr>},
        {Files::snipeStageConfig, Reload<SnipeStageMgr>},
        {Files::snipeChapterConfig, Reload<SnipeStageMgr>},
        {Files::stageTypeConfig, Reload<StageTypeMgr>},
        {Files::militaryConfig, Reload<MilitaryConfigMgr>},
        {Files::randomNameInfo, Reload<RandomNameInfoMgr>},
        {Files::rankingConfig,
         [] {
             Reload<RandomNameInfoMgr>();
             Reload<RankingConfigMgr>();
             std::vector<RankingRoleData> list = RankingConfigMgr::Instance().GetRankingListName();
             RankingConfigMgr::Instance().RefreshLvList(list);
         }},
        {Files::rankingFreshConfig,
         [] {
             Reload<RankingConfigMgr>();
             (void)RankingConfigMgr::Instance().GetRefreshExpNum();
         }},
        {Files::rankingRewardConfig, Reload<RankingConfigMgr>},
        {Files::offerTaskConfig,
         [] {
             Reload<OfferConfigMgr>();
             (void)OfferConfigMgr::Instance().GetOfferTaskConfigByWeight();
         }},
        {Files::offerStageConfig, Reload<OfferConfigMgr>},
        {Files::offerRewardConfig, Reload<OfferConfigMgr>},
        {Files::bossConfig, Reload<BossConfigMgr>},
        {Files::bossStageConfig, Reload<BossConfigMgr>},
        {Files::trunConfig, Reload<TrunConfigMgr>},
        {Files::treasureBoxConfig,
         [] {
             Reload<TreasureBoxMgr>();
             for (const auto& [type, row] : TreasureBoxMgr::Instance().TreasureBoxDic()) {
                 (void)TreasureBoxMgr::Instance().GetTreasureBoxItemConfigs(type, 1);
             }
         }},
        {Files::chapterConfig, Reload<ChapterConfigMgr>},
    };
    return tables;
}

// Never destroyed: from a static destructor at exit it would outlive the engine's own statics.
engine::Runtime* runtime = nullptr;
// The game's tables as they are, to put back after each input.
std::map<std::string, std::string> originals;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    const std::filesystem::path root = fuzz::ScratchFolder() / "assets";
    std::filesystem::create_directories(root);
    std::filesystem::copy(fuzz::SourceAssets() / "JsonData", root / "JsonData");
    for (const Table& table : Tables()) {
        const std::string path(table.path);
        std::ifstream in(root / (path + ".json"), std::ios::binary);
        originals[path] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    runtime = new engine::Runtime();
    engine::SetupResources(*runtime, root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const Table& table = Tables()[data[0] % Tables().size()];
    const std::filesystem::path file = fuzz::ScratchFolder() / "assets" / (std::string(table.path) + ".json");
    fuzz::WriteFile(file, fuzz::Text(data + 1, size - 1));
    engine::Random::InitState(1);
    try {
        table.read();
    } catch (const std::exception&) {
        // The managers that do not guard their tables pass a failure on: the launch turns it into a stop.
    }
    fuzz::WriteFile(file, originals[std::string(table.path)]);
    return 0;
}
