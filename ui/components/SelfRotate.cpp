#include "ui/components/SelfRotate.h"

#include "engine/resources/Registration.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Oru {

namespace {

const auto kRegistration = engine::RegisterComponent<SelfRotate, engine::Behaviour>("Oru.SelfRotate");

} // namespace

void SelfRotate::Update()
{
    GetTransform()->Rotate(axis, speed * engine::Time::DeltaTime(), engine::Space::Self);
}

} // namespace Oru
