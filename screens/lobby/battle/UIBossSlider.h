#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Slider;
} // namespace engine
class MyTMP;

namespace Tarnwood {

/// The boss's health bar of the battle HUD, shown on boss stages only: the bar jumps to each new value, a filled image
/// trails it, and the text reads "current/maximum". It follows GameModel::BossCurrentHealth from Init to Dispose; a
/// maximum of 0 or less shows an empty bar and "0/0".
class UIBossSlider : public engine::Behaviour
{
public:
    /// The bar, which jumps to the new value.
    engine::Ref<engine::Slider> _slider;
    /// The filled image that trails the bar.
    engine::Ref<engine::Image> _animImg;
    /// The health text.
    engine::Ref<MyTMP> _numText;
    /// Seconds the trailing image takes.
    float _animTime = 0.3f;

    /// Hides the bar outside boss stages; on a boss stage shows it full, with the model's maximum, and subscribes.
    void Init();
    /// Sets the bar and the text for `currentHealth` of `maxHealth`.
    void UpdateHealth(float currentHealth, float maxHealth);
    /// Subscribes OnBossHealthChange to the model's boss health.
    void AddEvent();
    /// A new boss health: clamped to 0, the trailing image tweens there and the bar and text jump.
    void OnBossHealthChange(float currentHealth);
    /// Tweens the trailing image to `currentHealth`'s share of the maximum.
    void PlayImgAnim(float currentHealth);
    /// Unsubscribes when subscribed.
    void Dispose();
    void OnDestroy() override;

    /// Whether the bar follows the model.
    bool HasShow() const { return _hasShow; }
    /// The maximum the bar measures against.
    float MaxHealth() const { return _maxHealth; }
    /// The share of the maximum, 0 when the maximum is 0 or less.
    static float Share(float health, float maxHealth);
    /// The text: the health to the nearest whole number (halves to even) over the maximum as a float; "0/0" when the
    /// maximum is 0 or less.
    static std::string HealthText(float health, float maxHealth);

    ENGINE_FIELDS_DERIVED(UIBossSlider, engine::Behaviour, _slider, _animImg, _numText, _animTime)

private:
    bool _hasShow = false;
    float _maxHealth = 0.0f;
    engine::tween::Tween _animTweener;
};

} // namespace Tarnwood
