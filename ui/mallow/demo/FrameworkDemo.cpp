#include "ui/mallow/demo/FrameworkDemo.h"

#include "core/mallow/character/SceneCharacter.h"
#include "core/mallow/game/GameManager.h"
#include "core/mallow/game/LoginModule.h"
#include "core/mallow/messages/GameEventMgr.h"
#include "core/mallow/utils/CommonHelper.h"
#include "core/mallow/utils/CommonUtil.h"
#include "core/util/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/assets/AssetLoader.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/mallow/FrameworkInstaller.h"
#include "ui/mallow/listeners/UGUIEventListener.h"
#include "ui/mallow/views/GUIHelper.h"
#include "ui/mallow/views/UIMgr.h"

namespace MallowFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<FrameworkDemo, engine::Behaviour>("MallowFramework.FrameworkDemo");

// The point of the character the name tag hangs over.
constexpr float kTagHeight = 2.2f;

engine::GameObject* InstantiateUnder(const char* path, engine::GameObject* parent)
{
    std::shared_ptr<engine::Prefab> prefab = AssetLoader::Load<engine::Prefab>(path);
    if (!prefab || parent == nullptr) {
        engine::Log::Error(std::string("FrameworkDemo: cannot make ") + path);
        return nullptr;
    }
    return engine::Instantiate(prefab, parent->GetTransform());
}

} // namespace

FrameworkDemo::FrameworkDemo() = default;
FrameworkDemo::~FrameworkDemo() = default;

void FrameworkDemo::Awake()
{
    FrameworkInstaller::Install(engine::Runtime::Current());
    if (LanguageCtrl* language = LanguageCtrl::Instance()) {
        try {
            language->Init();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("FrameworkDemo: the texts could not be read: ") + e.what());
        }
    }
    GameManager::Instance().InitGameCore(GetGameObject());
}

void FrameworkDemo::Start()
{
    if (engine::Camera* main = GUIHelper::GetMainCamera()) {
        main->SetBackgroundColor(skyColor);
    }
    if (engine::Camera* effect = GUIHelper::GetEffectCamera()) {
        effect->SetBackgroundColor(skyColor);
    }
    uiMgr_ = std::make_shared<UIMgr>();
    GameManager::Instance().uiMgr = uiMgr_;
    MakeDragMask();
    PlaceHero();
    MakeHud();
    StartCoroutine(OpenLoginLater());
}

void FrameworkDemo::Update()
{
    GameManager::Instance().Update(engine::Time::DeltaTime());
}

void FrameworkDemo::LateUpdate()
{
    engine::Canvas* canvas = GUIHelper::GetUIRoot();
    if (canvas == nullptr) {
        return;
    }
    // The hint sits at the screen's foot, inside the safe margin, whatever the screen's size.
    if (engine::RectTransform* hint = hint_.Get()) {
        const engine::Rect area = canvas->GetGameObject()->GetRectTransform()->GetRect();
        hint->SetPosition(canvas->GetTransform()->TransformPoint(engine::Vector3(0.0f, area.y + 160.0f, 0.0f)));
    }
    engine::RectTransform* tag = nameTag_.Get();
    engine::Transform* hero = character_ ? character_->GetTransform() : nullptr;
    if (tag == nullptr || hero == nullptr) {
        return;
    }
    // After the orbit camera has moved (its LateUpdate may come first or last): one frame behind at worst.
    const engine::Vector2 local = CommonUtil::WorldToUIPoint(
        GUIHelper::GetMainCamera(), canvas, hero->Position() + engine::Vector3(0.0f, kTagHeight, 0.0f));
    const engine::Vector3 world = canvas->GetTransform()->TransformPoint(engine::Vector3(local.x, local.y, 0.0f));
    tag->SetPosition(world);
}

void FrameworkDemo::OnDestroy()
{
    if (login_) {
        login_->Exit();
    }
    if (character_) {
        character_->Release();
    }
    if (GameManager::Instance().uiMgr == uiMgr_) {
        GameManager::Instance().uiMgr = nullptr;
    }
}

void FrameworkDemo::MakeDragMask()
{
    engine::GameObject* root = GUIHelper::GetUIRootObj();
    if (root == nullptr) {
        return;
    }
    engine::GameObject* mask = engine::GameObject::CreateWithRectTransform("fullMask");
    mask->GetTransform()->SetParent(root->GetTransform(), false);
    mask->SetLayer(root->Layer());
    engine::RectTransform* rect = mask->GetRectTransform();
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2::zero);
    rect->SetAsFirstSibling();
    // Invisible, but hit: it catches the drags that no view takes.
    mask->AddComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    CommonUtil::HandleMainCameraEvent(mask);
}

void FrameworkDemo::PlaceHero()
{
    const float ground = CommonHelper::GetTerrainHeight(engine::Vector3(heroX, 0.0f, heroZ), 0.0f);
    engine::GameObject* hero = CommonUtil::GetGameObject(heroPath, nullptr);
    if (hero == nullptr) {
        engine::Log::Error("FrameworkDemo: no character at " + heroPath);
        return;
    }
    hero->GetTransform()->SetPosition(engine::Vector3(heroX, ground, heroZ));
    if (std::shared_ptr<engine::Sprite> marker = Utils::LoadSprite("marker")) {
        engine::GameObject* ring = engine::GameObject::Create("Marker", hero->GetTransform());
        ring->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, 0.03f, 0.0f));
        ring->GetTransform()->SetLocalEulerAngles(engine::Vector3(90.0f, 0.0f, 0.0f));
        ring->GetTransform()->SetLocalScale(engine::Vector3(1.1f, 1.1f, 1.0f));
        ring->AddComponent<engine::SpriteRenderer>()->SetSprite(marker);
    }
    character_ = std::make_unique<SceneCharacter>(heroPath, hero, AnimCtrlEnum::CharAnimator, true);
    character_->SetIsValid(true);
}

void FrameworkDemo::MakeHud()
{
    if (!uiMgr_) {
        return;
    }
    if (engine::GameObject* tag = InstantiateUnder("Prefabs/UI/Mallow/HUDNameTag", uiMgr_->CreateHUD("HeroTag"))) {
        nameTag_ = tag->GetRectTransform();
    }
    if (engine::GameObject* hint = InstantiateUnder("Prefabs/UI/Mallow/HUDHint", uiMgr_->CreateHUD("Hint"))) {
        hint_ = hint->GetRectTransform();
    }
}

engine::Coroutine FrameworkDemo::OpenLoginLater()
{
    for (int i = 0; i < loginDelayFrames; ++i) {
        co_await engine::NextFrame();
    }
    login_ = std::make_unique<MallowAbandoned::LoginModule>();
    login_->Init();
    login_->Login();
    if (std::shared_ptr<UIBase> view = uiMgr_ ? uiMgr_->GetViewByType("UILogin") : nullptr) {
        view->ShowUIBlur();
        view->BringTop();
    }
    WireLoginButtons();
}

void FrameworkDemo::WireLoginButtons()
{
    std::shared_ptr<UIBase> view = uiMgr_ ? uiMgr_->GetViewByType("UILogin") : nullptr;
    engine::GameObject* panel = view ? view->Panel() : nullptr;
    for (const char* path : {"bottom/okBtn", "bottom/cancelBtn"}) {
        engine::GameObject* button = CommonUtil::FindChildByPath(panel, path);
        UGUIEventListener* listener = button ? button->GetComponent<UGUIEventListener>() : nullptr;
        if (listener == nullptr) {
            continue;
        }
        listener->onClick.Add([](const std::string&) {
            GameEventMgr::GetInstance().DispatchEvent("CloseUI", EventType::UIMsg, {std::string("UILogin")});
        });
    }
}

} // namespace MallowFramework
