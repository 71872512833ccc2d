#pragma once

#include "core/types/GameTypes.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class GameObject;
class Image;
class Material;
class RectTransform;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The spotlight window of the tutorial (template "Prefabs/UI/UIGuideWindow/UIGuideWindow", pooled, under the UI
/// effect root): the screen darkened outside a round hole at a control, the step's hint and a bobbing finger. It
/// takes every touch outside the raised control. GuideCtrl owns and fills it.
class UIGuideWindow : public engine::Behaviour
{
public:
    /// Full-screen backdrop rectangle.
    engine::Ref<engine::RectTransform> _bg;
    /// The spotlight image; its material's vector "_Origin" holds the hole (z: the mask size).
    engine::Ref<engine::Image> _maskLightImg;
    /// The finger.
    engine::Ref<engine::GameObject> _fingerGo;
    /// The hint objects of the steps that have one (none for 101, 102, 208 and 301 to 304).
    engine::Ref<engine::GameObject> _103Go, _104Go, _105Go, _106Go, _107Go, _108Go, _109Go;
    engine::Ref<engine::GameObject> _201Go, _202Go, _203Go, _204Go, _205Go, _206Go, _207Go, _209Go, _210Go;
    engine::Ref<engine::GameObject> _401Go, _402Go, _403Go, _404Go, _405Go;

    /// Seconds the hole takes to close from the whole screen onto the control.
    static constexpr float kMaskTweenTime = 0.8f;
    /// The mask size the hole starts from when it closes in.
    static constexpr float kMaskStartSize = 300.0f;

    /// Takes a copy of the spotlight's material for this window and tells it the image's size.
    void Awake() override;
    /// Stops the hole's and the finger's tweens.
    void OnDisable() override;

    /// Shows step `type` at `btn`: only its hint (at the control's position, kept on screen), the backdrop at rest,
    /// the hole of `maskSize` at the control and, with `isNeedFinger`, the hole closing in from the whole screen
    /// over 0.8 s and the finger bobbing at the control above it; `callback` runs at once when given.
    void InitClickData(engine::Transform* btn, GuideType type, float maskSize, bool isNeedFinger,
                       engine::Action<> callback);

    /// The hint object of a step, or null when the step has none.
    engine::GameObject* HintOf(GuideType type) const;
    /// The window's own spotlight material.
    const std::shared_ptr<engine::Material>& MaskMaterial() const { return _maskLightMat; }
    /// The hole's current size ("_Origin".z).
    float MaskSize() const;

    ENGINE_FIELDS_DERIVED(UIGuideWindow, engine::Behaviour, _bg, _maskLightImg, _fingerGo, _103Go, _104Go, _105Go,
                          _106Go, _107Go, _108Go, _109Go, _201Go, _202Go, _203Go, _204Go, _205Go, _206Go, _207Go,
                          _209Go, _210Go, _401Go, _402Go, _403Go, _404Go, _405Go)

private:
    void SetMaskSize(float size);
    void KeepOnScreen(engine::GameObject* hint) const;

    std::shared_ptr<engine::Material> _maskLightMat;
    engine::tween::Sequence _sequenceFinger;
    engine::tween::Tween _maskTween;
};

} // namespace Tarnwood
