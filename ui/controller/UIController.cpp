#include "ui/controller/UIController.h"

#include "core/input/UIPointerHooks.h"
#include "engine/base/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "ui/constants/UIName.h"

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIController, engine::Behaviour>("UIController")
        .Method("ShowBlocker", static_cast<void (UIController::*)()>(&UIController::ShowBlocker))
        .Method("HideBlocker", static_cast<void (UIController::*)()>(&UIController::HideBlocker));

// Per runtime: each run (each test makes its own) has its own controller.
struct ControllerState
{
    engine::Ref<UIController> instance;
};

ControllerState* State()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime ? runtime->GetOrAddService<ControllerState>() : nullptr;
}

engine::Transform* DirectChild(engine::Transform* parent, std::string_view name)
{
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (child->GetGameObject()->Name() == name) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

UIController* UIController::Instance()
{
    ControllerState* state = State();
    if (state == nullptr) {
        return nullptr;
    }
    if (UIController* live = state->instance.Get()) {
        return live;
    }
    if (engine::Runtime::Current().App().quitting) {
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::Find(UIName::UICanvas);
    if (go == nullptr) {
        std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_CANVAS);
        if (!prefab) {
            engine::Log::Error("The UI canvas template " + UIPrefabPath::UI_CANVAS + " is missing: there is no UI");
            return nullptr;
        }
        go = engine::Instantiate(prefab);
        if (go == nullptr) {
            return nullptr;
        }
        go->SetName(UIName::UICanvas);
    }
    UIController* controller = go->GetOrAddComponent<UIController>();
    state->instance = controller;
    engine::Object::DontDestroyOnLoad(go);
    return controller;
}

UIController* UIController::getInstance()
{
    ControllerState* state = State();
    return state ? state->instance.Get() : nullptr;
}

engine::Transform* UIController::UIRoot()
{
    UIController* controller = Instance();
    return controller ? controller->GetTransform() : nullptr;
}

void UIController::Awake()
{
    engine::GameObject* content = engine::GameObject::Find(UIName::UIContent);
    if (content == nullptr) {
        // Stretched over the canvas, so that pages anchored to their parent fill the screen.
        content = engine::GameObject::CreateWithRectTransform(UIName::UIContent, GetTransform());
        engine::RectTransform* rt = content->GetRectTransform();
        rt->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rt->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
        rt->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
        rt->SetLocalPosition(engine::Vector3::zero);
        rt->SetLocalRotation(engine::Quaternion::identity);
        rt->SetLocalScale(engine::Vector3::one);
    }
    _UIContent = content->GetTransform();
    engine::Transform* self = GetTransform();
    _uiSceenRoot = DirectChild(self, "UISceenRoot");
    _gameRoot = DirectChild(self, "UIGameRoot");
    _blockerRoot = DirectChild(self, "UIBlockerRoot");
    _fxRoot = DirectChild(self, "UIFxRoot");
    _uiTopRoot = DirectChild(self, "UITopRoot");
    _directionRoot = DirectChild(self, "UIDirectionRoot");
    engine::GameObject* eventSystem = engine::GameObject::Find("EventSystem");
    if (eventSystem == nullptr) {
        eventSystem = engine::GameObject::Create("EventSystem");
    }
    eventSystem->GetOrAddComponent<engine::EventSystem>();
    eventSystem->GetOrAddComponent<engine::StandaloneInputModule>();
    // The canvas takes touches only through a hit-tester of its own.
    if (UICanvas() != nullptr) {
        GetGameObject()->GetOrAddComponent<engine::GraphicRaycaster>();
    }
    // The game's touch routing asks the UI whether a finger is over it and where a point lies in a rectangle.
    ArcadeFramework::UIPointerHooks::SetPointerOverUI(&engine::EventSystem::IsPointerOverUI);
    ArcadeFramework::UIPointerHooks::SetScreenToLocal(&engine::EventSystem::ScreenPointToLocalPoint);
    engine::Object::DontDestroyOnLoad(eventSystem);
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

engine::Canvas* UIController::UICanvas()
{
    if (!_uiCanvas) {
        _uiCanvas = GetComponent<engine::Canvas>();
    }
    return _uiCanvas.Get();
}

engine::Camera* UIController::UICamera()
{
    engine::Canvas* canvas = UICanvas();
    return canvas ? canvas->WorldCamera() : nullptr;
}

engine::Vector2 UIController::GetSizeDelta() const
{
    const engine::RectTransform* rt = GetGameObject()->GetRectTransform();
    if (rt == nullptr) {
        return {};
    }
    const engine::Rect rect = rt->GetRect();
    return {rect.width, rect.height};
}

void UIController::ShowBlocker()
{
    engine::GameObject* blocker = _Blocker.Get();
    if (blocker == nullptr || blocker->IsDestroying()) {
        if (!_BlockerPrefab) {
            _BlockerPrefab = engine::Resources::Load<engine::Prefab>(UIPrefabPath::UI_Blocker);
            if (!_BlockerPrefab) {
                engine::Log::Error("The UI blocker template " + UIPrefabPath::UI_Blocker +
                                   " is missing: touches are not blocked while panels animate");
                return;
            }
        }
        blocker = engine::Instantiate(_BlockerPrefab, BlockerRoot() ? BlockerRoot() : GetTransform());
        _Blocker = blocker;
        if (blocker == nullptr) {
            return;
        }
    }
    blocker->SetActive(true);
}

void UIController::ShowBlocker(bool)
{
    ShowBlocker();
}

void UIController::HideBlocker()
{
    if (engine::GameObject* blocker = _Blocker.Get()) {
        blocker->SetActive(false);
    }
}

void UIController::HideBlocker(bool force)
{
    if (!force) {
        HideBlocker();
        return;
    }
    if (engine::GameObject* blocker = _Blocker.Get()) {
        blocker->SetActive(false);
        engine::Object::Destroy(blocker);
    }
    _Blocker.Reset();
}

void UIController::ShowLoadingPanel()
{
    if (!_LoadingPanel && _LoadingPanelPrefab) {
        _LoadingPanel = engine::Instantiate(_LoadingPanelPrefab, BlockerRoot() ? BlockerRoot() : GetTransform());
    }
}

void UIController::HideLoadingPanel()
{
    if (engine::GameObject* overlay = _LoadingPanel.Get()) {
        engine::Object::Destroy(overlay);
    }
    _LoadingPanel.Reset();
}

void UIController::ShowLoadingWithBG()
{
    if (!_LoadingWithBG && _LoadingWithBGPrefab) {
        _LoadingWithBG = engine::Instantiate(_LoadingWithBGPrefab, BlockerRoot() ? BlockerRoot() : GetTransform());
    }
}

void UIController::HideLoadingWithBG()
{
    if (engine::GameObject* overlay = _LoadingWithBG.Get()) {
        engine::Object::Destroy(overlay);
    }
    _LoadingWithBG.Reset();
}

std::shared_ptr<engine::Prefab> UIController::LoadTemplate(std::string_view path, bool fromAssets)
{
    std::shared_ptr<engine::Prefab> prefab =
        fromAssets ? AssetLoader::Load<engine::Prefab>(path) : engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        engine::Log::Error("Prefab NO FOUND! Path:" + std::string(path));
    }
    return prefab;
}

UIPage* UIController::PageOrLog(std::string_view error) const
{
    UIPage* page = _CurrentPage.Get();
    if (page == nullptr) {
        DebugUtil::Error(error);
    }
    return page;
}

void UIController::MoveToTop(std::type_index type)
{
    _PageTypeList.erase(std::remove(_PageTypeList.begin(), _PageTypeList.end(), type), _PageTypeList.end());
    _PageTypeList.push_back(type);
}

void UIController::RemovePage(std::type_index type)
{
    _PageTypeList.erase(std::remove(_PageTypeList.begin(), _PageTypeList.end(), type), _PageTypeList.end());
    _PageDict.Remove(type);
}

void UIController::ForgetFx(std::type_index type)
{
    _FxTypeList.erase(std::remove(_FxTypeList.begin(), _FxTypeList.end(), type), _FxTypeList.end());
    _FxDict.Remove(type);
}

void UIController::ShowTopOfStack()
{
    if (_PageTypeList.empty()) {
        DebugUtil::Warning("There is no page.");
        return;
    }
    const engine::Ref<UIPage>* top = _PageDict.Find(_PageTypeList.back());
    UIPage* page = top != nullptr ? top->Get() : nullptr;
    _CurrentPage = page;
    if (page != nullptr) {
        page->Show();
    }
}

void UIController::HideCurrentPageAndShowBelow()
{
    _CurrentPage->Hide();
    if (_PageTypeList.size() < 2) {
        DebugUtil::Warning("There is no page.");
        return;
    }
    const std::type_index below = _PageTypeList[_PageTypeList.size() - 2];
    MoveToTop(below);
    ShowTopOfStack();
}

void UIController::CloseCurrentPage()
{
    BackToPageByNum(1);
}

void UIController::BackToLastPage()
{
    BackToPageByNum(1);
}

void UIController::BackToPageByNum(int n)
{
    if (n <= 0) {
        DebugUtil::Warning("Error, you have to go back at least 1 panel.");
        return;
    }
    if (_PageDict.empty()) {
        DebugUtil::Error("Error, there is no panel.");
        return;
    }
    const int i = static_cast<int>(_PageTypeList.size()) - n - 1;
    if (i < 0) {
        DebugUtil::Error("Error, trying to go back to panel of index: " + std::to_string(i));
        return;
    }
    BackToPageByTypeIndex(_PageTypeList[static_cast<size_t>(i)]);
}

bool UIController::IsPageClass(const std::type_info& t)
{
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(t));
    return info != nullptr && info->IsA(engine::detail::TypeOf<UIPage>());
}

void UIController::BackToPageByType(const std::type_info& t)
{
    const std::type_index key(t);
    const bool inStack = std::find(_PageTypeList.begin(), _PageTypeList.end(), key) != _PageTypeList.end();
    if (!inStack && !IsPageClass(t)) {
        DebugUtil::Error("Error, input paramater is not an UIPage.");
        return;
    }
    BackToPageByTypeIndex(key);
}

void UIController::BackToPageByTypeIndex(std::type_index t)
{
    UIPage* current = _CurrentPage.Get();
    if (current != nullptr && std::type_index(typeid(*current)) == t) {
        DebugUtil::Error("Error, you can not go back to current panel.");
        return;
    }
    const auto found = std::find(_PageTypeList.begin(), _PageTypeList.end(), t);
    if (found == _PageTypeList.end()) {
        DebugUtil::Error("Trying to access to a nonexistent page.");
        return;
    }
    const size_t a = static_cast<size_t>(found - _PageTypeList.begin());
    const size_t last = _PageTypeList.size() - 1;
    if (last > a + 1) {
        for (size_t i = a + 1; i < last; ++i) {
            const std::type_index above = _PageTypeList[i];
            if (const engine::Ref<UIPage>* entry = _PageDict.Find(above)) {
                if (UIPage* page = entry->Get()) {
                    page->CloseAnimation.clear();
                    page->PlayCloseAniAndDestory(true);
                }
            }
            _PageDict.Remove(above);
        }
        _PageTypeList.erase(_PageTypeList.begin() + static_cast<std::ptrdiff_t>(a + 1),
                            _PageTypeList.begin() + static_cast<std::ptrdiff_t>(last));
    }
    if (current != nullptr) {
        for (const auto& [type, page] : _PageDict) {
            if (page.Get() == current) {
                const std::type_index key = type;
                RemovePage(key);
                break;
            }
        }
        current->PlayCloseAniAndDestory(true);
    }
    const engine::Ref<UIPage>* target = _PageDict.Find(t);
    UIPage* page = target != nullptr ? target->Get() : nullptr;
    if (page != nullptr) {
        page->Show();
    }
    _CurrentPage = page;
}

void UIController::AddPageForTest(UIPage* p)
{
    if (p == nullptr) {
        return;
    }
    p->Init(std::any());
    const std::type_index type(typeid(*p));
    _PageTypeList.push_back(type);
    _PageDict.Set(type, p);
    _CurrentPage = p;
    DebugUtil::Info("Add");
}

void UIController::BackToLastWindow()
{
    if (UIPage* page = PageOrLog("No opened page, cannot close a window.")) {
        page->BackToLastWindow();
    }
}

void UIController::CloseCurrentWindow()
{
    BackToLastWindow();
}

void UIController::BackToWindowByType(const std::type_info& t)
{
    if (UIPage* page = PageOrLog("No opened page, cannot close a window.")) {
        page->BackToWindowByType(t);
    }
}
