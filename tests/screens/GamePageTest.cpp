// The battle HUD: what it shows at start and on every change of the battle model, the boss bar, the kill counters
// by weapon, the touch tip and the slide hint, the wave and success tips, the buttons' conditions and the back key.

#include "tests/screens/BattleScreensSupport.h"

#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIComboFx.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "core/events/EventDispatcher.h"
#include "core/input/InputManager.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/Player.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "screens/lobby/battle/UIBossSlider.h"
#include "screens/lobby/battle/UIGamePage.h"
#include "screens/lobby/battle/UISettingWindow.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>

namespace {

using namespace Tarnwood;
using ::testing::Contains;
using ::testing::Not;

// The tests seed the player record, enter a stage, and then act on the HUD from outside: through
// the setters of the game controller, events on the bus, a touch or a key. They read the result
// from the HUD's objects by path or from its widgets. Seeding has to come before EnterStage, since
// the HUD is filled as it opens. Labels are checked straight after a change, while anything that
// fades or slides is checked after Run has let time pass. The static text and table helpers are
// tested on their own, without a battle.
class GamePageTest : public screentest::BattleScreensTest
{
protected:
    GameModel& Model() { return GameCtrl::Instance().GameModel(); }
    void Touch()
    {
        // The touch is triggered on the input manager's own event, without a pointer device. When
        // there is no input manager, nothing happens.
        if (ArcadeFramework::InputManager* input = ArcadeFramework::InputManager::Instance()) {
            input->OnPlayerTouchBegin().Trigger(engine::Vector2(500.0f, 900.0f));
        }
    }
    void Raise(EnumEventType type) { EventDispatcher::Instance().TriggerEvent(BaseEventArgs(type)); }
};

TEST_F(GamePageTest, TheBattleProcedureOpensTheHudFilledFromTheModelAndTheExitClosesIt)
{
    Seed({"--stage-num", "3", "--guides", "all"});
    UIGamePage* hud = EnterStage(1);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(HudText("AllGo/Level"), "Mission 1");
    EXPECT_TRUE(HudShown("AllGo")) << "step 102 is complete: the HUD group shows at once";
    EXPECT_FALSE(HudShown("HuaDao"));
    EXPECT_FALSE(HudShown("TouchTip"));
    EXPECT_FALSE(HudShown("AllGo/Weapon/OutOfBullets"));
    EXPECT_FALSE(HudShown("AllGo/BossSlider")) << "stage 1 has no boss";
    EXPECT_FALSE(HudShown("AllGo/Grenade")) << "no props before stage 3";
    EXPECT_FALSE(HudShown("AllGo/Treat"));
    const auto weapon = WeaponCtrl::Instance().EquipedWeaponData();
    ASSERT_NE(weapon, nullptr);
    EXPECT_NE(HudText("AllGo/Weapon/Name"), "");
    EXPECT_NE(hud->_weaponIcon->GetSprite(), nullptr);
    // The head icon is hidden by a colour of zero alpha, not by deactivating its object, so
    // HudShown would not tell.
    EXPECT_EQ(hud->_headIcon->GetColor().a, 0.0f);
    EXPECT_TRUE(hud->IsBound());

    // The bindings must go with the page. Otherwise later changes of the model would still reach a
    // HUD that is no longer shown.
    GameCtrl::Instance().ChangeProcedure(GameProcedureState::ExitGame);
    Run(1.0f);
    EXPECT_FALSE(hud->IsBound()) << "hiding the page drops the bindings";
}

// The magazine setter refreshes the ammunition label and reads both numbers as it does so. That is
// why the reserve is set first each time: after 5/12, a reserve of 0 leaves the label alone, and
// only the magazine's change to 0 turns it into 0/0. The red colour comes with that state and is
// not taken back when 6/8 follows.
TEST_F(GamePageTest, CountersFollowTheModelAndTheAmmunitionTurnsRedForGoodAtNothingLeft)
{
    Seed({"--stage-num", "3", "--guides", "all"});
    ASSERT_NE(EnterStage(1), nullptr);
    GameCtrl& game = GameCtrl::Instance();
    game.SetMaxWave(3);
    game.SetCurWave(2);
    EXPECT_EQ(HudText("AllGo/Wave/Num"), "2/3");
    game.SetCurWaveMaxEnemyNum(7);
    game.SetCurWaveKillEnemyNum(4);
    EXPECT_EQ(HudText("AllGo/Kill/Num"), "4/7");

    game.SetMaxBulletNum(12);
    game.SetCurBulletNum(5);
    EXPECT_EQ(HudText("AllGo/Weapon/Bullet"), "5/12") << "magazine over reserve";
    game.SetMaxBulletNum(0);
    EXPECT_EQ(HudText("AllGo/Weapon/Bullet"), "5/12") << "a change of the reserve alone does not refresh";
    game.SetCurBulletNum(0);
    EXPECT_EQ(HudText("AllGo/Weapon/Bullet"), "0/0");
    EXPECT_EQ(hud_->_bulletCurTmp->GetColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(HudShown("AllGo/Weapon/OutOfBullets"));
    game.SetMaxBulletNum(8);
    game.SetCurBulletNum(6);
    EXPECT_EQ(HudText("AllGo/Weapon/Bullet"), "6/8");
    EXPECT_EQ(hud_->_bulletCurTmp->GetColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "the red stays";
}

TEST_F(GamePageTest, HealthShowsTheFlooredValueOverTheMaximumAndTweensThere)
{
    Seed({"--stage-num", "3", "--guides", "all"});
    ASSERT_NE(EnterStage(1), nullptr);
    // Only the current health is floored. The maximum is printed as it is, so 99.7 of 100 gives
    // 99/100, while a maximum of 150.5 keeps its fraction.
    const struct
    {
        float max, shown;
        const char* text;
    } cases[] = {{100.0f, 99.7f, "99/100"}, {150.5f, 20.0f, "20/150.5"}, {80.0f, 0.0f, "0/80"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UIGamePage::BloodText(c.max, c.shown), c.text);
    }
    GameModel& model = Model();
    // The maximum is read from the model, so the test does not depend on the player's stats. It
    // must be above zero for half of it to mean half a bar.
    const float max = model.MaxHp;
    ASSERT_GT(max, 0.0f);
    GameCtrl::Instance().SetCurrentHealth(max / 2.0f);
    Frame();
    EXPECT_GT(hud_->_bloodSlider->Value(), 0.5f) << "the bar moves over 0.2 s, not at once";
    // 0.3 s is a little more than the 0.2 s of the movement, so the bar has to be at its end value
    // by then.
    Run(0.3f);
    EXPECT_NEAR(hud_->_bloodSlider->Value(), 0.5f, 1e-4f);
    EXPECT_EQ(HudText("AllGo/Health/Bar/Text"), UIGamePage::BloodText(max, max / 2.0f));
}

TEST_F(GamePageTest, TheBossBarFollowsTheBossHealthOnBossStagesOnly)
{
    EXPECT_EQ(UIBossSlider::HealthText(0.0f, 0.0f), "0/0");
    // A maximum of zero or below makes the whole text 0/0, whatever the health is, and the share
    // is 0 instead of the result of a division.
    EXPECT_EQ(UIBossSlider::HealthText(10.0f, -5.0f), "0/0");
    EXPECT_EQ(UIBossSlider::Share(10.0f, 0.0f), 0.0f);
    const struct
    {
        float health;
        const char* text;
    } texts[] = {{2.5f, "2/1000"}, {3.5f, "4/1000"}, {999.4f, "999/1000"}, {0.0f, "0/1000"}};
    // The boss text rounds to the nearest whole number, and a half goes to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4. Flooring would give 3 for the latter, so the player's health text
    // and this one must not share a helper.
    for (const auto& t : texts) {
        EXPECT_EQ(UIBossSlider::HealthText(t.health, 1000.0f), t.text) << t.health;
    }

    Seed({"--stage-num", "12", "--guides", "all"});
    ASSERT_NE(EnterStage(12), nullptr);
    UIBossSlider* boss = hud_->_bossSlider.Get();
    ASSERT_TRUE(HudShown("AllGo/BossSlider"));
    GameModel& model = Model();
    model.BossMaxHealth = 1000.0f;
    // Writing the maximum raises no change, so Init is what makes the bar read it and start full.
    boss->Init();
    EXPECT_EQ(HudText("AllGo/BossSlider/Bar/Text"), "1000/1000");
    GameCtrl::Instance().SetBossHealth(250.5f);
    // 250.5 is another half that goes to the even 250, while the bar itself keeps the exact share
    // of 0.2505.
    EXPECT_EQ(HudText("AllGo/BossSlider/Bar/Text"), "250/1000");
    EXPECT_NEAR(boss->_slider->Value(), 0.2505f, 1e-4f) << "the bar jumps";
    EXPECT_GT(boss->_animImg->FillAmount(), 0.9f) << "the trail follows";
    Run(0.4f);
    EXPECT_NEAR(boss->_animImg->FillAmount(), 0.2505f, 1e-3f);
    // Damage may take the health below zero. The text and the trail both stop at 0.
    GameCtrl::Instance().SetBossHealth(-40.0f);
    EXPECT_EQ(HudText("AllGo/BossSlider/Bar/Text"), "0/1000");
    Run(0.4f);
    EXPECT_EQ(boss->_animImg->FillAmount(), 0.0f);

    model.BossMaxHealth = 0.0f;
    boss->Init();
    EXPECT_EQ(HudText("AllGo/BossSlider/Bar/Text"), "0/0");
    EXPECT_EQ(boss->_slider->Value(), 0.0f);
    GameCtrl::Instance().SetBossHealth(30.0f);
    EXPECT_EQ(HudText("AllGo/BossSlider/Bar/Text"), "0/0") << "no division by a maximum of 0";

    hud_->Hide();
    EXPECT_FALSE(boss->HasShow());
    GameCtrl::Instance().SetBossHealth(10.0f);
    EXPECT_EQ(HudText("AllGo/BossSlider/Bar/Text"), "0/0") << "a disposed bar no longer follows";
}

TEST_F(GamePageTest, KillsCountTheCommonTasksAndThePairOfTheWeaponUsed)
{
    // The lists are compared in order: first the achievement, then the daily task. A machine gun
    // has no tasks of its own, so its list is empty.
    const struct
    {
        WeaponType type;
        std::vector<QuestType> quests;
    } cases[] = {
        {WeaponType::Handgun, {QuestType::HandgunKillEnemy_Ach, QuestType::HandgunKillEnemy_Daily}},
        {WeaponType::Musket, {QuestType::MusketKillEnemy_Ach, QuestType::MusketKillEnemy_Daily}},
        {WeaponType::Sniper, {QuestType::SniperKillEnemy_Ach, QuestType::SniperKillEnemy_Daily}},
        {WeaponType::Shotgun, {QuestType::ShotgunKillEnemy_Ach, QuestType::ShotgunKillEnemy_Daily}},
        {WeaponType::MachineGun, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIGamePage::WeaponKillQuests(c.type), c.quests) << engine::EnumToString(c.type);
    }

    Seed({"--stage-num", "3", "--guides", "all"});
    ASSERT_NE(EnterStage(1), nullptr);
    const auto weapon = WeaponCtrl::Instance().EquipedWeaponData();
    ASSERT_NE(weapon, nullptr);
    Player& p = *PlayerMgr::Instance().GetPlayer();
    // The order here (handgun, musket, shotgun, sniper) must match the slot numbers 0 to 3 worked
    // out below. It differs from the order of the table above.
    auto pair = [&p]() {
        return std::vector<int>{p.handgunKillEnemy_ach, p.musketKillEnemy_ach, p.shotgunKillEnemy_ach,
                                p.sniperKillEnemy_ach};
    };
    const int kills = p.killEnemy_ach;
    const int heads = p.headshotEnemy_ach;
    const int dailyKills = p.killEnemyCount_daily;
    const std::vector<int> before = pair();
    // Three events but two counted kills: the head shot and the body shot each add one, and the
    // grenade event adds nothing to these counters. Only changes are compared, so the seeded
    // values do not matter.
    Raise(EnumEventType::Event_Game_Page_Play_Head_Shot);
    Raise(EnumEventType::Event_Game_Page_Play_Body_Shot);
    Raise(EnumEventType::Event_Game_Page_GrenadeKill);
    EXPECT_EQ(p.killEnemy_ach, kills + 2);
    EXPECT_EQ(p.killEnemyCount_daily, dailyKills + 2);
    EXPECT_EQ(p.headshotEnemy_ach, heads + 1) << "only the head shot counts as one";
    std::vector<int> expected = before;
    // The equipped weapon depends on the seed, so its slot is looked up. A weapon without a
    // counter of its own gives -1, and then all four counters must stay as they were.
    const int slot = weapon->Config->weaponType == WeaponType::Handgun   ? 0
                     : weapon->Config->weaponType == WeaponType::Musket  ? 1
                     : weapon->Config->weaponType == WeaponType::Shotgun ? 2
                     : weapon->Config->weaponType == WeaponType::Sniper  ? 3
                                                                         : -1;
    if (slot >= 0) {
        expected[slot] += 2;
    }
    EXPECT_EQ(pair(), expected) << "the equipped weapon's pair, once per kill";
}

// The first touch of a battle ends the slide hint for good, whether the stage shows a touch tip (stage 1) or not
// (stage 5), so the HUD never stays hidden.
class FirstTouchTest : public GamePageTest, public ::testing::WithParamInterface<std::pair<int, bool>>
{};

// Only step 101 is seeded as complete, so step 102 is still open: the slide hint shows and the HUD
// group is hidden. One touch has to do everything at once, with no frame in between: complete the
// step, hide the hint and any tip, and bring up the group.
TEST_P(FirstTouchTest, TheFirstTouchEndsTheSlideHintWithOrWithoutATouchTip)
{
    const auto [stage, tip] = GetParam();
    Seed({"--stage-num", std::to_string(stage), "--guides", "101"});
    ASSERT_NE(EnterStage(stage), nullptr);
    EXPECT_TRUE(HudShown("HuaDao"));
    EXPECT_FALSE(HudShown("AllGo"));
    Raise(EnumEventType::Event_Game_Page_Show_Touch_Tips);
    EXPECT_EQ(HudShown("TouchTip"), tip);
    if (tip) {
        EXPECT_EQ(HudText("TouchTip/Text"), "Drag to aim, lift your finger to shoot!");
    }
    // The HUD waits for the touch on both stages. If the wait hung on the tip, stage 5 would keep
    // its HUD group hidden.
    EXPECT_TRUE(hud_->WaitsForFirstTouch());
    Touch();
    EXPECT_TRUE(PlayerMgr::Instance().IsCompleteGuide(GuideType::ShowFinger_102));
    EXPECT_FALSE(HudShown("HuaDao"));
    EXPECT_TRUE(HudShown("AllGo"));
    EXPECT_FALSE(HudShown("TouchTip"));
    EXPECT_FALSE(hud_->WaitsForFirstTouch());
}

INSTANTIATE_TEST_SUITE_P(Stages, FirstTouchTest, ::testing::Values(std::make_pair(1, true), std::make_pair(5, false)));

TEST_F(GamePageTest, ASecondNextWaveRestartsTheTipFromTransparentAndTheTipsEndHidden)
{
    Seed({"--stage-num", "3", "--guides", "all"});
    ASSERT_NE(EnterStage(1), nullptr);
    GameCtrl::Instance().SetMaxWave(3);
    GameCtrl::Instance().SetCurWave(1);
    Raise(EnumEventType::Event_Game_Page_Show_Next_Wave);
    EXPECT_TRUE(HudShown("TipBg"));
    // The tip names the wave to come, not the current one: with wave 1 of 3 it says 2/3.
    EXPECT_EQ(HudText("TipBg/Next2/Text"), "Wave 2/3");
    Run(0.5f);
    EXPECT_GT(hud_->_tipNext_1->GetColor().a, 0.9f);
    // The second event arrives while the first tip is fully visible. Its alpha must drop to 0
    // within the call itself, as no frame runs before the check. The 3 s that follow let the
    // restarted tip play to its end.
    Raise(EnumEventType::Event_Game_Page_Show_Next_Wave);
    EXPECT_EQ(hud_->_tipNext_1->GetColor().a, 0.0f) << "starts over";
    Run(3.0f);
    EXPECT_FALSE(HudShown("TipBg"));
    EXPECT_EQ(hud_->_tipNext_2->GetColor().a, 0.0f);

    // The success tip uses the same background object as the wave tip, so the background must come
    // up again after it was hidden and must be hidden once more at the end.
    Raise(EnumEventType::Event_Game_Page_Show_Mission_Success);
    Run(0.5f);
    EXPECT_GT(hud_->_tipSuccess->GetColor().a, 0.9f);
    Run(2.0f);
    EXPECT_FALSE(HudShown("TipBg"));
    EXPECT_EQ(hud_->_tipSuccess->GetColor().a, 0.0f);
}

/// The world rectangle of a UI object: left, bottom, right, top.
std::array<float, 4> WorldRect(const engine::GameObject* object)
{
    std::array<engine::Vector3, 4> corners;
    object->GetRectTransform()->GetWorldCorners(corners);
    // Starts as a point at the first corner and is widened by all four, so it does not matter in
    // which order the corners come or whether the object is rotated.
    std::array<float, 4> rect = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vector3& c : corners) {
        rect = {std::min(rect[0], c.x), std::min(rect[1], c.y), std::max(rect[2], c.x), std::max(rect[3], c.y)};
    }
    return rect;
}

bool Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with one
    // from x = 0 to 10 and the other from 10 to 20, 10 < 10 is false.
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

TEST_F(GamePageTest, TheWaveAndSuccessTipsStandClearOfTheLastKillsMarks)
{
    // The last kill of a wave or of the stage shows its head-shot mark and combo counter while the tip comes up:
    // neither may cover the tip's text.
    Seed({"--stage-num", "3", "--guides", "all"});
    ASSERT_NE(EnterStage(1), nullptr);
    // The kill comes before the tip, as at the end of a real wave. Half a second later the tip has
    // faded in. World rectangles are compared because the marks and the tip may sit under
    // different parents.
    Raise(EnumEventType::Event_Game_Page_Play_Head_Shot);
    Raise(EnumEventType::Event_Game_Page_Show_Mission_Success);
    Run(0.5f);
    ASSERT_TRUE(HudShown("TipBg"));
    const UISimpleSkeletonFx* mark = UIAttackFxCtrl::Instance().HeadShootFx();
    const UIComboFx* combo = UIAttackFxCtrl::Instance().ComboFx();
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(combo, nullptr);
    const std::array<float, 4> tip = WorldRect(hud_->_tipBg.Get());
    EXPECT_FALSE(Overlap(tip, WorldRect(mark->GetGameObject()))) << "the head-shot mark";
    EXPECT_FALSE(Overlap(tip, WorldRect(combo->GetGameObject()))) << "the combo counter";
}

// The handlers are called directly, so the conditions must hold inside them and not only in
// whether a button is shown.
TEST_F(GamePageTest, PropButtonsActOnlyInABattleWithAPlayerAndTheBackKeyOnlyWithoutAWindow)
{
    Seed({"--stage-num", "3", "--guides", "all"});
    ASSERT_NE(EnterStage(3), nullptr);
    EXPECT_TRUE(HudShown("AllGo/Grenade")) << "from stage 3 the props follow the stage type";
    EXPECT_TRUE(HudShown("AllGo/Treat"));
    PlayerMgr& player = PlayerMgr::Instance();
    const auto grenades = player.Grenade();
    // No player character in this battle: nothing is spent, counted or raised.
    hud_->OnGrenadeBtnClick();
    hud_->OnTreatBtnClick();
    EXPECT_EQ(player.Grenade(), grenades);
    EXPECT_THAT(Events(), Not(Contains("Event_Game_ThrowGrenade")));
    EXPECT_THAT(Events(), Not(Contains("Event_Game_UseTreat")));

    // The flag is cleared first, so that finding it set afterwards can only come from the click.
    player.SetHasClickMirrorBtn(false);
    hud_->OnOpenMirrorBtnClick();
    EXPECT_TRUE(player.HasClickMirrorBtn());
    EXPECT_THAT(Events(), Contains("Event_Game_Page_ClickOpenMirrorBtn"));
    // The two mirror icons are switched by this state event, which the test raises itself because
    // no battle answers the click.
    EventDispatcher::Instance().TriggerEvent(
        EventArgsOne<bool>(EnumEventType::Event_Game_Page_MirrorStateChanged, true));
    EXPECT_FALSE(hud_->_closedMirrorFg->ActiveSelf());
    EXPECT_TRUE(hud_->_openedMirrorFg->ActiveSelf());

    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Frame();
    auto* settings = hud_->GetWindowByType(std::type_index(typeid(UISettingWindow)));
    ASSERT_NE(settings, nullptr) << "the back key opens the settings";
    EXPECT_EQ(hud_->CurrentWindow(), settings);
    // The window is open now, so this key press belongs to it. If the HUD reacted to the same
    // press, a new settings window would be the current one after the second that lets the close
    // finish.
    PressKey(static_cast<int>(engine::KeyCode::Escape));
    Run(1.0f);
    EXPECT_EQ(hud_->CurrentWindow(), nullptr) << "the window's own back key closed it; none opened again";
}

} // namespace
