#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/detail/UiComponentVersion.h"

namespace engine {

class Canvas;

/// How a canvas scaler picks the scale factor.
enum class ScaleMode
{
    ConstantPixelSize = 0,   // `scaleFactor` as given
    ScaleWithScreenSize = 1, // the screen against the reference resolution
};
ENGINE_ENUM_NAMES(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

/// How ScaleWithScreenSize combines the width and height ratios.
enum class ScreenMatchMode
{
    MatchWidthOrHeight = 0, // blend (logarithmically) from the width ratio (0) to the height ratio (1)
    Expand = 1,             // the smaller ratio: the whole reference area stays visible
    Shrink = 2,             // the larger ratio: the reference area covers the screen
};
ENGINE_ENUM_NAMES(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

/// Sets the scale factor of the root canvas on the same object, so that the layout is written for one reference
/// resolution (1080 x 1920 portrait by default) and adapts to the screen. With MatchWidthOrHeight and a match of 0
/// a 1080-pixel-wide screen is always 1080 units wide; with 1 a 1920-pixel-high screen is 1920 units high. The
/// canvas's rect transform then measures the screen in these units. Runs before every UI update.
class CanvasScaler : public Behaviour
{
public:
    ScaleMode UiScaleMode() const { return uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { uiScaleMode = mode; }
    /// The resolution the layout is written for.
    const Vector2& ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(const Vector2& value) { referenceResolution = value; }
    ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode = mode; }
    /// 0 follows the width, 1 the height (clamped to 0..1).
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);
    /// The factor of ConstantPixelSize.
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value) { scaleFactor = value; }
    /// Sprite pixels per canvas unit at scale 1 (sliced borders and native sizes use it).
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit = value; }

    /// The scale factor for a screen (or camera viewport) of the given size in pixels.
    float ComputeScaleFactor(const Vector2& screenSize) const;
    /// Applies the scale factor to the canvas (the UI update calls it).
    void Handle();

    void OnEnable() override;
    void OnDisable() override;

    ENGINE_FIELDS_DERIVED(CanvasScaler, Behaviour, uiScaleMode, referenceResolution, screenMatchMode,
                          matchWidthOrHeight, scaleFactor, referencePixelsPerUnit)

private:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    detail::UiComponentMark mark_;
};

} // namespace engine
