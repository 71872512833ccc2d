#include "ui/components/SetActiveEx.h"

#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"

namespace Vantry {

namespace {

const auto kRegistration = engine::RegisterComponent<SetActiveEx, engine::Behaviour>("Vantry.SetActiveEx")
                               .Method("SetActive", &SetActiveEx::SetActive);

} // namespace

void SetActiveEx::Awake()
{
    _localPosition = GetTransform()->LocalPosition();
}

void SetActiveEx::SetActive(bool active)
{
    GetTransform()->SetLocalPosition(active ? _localPosition : kHiddenPosition);
}

} // namespace Vantry
