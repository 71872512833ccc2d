/*
 * Runs the sign-in calendar window: it clones one cell per configured day, tracks which day is
 * selected, and shows a claim button or a countdown for it. InitWindow rebuilds the cells on each
 * opening and then settles the selection; after that, taps arrive as Event_SignIn_SelectDay, and
 * both taps and claims finish with UpdateItemsSelect and UpdateDown. Whether a day is claimed is
 * read from PlayerMgr each time, while _selectDay and _items are the window's own state. Pending
 * rewards belong to the cells, so the window flushes them before it drops the cells or closes.
 */
#include "screens/progression/shop/UISignInWindow.h"

#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/config/SignInConfigMgr.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/WindowBackKey.h"
#include "screens/progression/shop/UISignInWindowItem.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/widgets/MyButton.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UISignInWindow, UIWindow>("Tarnwood.UISignInWindow");

/// The day the marker belongs to.
constexpr int32_t kMarkerDay = 2;

void ShowIf(engine::GameObject* go, bool show)
{
    if (go != nullptr) {
        go->SetActive(show);
    }
}

engine::GameObject* ObjectOf(const engine::Component* component)
{
    return component != nullptr ? component->GetGameObject() : nullptr;
}

} // namespace

void UISignInWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    if (MyButton* close = _closeBtn.Get()) {
        close->onClick.Add(engine::Action<>(this, &UISignInWindow::OnCloseBtnClick));
    }
    if (MyButton* claim = _claimBtn.Get()) {
        claim->onClick.Add(engine::Action<>(this, &UISignInWindow::OnClaimBtnClick));
    }
    OnClose.Add(engine::Action<>(this, &UISignInWindow::OnClosing));
    EventDispatcher::Instance().AddListener(EnumEventType::Event_SignIn_SelectDay,
                                            EventHandler(this, &UISignInWindow::OnSelectDay));
    // The templates stay hidden as sources for cloning; InitWindow has to activate each copy it
    // makes from them.
    for (engine::GameObject* go : {ObjectOf(_normalItem.Get()), ObjectOf(_grandItem.Get()), _emptyGo.Get()}) {
        ShowIf(go, false);
    }
    ShowIf(ObjectOf(_group.Get()), false);
    // No cells exist yet, so ItemOfDay finds nothing and this call just hides the marker until
    // InitWindow places it.
    PlayDescAnim();
}

void UISignInWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

void UISignInWindow::OnDestroy()
{
    EventDispatcher::Instance().RemoveListener(EnumEventType::Event_SignIn_SelectDay,
                                               EventHandler(this, &UISignInWindow::OnSelectDay));
    // The wobble repeats without end and targets the marker, so it has to be stopped explicitly.
    _markerWobble.Kill();
}

void UISignInWindow::InitWindow(const std::any&)
{
    _isCloseWin = false;
    engine::Transform* parent = _rewardsGo.Get();
    // The marker rides on day 2's cell; it must not go with the old cells.
    if (engine::Transform* marker = _signInRedDotItem2.Get(); marker != nullptr && _bgImgRect.Get() != nullptr) {
        marker->SetParent(_bgImgRect.Get(), false);
    }
    // Rewards still pending are paid out while _items lists the old cells; after the clear the
    // window could no longer reach them.
    FlushRewards();
    _items.clear();
    if (parent != nullptr) {
        // Every child here is removed, spacers included, so the templates must not be placed under
        // this parent.
        for (int i = parent->ChildCount() - 1; i >= 0; --i) {
            engine::GameObject* child = parent->GetChild(i)->GetGameObject();
            // Out of the layout at once; the object goes at the end of the frame.
            child->SetActive(false);
            engine::Object::Destroy(child);
        }
    }
    const SignInConfigMgr& table = SignInConfigMgr::Instance();
    UISignInWindowItem* normal = _normalItem.Get();
    UISignInWindowItem* grand = _grandItem.Get();
    if (parent == nullptr || normal == nullptr || grand == nullptr) {
        engine::Log::Error("The sign-in window has no day templates or no parent for the days; the calendar is empty.");
    } else {
        for (int day : table.AllSignInDays()) {
            const auto row = table.GetSignInConfig(day);
            UISignInWindowItem* prototype = row != nullptr && row->isGrand ? grand : normal;
            engine::GameObject* copy = engine::Instantiate(prototype->GetGameObject(), parent);
            copy->SetActive(true);
            // The spacer is a child of the same parent but is not put in _items, so child indexes
            // and _items indexes drift apart after a grand day.
            if (row != nullptr && row->isGrand && _emptyGo.Get() != nullptr) {
                engine::Instantiate(_emptyGo.Get(), parent)->SetActive(true);
            }
            if (auto* item = copy->GetComponent<UISignInWindowItem>()) {
                item->InitData(row);
                _items.emplace_back(item);
            }
        }
    }
    PlayerMgr& player = PlayerMgr::Instance();
    // Starts at the latest signed-in day, or at the one after it when that is claimed: with 3
    // sign-ins, day 3 is selected while unclaimed and day 4 once it is claimed. Earlier unclaimed
    // days are not searched for; the player selects those by tapping.
    _selectDay = player.SignInTimes();
    if (IsClaimed(_selectDay)) {
        ++_selectDay;
    }
    PlayDescAnim();
    UpdateDown();
    UpdateItemsSelect();
}

UISignInWindowItem* UISignInWindow::ItemOfDay(int32_t day) const
{
    for (const auto& ref : _items) {
        if (UISignInWindowItem* item = ref.Get(); item != nullptr && item->Day() == day) {
            return item;
        }
    }
    return nullptr;
}

bool UISignInWindow::IsClaimed(int32_t day) const
{
    const auto& claimed = PlayerMgr::Instance().HasGainedSignInDays();
    return std::find(claimed.begin(), claimed.end(), day) != claimed.end();
}

void UISignInWindow::UpdateDown()
{
    const std::vector<int> days = SignInConfigMgr::Instance().AllSignInDays();
    const int32_t maxDay = days.empty() ? 0 : *std::max_element(days.begin(), days.end());
    const int32_t count = PlayerMgr::Instance().SignInTimes();
    engine::GameObject* claim = ObjectOf(_claimBtn.Get());
    engine::GameObject* group = ObjectOf(_group.Get());
    // With 3 sign-ins and a 7-day table, an unclaimed day 2 shows the claim button, day 5 shows
    // the countdown with 5 - 3 = 2 passed to SecondsToDayStart, and day 8 or a claimed day shows
    // neither. An empty table gives maxDay 0, which also hides both.
    if (_selectDay <= 0 || _selectDay > maxDay || IsClaimed(_selectDay)) {
        ShowIf(group, false);
        ShowIf(claim, false);
    } else if (_selectDay > count) {
        ShowIf(claim, false);
        ShowIf(group, true);
        if (DownTimeText* time = _timeText.Get()) {
            time->InitTime(ScreenText::SecondsToDayStart(_selectDay - count), {});
        }
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_group.Get());
    } else {
        ShowIf(claim, true);
        ShowIf(group, false);
    }
}

void UISignInWindow::UpdateItemsSelect()
{
    for (const auto& ref : _items) {
        if (UISignInWindowItem* item = ref.Get()) {
            if (item->Day() == _selectDay) {
                item->ShowSelect();
            } else {
                item->HideSelect();
            }
        }
    }
}

void UISignInWindow::OnSelectDay(const BaseEventArgs& args)
{
    const auto* day = dynamic_cast<const EventArgsOne<int>*>(&args);
    if (day == nullptr) {
        return;
    }
    _selectDay = day->param1;
    UpdateItemsSelect();
    UpdateDown();
}

void UISignInWindow::OnClaimBtnClick()
{
    if (UISignInWindowItem* item = ItemOfDay(_selectDay)) {
        item->GetReward();
    }
    // Moves past days claimed out of order: after claiming day 2 with 3 and 4 already claimed, the
    // selection goes 3, 4, 5. Running past the last day is allowed, since UpdateDown then hides
    // both controls.
    ++_selectDay;
    while (IsClaimed(_selectDay)) {
        ++_selectDay;
    }
    UpdateItemsSelect();
    UpdateDown();
    // Until day 2 is claimed the wobble is left running without a restart; afterwards this call
    // hides the marker.
    if (IsClaimed(kMarkerDay)) {
        PlayDescAnim();
    }
}

void UISignInWindow::OnCloseBtnClick()
{
    _isCloseWin = true;
    if (UIController* ui = UIController::Instance()) {
        ui->CloseWindowByType<UISignInWindow>();
    }
}

void UISignInWindow::OnClosing()
{
    FlushRewards();
}

void UISignInWindow::FlushRewards()
{
    // Copied: showing a reward may open windows, which must not change the list being walked.
    const std::vector<engine::Ref<UISignInWindowItem>> items = _items;
    for (const auto& ref : items) {
        if (UISignInWindowItem* item = ref.Get()) {
            item->FlushReward();
        }
    }
}

void UISignInWindow::PlayDescAnim()
{
    engine::Transform* marker = _signInRedDotItem2.Get();
    if (marker == nullptr) {
        return;
    }
    _markerWobble.Kill();
    // The sign-in count plays no part: the marker also shows on a day 2 that is still to come.
    const bool show = !IsClaimed(kMarkerDay) && ItemOfDay(kMarkerDay) != nullptr;
    marker->GetGameObject()->SetActive(show);
    if (!show) {
        return;
    }
    if (UISignInWindowItem* day2 = ItemOfDay(kMarkerDay)) {
        marker->SetParent(day2->GetTransform(), false);
        marker->SetAsLastSibling();
    }
    using namespace engine::tween;
    // Starting upright, one pass turns to -8 degrees and then across to 8, 0.8 seconds each; Yoyo
    // plays the pass back and forth until the sequence is killed.
    marker->SetLocalEulerAngles(engine::Vector3::zero);
    _markerWobble = Sequence::Create();
    _markerWobble
        .Append(LocalRotate(marker, engine::Vector3(0.0f, 0.0f, -kMarkerAngle), kMarkerSwing).SetEase(Ease::Linear))
        .Append(LocalRotate(marker, engine::Vector3(0.0f, 0.0f, kMarkerAngle), kMarkerSwing).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(marker);
}

} // namespace Tarnwood
