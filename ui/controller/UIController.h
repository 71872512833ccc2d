#pragma once

#include "core/log/DebugUtil.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/TypeName.h"
#include "engine/base/Vector2.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "platform/assets/AssetLoader.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/panels/UIFx.h"
#include "ui/panels/UIPage.h"
#include "ui/panels/UIPanel.h"
#include "ui/panels/UIPopup.h"
#include "ui/panels/UIWindow.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Transform;
} // namespace engine

/// Everything the UI shows: the UI canvas with its named layer roots, the stack of full-screen pages (and, through
/// the current page, its windows and popups), the open overlay effects, the touch blocker used while panels animate,
/// and two loading overlays. One instance per run, on the canvas object "UICanvas" (made from the template
/// "UI/UICanvas" on first use), kept across scene loads.
///
/// The stack is keyed by panel class: at most one page, one window per page and one effect of each class. Pages
/// are created under "UIContent", windows and popups under the current page's window root, effects under the
/// effect root. Misuse (closing what is not open, opening without a page) is logged and otherwise ignored. Closed
/// pages are destroyed at once; closed windows are parked for 10 s of game time and reused if opened again.
/// Main thread only.
class UIController : public engine::Behaviour
{
public:
    /// Resource path of the main page.
    std::string MainPage = UIPrefabPath::UI_MainPage;
    /// The loading overlay's template (set on the canvas template).
    std::shared_ptr<engine::Prefab> _LoadingPanelPrefab;
    /// The template of the loading overlay with background (set on the canvas template).
    std::shared_ptr<engine::Prefab> _LoadingWithBGPrefab;

    // --- access ---
    /// The controller, made on first use from the scene's "UICanvas" or the canvas template; null when neither is
    /// there.
    static UIController* Instance();
    /// The controller if one exists, without making one.
    static UIController* getInstance();
    /// The controller's own transform (making the controller when needed); null without one.
    static engine::Transform* UIRoot();
    /// Finds (or makes) "UIContent", the layer roots and the "EventSystem" object with the event system and its
    /// input module; gives the canvas its touch hit-tester and installs the UI hit test and the screen-to-rectangle
    /// conversion into the game's touch routing.
    void Awake() override;

    /// The canvas on the controller's object.
    engine::Canvas* UICanvas();
    /// The canvas's world camera (null for an overlay canvas).
    engine::Camera* UICamera();
    /// The size of the controller's rectangle in canvas units.
    engine::Vector2 GetSizeDelta() const;

    /// The page on top of the stack (null before the first page and once the last closed page is gone).
    UIPage* CurrentPage() const { return _CurrentPage.Get(); }
    /// The page opened last with OpenTopPage.
    UIPage* CurrentTopPage() const { return _CurrentTopPage.Get(); }
    /// Every page of the stack by class, top pages included.
    const engine::OrderedMap<std::type_index, engine::Ref<UIPage>>& PageDict() const { return _PageDict; }
    /// The page classes, bottom first.
    const std::vector<std::type_index>& PageTypeList() const { return _PageTypeList; }
    /// The open effect classes, in opening order.
    const std::vector<std::type_index>& FxTypeList() const { return _FxTypeList; }
    /// The panel opened last by OpenWindow.
    UIPanel* ActiveUIPanel() const { return uiPanel.Get(); }
    /// Replaces the panel opened last.
    void SetActiveUIPanel(UIPanel* panel) { uiPanel = panel; }

    /// Parent of the pages.
    engine::Transform* UIContent() const { return _UIContent.Get(); }
    /// Root of battle overlays (crosshairs, damage numbers, weak-point marks).
    engine::Transform* GameRoot() const { return _gameRoot.Get(); }
    /// Root of the blocker and the loading overlays.
    engine::Transform* BlockerRoot() const { return _blockerRoot.Get(); }
    /// Root of effects, tips and flying rewards.
    engine::Transform* FxRoot() const { return _fxRoot.Get(); }
    /// Root of the off-screen enemy arrows.
    engine::Transform* DirectionRoot() const { return _directionRoot.Get(); }
    /// A further root.
    engine::Transform* UISceenRoot() const { return _uiSceenRoot.Get(); }

    // --- blocker and loading overlays ---
    /// Turns the blocker on (made once from "Prefabs/UI/Blocker/UIBlocker" under the blocker root).
    void ShowBlocker();
    /// ShowBlocker; `isSet` is not used.
    void ShowBlocker(bool isSet);
    /// Does nothing.
    void ShowBlockerSetting(bool isSet) {}
    /// Turns the blocker off. It is one switch, not a count: the first call turns it off however many animations
    /// still run.
    void HideBlocker();
    /// HideBlocker; with `force` the blocker's object is destroyed (the next ShowBlocker makes a new one).
    void HideBlocker(bool force);
    /// The blocker's object, or null.
    engine::GameObject* Blocker() const { return _Blocker.Get(); }
    /// Makes the loading overlay under the blocker root when its template is set and there is none.
    void ShowLoadingPanel();
    /// Destroys the loading overlay.
    void HideLoadingPanel();
    /// Makes the loading overlay with background when its template is set and there is none.
    void ShowLoadingWithBG();
    /// Destroys the loading overlay with background.
    void HideLoadingWithBG();

    // --- panel creation ---
    /// A copy of `prefab` under `target` (UIContent when null) and its T; null (logged) when it has none.
    template <class T> T* GeneratePanel(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* target)
    {
        return Generate<T>(prefab, target != nullptr ? target : UIContent());
    }
    /// GeneratePanel from the template at `path`.
    template <class T> T* GeneratePanel(std::string_view path, engine::Transform* target)
    {
        return GeneratePanel<T>(engine::Resources::Load<engine::Prefab>(path), target);
    }
    /// A copy of `prefab` under `target` (FxRoot when null) and its T; null (logged) when it has none.
    template <class T> T* GenerateFx(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* target)
    {
        return Generate<T>(prefab, target != nullptr ? target : FxRoot());
    }
    /// GenerateFx from the template at `path`.
    template <class T> T* GenerateFx(std::string_view path, engine::Transform* target)
    {
        return GenerateFx<T>(engine::Resources::Load<engine::Prefab>(path), target);
    }

    // --- pages ---
    /// Opens the page of class T: an existing one moves to the top and opens again (without its arguments), a new
    /// one is made from `prefab` and initialised with `args`. The old current page is hidden. Answers the current
    /// page when it is a T.
    template <class T> T* OpenPage(const std::shared_ptr<engine::Prefab>& prefab, const std::any& args)
    {
        return OpenPageIn<T>(prefab, args, _CurrentPage, UIContent(), false, {});
    }
    /// OpenPage from the template at `path` (loaded only for a new page; a missing one is logged).
    template <class T> T* OpenPage(std::string_view path, const std::any& args)
    {
        return OpenPageByPath<T>(path, args, _CurrentPage, UIContent(), false, false);
    }
    /// OpenPage with a new page's template requested through the asset loader; the page holds the request.
    template <class T> T* OpenPageFromAssets(std::string_view assetName, const std::any& args)
    {
        return OpenPageByPath<T>(assetName, args, _CurrentPage, UIContent(), false, true);
    }
    /// OpenPage for the top layer: made under "UITopRoot", with the current top page in place of the current page.
    template <class T> T* OpenTopPage(const std::shared_ptr<engine::Prefab>& prefab, const std::any& args)
    {
        return OpenPageIn<T>(prefab, args, _CurrentTopPage, _uiTopRoot.Get(), true, {});
    }
    /// OpenTopPage from the template at `path`.
    template <class T> T* OpenTopPage(std::string_view path, const std::any& args)
    {
        return OpenPageByPath<T>(path, args, _CurrentTopPage, _uiTopRoot.Get(), true, false);
    }
    /// Removes the page of class T: the current page closes with its animations and the page below is shown; any
    /// other page vanishes without animation.
    template <class T> void ClosePage()
    {
        const std::type_index type(typeid(T));
        const engine::Ref<UIPage>* entry = _PageDict.Find(type);
        if (entry == nullptr) {
            DebugUtil::Error("Trying to close nonexistent page.");
            return;
        }
        UIPage* page = entry->Get();
        RemovePage(type);
        if (dynamic_cast<T*>(_CurrentPage.Get()) != nullptr) {
            _CurrentPage->PlayCloseAniAndDestory(true);
            ShowTopOfStack();
            return;
        }
        if (page != nullptr) {
            page->CloseAnimation.clear();
            page->PlayCloseAniAndDestory(true);
        }
    }
    /// Hides the current page when it is a T and shows the page below it, which moves to the top.
    template <class T> void HidePage()
    {
        if (!_PageDict.ContainsKey(std::type_index(typeid(T)))) {
            DebugUtil::Error("Trying to close nonexistent page.");
            return;
        }
        if (dynamic_cast<T*>(_CurrentPage.Get()) == nullptr) {
            DebugUtil::Info("The page is hide now.");
            return;
        }
        HideCurrentPageAndShowBelow();
    }
    /// BackToPageByNum(1).
    void CloseCurrentPage();
    /// BackToPageByNum(1).
    void BackToLastPage();
    /// Goes back `n` pages.
    void BackToPageByNum(int n);
    /// Goes back to the page of class `t`: the pages above it go without animation, the current one with its
    /// animations, all destroyed at once; the `t` page is shown.
    void BackToPageByType(const std::type_info& t);
    /// Opens the main page of class T from UIPrefabPath::UI_MainPage.
    template <class T> T* EnterMainPage()
    {
        MainPage = UIPrefabPath::UI_MainPage;
        return OpenPage<T>(std::string_view(MainPage), std::any());
    }
    /// Puts a page made elsewhere on top of the stack.
    void AddPageForTest(UIPage* p);

    // --- windows and popups ---
    /// Opens the current page's window of class T (the parked or open one, else a new one from `prefab`), after
    /// closing the current window when either flag asks; Init(arg) runs before every opening.
    template <class T>
    T* OpenWindow(const std::shared_ptr<engine::Prefab>& prefab, const std::any& arg, bool closeCurrentWin = false,
                  bool hideCurrentWin = false, bool clearFlag = false)
    {
        return OpenWindowIn<T>(prefab, arg, closeCurrentWin, hideCurrentWin, clearFlag, {});
    }
    /// OpenWindow from the template at `path`; null (logged) when it is missing.
    template <class T>
    T* OpenWindow(std::string_view path, const std::any& arg, bool closeCurrentWin = false, bool hideCurrentWin = false,
                  bool clearFlag = false)
    {
        std::shared_ptr<engine::Prefab> prefab = LoadTemplate(path, false);
        if (!prefab) {
            return nullptr;
        }
        return OpenWindowIn<T>(prefab, arg, closeCurrentWin, hideCurrentWin, clearFlag, {});
    }
    /// OpenWindow with a new window's template requested through the asset loader; the window holds the request.
    template <class T>
    T* OpenWindowFromAsset(std::string_view assetName, const std::any& arg, bool closeCurrentWin = false,
                           bool hideCurrentWin = false, bool clearFlag = false)
    {
        std::shared_ptr<engine::Prefab> prefab = LoadTemplate(assetName, true);
        if (!prefab) {
            return nullptr;
        }
        return OpenWindowIn<T>(prefab, arg, closeCurrentWin, hideCurrentWin, clearFlag, prefab);
    }
    /// Closes the current page's window of class T.
    template <class T> void CloseWindowByType()
    {
        if (UIPage* page = PageOrLog("No opened page, cannot close a window.")) {
            page->CloseWindowByType(std::type_index(typeid(T)));
        }
    }
    /// BackToLastWindow.
    void CloseCurrentWindow();
    /// The current page's BackToLastWindow.
    void BackToLastWindow();
    /// The current page's BackToWindowByType.
    void BackToWindowByType(const std::type_info& t);
    /// Opens a new popup of class T from `prefab` on the current page with its three callbacks.
    template <class T>
    T* OpenPopup(const std::shared_ptr<engine::Prefab>& prefab, const std::any& args, engine::Action<> confirmCB = {},
                 engine::Action<> refuseCB = {}, engine::Action<> cancelCB = {})
    {
        static_assert(std::is_base_of_v<UIPopup, T>, "OpenPopup needs a UIPopup class");
        UIPage* page = PageOrLog("No opened page, cannot open a popup.");
        if (page == nullptr) {
            return nullptr;
        }
        T* popup = GeneratePanel<T>(prefab, page->WindowRoot());
        if (popup == nullptr) {
            return nullptr;
        }
        popup->SetCallback(std::move(confirmCB), std::move(refuseCB), std::move(cancelCB));
        page->AddWindow(popup, false, false, false);
        popup->Init(args);
        popup->Open();
        return popup;
    }
    /// OpenPopup from the template at `path`; null (logged) when it is missing.
    template <class T>
    T* OpenPopup(std::string_view path, const std::any& args, engine::Action<> confirmCB = {},
                 engine::Action<> refuseCB = {}, engine::Action<> cancelCB = {})
    {
        std::shared_ptr<engine::Prefab> prefab = LoadTemplate(path, false);
        if (!prefab) {
            return nullptr;
        }
        return OpenPopup<T>(prefab, args, std::move(confirmCB), std::move(refuseCB), std::move(cancelCB));
    }

    // --- effects ---
    /// Opens the effect of class T: the open one again with `args`, else a new one from `prefab` under the effect
    /// root, initialised and opened with `args`.
    template <class T> T* OpenFx(const std::shared_ptr<engine::Prefab>& prefab, const std::any& args)
    {
        if (T* open = OpenedFx<T>()) {
            open->Open(args);
            return open;
        }
        T* fx = GenerateFx<T>(prefab, FxRoot());
        if (fx == nullptr) {
            return nullptr;
        }
        const std::type_index type(typeid(T));
        _FxTypeList.push_back(type);
        _FxDict.Set(type, fx);
        fx->Init(args);
        fx->Open(args);
        return fx;
    }
    /// OpenFx from the template at `path` (loaded only for a new effect; a missing one is logged).
    template <class T> T* OpenFx(std::string_view path, const std::any& args)
    {
        if (T* open = OpenedFx<T>()) {
            open->Open(args);
            return open;
        }
        std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
        if (!prefab) {
            DebugUtil::Error("Prefab NO FOUND! Path:" + std::string(path));
            return nullptr;
        }
        return OpenFx<T>(prefab, args);
    }
    /// Closes (destroys) the effect of class T.
    template <class T> void CloseFx()
    {
        T* fx = OpenedFx<T>();
        if (fx == nullptr) {
            engine::Log::Error("Trying to close nonexistent fx.");
            return;
        }
        ForgetFx(std::type_index(typeid(T)));
        fx->Close();
    }
    /// Hides the effect of class T.
    template <class T> void HideFx()
    {
        if (T* fx = OpenedFx<T>()) {
            fx->Hide();
            return;
        }
        DebugUtil::Error("Trying to close nonexistent fx.");
    }
    /// Shows the effect of class T.
    template <class T> void Show()
    {
        if (T* fx = OpenedFx<T>()) {
            fx->Show();
            return;
        }
        DebugUtil::Error("Trying to close nonexistent fx.");
    }

    ENGINE_FIELDS_DERIVED(UIController, engine::Behaviour, _LoadingPanelPrefab, _LoadingWithBGPrefab)

private:
    template <class T> T* Generate(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* target)
    {
        engine::GameObject* go = engine::Instantiate(prefab, target);
        if (go == nullptr) {
            return nullptr;
        }
        T* component = go->GetComponent<T>();
        if (component == nullptr) {
            DebugUtil::Error(engine::Format("Component [{0}] not find.", engine::ShortTypeName<T>()));
            // A copy without its panel would stay on screen for good.
            go->SetActive(false);
            engine::Object::Destroy(go);
        }
        return component;
    }

    template <class T>
    T* OpenPageByPath(std::string_view path, const std::any& args, engine::Ref<UIPage>& current,
                      engine::Transform* parent, bool engineLog, bool fromAssets)
    {
        if (_PageDict.ContainsKey(std::type_index(typeid(T)))) {
            return OpenPageIn<T>(nullptr, args, current, parent, engineLog, {});
        }
        std::shared_ptr<engine::Prefab> prefab =
            fromAssets ? AssetLoader::Load<engine::Prefab>(path) : engine::Resources::Load<engine::Prefab>(path);
        if (!prefab) {
            const std::string message = "Prefab NO FOUND! Path:" + std::string(path);
            if (engineLog) {
                engine::Log::Error(message);
            } else {
                DebugUtil::Error(message);
            }
            return nullptr;
        }
        return OpenPageIn<T>(prefab, args, current, parent, engineLog, fromAssets ? prefab : nullptr);
    }

    template <class T>
    T* OpenPageIn(const std::shared_ptr<engine::Prefab>& prefab, const std::any& args, engine::Ref<UIPage>& current,
                  engine::Transform* parent, bool engineLog, std::shared_ptr<engine::Asset> request)
    {
        static_assert(std::is_base_of_v<UIPage, T>, "OpenPage needs a UIPage class");
        const std::type_index type(typeid(T));
        if (const engine::Ref<UIPage>* entry = _PageDict.Find(type); entry != nullptr && entry->Get() != nullptr) {
            UIPage* open = current.Get();
            if (open != nullptr && std::type_index(typeid(*open)) == type) {
                if (engineLog) {
                    engine::Log::Warning("Trying to show current window.");
                } else {
                    DebugUtil::Warning("Trying to show current window.");
                }
                return dynamic_cast<T*>(open);
            }
            UIPage* page = entry->Get();
            MoveToTop(type);
            if (open != nullptr) {
                open->Hide();
            }
            current = page;
            page->Open();
            return dynamic_cast<T*>(current.Get());
        }
        // A class whose page is gone (destroyed behind the stack's back) is opened anew.
        RemovePage(type);
        UIPage* old = current.Get();
        if (old != nullptr) {
            old->Hide();
        }
        T* page = GeneratePanel<T>(prefab, parent);
        if (page == nullptr) {
            // Nothing to show instead: the old page comes back.
            if (old != nullptr) {
                old->Show();
            }
            return nullptr;
        }
        page->request = std::move(request);
        current = page;
        _PageTypeList.push_back(type);
        _PageDict.Set(type, page);
        page->Init(args);
        page->Open();
        return dynamic_cast<T*>(current.Get());
    }

    template <class T>
    T* OpenWindowIn(const std::shared_ptr<engine::Prefab>& prefab, const std::any& arg, bool closeCurrentWin,
                    bool hideCurrentWin, bool clearFlag, std::shared_ptr<engine::Asset> request)
    {
        static_assert(std::is_base_of_v<UIWindow, T>, "OpenWindow needs a UIWindow class");
        UIPage* page = PageOrLog("No opened page, cannot open a window.");
        if (page == nullptr) {
            return nullptr;
        }
        if (closeCurrentWin || hideCurrentWin) {
            page->CloseCurrentWindow();
        }
        T* window = dynamic_cast<T*>(page->GetWindowByType(std::type_index(typeid(T))));
        if (window == nullptr || window->IsDestroying()) {
            window = GeneratePanel<T>(prefab, page->WindowRoot());
            if (window == nullptr) {
                return nullptr;
            }
            window->request = std::move(request);
            page->AddWindow(window, closeCurrentWin, hideCurrentWin, clearFlag);
        }
        window->Init(arg);
        window->Open();
        uiPanel = window;
        return window;
    }

    template <class T> T* OpenedFx() const
    {
        const engine::Ref<UIFx>* entry = _FxDict.Find(std::type_index(typeid(T)));
        return entry != nullptr ? dynamic_cast<T*>(entry->Get()) : nullptr;
    }

    std::shared_ptr<engine::Prefab> LoadTemplate(std::string_view path, bool fromAssets);
    UIPage* PageOrLog(std::string_view error) const;
    void MoveToTop(std::type_index type);
    void RemovePage(std::type_index type);
    void ForgetFx(std::type_index type);
    void ShowTopOfStack();
    void HideCurrentPageAndShowBelow();
    void BackToPageByTypeIndex(std::type_index t);
    static bool IsPageClass(const std::type_info& t);

    engine::Ref<UIPanel> uiPanel;
    engine::Ref<engine::Canvas> _uiCanvas;
    engine::Ref<UIPage> _CurrentPage;
    engine::Ref<UIPage> _CurrentTopPage;
    engine::OrderedMap<std::type_index, engine::Ref<UIPage>> _PageDict;
    engine::OrderedMap<std::type_index, engine::Ref<UIFx>> _FxDict;
    std::vector<std::type_index> _PageTypeList;
    std::vector<std::type_index> _FxTypeList;
    engine::Ref<engine::Transform> _UIContent;
    engine::Ref<engine::Transform> _uiSceenRoot;
    engine::Ref<engine::Transform> _gameRoot;
    engine::Ref<engine::Transform> _blockerRoot;
    engine::Ref<engine::Transform> _fxRoot;
    engine::Ref<engine::Transform> _uiTopRoot;
    engine::Ref<engine::Transform> _directionRoot;
    std::shared_ptr<engine::Prefab> _BlockerPrefab;
    engine::Ref<engine::GameObject> _Blocker;
    engine::Ref<engine::GameObject> _LoadingPanel;
    engine::Ref<engine::GameObject> _LoadingWithBG;
};
