/*
 * Shows one held bounty task and starts its stage or claims its reward. Each fill follows a chain
 * from the held task to its task row and on to its stage row, and keeps all three for the button
 * handlers. Playable tells whether the whole chain was found, and both handlers check it before
 * they read any link. Since a cell can be filled again for another entry, InitData sets each
 * visible part anew, including those the new task does not use.
 */
#include "screens/progression/tasks/UIOfferTaskWindowItem.h"

#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/config/OfferConfigMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/KeyValueResolver.h"
#include "game/services/Analytics.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindowItem.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/widgets/MyButton.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIOfferTaskWindowItem, ScrollRectItem>("Tarnwood.UIOfferTaskWindowItem");

void ShowIf(engine::GameObject* go, bool show)
{
    if (go != nullptr) {
        go->SetActive(show);
    }
}

} // namespace

void UIOfferTaskWindowItem::Awake()
{
    _selfRect = GetGameObject()->GetRectTransform();
    if (MyButton* play = _playBtn.Get()) {
        play->onClick.Add(engine::Action<>(this, &UIOfferTaskWindowItem::OnPlayBtnClick));
    }
    if (MyButton* gain = _gainBtn.Get()) {
        gain->onClick.Add(engine::Action<>(this, &UIOfferTaskWindowItem::OnGainBtnClick));
    }
}

void UIOfferTaskWindowItem::OnDestroy()
{
    _guide.Dispose();
}

void UIOfferTaskWindowItem::SetIndex(int32_t value)
{
    // The index is stored before the fill because InitData and InitGuide read it. Without a
    // scroller the cell stays where it is and is still filled.
    _index = value;
    if (ScrollRectEx* list = scroller()) {
        GetTransform()->SetLocalPosition(list->GetPosition(value));
    }
    InitData();
}

void UIOfferTaskWindowItem::InitData()
{
    auto& tasks = PlayerMgr::Instance().OfferTaskDatas();
    // The negative test comes first, so the cast to size_t below never wraps round to a huge
    // index.
    if (_index < 0 || _index >= static_cast<int32_t>(tasks.size())) {
        return;
    }
    _data = tasks[static_cast<size_t>(_index)];
    const OfferConfigMgr& offers = OfferConfigMgr::Instance();
    // Each lookup depends on the one before, so a missing link leaves the later ones null as well.
    // Assigning null also clears what the previous task left in the cell.
    _config = _data != nullptr ? offers.GetOfferTaskConfigById(_data->id) : nullptr;
    _stageConfig = _config != nullptr ? offers.GetOfferStageConfigById(_config->stageId) : nullptr;
    // Only the first broken link is logged: a missing task row makes the stage row null too, and
    // that would say nothing new. An empty entry in the list is not logged.
    if (_data != nullptr && _config == nullptr) {
        engine::Log::Error("The held bounty task " + std::to_string(_data->id) +
                           " has no row in the bounty task table; its cell offers neither play nor claim.");
    } else if (_config != nullptr && _stageConfig == nullptr) {
        engine::Log::Error("The bounty task " + std::to_string(_config->id) + " plays the stage " +
                           std::to_string(_config->stageId) +
                           ", which the bounty stage table does not have; its cell offers neither play nor claim.");
    }

    _rewardData = _config != nullptr ? KeyValueResolver::GetRewardConfigData(_config->reward) : RewardConfigData{};
    if (UIGainRewardWindowItem* reward = _rewardItem.Get()) {
        // A reward string that gives nothing leaves the slot empty.
        reward->GetGameObject()->SetActive(_rewardData.Type != RewardTypeEnum{});
        reward->InitData(_rewardData, -1);
    }

    const bool finished = _data != nullptr && _data->isFinish;
    // An unfinished task is set back to white explicitly, otherwise a reused cell would keep the
    // grey of a finished one.
    const engine::Color tint =
        finished ? engine::Color(kFinishedGrey, kFinishedGrey, kFinishedGrey, 1.0f) : engine::Color::white;
    if (engine::Image* iconBg = _iconBg.Get()) {
        iconBg->SetColor(tint);
    }
    if (engine::Image* icon = _icon.Get()) {
        icon->SetColor(tint);
        icon->SetSprite(_stageConfig != nullptr ? AssetLoader::Load<engine::Sprite>(
                                                      engine::Format("{0}{1}", TexturePath::stageType.str(),
                                                                     engine::EnumToString(_stageConfig->stageType)))
                                                : nullptr);
        // With no stage row, or no picture for its type, the image is turned off instead of
        // staying on without a sprite.
        icon->SetEnabled(icon->GetSprite() != nullptr);
    }

    // At most one of the two buttons shows. A finished task with a missing row still gets its
    // finished mark, but no claim button.
    const bool known = Playable();
    ShowIf(_playBtn.Get() != nullptr ? _playBtn->GetGameObject() : nullptr, known && !finished);
    ShowIf(_gainBtn.Get() != nullptr ? _gainBtn->GetGameObject() : nullptr, known && finished);
    ShowIf(_finishGo.Get(), finished);
    const bool hard = _config != nullptr && _config->degreeType == OfferDegreeType::Hard;
    ShowIf(_hardImg.Get(), hard);
    if (engine::Image* bg = _itemBg.Get()) {
        // Finished outranks hard: a finished hard task takes the finished background and keeps its
        // hard mark.
        bg->SetSprite(finished ? _finishSp : (hard ? _hardSp : _normalSp));
    }
    InitGuide();
}

void UIOfferTaskWindowItem::InitGuide()
{
    MyButton* play = _playBtn.Get();
    // A cell that was first and now shows another entry has to give up the tutorial step, so it is
    // disposed here and not merely left unarmed.
    if (_index != 0 || play == nullptr) {
        _guide.Dispose();
        return;
    }
    _guide.Arm(this, play->GetTransform(), GuideType::ClickJujiPlay_210, kGuideDelay, kGuideMaskSize);
}

void UIOfferTaskWindowItem::OnStartBtnGuide()
{
    MyButton* play = _playBtn.Get();
    GuideStepAtControl::EndStep(play != nullptr ? play->GetTransform() : nullptr, GuideType::ClickJujiPlay_210);
}

void UIOfferTaskWindowItem::OnPlayBtnClick()
{
    // Rules out null for the task and its stage row, both of which are read below.
    if (!Playable()) {
        return;
    }
    Analytics::Send("level", "join", engine::Format("bounty_{0}", _data->id));
    OnStartBtnGuide();
    GameCtrl& game = GameCtrl::Instance();
    // The mode, the task id and the stage are all set before the procedure changes, so that they
    // are in place when the game is entered.
    game.SetGameMode(GameMode::BountyQuest);
    game.SetOfferTaskId(_data->id);
    game.SetCurrentStageTypeAndId(_stageConfig->stageType, _stageConfig->id);
    game.ChangeProcedure(GameProcedureState::EnterGame);
}

void UIOfferTaskWindowItem::OnGainBtnClick()
{
    // Playable stands first because it rules out a null task before isFinish is read.
    if (!Playable() || !_data->isFinish) {
        return;
    }
    // The task goes with the claim below; keep what the window needs.
    const int id = _data->id;
    const std::string reward = _config->reward;
    // The window is opened before anything is claimed, so a failure to open costs the player
    // nothing and the claim can be tried again.
    UIController* ui = UIController::Instance();
    auto* window = ui != nullptr ? ui->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(),
                                                                      std::any(), false, false, false)
                                 : nullptr;
    if (window == nullptr) {
        engine::Log::Error("The reward window could not open; the bounty task " + std::to_string(id) +
                           " stays held with its reward.");
        return;
    }
    window->InitRewardContent(reward);
    window->SetDoubleWin();
    // The claim comes last. It changes the held tasks, which makes the tab refill its cells, so
    // this cell may show another task afterwards; that is why the id was copied and the members
    // are not read again.
    PlayerMgr::Instance().GainOfferTaskReward(id);
}

} // namespace Tarnwood
