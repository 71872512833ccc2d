/*
 * Checks the path of the player record to disk and back, and what a launch does when that path is
 * broken. The first tests fix the field order, the constructed values and the JSON form, with
 * FullRecord as the richest sample. The later ones put damaged, misshapen, unreadable or
 * half-written files in place and then launch, expecting the backup copy, a new player or a
 * stopped launch. They look at the log and the folder contents as well as the record, so the order
 * matters: arrange the files, start the log capture, then launch.
 */
#include "game/player/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/device/SaveStore.h"
#include "game/player/PlayerMgr.h"
#include "tests/game/player/PlayerTestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

using namespace Tarnwood;
using tests::L;

using PlayerSaveTest = tests::PlayerTest;

// Used where a test opens the file by path; the writer and the reader are given the same value.
constexpr const char* kPassword = "00112233445566778899aabbccddeeff";

// The row lists of the record hold shared pointers, so a plain value has to be wrapped before it
// can be put in one.
template <class T> std::shared_ptr<T> Row(T value)
{
    return std::make_shared<T>(std::move(value));
}

// A record with every field away from its constructed value.
Player FullRecord()
{
    Player p;
    p.playerName = "Ranger";
    p.language = 2;
    p.country = 4;
    p.firstLoginTime = engine::DateTime(2023, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
    p.loginTime = engine::DateTime(2024, 3, 9, 23, 59, 50, engine::DateTimeKind::Utc);
    p.leaveTime = engine::DateTime(2024, 3, 10, 0, 0, 10, engine::DateTimeKind::Utc);
    p.coinCountDic.Set(CoinType::gold, L(120));
    // The second part is not zero, so a save that kept just the first part would come back
    // unequal.
    p.coinCountDic.Set(CoinType::money, Foundation::Long2(4.5f, 9));
    p.coinCountDic.Set(CoinType::battlePoint, L(7));
    p.weaponsPiece.Set(103, 25);
    p.weaponsPiece.Set(999, -3); // a weapon the tables do not know stays owned
    p.weaponsPieceDic.Set(WeaponType::Shotgun, 2);
    p.propCountDic.Set(PropType::treat, L(3));
    p.propCountDic.Set(PropType::grenade, L(9));
    p.adTreasureChestNum = 2;
    p.adTreasureChestFreeNum = 1;
    p.vibrate = false;
    p.volumePlay = false;
    p.volumePlay_Other = false;
    p.sensitivity = 1.75f;
    p.equipWeaponId = 102;
    p.equipSnipeWeaponId = 401;
    // The three weapon slots hold different ids, so a value loaded into the wrong slot changes the
    // text.
    p.equipMachineGunId = 501;
    p.showPlayerWeaponList = {PlayerWeapon{7, 3, true}};
    p.weapons = {Row(PlayerWeaponData{101, 3, 2, 4, 1, 2, 1, 3, 2}),
                 Row(PlayerWeaponData{401, 1, 1, 1, 1, 1, 1, 1, 1})};
    p.currentStageNum = 6;
    p.chapter = 2;
    p.gameNum = 14;
    p.mainPageGainGoldAdsCount = 2;
    p.mainPageGainGoldAdsTime = engine::DateTime(2024, 3, 10, 8, 0, 0, engine::DateTimeKind::Utc);
    p.hadPlayDataLvs = {1, 2, 5};
    p.freeClaimRewardTimes = 2;
    p.currentSnipeStageNum.Set(2, 4);
    p.currentSnipeStageNum.Set(1, 3);
    p.snipePlayNum = 5;
    p.hasClickMirrorBtn = true;
    // Deliberately unsorted: a load that sorted the list would not give the same text again.
    p.hasGainedSignInDays = {3, 1};
    p.signInTimes = 4;
    // The two rows carry opposite flags, so neither a lost true nor a lost false goes unnoticed.
    p.dailyTaskList = {Row(DailyTaskData{2, 7, false, false}), Row(DailyTaskData{1, 1, true, true})};
    p.achievementTaskList = {Row(AchievementTaskData{12, 33, false, false})};
    p.mainTaskID = 3;
    // The 28 counters get the values 1 to 28, from finishTaskCount_daily to taskCount_main. None
    // stays at 0 and no two are equal, so a skipped field or one loaded into its neighbour shows
    // up. A new counter belongs in this list, or it keeps its constructed value.
    int counter = 1;
    for (int* field : {&p.finishTaskCount_daily,
                       &p.killEnemyCount_daily,
                       &p.headshotEnemyCount_daily,
                       &p.useLeiProp_daily,
                       &p.useBloodProp_daily,
                       &p.handgunKillEnemy_daily,
                       &p.musketKillEnemy_daily,
                       &p.shotgunKillEnemy_daily,
                       &p.sniperKillEnemy_daily,
                       &p.upgradeWeapon_daily,
                       &p.watchAds_daily,
                       &p.finishLv_daily,
                       &p.killEnemy_ach,
                       &p.headshotEnemy_ach,
                       &p.useLeiProp_ach,
                       &p.useBloodProp_ach,
                       &p.handgunKillEnemy_ach,
                       &p.musketKillEnemy_ach,
                       &p.shotgunKillEnemy_ach,
                       &p.sniperKillEnemy_ach,
                       &p.upgradeWeapon_ach,
                       &p.watchAds_ach,
                       &p.passLv_ach,
                       &p.getWeapon_ach,
                       &p.drawBox_ach,
                       &p.drawAgBox_ach,
                       &p.cutGold_ach,
                       &p.taskCount_main}) {
        *field = counter++;
    }
    p.hadGainBattleLvs = {1, 2};
    p.hadGainHighBattleLvs = {1};
    p.hadGainMilitaryIds = {1, 2, 3};
    // One entry is true and one false, so the flag has to travel with its own guide id.
    p.hadGuideIds = {GuidePlayer{GuideType::ClickStartBtn_101, true}, GuidePlayer{GuideType::Snipe_Press_301, false}};
    p.isShowJujiGuide = true;
    p.isClickJujiToggle = true;
    p.militaryExpRankingDatas = {RankingRoleData{"Alice", 3, 450.0f, false},
                                 RankingRoleData{"Ranger", 4, 120.0f, true}};
    p.lastPlayerScore = RankingRoleData{"Old", 1, 2.5f, true};
    p.lastPlayerScoreIndex = 8;
    p.hadGainRankRewards = {4};
    p.ranking = 1;
    p.finishOfferTaskCount = 6;
    p.offerTaskRefreshTime = engine::DateTime(2024, 3, 10, 11, 0, 0, engine::DateTimeKind::Utc);
    p.offerTaskDatas = {Row(PlayerOfferTaskData{4, true}), Row(PlayerOfferTaskData{2, false})};
    p.rewardOfferTaskCounts = {1, 3};
    p.isInitOfferTaskIds = true;
    p.gainRewardIndexs_Trun = {0, 5};
    p.gainRewardCount_Trun = 2;
    p.useFreeNoAds_Trun = true;
    p.watchAdsCount_Trun = 3;
    p.gainShopDailyGiftId = 2;
    p.gainShopDailyTime = engine::DateTime(2024, 3, 10, 9, 30, 0, engine::DateTimeKind::Utc);
    p.pm_enableInfiniteBullet = true;
    p.pm_enableLockHP = true;
    p.pm_zombieNumMulti = 2.5f;
    p.pm_zombieCreateCDMulti = 0.5f;
    p.pm_closeUI = true;
    // The one row with both an enumeration and a date inside it, so the round trip covers nested
    // values of these kinds.
    p.treasureBoxDatas = {Row(PlayerTreasureBoxData{
        2, TreasureBoxType::Gold, true, engine::DateTime(2024, 3, 10, 10, 0, 0, engine::DateTimeKind::Utc)})};
    p.treasureBoxProgressLvCount = 1;
    return p;
}

// The order is checked at both ends and around the twelve daily counters, which fill positions 36
// to 47. A field inserted before position 47 shifts at least one of the checked names.
TEST_F(PlayerSaveTest, TheRecordHasItsNinetyThreeFieldsInOrder)
{
    EXPECT_EQ(Player::kFieldCount, 93u);
    std::vector<std::string> names;
    // The visitor takes its value as a generic reference because the fields have different types;
    // just the names are needed here.
    Player().VisitFields([&](std::string_view name, const auto&) { names.emplace_back(name); });
    EXPECT_EQ(names.front(), "playerName");
    EXPECT_EQ(names[36], "finishTaskCount_daily");
    EXPECT_EQ(names[47], "finishLv_daily");
    EXPECT_EQ(names.back(), "treasureBoxProgressLvCount");
}

// These values matter beyond a new record: a field missing from an older save keeps them, so
// changing one also changes how such saves load.
TEST_F(PlayerSaveTest, AFreshlyConstructedRecordHoldsItsStartingValues)
{
    const Player p;
    EXPECT_EQ(p.country, 10);
    EXPECT_EQ(p.ranking, 99999999);
    EXPECT_EQ(p.mainTaskID, 1);
    EXPECT_EQ(p.currentStageNum, 1);
    EXPECT_EQ(p.chapter, 1);
    EXPECT_EQ(p.sensitivity, 1.0f);
    EXPECT_TRUE(p.vibrate && p.volumePlay && p.volumePlay_Other);
    EXPECT_EQ(p.equipWeaponId, -1);
    EXPECT_EQ(p.equipSnipeWeaponId, -1);
    EXPECT_EQ(p.equipMachineGunId, -1);
    EXPECT_EQ(p.gainShopDailyGiftId, -1);
    EXPECT_EQ(p.pm_zombieNumMulti, 1.0f);
    EXPECT_EQ(p.pm_zombieCreateCDMulti, 1.0f);
    EXPECT_EQ(p.loginTime, engine::DateTime::MinValue);
    EXPECT_TRUE(p.coinCountDic.empty() && p.weapons.empty() && p.dailyTaskList.empty() &&
                p.militaryExpRankingDatas.empty() && p.treasureBoxDatas.empty() && p.hasGainedSignInDays.empty());
    EXPECT_EQ(p.lastPlayerScore.name, "");
    EXPECT_EQ(p.lastPlayerScore.num, 0.0f);
    EXPECT_FALSE(p.lastPlayerScore.isPlayer);
}

TEST_F(PlayerSaveTest, AFullyPopulatedRecordAndAnEmptyOneComeBackFieldForField)
{
    // Both extremes go through the same file. The empty record is saved over the full one, so a
    // leftover from the first pass would show in the second.
    for (const Player& original : {FullRecord(), Player()}) {
        // Comparing the JSON text covers the record without a list of fields to maintain here.
        const std::string written = PlayerSave::ToJsonText(original);
        {
            // The inner scope ends the writer before the file is opened again, so the load below
            // cannot lean on its state.
            PlayerSave save(SaveFile(), kPassword);
            ASSERT_TRUE(save.Open());
            ASSERT_TRUE(save.Save(original));
        }
        PlayerSave reopened(SaveFile(), kPassword);
        ASSERT_TRUE(reopened.Open());
        Player loaded;
        // Started before the load so that a warning raised during it is caught; a clean round trip
        // must not log one.
        engine::LogCapture log;
        ASSERT_TRUE(reopened.Load(loaded));
        EXPECT_FALSE(log.Any(engine::LogLevel::Warning));
        EXPECT_EQ(PlayerSave::ToJsonText(loaded), written);
    }
    // A few fields checked by value, beyond the text: enumeration keys, exponents, dates, shared rows.
    PlayerSave save(SaveFile(), kPassword);
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Save(FullRecord()));
    Player loaded;
    // Unlike the loop above, this loads through the same object that saved.
    ASSERT_TRUE(save.Load(loaded));
    EXPECT_EQ(loaded.coinCountDic.At(CoinType::money), Foundation::Long2(4.5f, 9));
    EXPECT_EQ(loaded.coinCountDic.begin()->first, CoinType::gold); // insertion order kept
    EXPECT_EQ(loaded.weaponsPiece.At(999), -3);
    EXPECT_EQ(loaded.weaponsPieceDic.At(WeaponType::Shotgun), 2);
    EXPECT_EQ(loaded.lastPlayerScore.name, "Old");
    EXPECT_EQ(loaded.lastPlayerScoreIndex, 8);
    EXPECT_EQ(loaded.loginTime, engine::DateTime(2024, 3, 9, 23, 59, 50));
    // ASSERT, because the next check indexes the list and must not run on an empty one.
    ASSERT_EQ(loaded.weapons.size(), 2u);
    EXPECT_EQ(loaded.weapons[0]->criDamageLv, 3);
    EXPECT_EQ(loaded.treasureBoxDatas[0]->boxType, TreasureBoxType::Gold);
    EXPECT_EQ(loaded.hadGuideIds[1].guideType, GuideType::Snipe_Press_301);
}

// The text names three of the 93 fields. The rest keep what the constructor gave them, so country
// stays 10 and ranking 99999999 instead of falling to zero.
TEST_F(PlayerSaveTest, FieldsMissingFromAnOlderSaveKeepTheirConstructedValues)
{
    Player p;
    engine::LogCapture log;
    ASSERT_TRUE(PlayerSave::FromJsonText(
        R"({"playerName": "Old", "gameNum": 3, "coinCountDic": {"money": {"x": 5, "y": 0}}})", p, "older save"));
    EXPECT_EQ(p.playerName, "Old");
    EXPECT_EQ(p.gameNum, 3);
    EXPECT_EQ(p.country, 10);
    EXPECT_EQ(p.ranking, 99999999);
    EXPECT_EQ(p.gainShopDailyGiftId, -1);
    EXPECT_TRUE(p.vibrate);
    // An enumeration key may be written by name as well as by number.
    EXPECT_TRUE(p.coinCountDic.ContainsKey(CoinType::money));
}

// A null entry does not make the load fail: it is left out, and the rows around it stay. A row
// that is present but incomplete is filled from its constructed values, so attackLv is 1 although
// the text gives just the Id.
TEST_F(PlayerSaveTest, SavedEmptyRowsAreDroppedOnLoad)
{
    Player p;
    ASSERT_TRUE(PlayerSave::FromJsonText(R"({"weapons": [null, {"Id": 101}], "treasureBoxDatas": [null]})", p, "t"));
    ASSERT_EQ(p.weapons.size(), 1u);
    EXPECT_EQ(p.weapons[0]->Id, 101);
    EXPECT_EQ(p.weapons[0]->attackLv, 1);
    EXPECT_TRUE(p.treasureBoxDatas.empty());
}

TEST_F(PlayerSaveTest, ADamagedSaveIsKeptAsideAndANewPlayerStarts)
{
    {
        // The braces close the stream, which flushes the text to disk before the launch reads it.
        std::ofstream out(SaveFile(), std::ios::binary);
        out << "ESL1 this is not a save file at all, just noise long enough to look like one......";
    }
    engine::LogCapture log;
    Launch();
    EXPECT_TRUE(PlayerMgr::Instance().IsNewPlayer());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is damaged"));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
        // A match at position 0 means that the name begins with this text. Whatever follows the
        // prefix is left open.
        keptAside = keptAside || entry.path().filename().string().find("player.esl.damaged") == 0;
    }
    EXPECT_TRUE(keptAside);
    // The damaged file was moved aside, so the one at the usual path is the new player's own save.
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

// The backup is one save behind. The launch gives 20 gold, the first RecordPlayer writes 1020 and
// the second 2020. Once the newest file is damaged, the load must return 1020 and must not start a
// new player.
TEST_F(PlayerSaveTest, ADamagedSaveFallsBackToTheLastGoodCopy)
{
    Launch();
    PlayerMgr::Instance().AddCoin(CoinType::gold, L(1000));
    PlayerMgr::Instance().RecordPlayer(); // the first save becomes the backup
    PlayerMgr::Instance().AddCoin(CoinType::gold, L(1000));
    PlayerMgr::Instance().RecordPlayer();
    {
        // Opening for both input and output keeps the existing content; output alone would empty
        // the file. Eight bytes at offset 40 are overwritten and the rest stays as saved.
        std::fstream file(SaveFile(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(40);
        file.write("garbage!", 8);
    }
    engine::LogCapture log;
    Relaunch();
    EXPECT_FALSE(PlayerMgr::Instance().IsNewPlayer());
    EXPECT_EQ(PlayerMgr::Instance().Gold(), L(1020));
}

TEST_F(PlayerSaveTest, ASaveWhoseRecordIsNoRecordStartsANewPlayer)
{
    {
        PlayerSave save(PlayerSave::DefaultFile());
        ASSERT_TRUE(save.Open());
        // The store stays intact and uses the right key, but the value is an array where a record
        // is expected. This reaches the check on the record itself, not the one for a damaged
        // file.
        save.Store().Set("Player", nlohmann::json::array({1, 2}));
        ASSERT_TRUE(save.Store().Save());
    }
    engine::LogCapture log;
    Launch();
    EXPECT_TRUE(PlayerMgr::Instance().IsNewPlayer());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no player record"));
}

// A save that cannot be reached is treated differently from a damaged one: starting a new player
// could replace progress that still exists, so the launch has to throw and leave the folder as it
// was.
TEST_F(PlayerSaveTest, ASaveThatCannotBeReadOrAFolderThatCannotBeWrittenStopsTheLaunchAndTouchesNothing)
{
    struct Case
    {
        const char* what;
        std::function<std::filesystem::path()> arrange; // answers the path the stop must name
        const char* reason;
    };
    // The reasons are the system's own error texts as POSIX platforms word them.
    const Case cases[] = {
        {"the save is a folder",
         [&] {
             std::filesystem::create_directories(SaveFile());
             return SaveFile();
         },
         "Is a directory"},
        {"the data folder is a file",
         [&] {
             const std::filesystem::path file = dataDir_ / "data";
             std::ofstream(file) << "a file";
             // This redirects the global data path, which is why the loop sets it back before
             // arranging a case.
             engine::Paths::SetPersistentDataPath(file);
             return file;
         },
         "cannot be used: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::SetPersistentDataPath(dataDir_);
        const std::filesystem::path named = c.arrange();
        // Taken after the arrangement, so the obstacle itself is part of the expected state.
        std::set<std::filesystem::path> before;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir_)) {
            before.insert(entry.path());
        }
        try {
            Relaunch();
            // Records the failure without leaving the test, so the checks after the block still
            // run.
            ADD_FAILURE() << "the launch went on";
        } catch (const std::runtime_error& e) {
            // The message has to name the path that is in the way as well as the reason.
            EXPECT_NE(std::string(e.what()).find(named.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(PlayerMgr::Instance().GetPlayer(), nullptr) << "no session is played";
        // With no player loaded this must do nothing; a write here would add a path to the second
        // listing.
        PlayerMgr::Instance().RecordPlayer();
        std::set<std::filesystem::path> after;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir_)) {
            after.insert(entry.path());
        }
        // A rename would show as one path gone and another added, a new save as an extra path.
        EXPECT_EQ(after, before) << "nothing is renamed, written or created";
    }
}

// Both cases end in a new player, but the log must tell them apart: an absent save is ordinary and
// logged as information, while a leftover temporary file means an interrupted write and earns a
// warning.
TEST_F(PlayerSaveTest, ANewPlayerSaysInOneLineWhetherThereWasNoSaveOrATornFirstSave)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        engine::LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {"no save", [] {}, engine::LogLevel::Info, "There is no save file"},
        {"a torn first save",
         [&] { std::ofstream(PlayerSave::DefaultFile().string() + ".tmp", std::ios::binary) << "ESL1 torn"; },
         engine::LogLevel::Warning, "never finished (its torn temporary was discarded): a new player starts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the save written by the previous case, which would otherwise be loaded and leave
        // no new player to explain.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        c.arrange();
        engine::LogCapture log;
        Relaunch();
        EXPECT_TRUE(PlayerMgr::Instance().IsNewPlayer());
        // Counts the log entries containing the phrase, because Contains would also be satisfied
        // if the reason were logged twice.
        size_t reasons = 0;
        for (const auto& entry : log.Entries()) {
            reasons += entry.text.find("a new player starts") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(reasons, 1u);
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "player.esl")) << "an interrupted first save is no damage";
    }
}

TEST_F(PlayerSaveTest, TheFileHoldsTheRecordUnderItsKeyAlone)
{
    // The launch writes the save that is opened below.
    Launch();
    PlayerSave save(PlayerSave::DefaultFile());
    ASSERT_TRUE(save.Open());
    // Comparing the full key list also fails when something else is stored beside the record.
    EXPECT_EQ(save.Store().Keys(), (std::vector<std::string>{"Player"}));
    EXPECT_EQ(SaveFile().filename(), "player.esl");
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

} // namespace
