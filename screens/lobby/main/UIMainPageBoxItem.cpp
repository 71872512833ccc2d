/*
 * Draws one treasure-box slot from player data and handles its press. InitData picks one of three
 * looks by comparing the slot's index with the number of held boxes, and keeps the chosen box and
 * its table row in _data and _config. InitHaveGoData then draws a held box from those two fields;
 * it runs again on the box events and when the countdown ends. Whether a box is finished is worked
 * out from the network clock at each question rather than stored, so drawing and pressing use the
 * same rule. InitData has to run before a press can open anything, since both fields start null.
 */
#include "screens/lobby/main/UIMainPageBoxItem.h"

#include "core/events/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/config/ConstantConfig.h"
#include "game/config/TreasureBoxMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/TreasureBoxHelper.h"
#include "game/services/NetworkClock.h"
#include "platform/assets/GameAudio.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/MainPageWidgets.h"
#include "screens/progression/shop/UIOpenTreasureBoxWindow.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/countdown/DownTimeText.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <cmath>

namespace Tarnwood {

namespace {

// Registration happens as a side effect of initialising this constant at program start; nothing
// else here refers to it.
const auto kRegistration =
    engine::RegisterComponent<UIMainPageBoxItem, engine::Behaviour>("Tarnwood.UIMainPageBoxItem");

/// "Chapter {0}".
constexpr int kChapterTextId = 41;
/// Where the state marks rest and how high they bob.
constexpr float kMarkRestY = 210.0f;
constexpr float kMarkTopY = 225.0f;

} // namespace

void UIMainPageBoxItem::Awake()
{
    if (MyButton* button = _selfBtn.Get()) {
        button->onClick.Add(engine::Action<>(this, &UIMainPageBoxItem::OnSelfBtnClick));
    }
    EventDispatcher& events = EventDispatcher::Instance();
    events.AddListener(EnumEventType::Event_TreasureBox_ReduceTime,
                       EventHandler(this, &UIMainPageBoxItem::OnReduceTime));
    events.AddListener(EnumEventType::Event_TreasureBox_Unlock, EventHandler(this, &UIMainPageBoxItem::OnUnlock));
    Bob(_unlockGo);
    Bob(_gainGo);
    Bob(_timeGo);
}

// The dispatcher is a shared instance that the slot does not own, so handlers left behind would
// point at a destroyed slot. Each removal repeats the object and method pair given in Awake; a
// listener added there needs its counterpart here.
void UIMainPageBoxItem::OnDestroy()
{
    EventDispatcher& events = EventDispatcher::Instance();
    events.RemoveListener(EnumEventType::Event_TreasureBox_ReduceTime,
                          EventHandler(this, &UIMainPageBoxItem::OnReduceTime));
    events.RemoveListener(EnumEventType::Event_TreasureBox_Unlock, EventHandler(this, &UIMainPageBoxItem::OnUnlock));
}

void UIMainPageBoxItem::Bob(const engine::Ref<engine::GameObject>& go)
{
    engine::GameObject* g = go.Get();
    if (g == nullptr) {
        return;
    }
    using namespace engine::tween;
    engine::Transform* t = g->GetTransform();
    LocalMoveY(t, kMarkRestY, 0.8f).SetEase(Ease::OutBack);
    _seq = Sequence::Create();
    // One cycle rises 15 units and comes back, 1.3 seconds each way. It ends at kMarkRestY, where
    // the next one begins, so restarting the loop causes no jump.
    _seq.Append(LocalMoveY(t, kMarkTopY, 1.3f).SetEase(Ease::OutBack))
        .Append(LocalMoveY(t, kMarkRestY, 1.3f).SetEase(Ease::OutBack))
        .SetLoops(-1, LoopType::Restart)
        .SetTarget(t);
}

void UIMainPageBoxItem::StopDescAnim()
{
    _seq.Kill();
}

// With two held boxes, indices 0 and 1 show boxes, index 2 shows the progress or an empty place,
// and index 3 is empty. All three looks are hidden first, so each path only has to switch on its
// own.
void UIMainPageBoxItem::InitData(int index)
{
    _index = index;
    SetShown(_haveGo, false);
    SetShown(_nextGo, false);
    SetShown(_noHaveGo, false);
    // The countdown of the slot's previous contents is stopped before _data changes, because its
    // end callback redraws from whatever _data holds at that moment.
    if (DownTimeText* time = _timeText.Get()) {
        time->DestoryTimer();
    }
    PlayerMgr& player = PlayerMgr::Instance();
    const auto& boxes = player.TreasureBoxDatas();
    const int held = static_cast<int>(std::min<size_t>(boxes.size(), PlayerMgr::kMaxTreasureBoxes));
    _data.reset();
    _config.reset();
    if (index < held) {
        _data = boxes[static_cast<size_t>(index)];
        if (const auto* row = TreasureBoxMgr::Instance().TreasureBoxDic().Find(_data->boxType); row != nullptr) {
            _config = *row;
        }
        // Covers both a type that is absent from the table and an entry that holds a null row.
        if (_config == nullptr) {
            engine::Log::Error("The treasure box of type " + std::to_string(static_cast<int>(_data->boxType)) +
                               " has no row in the box table: its slot shows empty.");
            // Clearing _data makes the slot behave as empty too: presses and box events test it
            // before doing anything with a box.
            _data.reset();
            SetShown(_noHaveGo, true);
            return;
        }
        SetShown(_haveGo, true);
        InitHaveGoData();
        return;
    }
    if (index == held) {
        const ConstantConfig& constants = MainPageTexts::Constants();
        // With a treasureBoxStartLv of 5, a GameNum of 3 gives 4 and leaves the slot empty, while
        // 4 gives 5 and shows the progress.
        if (player.GameNum() + 1 < constants.treasureBoxStartLv) {
            SetShown(_noHaveGo, true);
            return;
        }
        SetShown(_nextGo, true);
        const int progress = player.TreasureBoxProgressLvCount();
        if (engine::Slider* slider = _slider.Get()) {
            slider->SetValueWithoutNotify(
                MainPageTexts::Fill(static_cast<float>(progress), static_cast<float>(constants.treasureBoxPlayLv)));
        }
        if (MyTMP* text = _progressText.Get()) {
            text->SetText(std::to_string(progress) + "/" + std::to_string(constants.treasureBoxPlayLv));
        }
        return;
    }
    SetShown(_noHaveGo, true);
}

void UIMainPageBoxItem::InitHaveGoData()
{
    // The box events and the countdown callback can arrive at a slot that holds no box.
    if (_data == nullptr || _config == nullptr) {
        return;
    }
    const int nameId = _config->nameId;
    MainPageTexts::Show(_nameText.Get(), [nameId] { return MainPageTexts::LanguageFormat(nameId, ""); });
    if (engine::Image* icon = _icon.Get()) {
        switch (_data->boxType) {
        case TreasureBoxType::Gold:
            icon->SetSprite(_goldBoxSp);
            break;
        case TreasureBoxType::Silver:
            icon->SetSprite(_silverBoxSp);
            break;
        case TreasureBoxType::Normal:
            icon->SetSprite(_normalBoxSp);
            break;
        }
    }
    const std::string chapter = std::to_string(_data->chapter);
    MainPageTexts::Show(_chapterText.Get(),
                        [chapter] { return MainPageTexts::LanguageFormat(kChapterTextId, chapter); });
    // The start mark needs both conditions: this box has not begun, and no box of the player has.
    // Starting one box therefore changes the marks of the others.
    SetShown(_unlockGo, !_data->isBeginTime && !PlayerMgr::Instance().IsHaveBoxStartTime());
    if (!_data->isBeginTime) {
        SetShown(_gainGo, false);
        SetShown(_timeGo, false);
        return;
    }
    // Read once, so that the finished test and the remaining time below agree with each other.
    const double elapsed = Elapsed();
    const bool finished = elapsed >= static_cast<double>(_config->openTime);
    SetShown(_gainGo, finished);
    SetShown(_timeGo, !finished);
    if (!finished) {
        if (DownTimeText* time = _timeText.Get()) {
            // Rounding the elapsed time down rounds the remainder up. With an openTime of 60 and
            // 10.5 seconds elapsed, 50 is shown, so the countdown ends slightly late and its
            // callback finds the box finished. An unfinished box has at least 1 second left.
            const int left = _config->openTime - static_cast<int>(std::floor(elapsed));
            // The callback can outlive the slot, so it holds a Ref and checks it instead of
            // capturing the raw pointer.
            const engine::Ref<UIMainPageBoxItem> self(this);
            time->InitFormatTime("{0}", left, [self] {
                if (UIMainPageBoxItem* slot = self.Get()) {
                    slot->InitHaveGoData();
                }
            });
        }
    }
}

double UIMainPageBoxItem::Elapsed() const
{
    // The difference only means something once the box has begun, so callers check isBeginTime
    // first.
    return _data != nullptr ? (NetworkClock::Now() - _data->beginTime).TotalSeconds() : 0.0;
}

bool UIMainPageBoxItem::IsStarted() const
{
    return _data != nullptr && _data->isBeginTime;
}

bool UIMainPageBoxItem::IsFinished() const
{
    return IsStarted() && _config != nullptr && Elapsed() >= static_cast<double>(_config->openTime);
}

void UIMainPageBoxItem::OnReduceTime(const BaseEventArgs&)
{
    if (IsStarted() && !IsFinished()) {
        InitHaveGoData();
    }
}

// Every unfinished held box redraws, not just the one that began, because the start mark of the
// others depends on whether any box is running.
void UIMainPageBoxItem::OnUnlock(const BaseEventArgs&)
{
    if (_data != nullptr && !IsFinished()) {
        InitHaveGoData();
    }
}

void UIMainPageBoxItem::OnSelfBtnClick()
{
    // Runs before the checks for a box, so a press on the first slot ends its tutorial step even
    // when the slot holds nothing.
    if (_index == 0) {
        OnSelfBtnGuide();
    }
    if (_data == nullptr || _config == nullptr) {
        return;
    }
    if (IsFinished()) {
        // The rewards are worked out before the box is given up, so an empty result can return
        // with nothing changed.
        const std::vector<RewardConfigData> rewards =
            TreasureBoxHelper::Instance().GetBoxReward(_data->boxType, _data->chapter);
        if (rewards.empty()) {
            engine::Log::Error("The treasure box of type " + std::to_string(static_cast<int>(_data->boxType)) +
                               " of chapter " + std::to_string(_data->chapter) +
                               " gives no reward (check its box tables); it stays held.");
            return;
        }
        AudioCtrl::Instance().PlayMultipleSound(GameAudio::openChest, false, 1.0f);
        UIController* ui = UIController::Instance();
        if (auto* window = ui != nullptr
                               ? ui->OpenWindow<UIGainBoxRewardWindow>(UIPrefabPath::UI_GainBoxRewardWindow.str(),
                                                                       std::any(), false, false, false)
                               : nullptr) {
            window->InitRewards(rewards);
            window->SetBoxType(_data->boxType);
        }
        // The window grants the rewards; the box leaves the row (its event redraws the slots).
        const std::shared_ptr<PlayerTreasureBoxData> box = _data;
        // Passes a separate shared pointer, because a redraw goes through InitData, which resets
        // _data while this call may still be using the box.
        PlayerMgr::Instance().GainRewardTreasureBox(box);
        return;
    }
    // The finished case has returned above, so a started box here is still counting down and may
    // open its window. An unstarted one may do so only while no box has begun.
    if (IsStarted() || !PlayerMgr::Instance().IsHaveBoxStartTime()) {
        OpenBoxWindow();
    }
}

void UIMainPageBoxItem::OpenBoxWindow()
{
    AudioCtrl::Instance().PlayMultipleSound(GameAudio::Button_Click_Big, false, 1.0f);
    if (UIController* ui = UIController::Instance()) {
        // The argument holds a shared_ptr to PlayerTreasureBoxData, and the window has to cast it
        // back to exactly that type.
        ui->OpenWindow<UIOpenTreasureBoxWindow>(UIPrefabPath::UI_OpenTreasureBoxWindow.str(), std::any(_data), false,
                                                false, false);
    }
}

void UIMainPageBoxItem::OnSelfBtnGuide()
{
    GuideCtrl* guide = GuideCtrl::Instance();
    GuideCtrl::LowerControl(GetTransform());
    if (guide != nullptr) {
        guide->CloseGuideWindow();
    }
    // Picks the earlier unfinished step of the two and completes it only if the guide is showing
    // that very step. With 401 done and 403 open, a press during any other step completes nothing.
    PlayerMgr& player = PlayerMgr::Instance();
    GuideType step = GuideType::None;
    if (!player.IsCompleteGuide(GuideType::ClickFirstBox_401)) {
        step = GuideType::ClickFirstBox_401;
    } else if (!player.IsCompleteGuide(GuideType::ClickFirstBox_403)) {
        step = GuideType::ClickFirstBox_403;
    }
    if (step != GuideType::None && guide != nullptr && guide->CurGuideType() == step) {
        player.OverGuideType(step, true);
    }
}

} // namespace Tarnwood
