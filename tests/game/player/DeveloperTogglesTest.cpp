#include "game/config/StageMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerSave.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

using namespace Tarnwood;

class DeveloperTogglesTest : public tests::PlayerTest
{
protected:
    void SetUp() override
    {
        tests::PlayerTest::SetUp();
        Launch();
    }
};

} // namespace

TEST_F(DeveloperTogglesTest, TheTogglesFlipAndTheFactorsStoreAndSave)
{
    PlayerMgr& mgr = PlayerMgr::Instance();
    EXPECT_FALSE(mgr.PM_EnableInfiniteBullet());
    EXPECT_FALSE(mgr.PM_EnableLockHP());
    EXPECT_FALSE(mgr.PM_CloseUI());
    EXPECT_EQ(mgr.PM_ZombieNumMulti(), 1.0f);
    EXPECT_EQ(mgr.PM_ZomebieCreateCDMulti(), 1.0f);

    EXPECT_TRUE(mgr.PM_SetEnableInfiniteBullet());
    EXPECT_TRUE(mgr.PM_SetEnableLockHP());
    EXPECT_TRUE(mgr.PM_SetCloseUI());
    EXPECT_FALSE(mgr.PM_SetCloseUI()) << "a second flip turns it off again";
    EXPECT_EQ(mgr.PM_SetZombieNumMulti(2.5f), 2.5f);
    EXPECT_EQ(mgr.PM_SetZomebieCreateCDMulti(0.25f), 0.25f);
    EXPECT_TRUE(mgr.PM_EnableInfiniteBullet());
    EXPECT_TRUE(mgr.PM_EnableLockHP());
    EXPECT_FALSE(mgr.PM_CloseUI());

    mgr.RecordPlayer();
    Relaunch();
    PlayerMgr& again = PlayerMgr::Instance();
    EXPECT_TRUE(again.PM_EnableInfiniteBullet());
    EXPECT_TRUE(again.PM_EnableLockHP());
    EXPECT_EQ(again.PM_ZombieNumMulti(), 2.5f);
    EXPECT_EQ(again.PM_ZomebieCreateCDMulti(), 0.25f);
}

TEST_F(DeveloperTogglesTest, UnlockingAllStagesSelectsTheLastStageOfTheTable)
{
    PlayerMgr& mgr = PlayerMgr::Instance();
    const int count = StageMgr::Instance().GetMaxStageCount();
    ASSERT_GT(count, 1);
    EXPECT_EQ(mgr.CurrentStageNum(), 1);
    mgr.PM_UnlockAllStage();
    EXPECT_EQ(mgr.CurrentStageNum(), count);
    const auto last = StageMgr::Instance().GetStageConfigByNum(count);
    ASSERT_TRUE(last);
    EXPECT_EQ(mgr.CurrentStageId(), last->id);
    EXPECT_EQ(mgr.CurrentChapter(), last->chapter);
    mgr.PM_UnlockAllStage();
    EXPECT_EQ(mgr.CurrentStageNum(), count) << "already at the end: unchanged";
}
