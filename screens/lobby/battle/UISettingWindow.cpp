/*
 * Lets the player change the settings and writes each change straight to the player record. Awake
 * attaches the handlers, InitWindow fills the controls from the record, and from then on each
 * handler passes its control's value on, with the two sound handlers also switching the audio. In
 * battle mode the window holds the time scale at 0, and both OnCloseBtnClick and OnBackBtnClick
 * release it. The mode has no field of its own: the active state of the back button carries it.
 */
#include "screens/lobby/battle/UISettingWindow.h"

#include "core/util/ToolsUtil.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/ConstantMgr.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "platform/audio/AudioCtrl.h"
#include "screens/lobby/WindowBackKey.h"
#include "ui/animations/EffectAnimations.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyButton.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UISettingWindow, UIWindow>("Tarnwood.UISettingWindow");

void SetActive(const engine::Ref<MyButton>& button, bool active)
{
    if (MyButton* b = button.Get()) {
        b->GetGameObject()->SetActive(active);
    }
}

} // namespace

void UISettingWindow::Awake()
{
    OpenAnimation.push_back(std::make_shared<ScaleInOutAnimation>(
        _bgImgRect.Get(), 0.0f, 1.0f, engine::tween::Ease::OutQuint, UIAnimationSpeed::NORMAL));
    // Buttons that the template leaves unset are skipped, so the window also works with a reduced
    // set of controls.
    auto bind = [this](const engine::Ref<MyButton>& button, void (UISettingWindow::*method)()) {
        if (MyButton* b = button.Get()) {
            b->onClick.Add(engine::Action<>(this, method));
        }
    };
    bind(_closeBtn, &UISettingWindow::OnCloseBtnClick);
    bind(_gotoBtn, &UISettingWindow::OnGotoBtnClick);
    bind(_backBtn, &UISettingWindow::OnBackBtnClick);
    bind(_setDefaultSensitivityBtn, &UISettingWindow::OnSetDefaultSensitivityBtnClick);
    if (engine::Toggle* music = _soundOnBtn.Get()) {
        music->onValueChanged.Add(engine::Action<bool>(this, &UISettingWindow::OnSoundValueChanged));
    }
    if (engine::Toggle* sounds = _soundOnBtn_other.Get()) {
        sounds->onValueChanged.Add(engine::Action<bool>(this, &UISettingWindow::OnSoundOtherValueChanged));
    }
    if (engine::Toggle* vibrate = _vibrateOnBtn.Get()) {
        vibrate->onValueChanged.Add(engine::Action<bool>(this, &UISettingWindow::OnVibrateValueChanged));
    }
    if (engine::Dropdown* languages = _languageDrop.Get()) {
        // Each language is named in its own script, so the options read the same in every language.
        std::vector<std::string> names;
        LanguageCtrl* table = LanguageCtrl::Instance();
        for (int id : kLanguageOptionTextIds) {
            // A missing table still adds an empty entry per id, which keeps the option positions
            // equal to the language indices.
            names.push_back(table != nullptr ? table->GetLanguageById(id) : std::string());
        }
        languages->ClearOptions();
        languages->AddOptions(names);
        languages->onValueChanged.Add(engine::Action<int>(this, &UISettingWindow::OnLanguageChanged));
    }
    if (engine::InputField* name = _nameInput.Get()) {
        name->onValueChanged.Add(engine::Action<const std::string&>(this, &UISettingWindow::OnNameInputChanged));
    }
    if (engine::Slider* slider = _sensitivitySlider.Get()) {
        slider->onValueChanged.Add(engine::Action<float>(this, &UISettingWindow::OnSensitivityChanged));
    }
}

void UISettingWindow::InitWindow(const std::any& arg)
{
    _isCloseWin = false;
    // Just the presence of an argument counts, not its value: even a boxed false opens the lobby
    // mode.
    const bool battle = !arg.has_value();
    // This also stores the mode, because IsBattleMode reads the back button's active state when
    // the window closes.
    SetActive(_backBtn, battle);
    SetActive(_gotoBtn, battle);
    if (battle) {
        GameCtrl::Instance().SetTimeScale(0.0f);
    }
    PlayerMgr& player = PlayerMgr::Instance();
    // Read before the toggles are touched, since their handlers write to the same record; these
    // two fields keep the opening values.
    _isOn_music = player.IsVolumePlay();
    _isOn_vibrate = player.IsVibrate();
    if (engine::Toggle* music = _soundOnBtn.Get()) {
        music->SetIsOn(player.IsVolumePlay());
    }
    if (engine::Toggle* sounds = _soundOnBtn_other.Get()) {
        sounds->SetIsOn(player.IsVolumePlay_Other());
    }
    if (engine::Toggle* vibrate = _vibrateOnBtn.Get()) {
        vibrate->SetIsOn(player.IsVibrate());
    }
    if (engine::Dropdown* languages = _languageDrop.Get()) {
        languages->SetValue(player.Language());
    }
    if (engine::InputField* name = _nameInput.Get()) {
        name->SetText(player.PlayerName());
    }
    if (engine::Slider* slider = _sensitivitySlider.Get()) {
        // The range 0 to 1 applies when the constants are not available.
        engine::Vector2 range(0.0f, 1.0f);
        if (const auto& constants = ConstantMgr::Config()) {
            range = constants->sensitivityRange;
        }
        // The limits go in before the value, so that the value is not held to the limits of an
        // earlier range.
        slider->SetMinValue(range.x);
        slider->SetMaxValue(range.y);
        // std::clamp needs its low bound not to exceed its high one, hence the ordering of the two
        // ends. A range of (2, 0.5) is treated as 0.5 to 2, so a stored sensitivity of 3 becomes
        // 2.
        slider->SetValue(std::clamp(player.Sensitivity(), std::min(range.x, range.y), std::max(range.x, range.y)));
    }
}

void UISettingWindow::Update()
{
    if (!_isCloseWin && WindowBackKey::Pressed(this)) {
        OnCloseBtnClick();
    }
}

// Derives the mode from what InitWindow did to the back button. With no back button the answer is
// false, and closing then leaves the time scale alone.
bool UISettingWindow::IsBattleMode() const
{
    const MyButton* back = _backBtn.Get();
    return back != nullptr && back->GetGameObject()->ActiveSelf();
}

void UISettingWindow::Close()
{
    if (UIController* ui = UIController::getInstance()) {
        ui->CloseWindowByType<UISettingWindow>();
    }
}

void UISettingWindow::OnCloseBtnClick()
{
    _isCloseWin = true;
    GameCtrl& game = GameCtrl::Instance();
    // Time resumes only from an exact 0, so a different speed set while the window was open is
    // kept.
    if (IsBattleMode() && game.TimeScale() == 0.0f) {
        game.SetTimeScale(1.0f);
    }
    Close();
}

// Continue is the same as closing, including the return of the time scale to 1.
void UISettingWindow::OnGotoBtnClick()
{
    OnCloseBtnClick();
}

void UISettingWindow::OnBackBtnClick()
{
    _isCloseWin = true;
    GameCtrl& game = GameCtrl::Instance();
    // Set without the checks of OnCloseBtnClick, because this path leaves the battle whatever the
    // scale is. It comes before the procedure change so that the exit does not start with time
    // stopped.
    game.SetTimeScale(1.0f);
    Close();
    game.ChangeProcedure(GameProcedureState::AheadExitGame);
}

void UISettingWindow::OnSoundValueChanged(bool isOn)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetIsVolumePlay(isOn);
    // The value is read back from the record instead of taken from the toggle, so the audio
    // follows what was actually stored.
    AudioCtrl::Instance().SwitchBackguoundAudio(player.IsVolumePlay());
}

void UISettingWindow::OnSoundOtherValueChanged(bool isOn)
{
    PlayerMgr& player = PlayerMgr::Instance();
    player.SetIsVolumePlay_Other(isOn);
    AudioCtrl::Instance().SwitchOtherAudio(player.IsVolumePlay_Other());
}

void UISettingWindow::OnVibrateValueChanged(bool isOn)
{
    PlayerMgr::Instance().SetIsVibrate(isOn);
}

void UISettingWindow::OnLanguageChanged(int index)
{
    PlayerMgr::Instance().OnPlayerLanguageChanged(index);
}

void UISettingWindow::OnNameInputChanged(const std::string& name)
{
    // Runs on every edit, so the limit holds while typing. With 10 units and 2 for an ideograph,
    // five ideographs fill the name.
    const std::string cut = ToolsUtil::GetSubString(name, kNameLength);
    // The field is rewritten only when the cut changed something, and without notifying, since a
    // notification would call this handler again from inside itself.
    if (engine::InputField* input = _nameInput.Get(); input != nullptr && input->GetText() != cut) {
        input->SetTextWithoutNotify(cut);
    }
    PlayerMgr::Instance().OnPlayerNameChange(cut);
}

void UISettingWindow::OnSensitivityChanged(float value)
{
    PlayerMgr::Instance().SetSensitivity(value);
}

void UISettingWindow::OnSetDefaultSensitivityBtnClick()
{
    if (engine::Slider* slider = _sensitivitySlider.Get()) {
        // Moves the slider and leaves the saving to its listener, OnSensitivityChanged, so the
        // control and the record stay in step.
        slider->SetValue(kDefaultSensitivity);
    }
}

} // namespace Tarnwood
