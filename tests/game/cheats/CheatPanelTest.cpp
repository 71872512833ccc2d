// The developer panel made from its template over the game's own assets and tables: what each button grants or
// switches and the events it raises, the texts it shows, the hidden screens letting touches through, unlocking the
// stages, a factor text that is not a number, and the time scale it pauses and gives back.

#include "core/events/EventDispatcher.h"
#include "core/input/UIPointerHooks.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Paths.h"
#include "engine/input/InputFeed.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/cheats/PMCtrl.h"
#include "game/cheats/UIPMWindow.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/ConstantMgr.h"
#include "game/config/MilitaryConfigMgr.h"
#include "game/config/OfferConfigMgr.h"
#include "game/config/QuestConfigTaskMgr.h"
#include "game/config/RandomNameInfoMgr.h"
#include "game/config/RankingConfigMgr.h"
#include "game/config/ShopGoodsMgr.h"
#include "game/config/SignInConfigMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/config/StageMgr.h"
#include "game/config/StageTypeMgr.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/config/TreasureChestMgr.h"
#include "game/config/UnitConvertMgr.h"
#include "game/config/WeaponConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/SniperCtrl.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/NetworkClock.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Tarnwood;
using Foundation::Long2;

constexpr float kDt = 1.0f / 30.0f;

void ReleaseAll()
{
    Singleton<PMCtrl>::Release();
    Singleton<PlayerMgr>::Release();
    Singleton<WeaponCtrl>::Release();
    Singleton<SniperCtrl>::Release();
    Singleton<UnitConvertMgr>::Release();
    Singleton<WeaponConfigMgr>::Release();
    Singleton<StageMgr>::Release();
    Singleton<ChapterConfigMgr>::Release();
    Singleton<QuestConfigTaskMgr>::Release();
    Singleton<BattleConfigMgr>::Release();
    Singleton<MilitaryConfigMgr>::Release();
    Singleton<ShopGoodsMgr>::Release();
    Singleton<TreasureChestMgr>::Release();
    Singleton<SignInConfigMgr>::Release();
    Singleton<SnipeStageMgr>::Release();
    Singleton<StageTypeMgr>::Release();
    Singleton<RandomNameInfoMgr>::Release();
    Singleton<RankingConfigMgr>::Release();
    Singleton<OfferConfigMgr>::Release();
    Singleton<TreasureBoxMgr>::Release();
    Singleton<EventDispatcher>::Release();
}

// The game's tables and save rules, its UI controller (1080 x 1920 screen, null renderer) and the developer panel.
class CheatPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseAll();
        engine::input::Reset();
        engine::input::SetScreenSize(1080, 1920);
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Device::SetLanguageOverride(engine::SystemLanguage::English);
        dataDir_ = std::filesystem::temp_directory_path() / ("game_cheats_tests_" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::SetPersistentDataPath(dataDir_);
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime_, TARNWOOD_TEST_ASSETS);
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
        NetworkClock::Install(*runtime_, std::make_unique<FixedClock>(
                                             engine::DateTime(2024, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc)));
        ConstantMgr::Init();
        UnitConvertMgr::Instance().Init();
        WeaponConfigMgr::Instance().Init();
        StageMgr::Instance().Init();
        ChapterConfigMgr::Instance().Init();
        QuestConfigTaskMgr::Instance().Init();
        BattleConfigMgr::Instance().Init();
        MilitaryConfigMgr::Instance().Init();
        ShopGoodsMgr::Instance().Init();
        TreasureChestMgr::Instance().Init();
        SignInConfigMgr::Instance().Init();
        SnipeStageMgr::Instance().Init();
        StageTypeMgr::Instance().Init();
        RandomNameInfoMgr::Instance().Init();
        RankingConfigMgr::Instance().Init();
        OfferConfigMgr::Instance().Init();
        TreasureBoxMgr::Instance().Init();
        LanguageCtrl::Instance()->Init();
        PlayerMgr::Instance().Init();
        WeaponCtrl::Instance().Init();
        for (int id = 1; id < static_cast<int>(EnumEventType::EventTypeEnd); ++id) {
            EventDispatcher::Instance().AddListener(static_cast<EnumEventType>(id), [this](const BaseEventArgs& args) {
                events_.push_back(args.eventType);
            });
        }
        ui_ = UIController::Instance();
        ASSERT_NE(ui_, nullptr);
        PMCtrl::Instance().Init();
        window_ = PMCtrl::Instance().Window();
        ASSERT_NE(window_, nullptr);
        Tick();
        events_.clear();
    }
    void TearDown() override
    {
        engine::Time::SetTimeScale(1.0f);
        runtime_.reset();
        ReleaseAll();
        engine::Resources::Clear();
        engine::Paths::SetPersistentDataPath({});
        engine::Device::SetLanguageOverride(std::nullopt);
        engine::Screen::Reset();
        engine::input::Reset();
        std::error_code error;
        std::filesystem::remove_all(dataDir_, error);
    }

    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine::input::BeginFrame(kDt);
            runtime_->Step(kDt);
        }
    }
    // Taps the middle of a control (overlay canvas: world space is screen pixels).
    void Tap(const engine::Component* control)
    {
        std::array<engine::Vector3, 4> corners;
        control->GetGameObject()->GetRectTransform()->GetWorldCorners(corners);
        const float x = (corners[0].x + corners[2].x) * 0.5f;
        const float y = (corners[0].y + corners[2].y) * 0.5f;
        engine::input::FeedTouch(0, engine::input::TouchEvent::Down, x, y);
        Tick();
        engine::input::FeedTouch(0, engine::input::TouchEvent::Up, x, y);
        Tick();
    }
    static void Press(const engine::Ref<engine::Button>& button)
    {
        ASSERT_TRUE(button);
        button->onClick.Invoke();
    }
    int Count(EnumEventType type) const { return static_cast<int>(std::count(events_.begin(), events_.end(), type)); }
    static std::string Text(const engine::Ref<engine::TmpText>& label) { return label ? label->GetText() : "?"; }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    UIController* ui_ = nullptr;
    UIPMWindow* window_ = nullptr;
    std::vector<EnumEventType> events_;
};

} // namespace

TEST_F(CheatPanelTest, ThePanelSitsClosedOverTheScreensWithItsOpenButtonShowing)
{
    EXPECT_TRUE(window_->GetTransform()->Parent() == ui_->FxRoot());
    ASSERT_TRUE(window_->_windowGo);
    EXPECT_FALSE(window_->_windowGo->ActiveSelf());
    EXPECT_FALSE(window_->IsOpen());
    ASSERT_TRUE(window_->_btn_open);
    EXPECT_TRUE(window_->_btn_open->GetGameObject()->ActiveInHierarchy());

    Tap(window_->_btn_open.Get());
    EXPECT_TRUE(window_->IsOpen());
    EXPECT_TRUE(window_->_windowGo->ActiveSelf());
    Tap(window_->_btn_close.Get());
    EXPECT_FALSE(window_->IsOpen());
    EXPECT_FALSE(window_->_windowGo->ActiveSelf());

    PMCtrl::Instance().Init();
    EXPECT_EQ(PMCtrl::Instance().Window(), window_) << "a second Init keeps the one panel";
}

TEST_F(CheatPanelTest, GrantButtonsAddTheirAmountsAndRaiseTheirEvents)
{
    PlayerMgr& mgr = PlayerMgr::Instance();
    const Long2 money = mgr.GetCoinCount(CoinType::money);
    const Long2 gold = mgr.GetCoinCount(CoinType::gold);
    Press(window_->_btn_addMoney);
    Press(window_->_btn_addMoney);
    EXPECT_EQ(mgr.GetCoinCount(CoinType::money), money + Long2(2000000));
    EXPECT_EQ(Count(EnumEventType::Event_Player_Money), 2);
    Press(window_->_btn_addGold);
    EXPECT_EQ(mgr.GetCoinCount(CoinType::gold), gold + Long2(1000000));
    EXPECT_EQ(Count(EnumEventType::Event_Player_Gold), 1);

    const Long2 grenades = mgr.GetPropCount(PropType::grenade);
    const Long2 medkits = mgr.GetPropCount(PropType::treat);
    Press(window_->_btn_addGrenade);
    Press(window_->_btn_addTreat);
    EXPECT_EQ(mgr.GetPropCount(PropType::grenade), grenades + Long2(50));
    EXPECT_EQ(mgr.GetPropCount(PropType::treat), medkits + Long2(50));
    EXPECT_EQ(Count(EnumEventType::Event_Player_Grenade), 1);
    EXPECT_EQ(Count(EnumEventType::Event_Player_Treat), 1);

    const std::vector<int>& weapons = WeaponConfigMgr::Instance().WeaponIdList();
    ASSERT_FALSE(weapons.empty());
    std::vector<int> before;
    for (int id : weapons) {
        before.push_back(mgr.GetWeaponPiece(id));
    }
    events_.clear();
    Press(window_->_btn_addWeaponPiece);
    for (size_t i = 0; i < weapons.size(); ++i) {
        EXPECT_EQ(mgr.GetWeaponPiece(weapons[i]), before[i] + 1) << "weapon " << weapons[i];
    }
    EXPECT_EQ(Count(EnumEventType::Event_Weapon_PieceChanged), static_cast<int>(weapons.size()));
}

TEST_F(CheatPanelTest, UnlockingTheStagesSelectsTheLastStageOfTheTable)
{
    Press(window_->_btn_unlockStage);
    PlayerMgr& mgr = PlayerMgr::Instance();
    const int count = StageMgr::Instance().GetMaxStageCount();
    EXPECT_EQ(mgr.CurrentStageNum(), count);
    EXPECT_EQ(mgr.CurrentStageId(), StageMgr::Instance().GetStageConfigByNum(count)->id);
}

TEST_F(CheatPanelTest, TheSwitchesFlipTheRecordAndTheirButtonsNameTheNextAction)
{
    Player& record = *PlayerMgr::Instance().GetPlayer();
    window_->Open();
    struct Case
    {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::TmpText> label;
        bool Player::*field;
        std::string_view whenOn;
        std::string_view whenOff;
    };
    const Case cases[] = {
        {window_->_btn_bullet, window_->_infiniteBulletText, &Player::pm_enableInfiniteBullet, "有限子弹", "无限子弹"},
        {window_->_btn_lockHP, window_->_lockHpText, &Player::pm_enableLockHP, "不锁血", "锁血"},
        {window_->_btn_closeUI, window_->_closeUIText, &Player::pm_closeUI, "显示UI", "隐藏UI"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(record.*c.field);
        EXPECT_EQ(Text(c.label), c.whenOff);
        Press(c.button);
        EXPECT_TRUE(record.*c.field);
        EXPECT_EQ(Text(c.label), c.whenOn);
        Press(c.button);
        EXPECT_FALSE(record.*c.field);
        EXPECT_EQ(Text(c.label), c.whenOff);
    }
    EXPECT_EQ(Text(window_->_text_zombieNumText), "1");
    EXPECT_EQ(Text(window_->_text_zombieCreateCDText), "1");
}

TEST_F(CheatPanelTest, HiddenScreensLetTouchesThroughWhileThePanelStaysUsable)
{
    // A page-like picture under the screens' root.
    engine::GameObject* page = engine::GameObject::CreateWithRectTransform("Page", ui_->UIContent());
    engine::RectTransform* rect = page->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    page->AddComponent<engine::Image>();
    Tick();
    const engine::Vector2 middle(540, 600);
    EXPECT_TRUE(ArcadeFramework::UIPointerHooks::IsPointerOverUI(middle));

    window_->Open();
    Press(window_->_btn_closeUI);
    engine::CanvasGroup* group = ui_->UIContent()->GetGameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    window_->Close();
    Tick();
    EXPECT_FALSE(ArcadeFramework::UIPointerHooks::IsPointerOverUI(middle)) << "touches pass through the screens";
    Tap(window_->_btn_open.Get());
    EXPECT_TRUE(window_->IsOpen()) << "the panel itself still takes touches";

    Press(window_->_btn_closeUI);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->BlocksRaycasts());
    window_->Close();
    Tick();
    EXPECT_TRUE(ArcadeFramework::UIPointerHooks::IsPointerOverUI(middle));

    PlayerMgr::Instance().GetPlayer()->pm_closeUI = true;
    PMCtrl::Instance().UpdateUIState();
    EXPECT_EQ(group->Alpha(), 0.0f);
    PMCtrl::Instance().RecoverUIState();
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(CheatPanelTest, FactorsTakeTheTypedNumberAndABadTextLeavesThemWithAWarning)
{
    Player& record = *PlayerMgr::Instance().GetPlayer();
    window_->Open();
    struct Case
    {
        const char* text;
        float expected;
        bool warns;
    };
    // The fields take digits, one minus sign and one point; what they let through may still be no number.
    const Case cases[] = {{"2.5", 2.5f, false}, {"0.75", 0.75f, false}, {"abc", 0.75f, true}, {"", 0.75f, true},
                          {"-", 0.75f, true},   {".", 0.75f, true},     {"3", 3.0f, false}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        window_->_inputField_zombieNumMulti->SetText(c.text);
        window_->_inputField_zombieCreateCDMulti->SetText(c.text);
        Press(window_->_btn_zombieNumMulti);
        Press(window_->_btn_zombieCreateCDMulti);
        EXPECT_EQ(record.pm_zombieNumMulti, c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ(record.pm_zombieCreateCDMulti, c.expected) << "\"" << c.text << "\"";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 2u : 0u) << "\"" << c.text << "\"";
        EXPECT_EQ(Text(window_->_text_zombieNumText), engine::ToString(c.expected));
    }
    EXPECT_EQ(PlayerMgr::Instance().PM_ZombieNumMulti(), 3.0f);
}

TEST_F(CheatPanelTest, OpeningPausesAndClosingGivesBackTheTimeScaleItFound)
{
    struct Case
    {
        float before;
    };
    for (const Case c : {Case{1.0f}, Case{0.0f}, Case{0.3f}}) {
        engine::Time::SetTimeScale(c.before);
        window_->Open();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        window_->Open(); // pressed twice: still the first time scale comes back
        window_->Close();
        EXPECT_EQ(engine::Time::TimeScale(), c.before);
        window_->Close(); // closed twice: nothing more
        EXPECT_EQ(engine::Time::TimeScale(), c.before);
    }
    // Making the panel (which closes it) leaves the time scale alone.
    engine::Time::SetTimeScale(0.5f);
    Singleton<PMCtrl>::Release();
    engine::Object::DestroyImmediate(window_->GetGameObject());
    PMCtrl::Instance().Init();
    EXPECT_NE(PMCtrl::Instance().Window(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
}
