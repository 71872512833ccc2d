#pragma once

#include "core/events/EventDispatcher.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <memory>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Sprite;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

class UISimpleSkeletonFx;
class UIWeaponUpgradeWindowItem;

/// The older attribute upgrade window (template UIPrefabPath::UI_WeaponUpgradeWindow): a weapon's icon, name and
/// stars over one attribute row per weapon attribute. The window receives no weapon (its initialisation sets
/// nothing); after any attribute upgrade it plays the star level-up effect over the weapon. Opened only by name.
class UIWeaponUpgradeWindow : public UIWindow
{
public:
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyButton> _closeBtn;
    /// The weapon's backdrop, parent of the star effect.
    engine::Ref<engine::Image> _weaponBg;
    engine::Ref<engine::Image> _icon;
    engine::Ref<MyTMP> _nameText;
    std::vector<engine::Ref<engine::Image>> _stars;
    std::vector<engine::Ref<UIWeaponUpgradeWindowItem>> _items;
    std::shared_ptr<engine::Sprite> _lightStar;
    std::shared_ptr<engine::Sprite> _dimStar;

    /// Adds the panel's scale-in, binds the close button and subscribes to the attribute upgrades and the tutorial.
    void Awake() override;
    /// The back key.
    void Update() override;
    /// Ends the subscriptions.
    void OnDestroy() override;
    void InitWindow(const std::any& arg) override;

    /// Does nothing.
    void InitData(int weaponId);
    /// Star i lit below `curStar`.
    void InitCurStarGo(int curStar);
    /// After an attribute upgrade: the star effect.
    void UpgradeAtt(const BaseEventArgs& args);
    /// The star level-up effect from the pool over the weapon, back to the pool when it has played.
    void InitEffect();
    void OnCloseBtnClick();
    /// After step 105: step 107 at the close button.
    void OnGuideEnd(const BaseEventArgs& args);
    /// Ends step 107 at the close button.
    void OnWeaponBtnGuideClick();

    bool IsCloseWin() const { return _isCloseWin; }
    /// The star effect playing, or null.
    UISimpleSkeletonFx* StarEffect() const { return _starFx.Get(); }

    ENGINE_FIELDS_DERIVED(UIWeaponUpgradeWindow, UIWindow, _bgImgRect, _closeBtn, _weaponBg, _icon, _nameText, _stars,
                          _items, _lightStar, _dimStar)

private:
    void MarkClosing() { _isCloseWin = true; }

    bool _isCloseWin = false;
    engine::Ref<UISimpleSkeletonFx> _starFx;
};

} // namespace Tarnwood
