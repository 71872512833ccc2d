#pragma once

#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/effects/UIFxModel.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace MallowFramework {

/// A floating money text: shown 30 units above a world point, it fades in (0.1 s), then rises to 50 while fading
/// out (0.5 s), on game time, and goes back to its pool. The text is the plain text widget at child path "txt".
class UIMoneyFxModel : public UIFxModel
{
public:
    /// Caches its rectangle, the text and the text's start x.
    void Awake() override;
    /// Stops the animation.
    void OnDestroy() override;

    /// args[0] parent rectangle (RectTransform*), args[1] world position (engine::Vector3), args[2] the text
    /// (std::string). Without a parent or a position nothing is shown and the effect goes back to its pool.
    void Init(const std::vector<std::any>& args) override;

    /// Whether the text is on its way.
    bool IsRunning() const { return _isRuning; }
    /// The text widget (null without one).
    engine::Text* Label() const { return _txt.Get(); }

    ENGINE_FIELDS_INHERIT(UIMoneyFxModel, UIFxModel)

private:
    void Finish();

    engine::Ref<engine::RectTransform> _rectTrans;
    engine::Ref<engine::Text> _txt;
    engine::Ref<engine::RectTransform> _txtRectTrans;
    engine::Ref<engine::RectTransform> _parent;
    engine::Vector3 _woldPos;
    bool _isRuning = false;
    float _offsetX = 0.0f;
    engine::tween::Sequence _sequence;
};

} // namespace MallowFramework
