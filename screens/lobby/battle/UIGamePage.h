#pragma once

#include "core/events/EventArgs.h"
#include "core/types/GameTypes.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/panels/UIPage.h"

#include <any>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Slider;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {

class UIBossSlider;

/// The battle HUD (template "Prefabs/UI/UIGamePage/UIGamePage"), open for the whole of a battle. It mirrors the
/// battle model (ammunition, health, wave, kills of the wave, the boss's health) through its bindable values, turns
/// the battle's events into feedback and task progress (touch tip, kills, next wave, mission complete, scope state),
/// offers the grenade, medkit, scope and settings buttons, and hosts the battle's tutorial hooks: the slide hint
/// until the first touch, the grenade step on stage 3, and the start of the sniper tutorial.
class UIGamePage : public UIPage
{
public:
    /// The figure eight the slide hint's finger runs (local points, 350 units wide).
    static const std::vector<engine::Vector3>& FingerPath();
    /// Seconds per lap of the finger.
    static constexpr float kFingerLap = 2.0f;
    /// Seconds the health bar takes to a new value (game time).
    static constexpr float kBloodTweenTime = 0.2f;
    /// Timings of the wave and success tips (real time).
    static constexpr float kTipFadeTime = 0.375f;
    static constexpr float kTipHoldTime = 0.825f;
    static constexpr float kSuccessScaleTime = 0.2f;
    static constexpr float kSuccessHoldTime = 1.825f;
    /// Language texts: the stage labels (bounty, mission n, sniper c-l) and the touch tips (normal, sniper).
    static constexpr int kBountyLabelId = 100;
    static constexpr int kNormalLabelId = 109;
    static constexpr int kSnipeLabelId = 199;
    static constexpr int kTouchTipId = 108;
    static constexpr int kSnipeTouchTipId = 204;
    /// "Wave {0}/{1}" on the second next-wave image.
    static constexpr int kNextWaveTextId = 812;
    /// The sorting order the grenade button is raised to for its tutorial step.
    static constexpr int kGuideOrder = 51;

    engine::Ref<MyButton> _settingBtn;
    /// Stage label.
    engine::Ref<MyTMP> _levelTmp;
    /// Wave counter, current over total.
    engine::Ref<MyTMP> _waveNumText;
    /// Kills of the current wave over its enemies.
    engine::Ref<MyTMP> _killNumText;
    /// Where the head-shot and combo effects are placed.
    engine::Ref<engine::RectTransform> _shotFxNode;
    engine::Ref<engine::RectTransform> _comboFxNode;
    /// Backdrop of the wave and success tips.
    engine::Ref<engine::GameObject> _tipBg;
    /// The two next-wave images, shown one after the other.
    engine::Ref<engine::Image> _tipNext_1;
    engine::Ref<engine::Image> _tipNext_2;
    /// The mission-complete image.
    engine::Ref<engine::Image> _tipSuccess;
    /// Out-of-ammunition marker.
    engine::Ref<engine::GameObject> _outofbulletsGo;
    engine::Ref<UIBossSlider> _bossSlider;
    /// Head-shot icon, transparent from the start.
    engine::Ref<engine::Image> _headIcon;
    /// Player health bar and its text.
    engine::Ref<engine::Slider> _bloodSlider;
    engine::Ref<MyTMP> _bloodTmp;
    /// Equipped weapon.
    engine::Ref<engine::Image> _weaponIcon;
    engine::Ref<MyTMP> _weaponNameTmp;
    /// Ammunition text, magazine over reserve.
    engine::Ref<MyTMP> _bulletCurTmp;
    /// Touch tip and its text.
    engine::Ref<engine::GameObject> touchTipGo;
    engine::Ref<MyTMP> tipTmp;
    /// Grenade panel, button and count.
    engine::Ref<engine::GameObject> _grenadeBg;
    engine::Ref<MyButton> _grenadeBtn;
    engine::Ref<MyTMP> _grenadeNumText;
    /// Medkit panel, button and count.
    engine::Ref<engine::GameObject> _treatBg;
    engine::Ref<MyButton> _treatBtn;
    engine::Ref<MyTMP> _treatNumText;
    /// Opens the scope; its attention pulse runs until the first press ever.
    engine::Ref<MyButton> _openMirrorBtn;
    /// Scope-closed and scope-open faces of that button.
    engine::Ref<engine::GameObject> _closedMirrorFg;
    engine::Ref<engine::GameObject> _openedMirrorFg;
    /// The main HUD group.
    engine::Ref<engine::GameObject> _allGo;
    /// Slide-hint panel and its finger.
    engine::Ref<engine::GameObject> _huaDaoBg;
    engine::Ref<engine::Image> _huaDaoFinger;

    /// Binds the buttons and subscribes the battle's events.
    void Awake() override;
    /// Drops the touch listener, the events and the model bindings.
    void OnDestroy() override;
    /// The back key opens the settings while no window is open on the page.
    void Update() override;
    /// Builds the page for the current battle (the argument is not read).
    void InitPage(const std::any& args) override;
    /// UIPage::Hide, then the model bindings go and the boss bar is disposed.
    void Hide() override;

    void OnSettingBtnClick();
    void OnGrenadeBtnClick();
    void OnTreatBtnClick();
    void OnOpenMirrorBtnClick();

    void ShowTouchTips(const BaseEventArgs& args);
    void OnHeadShot(const BaseEventArgs& args);
    void OnBodyShot(const BaseEventArgs& args);
    void OnGrenadeKill(const BaseEventArgs& args);
    void ShowNextWave(const BaseEventArgs& args);
    void ShowMissionSuccess(const BaseEventArgs& args);
    void OnMirrorStateChanged(const BaseEventArgs& args);
    void OnGuideShowMirrorBtn(const BaseEventArgs& args);

    void OnPlayerBulletNumChanged(int value);
    void OnPlayerBloodChanged(float value);
    void OnEnemyNumChanged(int value);
    void OnWaveChanged(int value);

    /// Writes "cur/total"; with `checkEmpty`, both at 0 or less turns the text red and shows the marker for good.
    void SetBulletCurNum(int total, int cur, bool checkEmpty);
    void SetCurWaveKillNum(int max, int cur);
    void SetCurWave(int max, int cur);
    /// The health bar and text; a maximum of 0 or less takes both values from the model.
    void InitBloodSlider(float maxHp, float curHp);
    void UpdateGrenadeNumText();
    void UpdateTreatNumText();
    void UpdateMirrorState(bool opened);

    /// The health text: the shown health floored over the maximum as a float.
    static std::string BloodText(float maxHp, float shownHp);
    /// The task counters of a kill with a weapon of `type`, beyond the common ones (none for a shotgun).
    static std::vector<QuestType> WeaponKillQuests(WeaponType type);

    /// Whether the model bindings are in place.
    bool IsBound() const { return _bound; }
    /// Whether the first-touch listener waits.
    bool WaitsForFirstTouch() const { return _touchListening; }
    /// The running tip sequence (wave or success).
    const engine::tween::Sequence& TipSequence() const { return _sequence; }
    /// The scope button's attention pulse.
    const engine::tween::Tween& MirrorPulse() const { return _mirrorPulse; }

    ENGINE_FIELDS_DERIVED(UIGamePage, UIPage, _settingBtn, _levelTmp, _waveNumText, _killNumText, _shotFxNode,
                          _comboFxNode, _tipBg, _tipNext_1, _tipNext_2, _tipSuccess, _outofbulletsGo, _bossSlider,
                          _headIcon, _bloodSlider, _bloodTmp, _weaponIcon, _weaponNameTmp, _bulletCurTmp, touchTipGo,
                          tipTmp, _grenadeBg, _grenadeBtn, _grenadeNumText, _treatBg, _treatBtn, _treatNumText,
                          _openMirrorBtn, _closedMirrorFg, _openedMirrorFg, _allGo, _huaDaoBg, _huaDaoFinger)

private:
    void InitGuide();
    void BindModel();
    void DisposeValueEvent();
    void OnFirstTouchBegin(const engine::Vector2& pos);
    void RemoveTouchListener();
    void CountKill(bool headShot);
    void StartMirrorPulse();

    engine::tween::Sequence _sequence;
    engine::tween::Tween _bloodTween;
    engine::tween::Tween _fingerTween;
    engine::tween::Tween _mirrorPulse;
    engine::Color _bulletColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool _bound = false;
    bool _touchListening = false;
};

} // namespace Tarnwood
