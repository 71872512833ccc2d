/*
 * Runs a popup that scales in, closes by button or back key, and plays a pooled star effect when
 * an attribute upgrade is announced. _isCloseWin is set by the close button and by OnClose and
 * cleared by InitWindow; while it is set, Update asks for no further close. _starFx follows the
 * newest effect only.
 */
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindow.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/UISimpleSkeletonFx.h"
#include "core/events/EventArgs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "platform/assets/FxPrefabPath.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradePanel.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindowItem.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIWeaponUpgradeWindow, UIWindow>("Tarnwood.UIWeaponUpgradeWindow");

} // namespace

void UIWeaponUpgradeWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UIWeaponUpgradeWindow::OnCloseBtnClick));
    }
    // Covers closes that do not come through the close button, such as the one an upgrade row
    // requests when its gold runs short.
    OnClose.Add(engine::Action<>(this, &UIWeaponUpgradeWindow::MarkClosing));
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_Weapon_UpgradeAtt, EventHandler(this, &UIWeaponUpgradeWindow::UpgradeAtt));
    events.AddListener(EnumEventType::Event_Guide_End, EventHandler(this, &UIWeaponUpgradeWindow::OnGuideEnd));
}

void UIWeaponUpgradeWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UIWeaponUpgradeWindow::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_Weapon_UpgradeAtt,
                          EventHandler(this, &UIWeaponUpgradeWindow::UpgradeAtt));
    events.RemoveListener(EnumEventType::Event_Guide_End, EventHandler(this, &UIWeaponUpgradeWindow::OnGuideEnd));
}

void UIWeaponUpgradeWindow::InitWindow(const std::any&)
{
    // A window object that is opened again would otherwise go on ignoring the back key.
    _isCloseWin = false;
}

void UIWeaponUpgradeWindow::InitData(int) {}

void UIWeaponUpgradeWindow::InitCurStarGo(int curStar)
{
    for (size_t i = 0; i < _stars.size(); ++i) {
        if (engine::Image* star = _stars[i].Get()) {
            // With curStar 2, images 0 and 1 are lit and the rest dim; 0 dims them all, and a
            // count above the number of images lights them all.
            star->SetSprite(static_cast<int>(i) < curStar ? _lightStar : _dimStar);
        }
    }
}

void UIWeaponUpgradeWindow::UpgradeAtt(const BaseEventArgs& args)
{
    // The cast only checks the kind of event. The attribute itself is not read, so each one starts
    // the same effect.
    if (dynamic_cast<const EventArgsOne<WeaponAttType>*>(&args) != nullptr) {
        InitEffect();
    }
}

void UIWeaponUpgradeWindow::InitEffect()
{
    engine::Image* bg = _weaponBg.Get();
    if (bg == nullptr) {
        return;
    }
    auto* fx = BattleFxPool::Take<UISimpleSkeletonFx>(FxPrefabPath::fx_spine_weaponStarLvUp, bg->GetTransform());
    if (fx == nullptr) {
        return;
    }
    _starFx = fx;
    // The effect can end after the window has gone, so the callback holds references it tests
    // again instead of a bare this.
    const engine::Ref<UIWeaponUpgradeWindow> self(this);
    const engine::Ref<UISimpleSkeletonFx> played(fx);
    fx->Play([self, played] {
        UIWeaponUpgradeWindow* window = self.Get();
        // If a second upgrade comes while the first effect plays, _starFx already names the second
        // one; the first effect's end must not clear it.
        if (window != nullptr && window->_starFx.Get() == played.Get()) {
            window->_starFx = nullptr;
        }
    });
}

void UIWeaponUpgradeWindow::OnCloseBtnClick()
{
    // Set before the close request, so Update does not send another one from the back key.
    _isCloseWin = true;
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UIWeaponUpgradeWindow>();
    }
}

void UIWeaponUpgradeWindow::OnGuideEnd(const BaseEventArgs& args)
{
    PointAtCloseStep(args, _closeBtn.Get());
}

void UIWeaponUpgradeWindow::OnWeaponBtnGuideClick()
{
    EndCloseStep(_closeBtn.Get());
}

} // namespace Tarnwood
