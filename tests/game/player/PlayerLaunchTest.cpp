/*
 * Checks what becomes of the player record from one launch to the next: how a new player is filled
 * in, when a date change clears the daily values, where the language comes from and what a load
 * repairs. The tests move a hand-set clock, call the manager singleton as a launch, pause or
 * resume would, and then read the record from memory or, through SavedRecord, from the disk. A
 * relaunch starts from what was last saved, so a test whose change must survive it calls
 * RecordPlayer first. After a relaunch the tests fetch the manager again instead of reusing an
 * earlier reference.
 */
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerSave.h"
#include "game/rules/WeaponCtrl.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "ui/localisation/LanguageCtrl.h"

#include <filesystem>
#include <set>

namespace {

using namespace Tarnwood;
using engine::DateTime;
using engine::DateTimeKind;
using tests::L;

using PlayerLaunchTest = tests::PlayerTest;

// The kind is fixed to UTC because the day boundaries tested here fall at UTC midnight.
DateTime Utc(int y, int mo, int d, int h, int mi, int s)
{
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Reads through a PlayerSave of its own, so the caller sees what reached the disk and not the
// manager's record in memory. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value; when opening or loading fails, the failure is recorded and the caller
// still gets a Player back.
Player SavedRecord()
{
    Player loaded;
    PlayerSave save(PlayerSave::DefaultFile());
    EXPECT_TRUE(save.Open());
    EXPECT_TRUE(save.Load(loaded));
    return loaded;
}

// Puts a prepared record on disk for the next launch to load. A failed ASSERT leaves this helper
// but not the test that called it, which would then go on without the save.
void WriteSave(const Player& player)
{
    PlayerSave save(PlayerSave::DefaultFile());
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Save(player));
}

// Keeps the list's own order, so comparing two results also notices a reordering.
std::vector<int> DailyIds()
{
    std::vector<int> ids;
    for (const auto& task : PlayerMgr::Instance().DailyTaskList()) {
        ids.push_back(task->taskConfigId);
    }
    return ids;
}

TEST_F(PlayerLaunchTest, AFirstLaunchCreatesTheNewPlayerAndWritesIt)
{
    Launch();
    PlayerMgr& mgr = PlayerMgr::Instance();
    const Player& p = *mgr.GetPlayer();
    EXPECT_TRUE(mgr.IsNewPlayer());
    EXPECT_EQ(p.playerName, "Player");
    EXPECT_EQ(mgr.Money(), L(500));
    EXPECT_EQ(mgr.Gear(), L(3));
    EXPECT_EQ(mgr.Gold(), L(20));
    EXPECT_EQ(mgr.Grenade(), L(2));
    EXPECT_EQ(mgr.Treat(), L(1));
    // The first launch itself counts as a sign-in, so the count starts at 1 and not 0.
    EXPECT_EQ(p.signInTimes, 1);
    EXPECT_EQ(p.firstLoginTime, Noon());
    EXPECT_EQ(p.loginTime, Noon());
    EXPECT_EQ(p.leaveTime, Noon());
    EXPECT_TRUE(p.isInitOfferTaskIds);
    ASSERT_EQ(p.offerTaskDatas.size(), 2u);
    EXPECT_EQ(p.offerTaskDatas[1]->id, 2);
    EXPECT_EQ(p.dailyTaskList.size(), 4u);
    EXPECT_EQ(p.dailyTaskList.back()->taskConfigId, 1); // the all-tasks task sorts last
    EXPECT_EQ(p.achievementTaskList.size(), 6u);        // one per achievement
    EXPECT_EQ(p.militaryExpRankingDatas.size(), 6u);    // five rivals and the player
    // Weapon 101 is owned straight after the launch, yet nothing is equipped: -1 stays until the
    // weapon step, which the next test runs.
    EXPECT_TRUE(mgr.IsUnlockWeapon(101));
    EXPECT_EQ(p.equipWeaponId, -1);
    EXPECT_EQ(mgr.CurrentStageId(), 1);
    EXPECT_EQ(mgr.ChooseChapter(), 1);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    // Comparing the whole vector fixes the order and rules out extra events. No weapon event is
    // expected, although 101 is already unlocked.
    EXPECT_EQ(events_,
              (std::vector<std::string>{"Event_Player_Money(500,0)", "Event_Player_Gear(3,0)",
                                        "Event_Player_Gold(20,0)", "Event_Player_Grenade(2,0)",
                                        "Event_Player_Treat(1,0)", "Event_Language_Changed", "Event_Chapter_Choose"}));
    EXPECT_TRUE(analytics_->events.empty());
    EXPECT_EQ(SavedRecord().playerName, "Player");
}

TEST_F(PlayerLaunchTest, TheFirstWeaponStepOwnsAndEquipsEveryDefaultWeapon)
{
    Launch();
    // Drops the launch events so that the list compared below holds just those of the weapon step.
    ClearRecords();
    InitWeapons();
    PlayerMgr& mgr = PlayerMgr::Instance();
    for (int id : {101, 102, 401, 501}) {
        EXPECT_TRUE(mgr.IsUnlockWeapon(id)) << id;
    }
    EXPECT_EQ(mgr.EquipWeaponId(), 101);
    EXPECT_EQ(mgr.EquipSnipeWeaponId(), 401);
    EXPECT_EQ(mgr.EquipMachineGunId(), 501);
    // The count includes 101, which was owned before this step: one from the launch and three
    // unlocked here make 4.
    EXPECT_EQ(mgr.GetPlayer()->getWeapon_ach, 4);
    // Weapon 101 has no unlock event because the launch already gave it. Weapon 102 is unlocked
    // but not equipped, since 101 takes that slot.
    EXPECT_EQ(events_,
              (std::vector<std::string>{"Event_Weapon_Unlock(102)", "Event_Weapon_Select", "Event_Weapon_Equip(101)",
                                        "Event_Weapon_Unlock(401)", "Event_Weapon_Select", "Event_Weapon_Equip(401)",
                                        "Event_Weapon_Unlock(501)", "Event_Weapon_Select", "Event_Weapon_Equip(501)"}));
    // The last select event belongs to 501, yet the selection must end on 101.
    EXPECT_EQ(WeaponCtrl::Instance().SelectedWeaponId(), 101);
}

TEST_F(PlayerLaunchTest, ASecondLaunchOnTheSameDateKeepsTheDay)
{
    Launch();
    PlayerMgr::Instance().OnTaskDataChanged(QuestType::KillEnemy_Daily, 3);
    const std::vector<int> before = DailyIds();
    // Without this save the relaunch would load the record as the launch wrote it, before the
    // three kills.
    PlayerMgr::Instance().RecordPlayer();
    // The last second of the date on which the first launch took place.
    clock_->Set(Utc(2024, 3, 10, 23, 59, 59));
    Relaunch();
    const Player& p = *PlayerMgr::Instance().GetPlayer();
    EXPECT_FALSE(PlayerMgr::Instance().IsNewPlayer());
    EXPECT_EQ(p.signInTimes, 1);
    EXPECT_EQ(p.killEnemyCount_daily, 3);
    EXPECT_EQ(DailyIds(), before);
    EXPECT_EQ(p.loginTime, Utc(2024, 3, 10, 23, 59, 59));
}

// A day change is any difference in the UTC date, not a span of hours or a step forward. However
// large the gap, it adds a single sign-in: ten days away still takes the count from 4 to 5.
TEST_F(PlayerLaunchTest, TheDayChangeClearsTheDayAndKeepsEverythingElse)
{
    Launch();
    PlayerMgr& mgr = PlayerMgr::Instance();
    struct Case
    {
        const char* what;
        DateTime now;
        bool newDay;
    };
    // The last three rows catch shortcuts: a test for "later than" would miss the clock gone back,
    // and comparing just the day number, or the day and month, would miss 10 April 2024 or 10
    // March 2025.
    const Case cases[] = {
        {"later the same UTC day", Utc(2024, 3, 10, 23, 59, 59), false},
        {"the next UTC day at midnight", Utc(2024, 3, 11, 0, 0, 0), true},
        {"ten days away", Utc(2024, 3, 20, 9, 0, 0), true},
        {"a clock gone back a day", Utc(2024, 3, 9, 12, 0, 0), true},
        {"the same day of another month", Utc(2024, 4, 10, 12, 0, 0), true},
        {"the same day and month of another year", Utc(2025, 3, 10, 12, 0, 0), true},
    };
    for (const Case& c : cases) {
        Player& p = *mgr.GetPlayer();
        // The previous case left its own time and cleared values behind, so the starting point is
        // rebuilt here before the clock moves.
        p.loginTime = Noon();
        p.killEnemyCount_daily = 5;
        p.finishLv_daily = 5;
        p.watchAds_daily = 5;
        p.adTreasureChestNum = 2;
        p.adTreasureChestFreeNum = 1;
        p.snipePlayNum = 3;
        p.useFreeNoAds_Trun = true;
        p.watchAdsCount_Trun = 4;
        p.mainPageGainGoldAdsCount = 2;
        p.gainShopDailyGiftId = 3;
        p.killEnemy_ach = 9;
        p.gainRewardIndexs_Trun = {1, 4};
        p.gainRewardCount_Trun = 2;
        p.signInTimes = 4;
        for (const auto& task : p.dailyTaskList) {
            task->curNum = 7;
        }
        // Holding a copy of the pointer keeps the old row alive, so a newly drawn row cannot reuse
        // its address and pass for it below.
        const auto firstTask = p.dailyTaskList.front();
        clock_->Set(c.now);
        mgr.UpdateLoginTime();
        EXPECT_EQ(p.loginTime, c.now) << c.what;
        EXPECT_EQ(p.signInTimes, c.newDay ? 5 : 4) << c.what;
        const int dayCount = c.newDay ? 0 : 5;
        EXPECT_EQ(p.killEnemyCount_daily, dayCount) << c.what;
        EXPECT_EQ(p.finishLv_daily, dayCount) << c.what;
        EXPECT_EQ(p.watchAds_daily, dayCount) << c.what;
        EXPECT_EQ(p.adTreasureChestNum, c.newDay ? 0 : 2) << c.what;
        EXPECT_EQ(p.adTreasureChestFreeNum, c.newDay ? 0 : 1) << c.what;
        EXPECT_EQ(p.snipePlayNum, c.newDay ? 0 : 3) << c.what;
        EXPECT_EQ(p.useFreeNoAds_Trun, !c.newDay) << c.what;
        EXPECT_EQ(p.watchAdsCount_Trun, c.newDay ? 0 : 4) << c.what;
        EXPECT_EQ(p.mainPageGainGoldAdsCount, c.newDay ? 0 : 2) << c.what;
        // -1 means that no gift has been taken, so 0 would be the wrong cleared value here.
        EXPECT_EQ(p.gainShopDailyGiftId, c.newDay ? -1 : 3) << c.what;
        EXPECT_EQ(p.gainShopDailyTime, c.newDay ? c.now : DateTime()) << c.what;
        EXPECT_EQ(p.dailyTaskList.size(), 4u) << c.what;
        // Compares pointers, not contents: a new day must build new rows, while the same day must
        // leave the row in place.
        EXPECT_EQ(p.dailyTaskList.front() == firstTask, !c.newDay) << c.what;
        EXPECT_EQ(p.dailyTaskList.front()->curNum, c.newDay ? 0 : 7) << c.what;
        // What lasts longer than a day.
        EXPECT_EQ(p.killEnemy_ach, 9) << c.what;
        // These two share a suffix with fields that are cleared above, but they outlive the day.
        EXPECT_EQ(p.gainRewardIndexs_Trun, (std::vector<int>{1, 4})) << c.what;
        EXPECT_EQ(p.gainRewardCount_Trun, 2) << c.what;
        EXPECT_EQ(mgr.Money(), L(500)) << c.what;
        // A stamp from a new-day case must not carry over, because a same-day case expects the
        // empty time.
        p.gainShopDailyTime = DateTime();
    }
}

TEST_F(PlayerLaunchTest, APauseBeforeMidnightAndAResumeAfterItChangeTheDay)
{
    Launch();
    PlayerMgr& mgr = PlayerMgr::Instance();
    clock_->Set(Utc(2024, 3, 10, 23, 59, 50));
    // Stands for the pause: the login time moves up to 23:59:50, so the resume is compared with
    // that moment. Twenty seconds later the date differs, and the count goes from 1 to 2.
    mgr.SetLoginTime(NetworkClock::Now());
    mgr.RecordPlayer();
    clock_->Set(Utc(2024, 3, 11, 0, 0, 10));
    mgr.UpdateLoginTime();
    EXPECT_EQ(mgr.SignInTimes(), 2);
}

TEST_F(PlayerLaunchTest, AGameLeftRunningAcrossMidnightGetsTheNewDayAtItsNextPause)
{
    // Set before the launch so that the session starts at 23:00, one hour before the date changes.
    clock_->Set(Utc(2024, 3, 10, 23, 0, 0));
    Launch();
    PlayerMgr& mgr = PlayerMgr::Instance();
    mgr.OnTaskDataChanged(QuestType::KillEnemy_Daily, 4);
    clock_->Set(Utc(2024, 3, 11, 0, 30, 0));
    mgr.UpdateLoginTime(); // the pause applies the day change before it saves
    mgr.RecordPlayer();
    EXPECT_EQ(SavedRecord().signInTimes, 2);
    clock_->Set(Utc(2024, 3, 11, 0, 40, 0));
    // The pause has already moved the login time to 11 March, so a second update on that date must
    // not count again.
    mgr.UpdateLoginTime();
    EXPECT_EQ(mgr.SignInTimes(), 2);
    EXPECT_EQ(mgr.GetPlayer()->killEnemyCount_daily, 0);
    clock_->Set(Utc(2024, 3, 12, 8, 0, 0));
    // A third date, 12 March, gives the third sign-in, which shows that the saved login time was
    // that of the new day.
    Relaunch();
    EXPECT_EQ(PlayerMgr::Instance().SignInTimes(), 3);
}

TEST_F(PlayerLaunchTest, TheLanguageComesFromTheDeviceForANewPlayerAndFromTheSaveLater)
{
    struct Case
    {
        ::Language device;
        // The index the record stores: 0 shows English, 1 Traditional Chinese and 2 Korean.
        int index;
        ::Language display;
    };
    // A device language without an index of its own falls back to 0, plain Chinese included, while
    // Simplified Chinese is mapped to the Traditional entry.
    const Case cases[] = {
        {::Language::Korean, 2, ::Language::Korean},
        {::Language::Japanese, 0, ::Language::English},
        {::Language::ChineseSimplified, 1, ::Language::ChineseTraditional},
        {::Language::ChineseTraditional, 1, ::Language::ChineseTraditional},
        {::Language::Chinese, 0, ::Language::English},
        {::Language::Russian, 0, ::Language::English},
    };
    for (const Case& c : cases) {
        // A save left by the previous case would supply its own index and hide the device
        // language. Removing a file that does not exist is no error, so the first case passes here
        // too.
        std::filesystem::remove(SaveFile());
        LanguageCtrl::Instance()->SetLanguage(c.device);
        Relaunch();
        EXPECT_EQ(PlayerMgr::Instance().Language(), c.index) << engine::EnumToString(c.device);
        EXPECT_EQ(LanguageCtrl::Instance()->Language(), c.display) << engine::EnumToString(c.device);
    }
    // The saved index wins over the device at the next launch.
    PlayerMgr::Instance().OnPlayerLanguageChanged(1);
    PlayerMgr::Instance().RecordPlayer();
    // Korean would give a new player index 2, so the 1 expected below can come from nowhere but
    // the save.
    LanguageCtrl::Instance()->SetLanguage(::Language::Korean);
    Relaunch();
    EXPECT_EQ(PlayerMgr::Instance().Language(), 1);
    EXPECT_EQ(LanguageCtrl::Instance()->Language(), ::Language::ChineseTraditional);
}

TEST_F(PlayerLaunchTest, TheRecordIsWrittenOnlyWhenAskedAndTheLeaveTimeOnlyByRecordPlayer)
{
    PlayerMgr::Instance().RecordPlayer(); // before the launch: nothing to write
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    Launch();
    PlayerMgr& mgr = PlayerMgr::Instance();
    mgr.AddCoin(CoinType::gold, L(100));
    mgr.OnTaskDataChanged(QuestType::KillEnemy_Ach, 2);
    // Memory holds 120 gold by now, while the file still has the 20 written at launch.
    EXPECT_EQ(SavedRecord().coinCountDic.At(CoinType::gold), L(20)); // nothing saves by itself

    clock_->Set(Utc(2024, 3, 10, 13, 0, 0));
    mgr.RecordPlayer();
    Player saved = SavedRecord();
    EXPECT_EQ(saved.coinCountDic.At(CoinType::gold), L(120));
    EXPECT_EQ(saved.leaveTime, Utc(2024, 3, 10, 13, 0, 0));

    clock_->Set(Utc(2024, 3, 10, 14, 0, 0));
    Relaunch(); // the launch writes the record without stamping the leave time
    saved = SavedRecord();
    EXPECT_EQ(saved.leaveTime, Utc(2024, 3, 10, 13, 0, 0));
    EXPECT_EQ(saved.loginTime, Utc(2024, 3, 10, 14, 0, 0));
}

TEST_F(PlayerLaunchTest, ALoadKeepsWhatThePlayerOwnsAndRedrawsOnlyTheListsWithoutRows)
{
    Player p;
    p.playerName = "Ranger";
    // On the same date as the launch, so no day change interferes and the sign-in count of 3 must
    // survive.
    p.loginTime = Noon();
    p.signInTimes = 3;
    p.currentStageNum = 50; // the stage table was shortened
    // The second value of a row is its level. Weapon 999 is saved with level 0 to exercise the
    // repair, and it stays owned with its pieces although it cannot stay equipped.
    p.weapons = {std::make_shared<PlayerWeaponData>(PlayerWeaponData{101, 2, 1, 1, 1, 1, 1, 1, 1}),
                 std::make_shared<PlayerWeaponData>(PlayerWeaponData{999, 0, 1, 1, 1, 1, 1, 1, 1})};
    p.weaponsPiece.Set(999, 5);
    p.equipWeaponId = 999;
    p.equipSnipeWeaponId = 401;
    // 77 has no row in the task table, so its presence makes the load draw the list again.
    for (int id : {77, 2, 3, 1}) {
        p.dailyTaskList.push_back(std::make_shared<DailyTaskData>(DailyTaskData{id, 1, false, false}));
    }
    // 99 is dropped and 12 kept; the load then adds a row for each achievement left without one,
    // which gives six again.
    for (int id : {99, 12}) {
        p.achievementTaskList.push_back(
            std::make_shared<AchievementTaskData>(AchievementTaskData{id, 60, true, false}));
    }
    // The offer list is trimmed but not refilled: 42 goes and 1 remains alone.
    for (int id : {42, 1}) {
        p.offerTaskDatas.push_back(std::make_shared<PlayerOfferTaskData>(PlayerOfferTaskData{id, true}));
    }
    p.isInitOfferTaskIds = true;
    p.hadGainMilitaryIds = {77};
    p.hasGainedSignInDays = {99};
    p.militaryExpRankingDatas = {RankingRoleData{"Ranger", 10, 0.0f, true}};
    WriteSave(p);

    Launch();
    PlayerMgr& mgr = PlayerMgr::Instance();
    const Player& loaded = *mgr.GetPlayer();
    EXPECT_FALSE(mgr.IsNewPlayer());
    EXPECT_TRUE(mgr.IsUnlockWeapon(999));
    EXPECT_EQ(mgr.GetPlayerWeaponData(999)->Lv, 1); // a level below 1 is raised to 1
    EXPECT_EQ(mgr.GetWeaponPiece(999), 5);
    EXPECT_EQ(loaded.equipWeaponId, -1);
    EXPECT_EQ(loaded.equipSnipeWeaponId, 401);
    EXPECT_EQ(loaded.hadGainMilitaryIds, (std::vector<int>{77}));
    EXPECT_EQ(loaded.hasGainedSignInDays, (std::vector<int>{99}));
    EXPECT_EQ(loaded.signInTimes, 3);
    const std::vector<int> daily = DailyIds();
    EXPECT_EQ(daily.size(), 4u);
    EXPECT_EQ(std::count(daily.begin(), daily.end(), 77), 0);
    // A set, because the order of the achievement rows is not part of this check.
    std::set<int> achievements;
    for (const auto& task : loaded.achievementTaskList) {
        achievements.insert(task->taskConfigId);
    }
    EXPECT_EQ(achievements, (std::set<int>{12, 21, 31, 41, 51, 61}));
    ASSERT_EQ(loaded.offerTaskDatas.size(), 1u);
    EXPECT_EQ(loaded.offerTaskDatas[0]->id, 1);
    // Stage 50 is brought down to 10, and the chapter follows the stage instead of keeping its
    // constructed 1.
    EXPECT_EQ(loaded.currentStageNum, 10);
    EXPECT_EQ(loaded.chapter, 3);
    EXPECT_EQ(mgr.CurrentStageId(), 10);
    EXPECT_EQ(loaded.militaryExpRankingDatas.size(), 1u); // an existing list is not generated again
}

} // namespace
