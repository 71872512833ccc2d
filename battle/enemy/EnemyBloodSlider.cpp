/*
 * Drives a slider that Show switches on and Hide switches off with its game object. Init comes
 * first: it sets the maximum that Show divides by and finds the camera LateUpdate faces. Show only
 * moves the target and restarts the stay time; Update then eases the displayed value after it and
 * calls Hide once the delay is up.
 */
#include "battle/enemy/EnemyBloodSlider.h"

#include "engine/render/Camera.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Slider.h"

#include <algorithm>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<EnemyBloodSlider, engine::Behaviour>("Tarnwood.EnemyBloodSlider");

} // namespace

void EnemyBloodSlider::Init(float maxBlood)
{
    _maxBlood = maxBlood;
    _targetValue = 1.0f;
    _currentValue = 1.0f;
    Hide();
    engine::Camera* camera = engine::Camera::Main();
    _camTrans = camera != nullptr ? camera->GetTransform() : nullptr;
}

void EnemyBloodSlider::Show(float currentBlood)
{
    _currentStayTime = 0.0f;
    // 30 left of 120 gives 0.25. The fraction is not clamped here; WriteSlider limits what is
    // displayed.
    _targetValue = _maxBlood > 0.0f ? currentBlood / _maxBlood : 0.0f;
    if (!GetGameObject()->ActiveSelf()) {
        GetGameObject()->SetActive(true);
    }
}

void EnemyBloodSlider::Hide()
{
    // Drops an unfinished slide, so the next Show starts from the last health reported.
    _currentValue = _targetValue;
    WriteSlider(_currentValue);
    if (GetGameObject()->ActiveSelf()) {
        GetGameObject()->SetActive(false);
    }
}

bool EnemyBloodSlider::IsShown() const
{
    return GetGameObject()->ActiveSelf();
}

void EnemyBloodSlider::Update()
{
    if (_currentStayTime >= _hideDelay) {
        Hide();
        return;
    }
    const float dt = engine::Time::DeltaTime();
    _currentStayTime += dt;
    // With `_speed` 1 and a 0.02 s frame, a gap of 0.5 closes by 0.01. The clamp makes a very long
    // frame stop on the target instead of passing it.
    _currentValue += (_targetValue - _currentValue) * std::clamp(dt * _speed, 0.0f, 1.0f);
    WriteSlider(_currentValue);
}

void EnemyBloodSlider::LateUpdate()
{
    engine::Transform* camera = _camTrans.Get();
    if (!_faceCam || camera == nullptr) {
        return;
    }
    engine::Transform* t = GetTransform();
    t->SetForward(camera->Forward());
    const float distance = engine::Vector3::Distance(camera->Position(), t->Position());
    // With the default fields a distance of 5 gives 0.5, 30 gives 3 cut to 2, and 1 gives 0.1
    // raised to 0.2.
    const float scale = _baseDis != 0.0f ? std::min(std::max(distance / _baseDis, _scaleRange.x), _scaleRange.y) : 1.0f;
    t->SetLocalScale(engine::Vector3(scale, scale, scale));
}

void EnemyBloodSlider::WriteSlider(float value)
{
    if (engine::Slider* slider = _bloodSlider.Get()) {
        slider->SetValueWithoutNotify(std::clamp(value, 0.0f, 1.0f));
    }
}

} // namespace Tarnwood
