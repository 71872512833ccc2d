/*
 * Shows the boss's health as a bar, a trailing image and a text, driven by the change event of the
 * game model. Init fills everything to the maximum and subscribes; each change then passes through
 * OnBossHealthChange, which starts the trailing tween and sets the bar and text at once. The
 * _hasShow flag records the subscription, so Init and Dispose can be repeated without adding or
 * removing the handler twice.
 */
#include "screens/lobby/battle/UIBossSlider.h"

#include "engine/base/Action.h"
#include "engine/base/Format.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "game/flow/GameCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UIBossSlider, engine::Behaviour>("Tarnwood.UIBossSlider");

} // namespace

// 250 of 1000 gives 0.25, and health above the maximum gives 1. The negated comparison also
// catches a maximum that is not a number, which `maxHealth <= 0` would let through to the
// division.
float UIBossSlider::Share(float health, float maxHealth)
{
    if (!(maxHealth > 0.0f)) {
        return 0.0f;
    }
    return std::clamp(health / maxHealth, 0.0f, 1.0f);
}

std::string UIBossSlider::HealthText(float health, float maxHealth)
{
    if (!(maxHealth > 0.0f)) {
        return "0/0";
    }
    // Halves go to the even neighbour, as the default rounding mode does.
    const auto shown = static_cast<long long>(std::nearbyint(static_cast<double>(health)));
    return engine::Format("{0}/{1}", shown, maxHealth);
}

void UIBossSlider::Init()
{
    GameModel& model = GameCtrl::Instance().GameModel();
    if (model.CurrentStageType != StageType::Boss) {
        GetGameObject()->SetActive(false);
        return;
    }
    GetGameObject()->SetActive(true);
    // Drops the subscription of an earlier Init; without this each hit would be handled twice.
    Dispose();
    _hasShow = true;
    if (engine::Image* img = _animImg.Get()) {
        img->SetFillAmount(1.0f);
    }
    if (engine::Slider* slider = _slider.Get()) {
        slider->SetValue(1.0f);
    }
    // Must be set before the handler is added, because OnBossHealthChange measures against it.
    _maxHealth = model.BossMaxHealth;
    UpdateHealth(_maxHealth, _maxHealth);
    AddEvent();
}

void UIBossSlider::UpdateHealth(float currentHealth, float maxHealth)
{
    if (engine::Slider* slider = _slider.Get()) {
        slider->SetValue(Share(currentHealth, maxHealth));
    }
    if (MyTMP* text = _numText.Get()) {
        text->SetText(HealthText(currentHealth, maxHealth));
    }
}

void UIBossSlider::AddEvent()
{
    GameCtrl::Instance().GameModel().BossCurrentHealth.onValueChanged.Add(
        engine::Action<float>(this, &UIBossSlider::OnBossHealthChange));
}

void UIBossSlider::OnBossHealthChange(float currentHealth)
{
    // A hit beyond the remaining health can leave a negative value; -20 is shown as 0.
    const float health = std::max(currentHealth, 0.0f);
    PlayImgAnim(health);
    UpdateHealth(health, _maxHealth);
}

void UIBossSlider::PlayImgAnim(float currentHealth)
{
    // Two tweens would write the same fill amount in turn. The new one starts from the fill
    // reached so far: with a maximum of 1000, a hit down to 400 while the image stands at 0.8
    // moves it from 0.8 to 0.4.
    if (_animTweener) {
        _animTweener.Kill();
    }
    engine::Image* img = _animImg.Get();
    if (img == nullptr) {
        return;
    }
    _animTweener = engine::tween::To(
        img, [](engine::Image& i) { return i.FillAmount(); }, [](engine::Image& i, float v) { i.SetFillAmount(v); },
        Share(currentHealth, _maxHealth), _animTime);
}

void UIBossSlider::Dispose()
{
    if (!_hasShow) {
        return;
    }
    _hasShow = false;
    // The action is built from the same object and method as in AddEvent, which is how the event
    // finds the handler to remove.
    GameCtrl::Instance().GameModel().BossCurrentHealth.onValueChanged.Remove(
        engine::Action<float>(this, &UIBossSlider::OnBossHealthChange));
}

// The model belongs to GameCtrl and not to this component, so a handler left behind could be
// called on a destroyed bar.
void UIBossSlider::OnDestroy()
{
    Dispose();
}

} // namespace Tarnwood
