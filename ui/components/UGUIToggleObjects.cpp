#include "ui/components/UGUIToggleObjects.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"

namespace {

const auto kRegistration = engine::RegisterComponent<UGUIToggleObjects, engine::Behaviour>("UGUIToggleObjects")
                               .Method("Set", &UGUIToggleObjects::Set);

} // namespace

void UGUIToggleObjects::Awake()
{
    engine::Toggle* toggle = GetGameObject()->GetComponent<engine::Toggle>();
    if (toggle == nullptr) {
        return;
    }
    _toggle = toggle;
    Apply(toggle->IsOn());
    toggle->onValueChanged.Add(engine::Action<bool>(this, &UGUIToggleObjects::Set));
}

void UGUIToggleObjects::OnDestroy()
{
    if (engine::Toggle* toggle = _toggle.Get()) {
        toggle->onValueChanged.Remove(engine::Action<bool>(this, &UGUIToggleObjects::Set));
    }
}

void UGUIToggleObjects::Set(bool isOn)
{
    if (Enabled()) {
        Apply(isOn);
    }
}

void UGUIToggleObjects::Apply(bool isOn)
{
    for (const engine::Ref<engine::GameObject>& go : activate) {
        if (engine::GameObject* object = go.Get()) {
            object->SetActive(isOn);
        }
    }
    for (const engine::Ref<engine::GameObject>& go : deactivate) {
        if (engine::GameObject* object = go.Get()) {
            object->SetActive(!isOn);
        }
    }
}
