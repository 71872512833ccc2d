#include "ui/countdown/UITransformAnimation.h"

#include "engine/base/Vector3.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

const auto kRegistration = engine::RegisterComponent<UITransformAnimation, engine::Behaviour>("UITransformAnimation");

using engine::Vector3;
using namespace engine::tween;

// A hop of `height` in `upTime`, down to `downY` in `downTime`, each with its squash, then a rest.
Sequence Hop(engine::Transform* t, float y0, float height, float upTime, float downY, float downTime, float rest)
{
    return Sequence::Create()
        .Append(LocalMoveY(t, y0 + height, upTime).SetEase(Ease::OutQuart))
        .Join(Scale(t, Vector3(0.8f, 1.2f, 1.0f), upTime))
        .Append(LocalMoveY(t, downY, downTime).SetEase(Ease::OutQuart))
        .Join(Scale(t, Vector3::one, downTime))
        .AppendInterval(rest)
        .SetLoops(-1, LoopType::Restart);
}

} // namespace

void UITransformAnimation::Awake()
{
    _sequence = Play(GetTransform(), _type);
}

Sequence UITransformAnimation::Play(engine::Transform* t, UITransformAnimationType type)
{
    if (t == nullptr) {
        return {};
    }
    const float y0 = t->LocalPosition().y;
    Sequence sequence;
    switch (type) {
    case UITransformAnimationType::Up:
        sequence = Hop(t, y0, 10.0f, 0.25f, y0 - 10.0f, 0.45f, 0.3f);
        break;
    case UITransformAnimationType::New:
        sequence = Sequence::Create()
                       .Append(Rotate(t, Vector3(0.0f, 0.0f, -8.0f), 0.8f).SetEase(Ease::Linear))
                       .Append(Rotate(t, Vector3(0.0f, 0.0f, 8.0f), 0.8f).SetEase(Ease::Linear))
                       .SetLoops(-1, LoopType::Yoyo);
        break;
    case UITransformAnimationType::RedDot:
        sequence = Hop(t, y0, 40.0f, 0.4f, y0, 0.5f, 1.0f);
        break;
    default:
        return {};
    }
    sequence.SetTarget(t);
    return sequence;
}

void UITransformAnimation::OnDestroy()
{
    _sequence.Kill();
}
