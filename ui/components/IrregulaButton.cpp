#include "ui/components/IrregulaButton.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace {

const auto kRegistration = engine::RegisterComponent<IrregulaButton, engine::Behaviour>("IrregulaButton");

} // namespace

void IrregulaButton::Awake()
{
    if (auto* image = GetGameObject()->GetComponent<engine::Image>()) {
        image->SetAlphaHitTestMinimumThreshold(kAlphaThreshold);
        return;
    }
    engine::Log::Error("IrregulaButton on \"" + GetGameObject()->Name() + "\" has no image to shape");
}
