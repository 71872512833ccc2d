#pragma once

#include "core/base/Singleton.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <array>

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

/// The single-touch state of the screen and the screen-space geometry of UI rectangles, for hit tests of the older
/// framework. Overlay canvases (render mode 0) have screen pixels as world space; other canvases go through a camera.
/// Main thread only.
class InputWrapper : public Singleton<InputWrapper>
{
public:
    /// Whether exactly one finger touches the screen.
    bool IsTouchScreen() const;
    /// The screen position of the first touch as (x, y, 0), or (0, 0, 0) without touches.
    engine::Vector3 GetCursorPosition() const;
    /// The rectangle's world position; on a canvas that is not an overlay, its screen point through `camera`.
    engine::Vector3 GetSpacePos(const engine::RectTransform* rect, const engine::Canvas* canvas,
                                const engine::Camera* camera) const;
    /// The rectangle's four world corners; on a canvas that is not an overlay, their screen points through `camera`
    /// (the main camera when none is given).
    void GetSpaceCorners(const engine::RectTransform* rect, const engine::Canvas* canvas,
                         std::array<engine::Vector3, 4>& corners, const engine::Camera* camera = nullptr) const;
    /// The rectangle on the screen: its local rectangle scaled by its overall scale, placed at GetSpacePos.
    engine::Rect GetSpaceRect(const engine::Canvas* canvas, const engine::RectTransform* rect,
                              const engine::Camera* camera) const;
    /// Whether the screen point lies in the rectangle: the UI toolkit's own test through `camera`, or on an overlay
    /// canvas whether GetSpaceRect contains it.
    bool RectContainsScreenPoint(engine::Vector2 point, const engine::Canvas* canvas, const engine::RectTransform* rect,
                                 const engine::Camera* camera) const;

private:
    friend class Singleton<InputWrapper>;
    InputWrapper() = default;
};
