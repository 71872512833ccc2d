#include "ui/mallow/FrameworkInstaller.h"

#include "core/mallow/character/MainCameraCtrl.h"
#include "core/mallow/roles/FrameworkServices.h"
#include "core/mallow/roles/IGUIHelper.h"
#include "engine/resources/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "platform/additive/SceneMgr.h"
#include "platform/assets/AssetLoader.h"
#include "platform/net/NetMessageCenter.h"
#include "platform/tracker/AssetTrackMgr.h"
#include "platform/version/CharAnimatorCtrl.h"
#include "ui/mallow/listeners/TouchHelper.h"
#include "ui/mallow/views/GUIHelper.h"

#include <memory>

namespace MallowFramework {

namespace {

class GuiRole final : public IGUIHelper
{
public:
    engine::GameObject* GetUIRootObj() override { return GUIHelper::GetUIRootObj(); }
    engine::Canvas* GetUIRoot() override { return GUIHelper::GetUIRoot(); }
    engine::GameObject* GetUICameraObj() override { return GUIHelper::GetUICameraObj(); }
    engine::Camera* GetUICamera() override { return GUIHelper::GetUICamera(); }
    engine::Camera* GetMainCamera() override { return GUIHelper::GetMainCamera(); }
    engine::GameObject* GetMainGameObj() override { return GUIHelper::GetMainGameObj(); }
    MainCameraCtrl* GetMainCamCtrl() override { return GUIHelper::GetMainCamCtrl(); }
    engine::GameObject* GetEffectCameraObj() override { return GUIHelper::GetEffectCameraObj(); }
    engine::Camera* GetEffectCamera() override { return GUIHelper::GetEffectCamera(); }
    void MainCameraOnDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) override
    {
        GUIHelper::MainCameraOnDrag(name, deltaPos, curPos);
    }
    void MainCameraOnEndDrag(const std::string& name, engine::Vector2 deltaPos, engine::Vector2 curPos) override
    {
        GUIHelper::MainCameraOnEndDrag(name, deltaPos, curPos);
    }
    void AddDragListener(engine::GameObject* go, UIDragEventHandlerDetail onDrag) override
    {
        TouchHelper::AddDragListener(go, std::move(onDrag));
    }
    void AddEndDragListener(engine::GameObject* go, UIDragEventHandlerDetail onEndDrag) override
    {
        TouchHelper::AddEndDragListener(go, std::move(onEndDrag));
    }
};

class Services final : public FrameworkServices
{
public:
    std::shared_ptr<Foundation::IAssetTrackMgr> MakeAssetTracker() override
    {
        return std::make_shared<Foundation::AssetTrackMgr>();
    }
    ISceneMgr* AddSceneMgr(engine::GameObject& gameObject) override { return gameObject.AddComponent<SceneMgr>(); }
    IManager* NetMessageCenterManager() override { return &NetWork::NetMessageCenter::Instance(); }
    IUpdateProxy* NetMessageCenterUpdate() override { return &NetWork::NetMessageCenter::Instance(); }
    std::unique_ptr<IAnimCtrl> MakeAnimatorCtrl(engine::GameObject* entity) override
    {
        return std::make_unique<CharAnimatorCtrl>(entity);
    }
    std::optional<std::vector<uint8_t>> LoadTextBytes(std::string_view path) override
    {
        if (std::shared_ptr<engine::TextAsset> text = AssetLoader::Load<engine::TextAsset>(path)) {
            return text->Bytes();
        }
        return std::nullopt;
    }
    IGUIHelper* GUI() override { return &gui_; }

private:
    GuiRole gui_;
};

} // namespace

void FrameworkInstaller::Install(engine::Runtime& runtime)
{
    FrameworkServices::Install(runtime, std::make_unique<Services>());
}

} // namespace MallowFramework
