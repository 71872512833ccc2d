/*
 * Polls Escape each frame and quits through ConfirmQuit, which is also registered by name as a
 * method.
 */
#include "core/mallow/game/InputMgr.h"

#include "engine/input/Input.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Application.h"

namespace MallowFramework {

namespace {
const auto kRegistration = engine::RegisterComponent<InputMgr, engine::Behaviour>("MallowFramework.InputMgr")
                               .Method("ConfirmQuit", &InputMgr::ConfirmQuit);
}

void InputMgr::Update()
{
    // GetKey reports the held state, so the quit request can repeat on successive frames.
    if (engine::Input::GetKey(engine::KeyCode::Escape)) {
        ConfirmQuit();
    }
}

void InputMgr::ConfirmQuit()
{
    engine::Application::Quit();
}

} // namespace MallowFramework
