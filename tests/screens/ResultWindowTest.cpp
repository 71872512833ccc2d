// The result windows: the pointer's zones and labels, every claim of a normal and a sniper battle, won and lost,
// with its exact grants and flags, a second press, the back key, the count-up that the labels follow, the next
// weapon's progress and its unlock, the military rank-up and the bounty result.

#include "tests/screens/BattleScreensSupport.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/battle/UIGameResultWindow.h"
#include "screens/lobby/battle/UIGameResultWindow_Offer.h"
#include "screens/progression/weapons/UIWeaponGetPopup.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

// Plays out the end of a battle: a test writes the mode, stage and kill counts into the game
// state, opens the result window with a won flag, presses a button or key, then reads the player's
// record, the battle's flags and the recorded events. Open and PointAt carry the set-up, and the
// parameterised claim tests build on the same fixture. The mode and kill counts live in the shared
// GameCtrl, so they are set before the window opens. The bounty test opens its own window, since
// Open maps a mode to a sniper or a normal stage only.
class ResultWindowTest : public screentest::BattleScreensTest
{
protected:
    /// Sets the battle that just ended (stage, mode, kills) and opens the window with the won flag.
    UIGameResultWindow* Open(GameMode mode, int stageId, bool won, int heads = 2, int combo = 3, int kills = 5)
    {
        GameCtrl& game = GameCtrl::Instance();
        game.SetGameMode(mode);
        game.SetCurrentStageTypeAndId(mode == GameMode::Snipe ? StageType::Snipe : StageType::Normal, stageId);
        GameModel& model = game.GameModel();
        model.HeadKillEnemyCount = heads;
        model.MaxComboCount = combo;
        model.KillEnemyCount = kills;
        // The won flag travels as a std::any holding exactly a bool; any_cast matches the exact
        // type, so an int passed here would not read back as a bool.
        auto* window = UIController::Instance()->OpenWindow<UIGameResultWindow>(UIPrefabPath::UI_GameResultWindow.str(),
                                                                                std::any(won), false, true, false);
        return window;
    }
    // Changes only x and keeps the pointer's y and z. The pointer's tween goes on moving it in
    // later frames, so a test either claims straight after this call or pauses the tween first.
    static void PointAt(UIGameResultWindow* window, float x)
    {
        engine::RectTransform* pointer = window->_trunRectTrans.Get();
        engine::Vector3 at = pointer->LocalPosition();
        at.x = x;
        pointer->SetLocalPosition(at);
    }
    static std::string Text(const engine::Ref<MyTMP>& label) { return std::string(label->GetText()); }
};

TEST_F(ResultWindowTest, ThePointerZonesAndTheMultiplierLabels)
{
    // The upper edge of a zone belongs to that zone: 88.0 is still zone 2 and 88.1 is zone 3.
    // Positions past 425 on the right or far out on the left fall back to zone 0.
    const struct
    {
        float x;
        int zone;
    } zones[] = {{-425.0f, 0}, {-424.9f, 0}, {-260.0f, 0}, {-259.9f, 1}, {-88.0f, 1}, {-87.9f, 2}, {0.0f, 2},
                 {88.0f, 2},   {88.1f, 3},   {260.0f, 3},  {260.1f, 4},  {425.0f, 4}, {425.1f, 0}, {-600.0f, 0}};
    for (const auto& z : zones) {
        EXPECT_EQ(UIGameResultWindow::ZoneOf(z.x), z.zone) << z.x;
    }
    EXPECT_EQ(UIGameResultWindow::MultiplierText(2.0f), "x2");
    EXPECT_EQ(UIGameResultWindow::MultiplierText(1.5f), "x1.5");
    // The expected products are written as mantissa and power of ten, so "5.2,1" is 52. Fractions
    // are dropped, not rounded: 35 x 1.5 is 52.5 and has to give 52.
    const struct
    {
        const char* value;
        float times;
        const char* floored;
    } products[] = {{"129", 1.0f, "1.29,2"}, {"35", 1.5f, "5.2,1"}, {"7", 3.0f, "2.1,1"}, {"0", 4.0f, "0,0"}};
    for (const auto& p : products) {
        EXPECT_EQ(UIGameResultWindow::Multiplied(Long2(p.value), p.times), Long2::Convert(Long2(p.floored)))
            << p.value << " x " << p.times;
    }

    UIGameResultWindow* window = Open(GameMode::Normal, 1, true);
    ASSERT_NE(window, nullptr);
    const auto& times = ConstantMgr::Config()->trunRewardTimes;
    // Asserted before the loop, which indexes the labels by the position of the configured
    // multiplier; a shorter list of labels would be read past its end.
    ASSERT_EQ(window->_trunItemTexts.size(), 5u);
    for (size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(Text(window->_trunItemTexts[i]), UIGameResultWindow::MultiplierText(times[i]));
    }
    EXPECT_FLOAT_EQ(GameCtrl::Instance().TimeScale(), 0.0f) << "the window pauses the game";
    // The pointer has to keep moving while the time scale is 0, so its tween must play although
    // the game is paused.
    EXPECT_TRUE(window->PointerTween().IsPlaying());
}

// One claim: how the battle ended, what is pressed with the pointer where, and what the record
// must gain by it. The amounts are differences from the balances before the window opened, with
// the multiplier already worked in.
struct ClaimCase
{
    // Also becomes the suffix of the test's name, so it has to be unique and hold only letters,
    // digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    GameMode mode;
    int stage;
    bool won;
    // Picks the handler the test calls. Only Free and Advert multiply by the pointer's zone;
    // Plain, Jump and BackKey pay at x1 wherever the pointer stands.
    enum Claim
    {
        Plain,
        Free,
        Advert,
        Jump,
        BackKey
    } claim;
    float pointerX;
    int money;
    int points;
    // How far the counter of free claims rises: 1 for a free claim, even when a lost sniper battle
    // pays nothing, and 0 for the other ways, the advert included.
    int freeUsed;
    // The expected NeedOpenWeapon flag, which only the jump button of a lost battle sets in these
    // cases.
    bool needWeapon;
    int snipeCoin8;
    int snipePieces401;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClaimCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ClaimCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the fixture's set-up and adds GetParam, so that one test body runs over the whole table of
// claims below.
class ClaimTest : public ResultWindowTest, public ::testing::WithParamInterface<ClaimCase>
{};

// Stage 1 pays 100 money and 23 points; sniper level 1101 pays 110 money, 3 pieces of weapon 401 and 25 of currency
// 8. Both count 2 per head shot, 1 per combo and 1 per kill: 2 head shots, a combo of 3 and 5 kills make 12. The
// multipliers are 2, 3, 4, 3, 2 by zone.
TEST_P(ClaimTest, EachClaimGrantsWhatTheLabelsShowOnceAndLeavesTheBattle)
{
    const ClaimCase& c = GetParam();
    PlayerMgr& player = PlayerMgr::Instance();
    const int freeMax = ConstantMgr::Config()->freeClaimRewardMaxTimes;
    // The advert button takes the place of the free claim once the free claims are used up, so the
    // advert case starts at the maximum and the others at 0.
    player.SetFreeClaimRewardTimes(c.claim == ClaimCase::Advert ? freeMax : 0);
    const Long2 money = player.Money();
    const Long2 points = player.MilitaryPoint();
    const Long2 coin8 = player.GetCoinCount(CoinType::battlePoint);
    const auto weapon401 = WeaponCtrl::Instance().GetWeaponData(401);
    ASSERT_NE(weapon401, nullptr);
    // CurrentPiece is read right after UpdatePiece both here and after the claim, so the
    // difference compares two refreshed counts and not a stale one with a new one.
    weapon401->UpdatePiece();
    const int pieces = weapon401->CurrentPiece;

    UIGameResultWindow* window = Open(c.mode, c.stage, c.won);
    ASSERT_NE(window, nullptr);
    Frame();
    // The free claim and the advert claim exclude each other: exactly one of the two buttons is on
    // show, chosen by the counter set above.
    EXPECT_EQ(window->_claimBtn->GetGameObject()->ActiveSelf(), c.claim != ClaimCase::Advert);
    EXPECT_EQ(window->_vedioBtn->GetGameObject()->ActiveSelf(), c.claim == ClaimCase::Advert);
    // The jump button is offered after a loss only, and the military points are hidden in a sniper
    // battle, which pays none.
    EXPECT_EQ(window->_jumpNode->ActiveSelf(), !c.won);
    EXPECT_EQ(window->_pointNode->ActiveSelf(), c.mode != GameMode::Snipe);
    // Placed after the frame and right before the press, so that the tween gets no frame in which
    // to carry the pointer into another zone.
    PointAt(window, c.pointerX);
    switch (c.claim) {
    case ClaimCase::Plain:
        window->OnReceiveBtnClick();
        break;
    case ClaimCase::Free:
        window->OnClaimBtnClick();
        break;
    case ClaimCase::Advert:
        window->OnVedioBtnClick();
        break;
    case ClaimCase::Jump:
        window->OnJumpBtnClick();
        break;
    case ClaimCase::BackKey:
        // Goes through the input path rather than a handler, so it also proves that the window
        // listens to the key while the game is paused.
        PressKey(static_cast<int>(engine::KeyCode::Escape));
        break;
    }
    EXPECT_TRUE(window->IsCloseWin());
    EXPECT_EQ(player.Money(), money + Long2(c.money));
    EXPECT_EQ(player.MilitaryPoint(), points + Long2(c.points));
    // An advert claim leaves the counter at its maximum, while a free claim takes it from 0 to 1.
    EXPECT_EQ(player.FreeClaimRewardTimes(), (c.claim == ClaimCase::Advert ? freeMax : 0) + c.freeUsed);
    EXPECT_EQ(GameCtrl::Instance().GameModel().NeedOpenWeapon, c.needWeapon);
    // ResultReward holds the money after multiplying: 400 for the free normal win at x4, not the
    // base 100.
    EXPECT_EQ(GameCtrl::Instance().GameModel().ResultReward, Long2(c.money));
    EXPECT_EQ(player.GetCoinCount(CoinType::battlePoint), coin8 + Long2(c.snipeCoin8));
    weapon401->UpdatePiece();
    EXPECT_EQ(weapon401->CurrentPiece, pieces + c.snipePieces401);
    EXPECT_FLOAT_EQ(GameCtrl::Instance().TimeScale(), 1.0f);
    EXPECT_EQ(Count("Event_Game_Exit"), 1);

    // A second press of any button, or the back key, changes nothing.
    window->OnReceiveBtnClick();
    window->OnClaimBtnClick();
    window->OnVedioBtnClick();
    window->OnJumpBtnClick();
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    // Compared with the same expected totals as after the first press, so a second grant by any of
    // the handlers or the key would show up here.
    EXPECT_EQ(player.Money(), money + Long2(c.money));
    EXPECT_EQ(player.MilitaryPoint(), points + Long2(c.points));
    EXPECT_EQ(player.FreeClaimRewardTimes(), (c.claim == ClaimCase::Advert ? freeMax : 0) + c.freeUsed);
}

// Points of a normal win are (23 + 12) times the multiplier: 35 plain, 140 at x4, 70 at x2 with
// the pointer at -300 in zone 0. A normal loss pays no money and keeps only the 12 of kill
// bonuses, so x3 at 200 in zone 3 gives 36. A sniper win at x4 turns 110, 25 and 3 into 440, 100
// and 12, and a sniper loss pays nothing.
INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTest,
    ::testing::Values(
        ClaimCase{"NormalWinPlain", GameMode::Normal, 1, true, ClaimCase::Plain, 0.0f, 100, 35, 0, false, 0, 0},
        ClaimCase{"NormalWinFreeX4", GameMode::Normal, 1, true, ClaimCase::Free, 0.0f, 400, 140, 1, false, 0, 0},
        ClaimCase{"NormalWinAdvertX2", GameMode::Normal, 1, true, ClaimCase::Advert, -300.0f, 200, 70, 0, false, 0, 0},
        ClaimCase{"NormalWinBackKey", GameMode::Normal, 1, true, ClaimCase::BackKey, 0.0f, 100, 35, 0, false, 0, 0},
        ClaimCase{"NormalLossPlain", GameMode::Normal, 1, false, ClaimCase::Plain, 0.0f, 0, 12, 0, false, 0, 0},
        ClaimCase{"NormalLossFreeX3", GameMode::Normal, 1, false, ClaimCase::Free, 200.0f, 0, 36, 1, false, 0, 0},
        ClaimCase{"NormalLossJump", GameMode::Normal, 1, false, ClaimCase::Jump, 0.0f, 0, 12, 0, true, 0, 0},
        ClaimCase{"SnipeWinFreeX4", GameMode::Snipe, 1101, true, ClaimCase::Free, 0.0f, 440, 0, 1, false, 100, 12},
        ClaimCase{"SnipeWinPlain", GameMode::Snipe, 1101, true, ClaimCase::Plain, 0.0f, 110, 0, 0, false, 25, 3},
        ClaimCase{"SnipeLossFree", GameMode::Snipe, 1101, false, ClaimCase::Free, 0.0f, 0, 0, 1, false, 0, 0}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

TEST_F(ResultWindowTest, TheCountUpEndsOnTheTotalsThatTheLabelsThenFollowUnderThePointer)
{
    // With 2 head shots, a combo of 3 and 5 kills the points are 23 + 4 + 3 + 5 = 35. With no
    // kills only the stage's 23 remain, which checks that the count-up also ends when its counters
    // are zero.
    const struct
    {
        int heads, combo, kills;
        const char* points;
    } cases[] = {{2, 3, 5, "35"}, {0, 0, 0, "23"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kills);
        UIGameResultWindow* window = Open(GameMode::Normal, 1, true, c.heads, c.combo, c.kills);
        ASSERT_NE(window, nullptr);
        // The count-up has to advance although the window holds the time scale at 0. The kill
        // number is complete by 0.6 s, well before the totals.
        Run(0.6f);
        EXPECT_EQ(Text(window->_killText_num), "x" + std::to_string(c.kills));
        Run(2.5f);
        // StartChange marks the end of the count-up; from then on the labels show the totals
        // multiplied by the zone under the pointer.
        EXPECT_TRUE(window->StartChange());
        EXPECT_EQ(window->AllMoney(), Long2(100));
        EXPECT_EQ(window->AllBattlePoint(), Long2(std::string(c.points)));
        // Paused through a copy of the handle, which has to steer the same tween; otherwise the
        // next frame would move the pointer away from 0 before the labels are read.
        engine::tween::Tween(window->PointerTween()).Pause();
        PointAt(window, 0.0f);
        Frame();
        EXPECT_EQ(Text(window->_rewardText_money), "400") << "the labels show what a claim at x4 grants";
        EXPECT_EQ(Text(window->_rewardText_battlePoint), std::to_string(std::stoi(c.points) * 4));
        EXPECT_FALSE(window->_receiveBtn->GetGameObject()->ActiveSelf());
        Run(3.1f);
        EXPECT_TRUE(window->_receiveBtn->GetGameObject()->ActiveSelf()) << "the plain claim shows 3 s later";
        // Claimed and given a second to leave, so that the next case does not open its window over
        // an unclaimed one, which would still owe its grant.
        window->OnReceiveBtnClick();
        Run(1.0f);
    }
}

TEST_F(ResultWindowTest, AResultDestroyedUnclaimedStillPaysOnceAtX1AndUnpauses)
{
    PlayerMgr& player = PlayerMgr::Instance();
    const Long2 money = player.Money();
    const Long2 points = player.MilitaryPoint();
    UIGameResultWindow* window = Open(GameMode::Normal, 1, true);
    ASSERT_NE(window, nullptr);
    Run(0.5f);
    page_->ClearAllWindows();
    Frame();
    // Nobody pressed a button, so the pointer's zone does not count: the grant is the plain 100
    // and 35.
    EXPECT_EQ(player.Money(), money + Long2(100));
    EXPECT_EQ(player.MilitaryPoint(), points + Long2(35));
    EXPECT_FLOAT_EQ(GameCtrl::Instance().TimeScale(), 1.0f);
    EXPECT_EQ(Count("Event_Game_Exit"), 0) << "only a claim leaves the battle";

    // The second result is claimed before it is destroyed. The money check then reads 200 from the
    // start: 100 from the window destroyed unclaimed and 100 from this claim, with nothing added
    // by its destruction.
    window = Open(GameMode::Normal, 1, true);
    window->OnReceiveBtnClick();
    page_->ClearAllWindows();
    Frame();
    EXPECT_EQ(player.Money(), money + Long2(200)) << "a claimed result pays no second time";
}

TEST_F(ResultWindowTest, AMilitaryRankUpByTheWholeGrantAsksForTheMilitaryWindow)
{
    // Rank 2 starts at 600 points.
    const struct
    {
        // At x4 the grant is 35 * 4 = 140. 100 ends at 240, below rank 2; 580 and 560 pass 600;
        // 600 already holds the rank, so 740 asks for no window.
        int before;
        bool rankUp;
    } cases[] = {{100, false}, {580, true}, {560, true}, {600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        PlayerMgr& player = PlayerMgr::Instance();
        // Adds the difference to reach an absolute balance. The amount can be negative: the 580
        // case ends at 720, so the next one adds -160 to start from 560.
        player.AddCoin(CoinType::militaryPoint, Long2(c.before) - player.MilitaryPoint());
        // The flag lives in the shared game model, so the true left by the 560 case would
        // otherwise still stand in the 600 case.
        GameCtrl::Instance().GameModel().NeedOpenMilitary = false;
        // 23 base points and 12 of kill bonuses: 560 + 35 stays below 600 at x1, so the free claim at x4 is used.
        UIGameResultWindow* window = Open(GameMode::Normal, 1, true);
        ASSERT_NE(window, nullptr);
        PointAt(window, 0.0f);
        window->OnClaimBtnClick();
        EXPECT_EQ(GameCtrl::Instance().GameModel().NeedOpenMilitary, c.rankUp);
        Frame();
    }
}

TEST_F(ResultWindowTest, TheNextWeaponsProgressLiesBetweenTheLastAndTheNextWeaponStage)
{
    // Progress 6 (stage 5 just won): between the start and stage 10, which awards weapon 301.
    Seed({"--stage-num", "6", "--guides", "all"});
    // Stage 5 lies halfway from 0 to 10, hence 50% and 0.5. This win brings no weapon, so WeaponId
    // is -1 and the claim leaves the battle at once.
    UIGameResultWindow* window = Open(GameMode::Normal, 5, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->_winGo->ActiveSelf());
    EXPECT_FALSE(window->_winGo_2->ActiveSelf());
    EXPECT_EQ(Text(window->_progressSlider_text), "50%");
    EXPECT_FLOAT_EQ(window->_progressSlider->Value(), 0.5f);
    EXPECT_EQ(window->WeaponId(), -1);
    window->OnReceiveBtnClick();
    EXPECT_EQ(Count("Event_Game_Exit"), 1);
}

TEST_F(ResultWindowTest, TheFirstWinOfAWeaponStageUnlocksTheWeaponAndLeavesWhenItsPopupCloses)
{
    Seed({"--stage-num", "11", "--guides", "all"});
    const auto weapon = WeaponCtrl::Instance().GetWeaponData(301);
    ASSERT_NE(weapon, nullptr);
    // The unlock is checked as a change, so the weapon has to be locked before the window opens;
    // an owned one takes the path of the replay test below.
    ASSERT_FALSE(weapon->IsUnlocked);
    UIGameResultWindow* window = Open(GameMode::Normal, 10, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window->_progressSlider_text), "100%");
    EXPECT_EQ(window->WeaponId(), 301);
    window->OnReceiveBtnClick();
    // The unlock happens inside the claim itself, before a frame has passed, while leaving the
    // battle waits for the popup.
    EXPECT_TRUE(weapon->IsUnlocked);
    auto* popup = dynamic_cast<UIWeaponGetPopup*>(page_->GetWindowByType(std::type_index(typeid(UIWeaponGetPopup))));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Count("Event_Game_Exit"), 0) << "the battle is left when the popup closes";
    Frame();
    popup->OnCloseBtnClick();
    // Gives the popup time to finish closing, since its close is what leads to the exit event.
    Run(1.0f);
    EXPECT_EQ(Count("Event_Game_Exit"), 1);
}

TEST_F(ResultWindowTest, AReplayOfAWeaponStageLeavesAtOnce)
{
    Seed({"--stage-num", "11", "--guides", "all"});
    // The seed is that of the first win; only the weapon's ownership differs, and it must be in
    // place before the window opens.
    WeaponCtrl::Instance().UnlockWeapon(301, WeaponUnlockWay::Other);
    UIGameResultWindow* window = Open(GameMode::Normal, 10, true);
    ASSERT_NE(window, nullptr);
    window->OnReceiveBtnClick();
    EXPECT_EQ(page_->GetWindowByType(std::type_index(typeid(UIWeaponGetPopup))), nullptr);
    EXPECT_EQ(Count("Event_Game_Exit"), 1);
}

TEST_F(ResultWindowTest, TheBountyResultCompletesAWonTaskAndAlwaysLeaves)
{
    Seed({"--stage-num", "10", "--guides", "all", "--offer-tasks", "2"});
    PlayerMgr& player = PlayerMgr::Instance();
    // Read once before both passes, so the loss has to come first: after a win the count would
    // stay one higher and the check of a loss would fail.
    const int finished = player.FinishOfferTaskCount();
    GameCtrl& game = GameCtrl::Instance();
    game.SetGameMode(GameMode::BountyQuest);
    game.SetOfferTaskId(2);
    for (bool won : {false, true}) {
        SCOPED_TRACE(won);
        auto* window = UIController::Instance()->OpenWindow<UIGameResultWindow_Offer>(
            UIPrefabPath::UI_GameResultWindow_Offer.str(), std::any(won), false, true, false);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->_winGo->ActiveSelf(), won);
        EXPECT_EQ(window->_loseGo->ActiveSelf(), !won);
        EXPECT_NE((won ? window->_stageTypeIcon_win : window->_stageTypeIcon_lose)->GetSprite(), nullptr);
        // The task is counted as soon as the window opens on a win, before a button is pressed.
        EXPECT_EQ(player.FinishOfferTaskCount(), finished + (won ? 1 : 0));
        window->OnReceiveBtnClick();
        // The second press runs on a window that is already closing and must not leave the battle
        // again.
        window->OnReceiveBtnClick();
        EXPECT_TRUE(window->IsCloseWin());
        Run(1.0f);
    }
    EXPECT_EQ(Count("Event_Game_Exit"), 1) << "the second leave asks for the procedure already running";
}

} // namespace
