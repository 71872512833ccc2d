/*
 * Gives the view tests a small world of their own: null devices, a fixed random seed and fresh
 * singletons, but no game tables, clock or event record. SetUp makes no camera rig, so a test that
 * needs one calls MakeRig before anything else asks for the rig's singleton. Time moves only
 * through Frame and Run, which step the runtime. TearDown destroys the runtime first, and then the
 * resources and singletons its objects may still use.
 */
#include "tests/battle/view/BattleViewTestSupport.h"

#include "battle/view/camera/CameraMgr.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "core/events/EventDispatcher.h"
#include "core/update/ObjectPoolManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GameCtrl.h"
#include "platform/audio/AudioCtrl.h"
#include "ui/controller/UIController.h"

namespace battletest {

namespace {

// Runs before and after each test, so that neither a leftover from elsewhere nor one from this
// test is seen by the next.
void ReleaseSingletons()
{
    Singleton<Tarnwood::UIAttackFxCtrl>::Release();
    Singleton<Tarnwood::UIPlayerHitCtrl>::Release();
    Singleton<Tarnwood::GameCtrl>::Release();
    Singleton<Tarnwood::EventDispatcher>::Release();
}

} // namespace

engine::Color Hex(const char* text)
{
    // Set beforehand because the result of the parse is not looked at; the loud colour makes a
    // mistyped text stand out in a comparison.
    engine::Color c(1.0f, 0.0f, 1.0f, 1.0f);
    engine::Color::TryParseHtmlString(text, c);
    return c;
}

void BattleViewTest::SetUp()
{
    ReleaseSingletons();
    engine::Screen::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::Device::SetLanguageOverride(engine::SystemLanguage::English);
    runtime_ = std::make_unique<engine::Runtime>();
    engine::SetupResources(*runtime_, TARNWOOD_TEST_ASSETS);
    engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
    runtime_->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    engine::Random::InitState(20240611);
}

void BattleViewTest::TearDown()
{
    runtime_.reset();
    engine::Resources::Clear();
    ReleaseSingletons();
    engine::Device::SetLanguageOverride(std::nullopt);
    engine::Screen::Reset();
}

void BattleViewTest::Frame(float dt)
{
    runtime_->Step(dt);
}

void BattleViewTest::Run(float seconds, float dt)
{
    // Rounded to the nearest whole frame, so a quotient just below a whole number does not lose
    // one.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        runtime_->Step(dt);
    }
}

Tarnwood::CameraMgr* BattleViewTest::MakeRig()
{
    std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Camera/CameraMgr");
    if (prefab == nullptr) {
        ADD_FAILURE() << "no rig template";
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab, nullptr, false);
    // Also checks that the template's own component became the singleton; otherwise code that goes
    // through CameraMgr::Instance() would drive another rig than the one returned. A null rig
    // fails here as well, because Instance() makes an empty rig when the scene has none.
    Tarnwood::CameraMgr* rig = go != nullptr ? go->GetComponent<Tarnwood::CameraMgr>() : nullptr;
    EXPECT_EQ(Tarnwood::CameraMgr::Instance(), rig);
    return rig;
}

engine::Transform* BattleViewTest::GameRoot()
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->GameRoot() : nullptr;
}

engine::Transform* BattleViewTest::FxRoot()
{
    UIController* ui = UIController::Instance();
    return ui != nullptr ? ui->FxRoot() : nullptr;
}

bool BattleViewTest::Parked(const engine::GameObject* go)
{
    return engine::PoolManager::Instance().IsParked(go);
}

} // namespace battletest
