/*
 * Writes one fixed log line per click received, ignoring the event data, and keeps no state.
 */
#include "ui/components/ClickObject.h"

#include "engine/base/Log.h"
#include "engine/resources/Registration.h"

namespace {

const auto kRegistration = engine::RegisterComponent<ClickObject, engine::Behaviour>("ClickObject");

} // namespace

void ClickObject::OnPointerClick(engine::PointerEventData&)
{
    engine::Log::Info("Test Click");
}
