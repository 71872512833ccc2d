// One battle frame of the view, with the null renderer: the camera rig blending between the first-person and scope
// views, a crosshair spreading, gathering and kicking, 20 damage numbers in flight and the player-hit overlay
// playing with its claw and bullet marks. It is reported as a share of the 33.3 ms frame budget of 30 frames a
// second, next to an empty frame of the same runtime (the same services, no objects), whose cost is the null
// renderer's clear of the full-size picture.

#include "battle/view/camera/CameraMgr.h"
#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UIDamageFx.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "core/base/Singleton.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "platform/assets/FxPrefabPath.h"
#include "ui/controller/UIController.h"

#include "bench/common/FrameBudget.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDamageNumbers = 20;

std::unique_ptr<engine::Runtime> MakeRuntime()
{
    engine::Screen::SetSize(1080, 1920);
    auto runtime = std::make_unique<engine::Runtime>();
    engine::SetupResources(*runtime, TARNWOOD_BENCH_ASSETS);
    engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
    runtime->AddService(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>()));
    return runtime;
}

void BM_EmptyFrame(benchmark::State& state)
{
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime();
    runtime->StepFrames(3, 1.0f / 30.0f);
    for (auto _ : state) {
        runtime->Step(1.0f / 30.0f);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleViewFrame(benchmark::State& state)
{
    engine::LogCapture quiet;
    std::unique_ptr<engine::Runtime> runtime = MakeRuntime();
    using namespace Tarnwood;

    engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Camera/CameraMgr"));
    CameraMgr* rig = CameraMgr::Instance();
    engine::Transform* eyes = engine::GameObject::Create("Eyes")->GetTransform();
    eyes->SetPosition(engine::Vector3(0.0f, 1.6f, 0.0f));
    rig->ShowFirstPersonCam(eyes);
    UIController* ui = UIController::Instance();
    CrossHairBase* crossHair =
        BattleFxPool::Take<CrossHairBase>(FxPrefabPath::crossHairPath + "CrossHair_Handgun", ui->GameRoot());
    crossHair->Show({}, nullptr);
    std::vector<engine::Ref<UIDamageFx>> numbers(kDamageNumbers);
    runtime->StepFrames(3, 1.0f / 30.0f);

    int frame = 0;
    for (auto _ : state) {
        // A blend always runs: the view switches every 12 frames with a blend of 0.3 s.
        if (frame % 12 == 0) {
            rig->SwitchCam((frame / 12) % 2 == 0 ? GameCameraType::Aim : GameCameraType::FirstPerson, {}, 0.3f);
        }
        if (frame % 8 == 0) {
            (frame / 8) % 2 == 0 ? crossHair->OnMoved() : crossHair->OnMoveEnd();
        }
        if (frame % 5 == 0) {
            crossHair->OnShoot({});
        }
        // Every number that has gone back to the pool is replaced by a new hit.
        for (int i = 0; i < kDamageNumbers; ++i) {
            UIDamageFx* number = numbers[i].Get();
            if (number == nullptr || !number->IsStarted()) {
                number = BattleFxPool::Take<UIDamageFx>(FxPrefabPath::fx_UI_Damage, ui->GameRoot());
                number->Init(engine::Vector3(0.2f * static_cast<float>(i % 5), 1.2f, 8.0f), 37.5f + i, i % 4 == 0);
                numbers[i] = number;
            }
        }
        if (frame % 15 == 0) {
            UIPlayerHitCtrl::Instance().PlayAnim(0.4f, (frame / 15) % 2 == 0,
                                                 (frame / 15) % 3 == 0 ? ClawDirection::Left : ClawDirection::Right);
        }
        runtime->Step(1.0f / 30.0f);
        ++frame;
    }
    runtime.reset();
    engine::Resources::Clear();
    Singleton<UIPlayerHitCtrl>::Release();
}
BENCHMARK(BM_BattleViewFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFrameBudget(argc, argv, "BM_EmptyFrame", "BM_BattleViewFrame", "battle view frame", "the view's");
}
