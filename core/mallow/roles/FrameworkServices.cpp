#include "core/mallow/roles/FrameworkServices.h"

#include "core/mallow/character/IAnimCtrl.h"
#include "core/mallow/roles/IAssetTrackMgr.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"

#include <atomic>

namespace MallowFramework {

namespace {

// Stands in while nothing is installed: the framework's core goes on without the higher layers' parts.
class NoServices final : public FrameworkServices
{
public:
    // The comma operator runs Missing() first and then yields the empty result; the operations
    // below do the same.
    std::shared_ptr<Foundation::IAssetTrackMgr> MakeAssetTracker() override { return Missing(), nullptr; }
    ISceneMgr* AddSceneMgr(engine::GameObject&) override { return Missing(), nullptr; }
    IManager* NetMessageCenterManager() override { return Missing(), nullptr; }
    IUpdateProxy* NetMessageCenterUpdate() override { return Missing(), nullptr; }
    std::unique_ptr<IAnimCtrl> MakeAnimatorCtrl(engine::GameObject*) override { return Missing(), nullptr; }
    std::optional<std::vector<uint8_t>> LoadTextBytes(std::string_view) override { return Missing(), std::nullopt; }
    IGUIHelper* GUI() override { return Missing(), nullptr; }

private:
    static void Missing()
    {
        static std::atomic<bool> told{false};
        // exchange answers the previous value, so only the first call sees false and logs, even if
        // several threads arrive together.
        if (!told.exchange(true)) {
            engine::Log::Warning("The older framework's services are not installed: its asset tracker, scene "
                                 "manager, message centre, animator driver, asset loader and UI root are missing.");
        }
    }
};

} // namespace

void FrameworkServices::Install(engine::Runtime& runtime, std::unique_ptr<FrameworkServices> services)
{
    runtime.AddService<FrameworkServices>(std::move(services));
}

FrameworkServices& FrameworkServices::Get()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (FrameworkServices* installed = runtime ? runtime->Service<FrameworkServices>() : nullptr) {
        return *installed;
    }
    static NoServices none;
    return none;
}

bool FrameworkServices::Installed()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime && runtime->Service<FrameworkServices>();
}

} // namespace MallowFramework
