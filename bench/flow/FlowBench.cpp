// A cold start of the game up to the lobby with the null renderer (every table, the player record, the controllers
// and the lobby scene behind the loading page), next to only loading and deciphering the table files it reads.

#include "bench/common/RatioMain.h"

#include "battle/services/BattleServicesImpl.h"
#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/device/Paths.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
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
#include "game/flow/GameStop.h"
#include "game/flow/IAAMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/SniperCtrl.h"
#include "game/rules/WeaponCtrl.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/AssetLoader.h"
#include "platform/codec/StringEncryption.h"
#include "screens/ScreensLobbyServices.h"
#include "settings/BuildSettings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tarnwood;

const std::filesystem::path kAssets = TARNWOOD_GAME_ASSETS;

void ReleaseSingletons()
{
    Singleton<GameCtrl>::Release();
    Singleton<IAAMgr>::Release();
    Singleton<PlayerMgr>::Release();
    Singleton<WeaponCtrl>::Release();
    Singleton<SniperCtrl>::Release();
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
    Singleton<EventDispatcher>::Release();
}

/// A data folder of the benchmark's own, emptied before every start so that each one creates the player.
class DataFolder
{
public:
    DataFolder() : path_(std::filesystem::temp_directory_path() / "tarnwood_bench_flow")
    {
        engine::Paths::SetPersistentDataPath(path_);
    }
    ~DataFolder()
    {
        engine::Paths::SetPersistentDataPath({});
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    void Empty() const
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_, error);
    }

private:
    std::filesystem::path path_;
};

void BM_ColdStartToMain(benchmark::State& state)
{
    // Headless: no sound device is opened (opening one costs more than the start itself on some machines).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    DataFolder data;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.Empty();
        ReleaseSingletons();
        engine::Resources::Clear();
        state.ResumeTiming();

        auto runtime = std::make_unique<engine::Runtime>();
        engine::SetupRendering(*runtime, engine::CreateNullRenderDevice());
        engine::SetupResources(*runtime, kAssets);
        BattleServicesImpl::Install(*runtime);
        ScreensLobbyServices::Install(*runtime);
        // A fixed clock: the network clock would ask a time server.
        NetworkClock::Install(*runtime, std::make_unique<FixedClock>(engine::DateTime::UtcNow()));
        runtime->Scenes().LoadScene(0);
        frames = 0;
        while (GameCtrl::Instance().CurrentProcedure() != GameProcedureState::Main && !GameStop::Stopped() &&
               frames < 300) {
            runtime->Step(1.0f / 30.0f);
            ++frames;
        }
        if (GameCtrl::Instance().CurrentProcedure() != GameProcedureState::Main) {
            state.SkipWithError(GameStop::Stopped() ? GameStop::Message().c_str() : "the lobby was not reached");
            break;
        }

        state.PauseTiming();
        runtime->Quit();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    ReleaseSingletons();
    engine::Resources::Clear();
}
BENCHMARK(BM_ColdStartToMain)->Unit(benchmark::kMillisecond);

void BM_LoadAndDecipherTables(benchmark::State& state)
{
    engine::Runtime runtime;
    engine::SetupResources(runtime, kAssets);
    std::vector<std::string> tables;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "JsonData", error)) {
        if (entry.path().extension() == ".json") {
            tables.push_back("JsonData/" + entry.path().stem().string());
        }
    }
    if (tables.empty()) {
        state.SkipWithError("the build's assets hold no tables");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        engine::Resources::Clear();
        bytes = 0;
        for (const std::string& path : tables) {
            std::shared_ptr<engine::TextAsset> text = AssetLoader::Load<engine::TextAsset>(path);
            if (text != nullptr) {
                std::string plain = StringEncryption::DecryptDES(text->Text(), settings::TableDesKey());
                bytes += plain.size();
                benchmark::DoNotOptimize(plain.data());
            }
        }
    }
    state.counters["tables"] = static_cast<double>(tables.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    engine::Resources::Clear();
}
BENCHMARK(BM_LoadAndDecipherTables)->Unit(benchmark::kMillisecond);

} // namespace

TARNWOOD_BENCHMARK_MAIN({{"BM_ColdStartToMain", "BM_LoadAndDecipherTables", 20.0}})
