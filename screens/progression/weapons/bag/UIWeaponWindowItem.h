#pragma once

#include "core/events/EventDispatcher.h"
#include "core/update/TimerEvent.h"
#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/lists/ScrollRectItem.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

class WeaponData;

/// One weapon cell of the older weapon bag window (template "Prefabs/UI/UIWeaponWindow/UIWeaponWindowItem"): the
/// weapon's icon on its frame, its name and stars (for a weapon that can be chosen), the equipped, selected and lock
/// marks, the piece mark of a locked weapon unlocked by pieces, and two badges (an upgrade arrow on an owned weapon,
/// a new mark on a locked one). Entry i of the list shows WeaponCtrl::CurWeaponTypeList[i]; a tap selects a weapon
/// that can be chosen and tells the window, or shows a tip.
class UIWeaponWindowItem : public ScrollRectItem
{
public:
    /// Seconds of real time after filling before the tutorial's weapon points at itself (step 203).
    static constexpr float kGuideDelay = 0.1f;
    /// Language id of the tip for a weapon that cannot be chosen.
    static constexpr int kCannotChooseTip = 72;

    /// The frame behind the icon.
    engine::Ref<engine::Image> _iconBg;
    /// The equipped mark.
    engine::Ref<engine::GameObject> _equipImg;
    /// The piece mark of a locked weapon unlocked by pieces.
    engine::Ref<engine::Image> _pieceImg;
    /// Present on the template, never filled here.
    engine::Ref<MyTMP> _pieceText;
    engine::Ref<engine::Image> _goldImg;
    engine::Ref<MyTMP> _goldText;
    engine::Ref<engine::Image> _moneyImg;
    engine::Ref<MyTMP> _moneyText;
    /// The selection mark.
    engine::Ref<engine::GameObject> _chooseImg;
    /// The weapon's name (shown for a weapon that can be chosen).
    engine::Ref<MyTMP> _nameText;
    /// The weapon's icon.
    engine::Ref<engine::Image> _icon;
    /// The star images, one per star level.
    std::vector<engine::Ref<engine::Image>> _stars;
    /// The lock mark and its padlock.
    engine::Ref<engine::GameObject> _lockImg;
    engine::Ref<engine::GameObject> _lockIconImg;
    /// A star reached and one not reached.
    std::shared_ptr<engine::Sprite> _lightStar;
    std::shared_ptr<engine::Sprite> _dimStar;
    /// The frame of a weapon that can be chosen, and of one that cannot.
    std::shared_ptr<engine::Sprite> _unlockBg;
    std::shared_ptr<engine::Sprite> _lockBg;
    /// The upgrade badge (bounces) and the new badge (sways).
    engine::Ref<engine::GameObject> _redDot_up;
    engine::Ref<engine::GameObject> _redDot_unlock;

    /// Takes the cell's own rectangle and button, binds the tap, subscribes to the weapon events and starts the
    /// badges' animations.
    void Awake() override;
    /// Ends the subscriptions, the animations and the tutorial timer.
    void OnDestroy() override;

    int32_t Index() const override { return _index; }
    /// Stores the entry, moves to its place in the list and fills the cell.
    void SetIndex(int32_t value) override;

    /// Shows the weapon of entry Index.
    void InitData();
    /// The stars: hidden for a weapon that cannot be chosen, else lit below the weapon's star level.
    void InitStars();
    /// The selection mark: the cell's weapon is the selected one.
    void OnWeaponSelect(const BaseEventArgs& args);
    /// The equipped mark and the piece mark, then the lock mark.
    void OnWeaponEquip(const BaseEventArgs& args);
    /// The lock mark and the frame.
    void InitLockImg();
    /// The upgrade badge on an owned weapon, the new badge on a locked one.
    void InitRedDot();
    /// The stars again, then the badges.
    void UpgradeAtt(const BaseEventArgs& args);
    /// Fills the cell again when the unlocked weapon is its own.
    void OnWeaponUnlock(const BaseEventArgs& args);
    /// Ends step 203; selects a weapon that can be chosen (with the choose sound and the window's select event), or
    /// shows tip 72.
    void OnSelfBtnClick();
    /// For the tutorial's weapon: step 203 points at the cell 0.1 s later, once step 202 is complete and while 203 is
    /// not.
    void InitGuide();
    /// Ends a pending step 203 and takes the spotlight off the cell (its window closes or hides).
    void EndGuide();
    /// Nothing.
    void InitIsHavePiece() {}
    void InitIsHaveGold() {}
    void InitIsHaveMoney() {}

    /// The weapon shown (null before an entry is set or for an entry past the list).
    const std::shared_ptr<WeaponData>& Data() const { return _data; }
    /// The cell's button.
    MyButton* SelfBtn() const { return _selfBtn.Get(); }
    /// The badges' animations.
    const engine::tween::Sequence& UpBadgeAnimation() const { return _upBadge; }
    const engine::tween::Sequence& NewBadgeAnimation() const { return _newBadge; }

    ENGINE_FIELDS_DERIVED(UIWeaponWindowItem, ScrollRectItem, _iconBg, _equipImg, _pieceImg, _pieceText, _goldImg,
                          _goldText, _moneyImg, _moneyText, _chooseImg, _nameText, _icon, _stars, _lockImg,
                          _lockIconImg, _lightStar, _dimStar, _unlockBg, _lockBg, _redDot_up, _redDot_unlock)

private:
    void ShowEquipAndPiece();

    engine::Ref<MyButton> _selfBtn;
    engine::Ref<engine::RectTransform> _selfRect;
    std::shared_ptr<WeaponData> _data;
    engine::tween::Sequence _upBadge;
    engine::tween::Sequence _newBadge;
    ArcadeFramework::TimerEventHandle _guideTimer;
};

} // namespace Tarnwood
