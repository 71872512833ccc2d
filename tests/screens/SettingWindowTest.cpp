// The settings window: what it shows and writes, the name rule, and the pause of battle mode.

#include "tests/screens/MainPageSupport.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/battle/UISettingWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"

namespace {

using namespace Tarnwood;

class SettingWindowTest : public screentest::MainPageTest
{
protected:
    // The argument selects the mode: a true value opens the lobby form, an empty one the battle
    // form that pauses the game. One frame is stepped before returning, so checks see the window
    // after its first update.
    UISettingWindow* Open(const std::any& arg)
    {
        auto* window = UIController::Instance()->OpenWindow<UISettingWindow>(UIPrefabPath::UI_SettingWindow.str(), arg,
                                                                             false, true, false);
        Frame();
        return window;
    }
};

// Starts from a record whose values differ from one another, so a control wired to the wrong
// setting shows up. The controls are then changed one by one and the record is read back straight
// away, with no confirm step or frame in between.
TEST_F(SettingWindowTest, TheLobbyModeShowsTheRecordAndWritesEachChangeAtOnce)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetIsVolumePlay(false);
    player.SetIsVolumePlay_Other(true);
    player.SetIsVibrate(true);
    player.SetPlayerName("Ranger");
    UISettingWindow* window = Open(std::any(true));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->_backBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(window->_gotoBtn->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "the lobby is not paused";
    EXPECT_FALSE(window->_soundOnBtn->IsOn());
    EXPECT_TRUE(window->_soundOnBtn_other->IsOn());
    EXPECT_TRUE(window->_vibrateOnBtn->IsOn());
    EXPECT_EQ(window->_nameInput->GetText(), "Ranger");
    ASSERT_EQ(window->_languageDrop->Options().size(), 3u);
    EXPECT_EQ(window->_languageDrop->Options()[2].text, "한국어");

    window->_soundOnBtn->SetIsOn(true);
    window->_vibrateOnBtn->SetIsOn(false);
    EXPECT_TRUE(player.IsVolumePlay());
    EXPECT_FALSE(player.IsVibrate());
    // The drop-down index is stored as the language number: index 2, the Korean entry checked
    // above, must change both the record and the running language controller.
    window->_languageDrop->SetValue(2);
    EXPECT_EQ(player.Language(), 2);
    EXPECT_EQ(LanguageCtrl::Instance()->Language(), ::Language::Korean);
    window->_sensitivitySlider->SetValue(1.6f);
    EXPECT_FLOAT_EQ(player.Sensitivity(), 1.6f);
    window->OnSetDefaultSensitivityBtnClick();
    EXPECT_FLOAT_EQ(player.Sensitivity(), UISettingWindow::kDefaultSensitivity);
}

// The limit is ten units, and the two dots marking a cut are not counted in it. Eleven letters
// lose one; six ideographs make 12 units, so five are kept; two letters and four ideographs make 2
// + 8 = 10 and stay whole. The shortened text goes to both the field and the player record.
TEST_F(SettingWindowTest, ANameIsCutAtTenUnitsWithACjkIdeographCountingTwo)
{
    UISettingWindow* window = Open(std::any(true));
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "abcdefghij.."},
        {"一二三四五六", "一二三四五.."},
        {"ab一二三四", "ab一二三四"},
    };
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        window->_nameInput->SetText(typed);
        EXPECT_EQ(window->_nameInput->GetText(), kept);
        EXPECT_EQ(PlayerMgr::Instance().PlayerName(), kept);
    }
}

TEST_F(SettingWindowTest, AStoredSensitivityOutsideItsRangeComesBackClamped)
{
    const engine::Vector2 range = ConstantMgr::Config()->sensitivityRange;
    // Stores a value 3 above the upper bound. Opening the window is enough to write the clamped
    // value back, so the window itself is not needed here.
    PlayerMgr::Instance().SetSensitivity(range.y + 3.0f);
    Open(std::any(true));
    EXPECT_FLOAT_EQ(PlayerMgr::Instance().Sensitivity(), range.y);
}

// Each part opens the window afresh, since the way out under test closes it. The one-second runs
// between parts let the closing window finish before the next is opened.
TEST_F(SettingWindowTest, TheBattleModePausesAndEveryWayOutResumesAtScaleOne)
{
    GameCtrl& game = GameCtrl::Instance();
    UISettingWindow* window = Open(std::any());
    EXPECT_TRUE(window->_backBtn->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(window->_gotoBtn->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(game.TimeScale(), 0.0f);
    // Thirty frames pass at time scale 0, which would freeze anything driven by scaled time.
    Run(1.0f);
    EXPECT_TRUE(window->IsActive()) << "its animations run on real time";
    window->OnGotoBtnClick();
    EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
    EXPECT_TRUE(window->IsCloseWin());
    Run(1.0f);

    window = Open(std::any());
    // Stands for other code changing the scale while the window is open. Closing restores 1 just
    // when it finds the scale still at 0, so this 0.5 survives.
    game.SetTimeScale(0.5f);
    window->OnCloseBtnClick();
    EXPECT_FLOAT_EQ(game.TimeScale(), 0.5f) << "a scale that is not 0 is left alone";
    Run(1.0f);

    // The back button leaves a running battle, so the game is put into the Game procedure first;
    // the log line checked below names it as the state being left.
    game.ChangeProcedure(GameProcedureState::Game);
    window = Open(std::any());
    window->OnBackBtnClick();
    EXPECT_FLOAT_EQ(game.TimeScale(), 1.0f);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Info, "Procedure Game -> AheadExitGame"))
        << "the early exit, which leaves the battle at once";
}

} // namespace
