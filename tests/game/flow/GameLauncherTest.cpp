// The launcher object: saves at pause and quit, the day change on resume, the notification at the first pause,
// and the developer key.

#include "tests/game/flow/FlowTestSupport.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "engine/input/InputFeed.h"
#include "engine/scene/Application.h"
#include "game/flow/GameCtrl.h"
#include "game/flow/GameStop.h"
#include "game/player/Player.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerSave.h"

#include <gmock/gmock.h>

namespace flowtest {
namespace {

using namespace Tarnwood;

/// The record as the save file holds it now.
Player SavedRecord()
{
    PlayerSave save(PlayerSave::DefaultFile());
    Player record;
    EXPECT_TRUE(save.Open());
    EXPECT_TRUE(save.Load(record));
    return record;
}

TEST_F(FlowTest, EveryPauseSavesTheRecordButOnlyTheFirstSchedulesTheNotification)
{
    LaunchToMain();
    clock_->Advance(3600);
    runtime_->SetApplicationPaused(true);
    Player saved = SavedRecord();
    EXPECT_EQ(saved.loginTime, clock_->Date());
    EXPECT_EQ(saved.leaveTime, clock_->Date());
    EXPECT_EQ(notifications_->Scheduled().size(), 1u);

    runtime_->SetApplicationPaused(false);
    clock_->Advance(600);
    runtime_->SetApplicationPaused(true);
    saved = SavedRecord();
    EXPECT_EQ(saved.leaveTime, clock_->Date());
    EXPECT_EQ(notifications_->Scheduled().size(), 1u);
}

TEST_F(FlowTest, ResumingOnALaterDayAppliesTheDayChangeAndOnTheSameDayOnlyTheLoginTime)
{
    LaunchToMain();
    PlayerMgr& player = PlayerMgr::Instance();
    const int signIns = player.SignInTimes();
    runtime_->SetApplicationPaused(true);
    clock_->Advance(3 * 3600); // 13:00, the same day
    runtime_->SetApplicationPaused(false);
    EXPECT_EQ(player.SignInTimes(), signIns);
    EXPECT_EQ(player.LoginTime(), clock_->Date());

    runtime_->SetApplicationPaused(true);
    clock_->Advance(12 * 3600); // 01:00 the next day
    runtime_->SetApplicationPaused(false);
    EXPECT_EQ(player.SignInTimes(), signIns + 1);
    EXPECT_EQ(player.LoginTime(), clock_->Date());
}

TEST_F(FlowTest, APauseAfterMidnightAppliesTheDayChangeBeforeSaving)
{
    LaunchToMain(); // 10:00
    PlayerMgr& player = PlayerMgr::Instance();
    const int signIns = player.SignInTimes();
    player.OnTaskDataChanged(QuestType::KillEnemy_Daily, 4);

    clock_->Advance(14 * 3600 + 1800); // played on to 00:30 the next day
    runtime_->SetApplicationPaused(true);
    EXPECT_EQ(player.SignInTimes(), signIns + 1);
    EXPECT_EQ(player.GetPlayer()->killEnemyCount_daily, 0);
    Player saved = SavedRecord();
    EXPECT_EQ(saved.signInTimes, signIns + 1) << "the reset is in the save";
    EXPECT_EQ(saved.loginTime, clock_->Date());

    // The resume later that day, and a pause and resume within it, change nothing more.
    clock_->Advance(600);
    runtime_->SetApplicationPaused(false);
    player.OnTaskDataChanged(QuestType::KillEnemy_Daily, 2);
    clock_->Advance(600);
    runtime_->SetApplicationPaused(true);
    runtime_->SetApplicationPaused(false);
    EXPECT_EQ(player.SignInTimes(), signIns + 1);
    EXPECT_EQ(player.GetPlayer()->killEnemyCount_daily, 2);
}

TEST_F(FlowTest, QuittingSavesTheRecord)
{
    LaunchToMain();
    PlayerMgr::Instance().SetGameNum(17);
    clock_->Advance(90);
    runtime_->Quit();
    const Player saved = SavedRecord();
    EXPECT_EQ(saved.gameNum, 17);
    EXPECT_EQ(saved.leaveTime, clock_->Date());
}

TEST_F(FlowTest, TheKeyAAddsThreeSilverKeysAlsoDuringABattle)
{
    LaunchToMain();
    EnterBattleToGame(GameMode::Normal, StageType::Normal, 1);
    PlayerMgr& player = PlayerMgr::Instance();
    const Foundation::Long2 before = player.KeyAg();
    int raised = 0;
    auto handler = [&](const BaseEventArgs&) { ++raised; };
    EventHandler counting(handler);
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Player_KeyAg, counting);

    engine::input::FeedKey(engine::KeyCode::A, true);
    engine::input::BeginFrame(1.0f / 30.0f);
    runtime_->Step(1.0f / 30.0f);
    engine::input::FeedKey(engine::KeyCode::A, false);
    engine::input::BeginFrame(1.0f / 30.0f);
    runtime_->Step(1.0f / 30.0f);
    engine::input::Reset();

    EXPECT_EQ(player.KeyAg(), before + Foundation::Long2(3));
    EXPECT_EQ(raised, 1);
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Player_KeyAg, counting);
}

TEST_F(FlowTest, AStoppedLaunchSavesNothingAtPauseOrQuit)
{
    WriteAsset("JsonData/StageConfig.json", "[]");
    Launch();
    ASSERT_TRUE(GameStop::Stopped());
    runtime_->SetApplicationPaused(true);
    runtime_->SetApplicationPaused(false);
    runtime_->Quit();
    EXPECT_FALSE(std::filesystem::exists(data_ / "player.esl"));
    EXPECT_TRUE(notifications_->Scheduled().empty());
}

} // namespace
} // namespace flowtest
