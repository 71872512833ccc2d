/*
 * Draws one level of the selected sniper chapter as a list cell and starts that level when
 * clicked. SetIndex is the way in: it places the cell, takes the chapter from the sub-window above
 * it and calls InitData, which looks up the row and derives state, rewards and tutorial step from
 * it. A click repeats the progress check, tests the daily limit, and then records the play and
 * switches the game procedure. The list may give a cell a new index at any time, so each filling
 * has to overwrite everything the previous entry left.
 */
#include "screens/lobby/UISniperLevelItem.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/config/ConstantConfig.h"
#include "game/config/ConstantMgr.h"
#include "game/config/SnipeStageMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/rules/SniperCtrl.h"
#include "platform/assets/AssetLoader.h"
#include "screens/lobby/ScreenText.h"
#include "screens/lobby/UISniperSubWindow.h"
#include "screens/lobby/battle/RewardCells.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UISniperLevelItem, ScrollRectItem>("Tarnwood.UISniperLevelItem");

void ShowIf(const engine::Ref<engine::GameObject>& go, bool show)
{
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(show);
    }
}

// Null when the parent is null or the path leads to no child, so callers can test the result once
// and skip that part of the cell.
template <class T> T* ChildComponent(engine::Transform* parent, const std::string& path)
{
    engine::Transform* child = parent != nullptr ? parent->Find(path) : nullptr;
    return child != nullptr ? child->GetGameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void UISniperLevelItem::Awake()
{
    _selfRect = GetGameObject()->GetRectTransform();
    // Both buttons share one handler, so a first attempt and a replay pass the same checks and
    // count against the same daily limit.
    for (const engine::Ref<MyButton>* button : {&_startBtn, &_startAgainBtn}) {
        if (MyButton* b = button->Get()) {
            b->onClick.Add(engine::Action<>(this, &UISniperLevelItem::OnStartBtnClick));
        }
    }
}

void UISniperLevelItem::OnDestroy()
{
    _guide.Dispose();
}

void UISniperLevelItem::SetIndex(int32_t value)
{
    _index = value;
    // Covers an index assigned before Awake has stored the rect.
    if (_selfRect.Get() == nullptr) {
        _selfRect = GetGameObject()->GetRectTransform();
    }
    if (ScrollRectEx* list = scroller()) {
        GetTransform()->SetLocalPosition(list->GetPosition(value));
    }
    // The chapter must be known before InitData, which uses it for both the row and the state.
    // Without a sub-window above, the cell keeps its earlier chapter, 0 at first.
    if (const UISniperSubWindow* window = GetComponentInParent<UISniperSubWindow>(true)) {
        _selectChapter = window->SelectChapter;
    }
    InitData();
}

bool UISniperLevelItem::IsReached() const
{
    // With a current level of 5, the cell at index 4 (level 5) is reached and the one at index 5
    // (level 6) is not. A closed chapter fails the first test.
    return UISniperSubWindow::IsChapterOpen(_selectChapter) &&
           UISniperSubWindow::CurrentLevel(_selectChapter) >= Level();
}

void UISniperLevelItem::InitData()
{
    _config = SnipeStageMgr::Instance().GetSnipeStageConfigByChapterLv(_selectChapter, Level());
    if (_config == nullptr) {
        engine::Log::Error("The sniper stage table has no level " + std::to_string(Level()) + " in chapter " +
                           std::to_string(_selectChapter) + "; its cell shows it locked.");
    }
    // A missing row counts as not reached, which shows the mask and the lock whatever the player's
    // progress is.
    const bool reached = _config != nullptr && IsReached();
    // Reached levels split in two: the one equal to the progress is current, the lower ones are
    // completed. At progress 5, level 5 is current and levels 1 to 4 are completed.
    const bool current = reached && UISniperSubWindow::CurrentLevel(_selectChapter) == Level();
    ShowIf(_mask, !reached);
    ShowIf(_lockNode, !reached);
    ShowIf(_curNode, current);
    ShowIf(_completeNode, reached && !current);
    if (MyTMP* title = _levelTitle.Get()) {
        title->SetText(ScreenText::Format(kTitleText, Level()));
    }
    InitRewardData();
    InitGuide();
}

std::vector<RewardConfigData> UISniperLevelItem::LevelRewards(const SnipeStageConfig& config)
{
    std::vector<RewardConfigData> rewards;
    rewards.push_back(
        RewardConfigData{RewardTypeEnum::Money, std::to_string(static_cast<int>(CoinType::money)), config.moneyReward});
    std::vector<RewardConfigData> content;
    KeyValueResolver::GetRewardConfigDataArray(config.rewardContent, content);
    // One slot is taken by the money, which leaves two. A row with four further rewards is logged
    // and cut to its first two, so the result never exceeds the three slots.
    if (static_cast<int32_t>(content.size()) > kRewardSlots - 1) {
        engine::Log::Error("The sniper level " + std::to_string(config.id) + " has " + std::to_string(content.size()) +
                           " rewards besides its money; its cell shows the first " + std::to_string(kRewardSlots - 1) +
                           ".");
        content.resize(static_cast<size_t>(kRewardSlots - 1));
    }
    rewards.insert(rewards.end(), content.begin(), content.end());
    return rewards;
}

void UISniperLevelItem::InitRewardData()
{
    engine::Transform* group = _rewardGroup.Get();
    if (group == nullptr) {
        return;
    }
    const std::vector<RewardConfigData> rewards =
        _config != nullptr ? LevelRewards(*_config) : std::vector<RewardConfigData>();
    // Walks all slots rather than just the rewards, so that slots filled for an earlier entry get
    // hidden. With money and one more reward, slots 0 and 1 are shown and slot 2 is switched off.
    for (int32_t slot = 0; slot < kRewardSlots; ++slot) {
        engine::Transform* item = group->Find("rewardItem_" + std::to_string(slot));
        if (item == nullptr) {
            continue;
        }
        const bool shown = slot < static_cast<int32_t>(rewards.size());
        item->GetGameObject()->SetActive(shown);
        if (!shown) {
            continue;
        }
        const RewardConfigData& reward = rewards[static_cast<size_t>(slot)];
        if (auto* bg = ChildComponent<engine::Image>(item, "rewardBg")) {
            bg->SetSprite(AssetLoader::Load<engine::Sprite>(RewardCells::BackgroundPath(reward.Type)));
        }
        if (auto* num = ChildComponent<MyTMP>(item, "rewardBg/numText")) {
            num->SetText(RewardCells::AmountText(reward));
        }
        if (auto* icon = ChildComponent<engine::Image>(item, "rewardBg/icon")) {
            const std::string path = RewardCells::IconPath(reward);
            icon->SetSprite(path.empty() ? nullptr : AssetLoader::Load<engine::Sprite>(path));
            // A reward without a picture disables the image, and a later one with a picture
            // enables it again. The native size comes from the sprite, so it is applied after the
            // sprite is set.
            icon->SetEnabled(icon->GetSprite() != nullptr);
            if (icon->GetSprite() != nullptr) {
                icon->SetNativeSize();
            }
        }
        if (engine::Transform* piece = item->Find("rewardBg/pieceIcon")) {
            piece->GetGameObject()->SetActive(reward.Type == RewardTypeEnum::WeaponPiece);
        }
    }
}

void UISniperLevelItem::InitGuide()
{
    MyButton* start = _startBtn.Get();
    // A cell that showed the first level can be reused for another one. Dropping the guide here
    // keeps a step armed for index 0 from appearing on the wrong level.
    if (_index != 0 || start == nullptr) {
        _guide.Dispose();
        return;
    }
    _guide.Arm(this, start->GetTransform(), GuideType::ClickJujiPlay_210, kGuideDelay, kGuideMaskSize);
}

void UISniperLevelItem::OnStartBtnGuide()
{
    MyButton* start = _startBtn.Get();
    GuideStepAtControl::EndStep(start != nullptr ? start->GetTransform() : nullptr, GuideType::ClickJujiPlay_210);
}

void UISniperLevelItem::OnStartBtnClick()
{
    // Runs before the checks, so a click that is refused below ends the tutorial step too.
    OnStartBtnGuide();
    if (_config == nullptr || !IsReached()) {
        ScreenText::Tip(kNotReachedTip);
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    const auto& constants = ConstantMgr::Config();
    // Without constants the limit is 0, so a play count of 0 already meets it and no game starts.
    // With a limit of 3, the plays at counts 0, 1 and 2 pass and the next click shows the tip.
    const int32_t limit = constants != nullptr ? constants->snipePlayNumLimit : 0;
    if (player.SnipePlayNum() >= limit) {
        ScreenText::Tip(kNoGamesLeftTip);
        return;
    }
    // Counted after both checks, so a refused click costs no play, and before the level is
    // entered, so leaving it early does not give the play back.
    player.AddSnipePlayNum(1);
    SniperCtrl::Instance().PlayDataLvs(_config->id);
    GameCtrl& game = GameCtrl::Instance();
    // Mode and stage are set before the procedure changes, so that entering the game finds the
    // chosen level in place.
    game.SetGameMode(GameMode::Snipe);
    game.SetCurrentStageTypeAndId(StageType::Snipe, _config->id);
    game.ChangeProcedure(GameProcedureState::EnterGame);
}

} // namespace Tarnwood
