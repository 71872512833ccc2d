#pragma once

#include "core/events/EventArgs.h"
#include "core/types/GameTypes.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine
class MyTMP;

namespace Tarnwood {

/// The sniper tutorial's overlay (template "Prefabs/UI/UIGuideWindow/UISnipeModeGuide"): a pulsing press marker with
/// "press and hold" until the first touch begins, then "release" until that touch ends, which completes the steps,
/// ends the tutorial and removes the overlay. It only watches the touches; the battle acts on them as always.
class UISnipeModeGuide : public engine::Behaviour
{
public:
    /// The pulsing press marker.
    engine::Ref<engine::GameObject> _clickNode;
    /// The hint text.
    engine::Ref<MyTMP> _text_tips;
    /// Language texts of the two hints.
    int _pressTipsId = 950;
    int _releaseTipsId = 952;
    /// Slide hint (no step shows it).
    engine::Ref<engine::GameObject> _slideNode;
    engine::Ref<engine::Image> _slideFinger;
    int _slideTipsId = 951;
    /// Open-scope hint (no step shows it).
    engine::Ref<engine::GameObject> _openMirrorNode;
    engine::Ref<MyTMP> _text_openMirrorTips;
    int _openMirrorTipsId = 953;

    /// Stores the end callback, listens to the touches and event 57, and starts the press step.
    void Init(engine::Action<> onEndAction);
    /// Removes the listeners and destroys the overlay.
    void Dispose();
    void OnDestroy() override;

    void OnTouchBegin(engine::Vector2 pos);
    void OnTouchMove(engine::Vector2 pos);
    void OnTouchEnd(engine::Vector2 pos);
    void OnOpenMirror(const BaseEventArgs& args);

    void StartStep_Press();
    void EndStep_Press();
    void StartStep_Release();
    void EndStep_Release();
    void HideAll();
    /// The analytics "guide" with "join" or "finish" = the bare step number.
    static void SetStartEventPoint(GuideType type);
    static void SetEndEventPoint(GuideType type);

    ENGINE_FIELDS_DERIVED(UISnipeModeGuide, engine::Behaviour, _clickNode, _text_tips, _pressTipsId, _releaseTipsId,
                          _slideNode, _slideFinger, _slideTipsId, _openMirrorNode, _text_openMirrorTips,
                          _openMirrorTipsId)

private:
    void RemoveListeners();

    engine::Action<> _onEndAction;
    engine::tween::Tween _pulse;
    bool _listening = false;
    bool _ended = false;
};

} // namespace Tarnwood
