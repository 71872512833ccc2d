/*
 * Builds a complete game around each screen test and takes it down again, so that no test sees
 * another's state. SetUp runs in a fixed order: process-wide engine settings and a scratch folder,
 * empty singletons, the runtime with its resources, renderer and services, then the config tables,
 * and last the host page that windows open on. Tests then feed input and advance time through
 * Frame, the single place where the runtime is stepped. Bus events and analytics are collected as
 * text for tests to compare, and TearDown undoes the process-wide settings after the runtime has
 * quit.
 */
#include "tests/screens/ScreenTestSupport.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/device/Paths.h"
#include "engine/input/InputFeed.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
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
#include "game/flow/GameCtrl.h"
#include "game/flow/IAAMgr.h"
#include "game/flow/procedures/LauncherProcedure.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/RewardHelper.h"
#include "game/rules/SniperCtrl.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/NetworkClock.h"
#include "platform/scene/SceneCtrl.h"
#include "screens/lobby/preview/PreviewCtrl.h"
#include "screens/lobby/reddot/RedDotCtrl.h"
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"
#include "ui/controller/UIController.h"

#include <atomic>
#include <unistd.h>

namespace screentest {

using namespace Tarnwood;

namespace {

// Runs during static initialisation, so the component is registered before a test's SetUp adds a
// HostPage to its game object.
const auto kRegistration = engine::RegisterComponent<HostPage, UIPage>("ScreenTests.HostPage");

} // namespace

// SetUp calls this before it makes the runtime, and TearDown calls it after Quit but while the
// runtime object still exists. A new per-test singleton that keeps state belongs in this list, or
// its state carries over into the next test.
void ReleaseSingletons()
{
    Singleton<GameCtrl>::Release();
    Singleton<IAAMgr>::Release();
    Singleton<PlayerMgr>::Release();
    Singleton<WeaponCtrl>::Release();
    Singleton<SniperCtrl>::Release();
    Singleton<RewardHelper>::Release();
    Singleton<UIFramework::RedDotCtrl>::Release();
    Singleton<SceneCtrl>::Release();
    Singleton<UnitConvertMgr>::Release();
    Singleton<WeaponConfigMgr>::Release();
    Singleton<StageMgr>::Release();
    Singleton<EnemyMgr>::Release();
    Singleton<QuestConfigTaskMgr>::Release();
    Singleton<BattleConfigMgr>::Release();
    Singleton<MilitaryConfigMgr>::Release();
    Singleton<ShopGoodsMgr>::Release();
    Singleton<TreasureChestMgr>::Release();
    Singleton<RewardConfigMgr>::Release();
    Singleton<SignInConfigMgr>::Release();
    Singleton<NotificationInfoMgr>::Release();
    Singleton<SnipeStageMgr>::Release();
    Singleton<StageTypeMgr>::Release();
    Singleton<RandomNameInfoMgr>::Release();
    Singleton<RankingConfigMgr>::Release();
    Singleton<OfferConfigMgr>::Release();
    Singleton<BossConfigMgr>::Release();
    Singleton<TrunConfigMgr>::Release();
    Singleton<TreasureBoxMgr>::Release();
    Singleton<ChapterConfigMgr>::Release();
    Singleton<PreviewCtrl>::Release();
    Singleton<StagePreviewCtrl>::Release();
    Singleton<EventDispatcher>::Release();
}

namespace {

// Turns a bus event into one comparable string. A GuideType payload is added as its integer, so
// value 3 gives the event's name followed by (3); an event with another payload type is recorded
// by name alone.
std::string Describe(const BaseEventArgs& args)
{
    std::string text = engine::EnumToString(args.eventType);
    if (const auto* guide = dynamic_cast<const EventArgsOne<GuideType>*>(&args)) {
        text.append("(").append(std::to_string(static_cast<int>(guide->param1))).append(")");
    }
    return text;
}

} // namespace

std::unique_ptr<engine::RenderDevice> HeadlessGlDevice(std::unique_ptr<engine::HeadlessGlContext>& context)
{
    std::string error;
    context = engine::HeadlessGlContext::Create(error);
    if (!context) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return context->CreateDevice(error);
}

// Properties are appended in the order the container yields them, separated by spaces. An ad_pos
// property of freebox on kp_ad_show becomes "kp_ad_show ad_pos=freebox", which tests compare
// literally.
void RecordingAnalytics::Event(const std::string& eventName, const Properties& properties)
{
    std::string line = eventName;
    for (const auto& [key, value] : properties) {
        line += " " + key + "=" + value;
    }
    events.push_back(line);
}

void ScreenTest::SetUp()
{
    log_ = std::make_unique<engine::LogCapture>();
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    static std::atomic<int> counter{0};
    data_ = std::filesystem::temp_directory_path() /
            ("screen_tests_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // A process id can be reused, so a folder left by an earlier run is emptied first; otherwise
    // its player record could be loaded as this test's.
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    engine::Paths::SetPersistentDataPath(data_);
    engine::Screen::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::Device::SetLanguageOverride(engine::SystemLanguage::English);
    engine::input::Reset();
    engine::input::SetScreenSize(1080, 1920);

    ReleaseSingletons();
    runtime_ = std::make_unique<engine::Runtime>();
    engine::Resources::Clear();
    engine::SetupResources(*runtime_, TARNWOOD_TEST_ASSETS);
    std::unique_ptr<engine::RenderDevice> device = MakeDevice();
    // A fatal assertion returns from SetUp and skips the test body, but the test framework still
    // calls TearDown, which therefore has to cope with a half-built fixture.
    ASSERT_NE(device, nullptr);
    render_ = &engine::SetupRendering(*runtime_, std::move(device));
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::InitState(20240611);
    auto analytics = std::make_unique<RecordingAnalytics>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // fixture does not own the recorder.
    analytics_ = analytics.get();
    Analytics::Install(*runtime_, std::move(analytics));
    // Network time stands at 10:00 UTC, exactly 14 hours before midnight. The countdown texts
    // expected by the shop tests follow from this value.
    NetworkClock::Install(
        *runtime_, std::make_unique<FixedClock>(engine::DateTime(2024, 6, 11, 10, 0, 0, engine::DateTimeKind::Utc)));

    // The procedure is made without its two collaborators just to run its table loading; the
    // controllers initialised next come after it so that the tables are already there.
    LauncherProcedure launch(nullptr, nullptr);
    ASSERT_TRUE(launch.InitConfig()) << "the build's tables could not be read";
    WeaponCtrl::Instance().Init();
    UIFramework::RedDotCtrl::Instance().Init();

    // Listens to each id from 1 up to, but not including, EventTypeEnd. The listeners capture this
    // fixture, so the dispatcher must be released before the fixture dies, which TearDown does.
    for (int id = 1; id < static_cast<int>(EnumEventType::EventTypeEnd); ++id) {
        EventDispatcher::Instance().AddListener(
            static_cast<EnumEventType>(id), [this](const BaseEventArgs& args) { events_.push_back(Describe(args)); });
    }

    UIController* ui = UIController::Instance();
    ASSERT_NE(ui, nullptr);
    engine::GameObject* host = engine::GameObject::CreateWithRectTransform("HostPage", ui->UIContent());
    engine::RectTransform* rect = host->GetRectTransform();
    // Anchors at opposite corners with a zero size delta stretch the page over its whole parent.
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    page_ = host->AddComponent<HostPage>();
    ui->AddPageForTest(page_);
    page_->Open();
    Frame();
    // Drops the analytics raised by the set-up itself. The bus events are kept, so Events() also
    // holds those raised while the host page opened.
    analytics_->events.clear();
}

std::unique_ptr<engine::RenderDevice> ScreenTest::MakeDevice()
{
    return engine::CreateNullRenderDevice();
}

// Quit comes first, while singletons and resources still exist for code that runs on shutdown. The
// scratch folder goes after the runtime, so nothing in it is still in use.
void ScreenTest::TearDown()
{
    if (runtime_) {
        runtime_->Quit();
    }
    ReleaseSingletons();
    engine::Resources::Clear();
    runtime_.reset();
    engine::Device::SetLanguageOverride(std::nullopt);
    engine::Screen::Reset();
    engine::Paths::SetPersistentDataPath({});
    std::error_code error;
    // The error_code overload reports a failed removal instead of throwing, so a locked file does
    // not fail the test.
    std::filesystem::remove_all(data_, error);
    log_.reset();
}

// Input is advanced before the step, so that whatever was fed since the last frame is seen by the
// step that follows.
void ScreenTest::Frame(float dt)
{
    engine::input::BeginFrame(dt);
    runtime_->Step(dt);
}

void ScreenTest::Run(float seconds)
{
    // Rounds to the nearest whole frame: 0.5 s gives 15 frames and 2.5 s gives 75, while anything
    // under half a frame, such as 0.01 s, gives none.
    const int frames = static_cast<int>(seconds * 30.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
}

// The release is fed after the frame and takes effect in the caller's next Frame; without one the
// key stays down.
void ScreenTest::PressKey(int keyCode)
{
    engine::input::FeedKey(static_cast<engine::KeyCode>(keyCode), true);
    Frame();
    engine::input::FeedKey(static_cast<engine::KeyCode>(keyCode), false);
}

void ScreenTest::Tap(float x, float y)
{
    engine::input::FeedTouch(0, engine::input::TouchEvent::Down, x, y);
    Frame();
    engine::input::FeedTouch(0, engine::input::TouchEvent::Up, x, y);
    Frame();
}

// A null root and a path that matches nothing both give null, so calls can be chained before a
// single check.
engine::GameObject* ScreenTest::Child(engine::GameObject* root, const std::string& path)
{
    if (root == nullptr) {
        return nullptr;
    }
    engine::Transform* child = root->GetTransform()->Find(path);
    return child != nullptr ? child->GetGameObject() : nullptr;
}

} // namespace screentest
