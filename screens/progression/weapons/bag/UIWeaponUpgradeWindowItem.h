#pragma once

#include "core/events/EventDispatcher.h"
#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class GameObject;
class Image;
class Slider;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

class UIFxFingerClick;
class WeaponData;

/// One attribute row of the upgrade panel and window (template
/// "Prefabs/UI/UIWeaponUpgradeWindow/UIWeaponUpgradeWindowItem"): the attribute's name, level and value, a bar, and a
/// button that raises the attribute by one level for money. The row's initialisation sets nothing, so a row knows its
/// weapon, attribute, prices and whether it may rise only when they are given to it (the public fields below); a row
/// without a weapon may not rise.
class UIWeaponUpgradeWindowItem : public engine::Behaviour
{
public:
    /// Seconds of real time before step 105 points at the button.
    static constexpr float kGuideDelay = 0.5f;
    /// The colours of a price the balance covers and of one it does not.
    static constexpr const char* kAffordableColor = "#7CCD36";
    static constexpr const char* kShortColor = "#DF2222";

    engine::Ref<MyTMP> _lvText;
    engine::Ref<MyTMP> _numText;
    /// The price on the button.
    engine::Ref<MyTMP> _moneyText;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Image> _nextFill;
    engine::Ref<MyButton> _moneyBtn;

    /// What the row raises and for how much (none until given).
    std::optional<Foundation::Long2> _gold;
    std::optional<Foundation::Long2> _money;
    std::shared_ptr<WeaponData> _data;
    WeaponAttType _attType = WeaponAttType::Attack;
    bool _isCanUp = false;
    bool _isMax = false;

    /// Finds "iconBg", "canUpGo" and "descText", binds the button and subscribes to the attribute upgrades.
    void Awake() override;
    /// Ends the subscription and the tutorial timer.
    void OnDestroy() override;

    /// Does nothing.
    void InitData(const std::shared_ptr<WeaponData>& data, WeaponAttType attType);
    /// Refreshes the price colour when another attribute was upgraded.
    void UpgradeAtt(const BaseEventArgs& args);
    /// The price, green when the money balance covers it, red when not (empty without a price).
    void InitBtnText();
    /// Ends step 105, then raises the attribute for money when the balance covers the price and the row may rise, or
    /// opens the shortage popup.
    void OnMoneyBtnClick();
    /// The same for gold, without the tutorial (bound to no control).
    void OnGoldBtnClick();
    /// The level-up effect over the row's icon, back to the pool when it ends.
    void PlayEffect();
    /// Step 105 at the button 0.5 s later while it is not complete.
    void InitGuide();
    /// Once per row: the finger and the highlight on the button.
    void MainTaskPlayToggle();
    void InitMainTask() { MainTaskPlayToggle(); }

    engine::Image* IconBg() const { return _iconBg.Get(); }
    engine::GameObject* CanUpGo() const { return _canUpGo.Get(); }
    MyTMP* DescText() const { return _descText.Get(); }

    ENGINE_FIELDS_DERIVED(UIWeaponUpgradeWindowItem, engine::Behaviour, _lvText, _numText, _moneyText, _slider,
                          _nextFill, _moneyBtn)

private:
    void Buy(CoinType coinType, const std::optional<Foundation::Long2>& price, bool closeUpgradeWindowOnJump);

    engine::Ref<engine::Image> _iconBg;
    engine::Ref<engine::GameObject> _canUpGo;
    engine::Ref<MyTMP> _descText;
    engine::Ref<UIFxFingerClick> _fingerClick;
    bool _mainTaskPlayed = false;
    ArcadeFramework::TimerEventHandle _guideTimer;
};

} // namespace Tarnwood
