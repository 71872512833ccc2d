/*
 * Builds, drives and takes down a complete battle without a screen or a speaker. SetUp clears what
 * an earlier test left, makes a runtime with null devices, a fixed clock and a fixed random seed,
 * and records the name of each event raised. A test then lays out its stage, starts the battle and
 * moves time on through Frame, which feeds touches, steps the runtime and samples the sounds in
 * that order. Run, RunUntil and Drag are built on Frame, so no sound or touch is missed between
 * them. The game's singletons outlive a fixture, so they are released at both ends of a test.
 */
#include "tests/battle/support/BattleStageTest.h"

#include "battle/player/PlayerCharacterController.h"
#include "battle/player/PlayerCtrl.h"
#include "battle/player/PlayerPathNode.h"
#include "battle/services/BattleServicesImpl.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventDispatcher.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/device/Paths.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/config/BattleConfigMgr.h"
#include "game/config/BossConfigMgr.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/ConstantMgr.h"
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
#include "game/player/PlayerMgr.h"
#include "game/rules/SniperCtrl.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/NetworkClock.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"

#include <atomic>
#include <unistd.h>

namespace battletest {

using namespace Tarnwood;

namespace {

// Each manager that ReadTables reaches through Instance() is released here; one added there must
// be added here too, or its state would carry over into the next test. The dispatcher goes last,
// so a controller that drops its listeners while being released can still find it.
void ReleaseSingletons()
{
    Singleton<PlayerCtrl>::Release();
    Singleton<GameCtrl>::Release();
    Singleton<PlayerMgr>::Release();
    Singleton<WeaponCtrl>::Release();
    Singleton<SniperCtrl>::Release();
    Singleton<UIAttackFxCtrl>::Release();
    Singleton<UIPlayerHitCtrl>::Release();
    Singleton<UnitConvertMgr>::Release();
    Singleton<WeaponConfigMgr>::Release();
    Singleton<StageMgr>::Release();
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
    Singleton<BossConfigMgr>::Release();
    Singleton<TreasureBoxMgr>::Release();
    Singleton<ChapterConfigMgr>::Release();
    Singleton<EnemyMgr>::Release();
    Singleton<RewardConfigMgr>::Release();
    Singleton<NotificationInfoMgr>::Release();
    Singleton<TrunConfigMgr>::Release();
    Singleton<IAAMgr>::Release();
    Singleton<EventDispatcher>::Release();
}

} // namespace

// --- SoundProbe ---

void SoundProbe::Sample()
{
    // A start is found by comparing each pooled source with what it was one sample earlier, so
    // this has to run after each frame. A sound that begins and ends between two samples is not
    // seen, and two starts on one source within a frame count as one.
    const auto& players = AudioCtrl::Instance().MultiplePlayers();
    // The pool may have grown since the last sample. A new slot begins as not playing, so the
    // first sound of a new source is counted. Slots are matched by index, which relies on the pool
    // keeping its order.
    if (seen_.size() < players.size()) {
        seen_.resize(players.size());
    }
    for (size_t i = 0; i < players.size(); ++i) {
        engine::AudioSource* source = players[i]->audioSource.Get();
        const bool playing = source != nullptr && source->IsPlaying();
        const std::shared_ptr<engine::AudioClip> clip = source != nullptr ? source->clip : nullptr;
        const std::string name = clip != nullptr ? clip->Name() : std::string();
        const float time = playing ? source->Time() : 0.0f;
        Seen& before = seen_[i];
        // The time test catches a clip restarted on a source that never stopped: 0.40 s at the
        // last sample and 0.03 s now is a new start, while 0.40 s and then 0.43 s is the same one
        // going on.
        if (playing && (!before.playing || before.clip != name || time < before.time)) {
            starts_[name] += 1;
        }
        // Overwritten only after the comparison, and also for a silent source; otherwise the same
        // clip played again later could pass for one still running.
        before = {playing, time, name};
    }
}

int SoundProbe::Count(const std::string& clipName) const
{
    // Looks the name up without adding it, so a clip that never played gives 0 and leaves the map
    // unchanged.
    auto it = starts_.find(clipName);
    return it == starts_.end() ? 0 : it->second;
}

// --- BattleStageTest ---

void BattleStageTest::SetUp()
{
    // The capture starts before anything else, so messages logged during set-up are kept for the
    // test as well.
    log_ = std::make_unique<engine::LogCapture>();
    ReleaseSingletons();
    engine::Screen::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::input::Reset();
    engine::input::SetScreenSize(1080, 1920);
    engine::Device::SetLanguageOverride(engine::SystemLanguage::English);
    // The process id keeps parallel test programs apart and the counter keeps the tests of one
    // process apart, giving names that end in _4711_0, then _4711_1. The directory is deleted
    // first because a process id can come round again after a run that left its files behind.
    static std::atomic<int> counter{0};
    dataDir_ = std::filesystem::temp_directory_path() /
               ("battle_stage_tests_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    // Has to come before ReadTables: the player record is then looked for in an empty directory,
    // so each test begins with a new player.
    engine::Paths::SetPersistentDataPath(dataDir_);

    runtime_ = std::make_unique<engine::Runtime>();
    engine::SetupResources(*runtime_, TARNWOOD_TEST_ASSETS);
    engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
    runtime_->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    // A fixed seed makes random draws repeat from run to run, and the fixed clock below does the
    // same for whatever depends on the time or the day.
    engine::Random::InitState(20240611);
    BattleServicesImpl::Install(*runtime_);
    NetworkClock::Install(
        *runtime_, std::make_unique<FixedClock>(engine::DateTime(2024, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc)));

    // The call is virtual and SetUp runs on the finished object, so a derived fixture's answer
    // counts. When it says no, the tables stay unread until the test has them read.
    if (ReadsTables()) {
        ReadTables();
    }

    // Listens to every event type from 1 up to, but not including, EventTypeEnd. Because this
    // comes after ReadTables, events raised while the tables load are not recorded. The listeners
    // hold `this`, so the dispatcher must not outlive the fixture; TearDown releases it.
    for (int id = 1; id < static_cast<int>(EnumEventType::EventTypeEnd); ++id) {
        EventDispatcher::Instance().AddListener(static_cast<EnumEventType>(id), [this](const BaseEventArgs& args) {
            events_.push_back(engine::EnumToString(args.eventType));
        });
    }

    if (auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Camera/CameraMgr")) {
        engine::Instantiate(prefab, nullptr, false);
    } else {
        // A non-fatal failure: the test is marked as failed, but set-up goes on.
        ADD_FAILURE() << "no camera rig template";
    }
    // Called for its effect alone, so that the UI exists before the test body runs.
    UIController::Instance();
}

void BattleStageTest::ReadTables()
{
    // The player record and the weapon controller are initialised after the config tables,
    // following the order of the launch.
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
    PlayerMgr::Instance().Init();
    WeaponCtrl::Instance().Init();
    // As the game controller's set-up does: the battle's weapon follows the model's stage type.
    WeaponCtrl::Instance().BindGameModel(&GameCtrl::Instance().GameModel());
}

void BattleStageTest::TearDown()
{
    // Done first, while the runtime and the objects in its scene still exist.
    PlayerCtrl::Instance().Dispose();
    // The runtime goes before the resource cache and the singletons, so whatever its objects use
    // while they are destroyed is still there.
    runtime_.reset();
    engine::Resources::Clear();
    ReleaseSingletons();
    engine::input::Reset();
    engine::Device::SetLanguageOverride(std::nullopt);
    engine::Screen::Reset();
    engine::Paths::SetPersistentDataPath({});
    // The overload taking an error code does not throw, so a file that cannot be deleted does not
    // break the tear-down.
    std::error_code error;
    std::filesystem::remove_all(dataDir_, error);
    log_.reset();
}

void BattleStageTest::MakeStage(int stageId, float health)
{
    GameCtrl& game = GameCtrl::Instance();
    const auto stage = StageMgr::Instance().GetStageConfig(stageId);
    // An id that the stage table lacks is played as a Normal stage instead of failing.
    game.SetCurrentStageTypeAndId(stage != nullptr ? stage->stageType : StageType::Normal, stageId);
    // Maximum and current health get the same value, so the player starts unhurt.
    game.GameModel().MaxHp = health;
    game.SetCurrentHealth(health);
    // The ground's centre lies half its height below zero, which puts its top at y = 0; it spans z
    // from -20 to 60. The walls' inner faces are at x = -7.5 and 7.5, leaving a corridor 15 wide
    // and 4 high, from z = -10 to 50. Nodes and targets belong inside it.
    AddBox("Ground", "Env", engine::Vector3(0.0f, -0.5f, 20.0f), engine::Vector3(60.0f, 1.0f, 80.0f));
    AddBox("WallLeft", "Env", engine::Vector3(-8.0f, 2.0f, 20.0f), engine::Vector3(1.0f, 4.0f, 60.0f));
    AddBox("WallRight", "Env", engine::Vector3(8.0f, 2.0f, 20.0f), engine::Vector3(1.0f, 4.0f, 60.0f));
}

PlayerPathNode* BattleStageTest::AddNode(int level, int index, ArriveActionType action, const engine::Vector3& position,
                                         float yaw, std::vector<int> additional)
{
    engine::GameObject* go = engine::GameObject::Create("Node_" + std::to_string(level) + "_" + std::to_string(index));
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetLocalEulerAngles(engine::Vector3(0.0f, yaw, 0.0f));
    // The fields are filled in after the component has been added, so anything it does at that
    // moment sees their defaults.
    PlayerPathNode* node = go->AddComponent<PlayerPathNode>();
    node->Level = level;
    node->Index = index;
    node->ArriveActionType = action;
    node->SetAdditionalLevel(std::move(additional));
    return node;
}

engine::GameObject* BattleStageTest::AddBox(const std::string& name, const std::string& layer,
                                            const engine::Vector3& position, const engine::Vector3& size)
{
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(engine::LayerMask::NameToLayer(layer));
    go->GetTransform()->SetPosition(position);
    // The object keeps its default scale, so `size` is the box's size in the world.
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

void BattleStageTest::Equip(int weaponId)
{
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    // Unlocked first, so that the weapon being equipped is one the player owns.
    weapons.UnlockWeapon(weaponId, WeaponUnlockWay::Other);
    weapons.EquipWeapon(weaponId);
}

PlayerCharacterController* BattleStageTest::StartBattle()
{
    PlayerCtrl& ctrl = PlayerCtrl::Instance();
    ctrl.InitPlayer();
    ctrl.StartBehavior();
    return ctrl.Player();
}

bool BattleStageTest::WaitForWave(float seconds)
{
    // The start of the wave is read from the model's EnemyEnableAction flag. If it is already set,
    // no frame is run.
    return RunUntil([] { return GameCtrl::Instance().GameModel().EnemyEnableAction.Value(); }, seconds);
}

void BattleStageTest::Frame(const std::function<void()>& feed, float dt)
{
    // The touches go in before BeginFrame, so that they belong to this frame and the step below
    // reacts to them. The sounds are sampled last, to catch those that the step started.
    if (feed) {
        feed();
    }
    engine::input::BeginFrame(dt);
    runtime_->Step(dt);
    sounds_.Sample();
}

void BattleStageTest::Run(float seconds, float dt)
{
    // Adding one half rounds to the nearest frame count: 0.1 s at 1/30 s gives 3 even when the
    // division comes out just under it. A time shorter than half a frame runs nothing.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        Frame(nullptr, dt);
    }
}

bool BattleStageTest::RunUntil(const std::function<bool()>& done, float seconds)
{
    // The condition is tested before each frame and once more after the last, so 1 s means at most
    // 30 frames and 31 tests. A condition that holds from the start costs no frame.
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (done()) {
            return true;
        }
        Frame();
    }
    return done();
}

void BattleStageTest::Press(const engine::Vector2& at)
{
    // Press, Move and Lift all use finger 0, so together they describe one touch. They only feed
    // the input; a frame must follow, which is why Drag calls them from inside Frame.
    engine::input::FeedTouch(0, engine::input::TouchEvent::Down, at.x, at.y);
}

void BattleStageTest::Move(const engine::Vector2& to)
{
    engine::input::FeedTouch(0, engine::input::TouchEvent::Move, to.x, to.y);
}

void BattleStageTest::Lift(const engine::Vector2& at)
{
    engine::input::FeedTouch(0, engine::input::TouchEvent::Up, at.x, at.y);
}

void BattleStageTest::Drag(const engine::Vector2& offset, int steps)
{
    // Takes steps + 2 frames: one to press, one for each move and one to lift. Positions are
    // worked out from the start rather than added up, so rounding does not build up: 100 pixels in
    // 4 steps gives 25, 50, 75 and 100. With no steps the finger goes down at the centre and lifts
    // at the full offset.
    const engine::Vector2 start = Centre();
    Frame([&] { Press(start); });
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Frame([&] { Move(engine::Vector2(start.x + offset.x * t, start.y + offset.y * t)); });
    }
    Frame([&] { Lift(engine::Vector2(start.x + offset.x, start.y + offset.y)); });
}

PlayerCharacterController* BattleStageTest::Player() const
{
    return PlayerCtrl::Instance().Player();
}

Weapon* BattleStageTest::GunOf(PlayerCharacterController* player) const
{
    // Passes a missing player on as a missing weapon, so a test can chain this with Player() and
    // check once.
    return player != nullptr ? player->CurrentWeapon() : nullptr;
}

std::vector<std::string> BattleStageTest::TakeEvents()
{
    // Swapping hands the list over and leaves it empty, so a later EventCount sees only what was
    // raised after this call.
    std::vector<std::string> out;
    out.swap(events_);
    return out;
}

int BattleStageTest::EventCount(const std::string& name) const
{
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

engine::Vector2 BattleStageTest::Centre()
{
    // Half of the 1080 x 1920 screen that SetUp sets; the two must change together.
    return engine::Vector2(540.0f, 960.0f);
}

} // namespace battletest
