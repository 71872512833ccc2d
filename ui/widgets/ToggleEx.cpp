#include "ui/widgets/ToggleEx.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/controls/Toggle.h"

namespace {

const auto kRegistration = engine::RegisterComponent<ToggleEx, engine::Behaviour>("ToggleEx");

} // namespace

void ColorGraphic::SetColor(bool isOn) const
{
    if (engine::Graphic* target = graphic.Get()) {
        target->SetColor(isOn ? activeColor : unactiveColor);
    }
}

void GoActive::SetColor(bool isOn) const
{
    if (engine::GameObject* go = activeGo.Get()) {
        go->SetActive(isOn);
    }
    if (engine::GameObject* go = unactiveGo.Get()) {
        go->SetActive(!isOn);
    }
}

void TransformWH::SetColor(bool isOn)
{
    engine::RectTransform* rect = rectTransform.Get();
    if (rect == nullptr) {
        return;
    }
    tween_.Kill();
    tween_ = engine::tween::SizeDelta(rect, isOn ? activeWH : unactiveWH, kDuration).SetUpdate(true);
}

void ToggleEx::Awake()
{
    if (_isControlled) {
        return;
    }
    engine::Toggle* toggle = GetComponent<engine::Toggle>();
    if (toggle == nullptr) {
        return;
    }
    _toggle = toggle;
    toggle->onValueChanged.Add(engine::Action<bool>(this, &ToggleEx::OnToggleValueChange));
    OnToggleValueChange(toggle->IsOn());
}

void ToggleEx::OnDestroy()
{
    if (engine::Toggle* toggle = _toggle.Get()) {
        toggle->onValueChanged.Remove(engine::Action<bool>(this, &ToggleEx::OnToggleValueChange));
    }
}

void ToggleEx::OnToggleValueChange(bool isOn)
{
    for (const ColorGraphic& item : _colorGraphics) {
        item.SetColor(isOn);
    }
    for (const GoActive& item : _goActives) {
        item.SetColor(isOn);
    }
    for (TransformWH& item : _goWHs) {
        item.SetColor(isOn);
    }
}
