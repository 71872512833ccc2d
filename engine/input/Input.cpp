#include "engine/input/Input.h"

#include "engine/input/InputFeed.h"
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

using input::detail::State;

int Input::TouchCount()
{
    return State().TouchCount();
}
Touch Input::GetTouch(int index)
{
    return State().GetTouch(index);
}
bool Input::TouchSupported()
{
    return State().touchSupported;
}
bool Input::MultiTouchEnabled()
{
    return State().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled)
{
    State().multiTouch = enabled;
}
bool Input::SimulateMouseWithTouches()
{
    return State().simulateMouseWithTouches;
}
void Input::SetSimulateMouseWithTouches(bool enabled)
{
    State().simulateMouseWithTouches = enabled;
}
bool Input::TouchesFromMouse()
{
    return State().touchesFromMouse;
}
void Input::SetTouchesFromMouse(bool enabled)
{
    State().touchesFromMouse = enabled;
}

Vector3 Input::MousePosition()
{
    return Vector3(State().MousePosition());
}
bool Input::GetMouseButton(int button)
{
    return State().MouseHeld(button);
}
bool Input::GetMouseButtonDown(int button)
{
    return State().MouseDown(button);
}
bool Input::GetMouseButtonUp(int button)
{
    return State().MouseUp(button);
}
Vector2 Input::MouseScrollDelta()
{
    return State().ScrollDelta();
}

bool Input::GetKey(KeyCode key)
{
    return State().KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key)
{
    return State().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key)
{
    return State().KeyUp(key);
}

bool Input::GetKey(std::string_view name)
{
    const auto key = State().KeyByName(name);
    return key && State().KeyHeld(*key);
}

bool Input::GetKeyDown(std::string_view name)
{
    const auto key = State().KeyByName(name);
    return key && State().KeyDown(*key);
}

bool Input::GetKeyUp(std::string_view name)
{
    const auto key = State().KeyByName(name);
    return key && State().KeyUp(*key);
}

bool Input::AnyKey()
{
    return State().AnyKey();
}
bool Input::AnyKeyDown()
{
    return State().AnyKeyDown();
}
const std::string& Input::InputString()
{
    return State().Text();
}

float Input::GetAxis(std::string_view axisName)
{
    return State().Axis(axisName, false);
}
float Input::GetAxisRaw(std::string_view axisName)
{
    return State().Axis(axisName, true);
}
void Input::ResetInputAxes()
{
    State().ResetAxes();
}

} // namespace engine

namespace engine::input {

using detail::State;

void BeginFrame(float unscaledDeltaSeconds)
{
    State().BeginFrame(unscaledDeltaSeconds);
}
void BeginFrame()
{
    State().BeginFrameMeasured();
}

void FeedTouch(int fingerId, TouchEvent event, float x, float y)
{
    State().FeedTouch(fingerId, event, x, y);
}
void FeedMouseButton(int button, bool down)
{
    State().FeedMouseButton(button, down);
}
void FeedMouseMove(float x, float y)
{
    State().FeedMouseMove(x, y);
}
void FeedScroll(float dx, float dy)
{
    State().FeedScroll(dx, dy);
}
void FeedKey(KeyCode key, bool down)
{
    State().FeedKey(key, down);
}
void FeedText(std::string_view utf8)
{
    State().FeedText(utf8);
}
void FeedFocusLost()
{
    State().FeedFocusLost();
}

void SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight)
{
    auto& state = State();
    state.screenWidth = std::max(1, pixelWidth);
    state.screenHeight = std::max(1, pixelHeight);
    state.windowWidth = windowWidth > 0 ? windowWidth : state.screenWidth;
    state.windowHeight = windowHeight > 0 ? windowHeight : state.screenHeight;
}

int ScreenWidth()
{
    return State().screenWidth;
}
int ScreenHeight()
{
    return State().screenHeight;
}
int WindowWidth()
{
    return State().windowWidth;
}
int WindowHeight()
{
    return State().windowHeight;
}

void SetTouchSupported(bool supported)
{
    State().touchSupported = supported;
}

void Reset()
{
    State() = detail::InputState();
#ifndef TARNWOOD_NO_SDL_INPUT
    detail::ResetSdlFingers();
#endif
}

} // namespace engine::input
