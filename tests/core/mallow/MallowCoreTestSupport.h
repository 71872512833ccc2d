#pragma once

// Shared set-up of the older framework's core tests: a runtime over the source assets (so the layer settings are
// the game's), the null renderer, a data folder of the test's own, and stand-ins for the parts that the framework's
// higher layers install.

#include "core/mallow/character/IAnimCtrl.h"
#include "core/mallow/character/MainCameraCtrl.h"
#include "core/mallow/roles/FrameworkServices.h"
#include "core/mallow/roles/IAssetTrackMgr.h"
#include "core/mallow/roles/IGUIHelper.h"
#include "core/mallow/roles/ISceneMgr.h"
#include "core/timers/mallow/TimerManager.h"
#include "core/update/IManager.h"
#include "core/update/IUpdateProxy.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/device/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mallowtest {

/// Records what is asked of it.
class FakeSceneMgr : public engine::Behaviour, public MallowFramework::ISceneMgr
{
public:
    void LoadSceneAdditiveAsync(const std::string&, MallowFramework::OnSceneNameChanged) override {}
    void LoadSceneAdditiveAsync(const std::string&, MallowFramework::OnSceneProgress,
                                MallowFramework::OnSceneNameChanged) override
    {}
    void LoadScene(const std::string&) override {}
    void LoadSceneAsync(int, MallowFramework::OnSceneIndexChanged) override {}
    void LoadSceneAsync(const std::string&, MallowFramework::OnSceneNameChanged) override {}
    void UnloadSceneAsync(const std::string&, MallowFramework::OnSceneNameChanged) override {}
    engine::Scene* CurrentScene() const override { return nullptr; }
};

/// Counts its set-ups and ticks, and where the ticks fall among the others'.
class FakeMessageCentre : public MallowFramework::IManager, public MallowFramework::IUpdateProxy
{
public:
    void Init() override { ++inits; }
    void Dispose() override {}
    float TimeSinceUpdate() const override { return 0.0f; }
    void SetTimeSinceUpdate(float) override {}
    void Update(float dt) override
    {
        ticks.push_back(dt);
        // Taken at the moment of the tick, so entry i belongs to ticks[i] and shows how many
        // timers the manager still held when the centre's turn came.
        timersPendingAtTick.push_back(MallowFramework::TimerManager::Instance().Count());
    }
    int inits = 0;
    std::vector<float> ticks;
    std::vector<size_t> timersPendingAtTick;
};

/// Remembers the states and clips it is asked to play.
class FakeAnimCtrl : public MallowFramework::IAnimCtrl, public MallowFramework::IAnimBehavior
{
public:
    void Release() override { ++releases; }
    void PlayAnimation(const std::string& name) override { clips.push_back(name); }
    // The completion callback is dropped without being called. Both overloads write to the same
    // list, so a test cannot tell from it which one was used.
    void PlayAnimation(const std::string& name, engine::Action<bool>) override { clips.push_back(name); }
    void PlayAnimation(int state) override { states.push_back(state); }
    void PlayAnimation(int state, engine::Action<bool>) override { states.push_back(state); }
    void StopPlay() override { ++stops; }
    std::vector<std::string> clips;
    std::vector<int> states;
    int stops = 0;
    int releases = 0;
};

/// A main camera with its orbit, an effect camera, and drag callbacks kept per object.
class FakeGui : public MallowFramework::IGUIHelper
{
public:
    engine::GameObject* GetUIRootObj() override { return nullptr; }
    engine::Canvas* GetUIRoot() override { return nullptr; }
    engine::GameObject* GetUICameraObj() override { return nullptr; }
    engine::Camera* GetUICamera() override { return nullptr; }
    engine::Camera* GetMainCamera() override
    {
        // The camera is made on first demand and kept in main_, so a test that never asks for it
        // has no such object in its scene. The orbit controller goes onto the same object, where
        // GetMainCamCtrl looks it up.
        if (!main_.Get()) {
            engine::GameObject* go = engine::GameObject::Create("Main Camera");
            go->SetTag("MainCamera");
            main_ = go->AddComponent<engine::Camera>();
            go->AddComponent<MallowFramework::MainCameraCtrl>();
        }
        return main_.Get();
    }
    // Goes through GetMainCamera, so asking for the object also creates it when needed.
    engine::GameObject* GetMainGameObj() override { return GetMainCamera()->GetGameObject(); }
    MallowFramework::MainCameraCtrl* GetMainCamCtrl() override
    {
        return GetMainGameObj()->GetComponent<MallowFramework::MainCameraCtrl>();
    }
    engine::GameObject* GetEffectCameraObj() override { return nullptr; }
    engine::Camera* GetEffectCamera() override { return nullptr; }
    void MainCameraOnDrag(const std::string&, engine::Vector2 delta, engine::Vector2) override
    {
        // Keeps the drag's delta alone; the name and the other vector are ignored.
        drags.push_back(delta);
    }
    void MainCameraOnEndDrag(const std::string&, engine::Vector2, engine::Vector2) override { ++endDrags; }
    void AddDragListener(engine::GameObject*, MallowFramework::UIDragEventHandlerDetail onDrag) override
    {
        // One callback is held whatever object is passed, so a second listener replaces the first.
        dragCallback = std::move(onDrag);
    }
    void AddEndDragListener(engine::GameObject*, MallowFramework::UIDragEventHandlerDetail onEndDrag) override
    {
        endDragCallback = std::move(onEndDrag);
    }

    std::vector<engine::Vector2> drags;
    int endDrags = 0;
    MallowFramework::UIDragEventHandlerDetail dragCallback;
    MallowFramework::UIDragEventHandlerDetail endDragCallback;

private:
    engine::Ref<engine::Camera> main_;
};

/// The stand-in services: scene manager, message centre, animator driver, text loader and UI root builder.
class FakeServices : public MallowFramework::FrameworkServices
{
public:
    std::shared_ptr<MallowFramework::Foundation::IAssetTrackMgr> MakeAssetTracker() override
    {
        ++trackersMade;
        // The counter shows that a tracker was asked for; the caller gets a null pointer and has
        // to cope with it.
        return nullptr;
    }
    // The game object owns the component, so the scene manager dies together with the launcher it
    // was added to.
    MallowFramework::ISceneMgr* AddSceneMgr(engine::GameObject& go) override { return go.AddComponent<FakeSceneMgr>(); }
    // This and the next method answer the same member through its two interfaces, so set-ups and
    // ticks are counted on one object. The pointers are valid only while these services live.
    MallowFramework::IManager* NetMessageCenterManager() override { return &centre; }
    MallowFramework::IUpdateProxy* NetMessageCenterUpdate() override { return &centre; }
    std::unique_ptr<MallowFramework::IAnimCtrl> MakeAnimatorCtrl(engine::GameObject*) override
    {
        ++animatorsMade;
        auto ctrl = std::make_unique<FakeAnimCtrl>();
        // Ownership passes to the caller. This raw pointer names the newest driver only, and
        // dangles once the caller has let that driver go.
        lastAnimator = ctrl.get();
        return ctrl;
    }
    std::optional<std::vector<uint8_t>> LoadTextBytes(std::string_view path) override
    {
        if (path == "Texts/hello") {
            return std::vector<uint8_t>{'h', 'i'};
        }
        // Any path but the one above counts as missing, which is nullopt and not an empty byte
        // list.
        return std::nullopt;
    }
    MallowFramework::IGUIHelper* GUI() override { return &gui; }

    FakeMessageCentre centre;
    FakeGui gui;
    int trackersMade = 0;
    int animatorsMade = 0;
    FakeAnimCtrl* lastAnimator = nullptr;
};

/// A runtime over the source assets with the null renderer, a fresh data folder and, when asked, the stand-ins.
class MallowCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so different tests get different folders; what an
        // interrupted run left behind is removed before the folder is made anew.
        folder_ = std::filesystem::temp_directory_path() /
                  ("mallow_core_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Paths::SetPersistentDataPath(folder_);
        // The screen is static state: it is reset first, then given a fixed portrait size, so
        // results that depend on it do not vary between tests.
        engine::Screen::Reset();
        engine::Screen::SetSize(540, 960);
        runtime_ = std::make_unique<engine::Runtime>();
        // TARNWOOD_SOURCE_DIR has to be defined by the build; the assets are read from the source
        // tree, so the tests depend on its content.
        engine::SetupResources(*runtime_, std::string(TARNWOOD_SOURCE_DIR) + "/assets");
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
    }
    void TearDown() override
    {
        // The runtime goes first, so its objects are destroyed while resources and layer settings
        // are still in place. The static state is reset afterwards for the next test.
        runtime_.reset();
        engine::Resources::Clear();
        engine::LayerMask::ResetDefaults();
        engine::Screen::Reset();
        std::error_code ec;
        // Uses the overload with an error code, so a folder that cannot be deleted does not throw
        // out of the tear-down.
        std::filesystem::remove_all(folder_, ec);
    }

    /// Installs the stand-ins and answers them.
    FakeServices& InstallFakes()
    {
        auto services = std::make_unique<FakeServices>();
        // The address is taken before the move empties the unique_ptr. The returned reference is
        // valid only as long as the framework keeps the services.
        FakeServices* raw = services.get();
        MallowFramework::FrameworkServices::Install(*runtime_, std::move(services));
        return *raw;
    }
    // Steps the runtime without beginning an input frame; a test that feeds keys has to call
    // BeginFrame itself first.
    void Frame(float dt = 1.0f / 30.0f) { runtime_->Step(dt); }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace mallowtest
