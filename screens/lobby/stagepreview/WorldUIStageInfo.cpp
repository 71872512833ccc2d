/*
 * Fills and animates a stage panel that is reused through the pool. Awake binds the tap once, Init
 * dresses the panel for a stage each time it is taken, and Dispose clears it and hands it back.
 * Init settles _isCurrentStage, which then decides the colours, the background, the pulsing frame
 * and whether a tap starts the stage. Since one instance serves many stages, Init first ends what
 * the previous use left running.
 */
#include "screens/lobby/stagepreview/WorldUIStageInfo.h"

#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/config/ChapterConfigMgr.h"
#include "game/config/rows/StageConfig.h"
#include "game/player/PlayerMgr.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/TexturePath.h"
#include "screens/lobby/main/UIMainPage.h"
#include "ui/widgets/EventTriggerListener.h"
#include "ui/widgets/MyTMP.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<WorldUIStageInfo, engine::Behaviour>("Tarnwood.WorldUIStageInfo");

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown)
{
    // Unassigned nodes are skipped, so a template may leave some out.
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(shown);
    }
}

/// Shows `label`'s language text with `value` in place of {0}, again after every language change.
void ShowFormatted(MyTMP* label, int value)
{
    if (label == nullptr) {
        return;
    }
    // The action is kept by the label and runs again later, so it holds its own copy of the number
    // and a Ref that is checked on each run.
    label->SetFontAction(engine::Action<>([ref = engine::Ref<MyTMP>(label), value] {
        if (MyTMP* l = ref.Get()) {
            l->SetFormatText(std::to_string(value));
        }
    }));
}

} // namespace

void WorldUIStageInfo::Awake()
{
    _canvas = GetGameObject()->GetComponentInChildren<engine::Canvas>(true);
    if (engine::Image* bg = _img_bg.Get()) {
        // The handler sits on the background's listener, so it checks a Ref instead of capturing a
        // bare pointer. It carries no stage: OnBgClick reads whichever one is set when the tap
        // comes.
        const engine::Ref<WorldUIStageInfo> self(this);
        EventTriggerListener::Get(bg->GetGameObject())
            ->SetEventHandle(
                EnumTouchEventType::OnClick,
                OnTouchEventHandle([self](engine::GameObject*, engine::BaseEventData&, const std::vector<std::any>&) {
                    if (WorldUIStageInfo* info = self.Get()) {
                        info->OnBgClick();
                    }
                }));
    }
}

void WorldUIStageInfo::OnDestroy()
{
    // The tweens move the corner pieces and must not run on once the panel is gone.
    StopSelectFrame();
}

void WorldUIStageInfo::Init(std::shared_ptr<const StageConfig> stageConfig)
{
    if (engine::Canvas* canvas = _canvas.Get()) {
        canvas->SetWorldCamera(engine::Camera::Main());
    }
    _config = std::move(stageConfig);
    // Pulse and flag are reset before the early returns, so a reused panel given no stage or a
    // passed one neither pulses nor reacts to taps.
    StopSelectFrame();
    _isCurrentStage = false;
    if (_config == nullptr) {
        return;
    }
    PlayerMgr& player = PlayerMgr::Instance();
    if (player.IsStagePassed(_config->id, -1)) {
        SetShown(_node_passed, true);
        SetShown(_node_unpassed, false);
        return;
    }
    SetShown(_node_passed, false);
    SetShown(_node_unpassed, true);
    _isCurrentStage = player.CurrentStageId() == _config->id;
    SetShown(_node_select, _isCurrentStage);

    // Only these two labels need the chapter row. Without it the rest of the panel is still filled
    // in.
    if (const auto chapter = ChapterConfigMgr::Instance().GetChapterConfig(_config->chapter)) {
        ShowFormatted(_text_round.Get(), chapter->round);
        ShowFormatted(_text_chapter.Get(), chapter->uiChapter);
    } else {
        engine::Log::Error("The chapter " + std::to_string(_config->chapter) +
                           " has no row in the chapter table: the stage panel leaves out its round and chapter.");
    }
    if (engine::Image* icon = _img_icon.Get()) {
        // The sprite's path ends in the enumerator's name, so renaming a stage type also changes
        // which asset is loaded.
        icon->SetSprite(
            AssetLoader::Load<engine::Sprite>(TexturePath::stageType.str() + engine::EnumToString(_config->stageType)));
    }
    if (MyTMP* stage = _text_stage.Get()) {
        stage->SetText(_config->uiId);
    }

    const engine::Color& color = _isCurrentStage ? _color_enable : _color_disable;
    if (engine::Image* icon = _img_icon.Get()) {
        icon->SetColor(color);
    }
    // The mission caption only takes the colour here; its text is not set by this method.
    for (const engine::Ref<MyTMP>& text : {_text_stage, _text_mission}) {
        if (MyTMP* t = text.Get()) {
            t->SetColor(color);
        }
    }
    if (engine::Image* bg = _img_bg.Get()) {
        bg->SetSprite(_isCurrentStage ? _sprite_enableBg : _sprite_disableBg);
    }
    if (_isCurrentStage) {
        PlaySelectFrame();
    }
    // Turns the panel now instead of leaving it in its reset rotation until the next LateUpdate.
    FaceView();
}

void WorldUIStageInfo::Dispose()
{
    StopSelectFrame();
    _config = nullptr;
    _isCurrentStage = false;
    // Comes last, after the panel's own state is cleared, because from here on the pool may hand
    // the object out again.
    engine::PoolManager::Instance().Return(GetGameObject());
}

void WorldUIStageInfo::OnBgClick()
{
    // Passed stages stop here too, since Init leaves the flag false for them even if their id is
    // the current one.
    if (!_isCurrentStage || _config == nullptr) {
        return;
    }
    UIMainPage::StartStage(*_config);
}

void WorldUIStageInfo::LateUpdate()
{
    // Repeated every frame because the camera may be turning in a flight of StagePreviewCtrl.
    FaceView();
}

void WorldUIStageInfo::FaceView()
{
    if (engine::Camera* camera = engine::Camera::Main()) {
        // Copies the camera's direction instead of aiming at its position, so all panels stand
        // parallel to the view and to each other. Without a main camera the rotation stays as it
        // was.
        GetTransform()->SetForward(camera->GetTransform()->Forward());
    }
}

void WorldUIStageInfo::PlaySelectFrame()
{
    engine::Transform* root = _selectFrameRoot.Get();
    if (root == nullptr) {
        return;
    }
    // Resting places are read once, before any pulse has moved the corners. A killed pulse leaves
    // them part of the way out, and recording again from there would push the frame further
    // outwards with each use.
    if (!_recordedFrame) {
        _recordedFrame = true;
        for (int i = 0; i < root->ChildCount(); ++i) {
            engine::RectTransform* corner = root->GetChild(i)->GetGameObject()->GetRectTransform();
            // A child without a RectTransform still gets an entry, which keeps the list's indices
            // in step with the children.
            _selectFrameDefaultPos.push_back(corner != nullptr ? corner->AnchoredPosition() : engine::Vector2::zero);
        }
    }
    // Children added after the recording have no resting place and are left out; removed ones are
    // not looked up.
    const int count = std::min(root->ChildCount(), static_cast<int>(_selectFrameDefaultPos.size()));
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* corner = root->GetChild(i)->GetGameObject()->GetRectTransform();
        if (corner == nullptr) {
            continue;
        }
        const engine::Vector2 p = _selectFrameDefaultPos[static_cast<size_t>(i)];
        corner->SetAnchoredPosition(p);
        // Outwards means away from the anchored origin. A corner at (30, 40) has length 50 and
        // direction (0.6, 0.8), so the default offset of 30 takes it to (48, 64) and back. A
        // corner at the origin has no direction and stays put, which also avoids dividing by a
        // length of zero.
        const engine::Vector2 dir = p.Magnitude() > 0.00001f ? p.Normalized() : engine::Vector2::zero;
        _pulse.push_back(engine::tween::AnchorPos(corner, p + dir * _selectFrameOffset, _selectFrameAnimTime)
                             .SetLoops(-1, engine::tween::LoopType::Yoyo));
    }
}

void WorldUIStageInfo::StopSelectFrame()
{
    for (engine::tween::Tween& t : _pulse) {
        t.Kill();
    }
    // Emptied so that the next PlaySelectFrame, which only appends, starts from an empty list. The
    // corners stay where they stopped until that call puts them back.
    _pulse.clear();
}

} // namespace Tarnwood
