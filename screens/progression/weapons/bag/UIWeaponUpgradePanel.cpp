/*
 * Slides a sheet of attribute rows on and off the screen and holds the two guide helpers for step
 * 107 that the upgrade window also calls. InitData is the way in: it looks the weapon up, passes
 * it to the rows and starts the slide, and the back button reverses that slide and ends the guide
 * step. Both directions share _slide, so a new slide replaces the one still running.
 */
#include "screens/progression/weapons/bag/UIWeaponUpgradePanel.h"

#include "core/events/EventArgs.h"
#include "engine/resources/Registration.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/progression/weapons/bag/UIWeaponUpgradeWindowItem.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIWeaponUpgradePanel, engine::Behaviour>("Tarnwood.UIWeaponUpgradePanel");

} // namespace

void EndCloseStep(MyButton* button)
{
    engine::Transform* control = button != nullptr ? button->GetTransform() : nullptr;
    GuideCtrl::LowerControl(control);
    if (GuideCtrl* guide = GuideCtrl::Instance()) {
        guide->CloseGuideWindow();
    }
    PlayerMgr::Instance().OverGuideType(GuideType::ClickWeaponUpCloseBtn_107, true);
}

// Answers the end event of step 105, whichever row raised it; events with another payload type
// fail the cast and are ignored.
void PointAtCloseStep(const BaseEventArgs& args, MyButton* button)
{
    const auto* payload = dynamic_cast<const EventArgsOne<GuideType>*>(&args);
    GuideCtrl* guide = GuideCtrl::Instance();
    // The null tests come first because the later terms read the payload and the button. A hidden
    // button is refused, since the spotlight would point at nothing.
    if (payload == nullptr || payload->param1 != GuideType::ClickWeaponUpAttackBtn_105 || button == nullptr ||
        guide == nullptr || PlayerMgr::Instance().IsCompleteGuide(GuideType::ClickWeaponUpCloseBtn_107) ||
        !button->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    GuideCtrl::RaiseControl(button->GetTransform());
    guide->GuideClick(button->GetTransform(), GuideType::ClickWeaponUpCloseBtn_107, 20.0f, true, {});
}

void UIWeaponUpgradePanel::Awake()
{
    if (MyButton* back = _backBtn.Get()) {
        back->onClick.Add(engine::Action<>(this, &UIWeaponUpgradePanel::OnBackBtnClick));
    }
    EventDispatcher::Instance().AddListener(EnumEventType::Event_Guide_End,
                                            EventHandler(this, &UIWeaponUpgradePanel::OnGuideEnd));
}

void UIWeaponUpgradePanel::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Guide_End,
                                               EventHandler(this, &UIWeaponUpgradePanel::OnGuideEnd));
    // A slide still running must not go on moving the sheet of a destroyed panel.
    _slide.Kill();
}

void UIWeaponUpgradePanel::InitData(int weaponId)
{
    const std::shared_ptr<WeaponData> data = WeaponCtrl::Instance().GetWeaponData(weaponId);
    for (size_t i = 0; i < _items.size(); ++i) {
        if (UIWeaponUpgradeWindowItem* row = _items[i].Get()) {
            // Attribute values start at 1 while rows start at 0, so row 0 gets value 1.
            // InitMainTask does the reverse.
            row->InitData(data, static_cast<WeaponAttType>(static_cast<int>(i) + 1));
        }
    }
    DoBgAnim(true);
}

void UIWeaponUpgradePanel::DoBgAnim(bool isUp)
{
    engine::RectTransform* sheet = _panelBg.Get();
    if (sheet == nullptr) {
        return;
    }
    // Without this, a back press during the opening slide would leave two tweens moving one sheet.
    _slide.Kill();
    const engine::Vector2 shown(0.0f, 0.0f);
    const engine::Vector2 hidden(0.0f, kHiddenY);
    // The sheet jumps to the start of its path, so an interrupted slide does not continue from
    // where it stood. Going up, y runs from -1200 to 0.
    sheet->SetAnchoredPosition(isUp ? hidden : shown);
    _slide = engine::tween::AnchorPos(sheet, isUp ? shown : hidden, kSlideTime)
                 .SetEase(isUp ? engine::tween::Ease::OutCubic : engine::tween::Ease::InCubic)
                 .SetUpdate(true);
}

void UIWeaponUpgradePanel::OnBackBtnClick()
{
    DoBgAnim(false);
    EndCloseStep(_backBtn.Get());
}

void UIWeaponUpgradePanel::OnGuideEnd(const BaseEventArgs& args)
{
    PointAtCloseStep(args, _backBtn.Get());
}

void UIWeaponUpgradePanel::InitMainTask(WeaponAttType attType)
{
    const int index = static_cast<int>(attType) - 1;
    // Value 0 gives index -1, which must be rejected before the cast to size_t turns it into a
    // huge number.
    if (index >= 0 && static_cast<size_t>(index) < _items.size()) {
        if (UIWeaponUpgradeWindowItem* row = _items[static_cast<size_t>(index)].Get()) {
            row->MainTaskPlayToggle();
        }
    }
}

} // namespace Tarnwood
