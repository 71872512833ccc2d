#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Ref.h"
#include "ui/panels/UIWindow.h"

#include <any>
#include <string>

namespace engine {
class Dropdown;
class InputField;
class RectTransform;
class Slider;
class Toggle;
} // namespace engine
class MyButton;

namespace Tarnwood {

/// The settings (template "Prefabs/UI/UISettingWindow/UISettingWindow"): music, other sounds and vibration, the
/// language, the player's name and the aim sensitivity, each written to the player record as it changes. Opened with
/// any argument in the lobby; opened with none from a battle, it pauses the game and offers continue and leave (the
/// early exit of the battle). Closing in a battle sets the time scale back to 1 when it is 0.
class UISettingWindow : public UIWindow
{
public:
    /// Longest name in name units (a CJK ideograph counts 2).
    static constexpr int kNameLength = 10;
    /// The sensitivity the reset button sets (clamped into the slider's range).
    static constexpr float kDefaultSensitivity = 1.0f;
    /// Language texts of the drop-down's options, in the record's language-index order.
    static constexpr int kLanguageOptionTextIds[] = {807, 808, 809};

    /// The panel, which scales in.
    engine::Ref<engine::RectTransform> _bgImgRect;
    engine::Ref<MyButton> _closeBtn;
    engine::Ref<engine::Dropdown> _languageDrop;
    /// Music.
    engine::Ref<engine::Toggle> _soundOnBtn;
    /// Other sounds.
    engine::Ref<engine::Toggle> _soundOnBtn_other;
    engine::Ref<engine::Toggle> _vibrateOnBtn;
    /// Continue (battle mode).
    engine::Ref<MyButton> _gotoBtn;
    /// Leave the battle (battle mode).
    engine::Ref<MyButton> _backBtn;
    engine::Ref<engine::InputField> _nameInput;
    engine::Ref<engine::Slider> _sensitivitySlider;
    engine::Ref<MyButton> _setDefaultSensitivityBtn;

    /// Adds the panel's scale-in, fills the language options and binds the controls.
    void Awake() override;
    /// Lobby mode with an argument, battle mode (paused) without; shows the record's values.
    void InitWindow(const std::any& arg) override;
    /// The back key.
    void Update() override;

    void OnCloseBtnClick();
    void OnGotoBtnClick();
    void OnBackBtnClick();
    void OnSoundValueChanged(bool isOn);
    void OnSoundOtherValueChanged(bool isOn);
    void OnVibrateValueChanged(bool isOn);
    void OnLanguageChanged(int index);
    void OnNameInputChanged(const std::string& name);
    void OnSensitivityChanged(float value);
    void OnSetDefaultSensitivityBtnClick();

    /// Whether closing has begun.
    bool IsCloseWin() const { return _isCloseWin; }
    /// The music and vibration settings as they were at opening.
    bool IsOnMusicAtOpening() const { return _isOn_music; }
    bool IsOnVibrateAtOpening() const { return _isOn_vibrate; }

    ENGINE_FIELDS_DERIVED(UISettingWindow, UIWindow, _bgImgRect, _closeBtn, _languageDrop, _soundOnBtn,
                          _soundOnBtn_other, _vibrateOnBtn, _gotoBtn, _backBtn, _nameInput, _sensitivitySlider,
                          _setDefaultSensitivityBtn)

private:
    bool IsBattleMode() const;
    void Close();

    bool _isOn_music = false;
    bool _isOn_vibrate = false;
    bool _isCloseWin = false;
};

} // namespace Tarnwood
