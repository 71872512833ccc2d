/*
 * Plays the particle systems below a UI effect object and hands the object back to its pool when
 * its time is up. Awake caches the systems and their longest life; Init reads the arguments,
 * places the effect, sets the countdown and calls Play. Update runs the countdown and ends in
 * Stop, so each use from the pool needs its own Init to renew the time and the completion.
 */
#include "ui/effects/UIFxEffectModel.h"

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace MallowFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<UIFxEffectModel, UIFxModel>("MallowFramework.UIFxEffectModel")
                               .Method("Play", &UIFxEffectModel::Play)
                               .Method("Stop", &UIFxEffectModel::Stop);

template <class T> T Arg(const std::vector<std::any>& args, size_t index, T fallback)
{
    if (index < args.size()) {
        // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
        // match exactly: an int 3 given as the lifetime is not converted to float and yields the
        // fallback.
        if (const T* value = std::any_cast<T>(&args[index])) {
            return *value;
        }
    }
    return fallback;
}

} // namespace

void UIFxEffectModel::Awake()
{
    _rectTrans = GetGameObject()->GetRectTransform();
    InitData();
}

void UIFxEffectModel::InitData()
{
    if (!_particles.empty()) {
        return;
    }
    _maxt = 0.0f;
    for (engine::ParticleSystem* ps : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        _particles.emplace_back(ps);
        const float delay = ps->main.startDelay.constantMax;
        const float duration = ps->main.duration;
        const float lifetime = ps->main.startLifetime.constantMax;
        // With delay 0.5, duration 2 and lifetime 1, a system emitting over time counts 3.5, since
        // a particle may be born at the very end; one without a rate counts 0.5 + 2 = 2.5.
        const float life = ps->emission.rateOverTime.constantMax > 0.0f ? delay + duration + lifetime
                                                                        : delay + std::max(duration, lifetime);
        _maxt = std::max(_maxt, life);
    }
}

void UIFxEffectModel::Init(const std::vector<std::any>& args)
{
    engine::RectTransform* parent = Arg<engine::RectTransform*>(args, 0, nullptr);
    _callback = Arg<engine::Action<>>(args, 1, {});
    _isLoop = Arg<bool>(args, 2, false);
    const float lifetime = Arg<float>(args, 3, -1.0f);
    engine::Transform* t = GetTransform();
    if (parent != nullptr) {
        _parent = parent;
        t->SetParent(parent, false);
        t->SetLocalPosition(engine::Vector3::zero);
        t->SetLocalScale(engine::Vector3::one);
    }
    if (engine::RectTransform* rect = _rectTrans.Get()) {
        rect->SetAnchoredPosition(engine::Vector2::zero);
        rect->SetOffsetMin(engine::Vector2::zero);
        rect->SetOffsetMax(engine::Vector2::zero);
        rect->SetLocalScale(engine::Vector3::one);
    }
    InitData();
    // Only exactly -1 selects the computed life; another negative such as -2 becomes 0, which
    // Update takes as no countdown.
    _t = lifetime == -1.0f ? _maxt : std::max(0.0f, lifetime);
    Play();
}

void UIFxEffectModel::Play()
{
    for (const engine::Ref<engine::ParticleSystem>& ref : _particles) {
        if (engine::ParticleSystem* ps = ref.Get()) {
            ps->Clear(false);
            ps->Play(false);
        }
    }
}

void UIFxEffectModel::Update()
{
    if (_isLoop || _t <= 0.0f) {
        return;
    }
    _t -= engine::Time::DeltaTime();
    if (_t < 0.0f) {
        Stop();
    }
}

void UIFxEffectModel::Stop()
{
    // Taken out before the call, so a completion that itself calls Stop is not run a second time.
    engine::Action<> callback = std::move(_callback);
    _callback = {};
    engine::InvokeIfSet(callback);
    engine::PoolManager::Instance().Return(GetGameObject());
}

} // namespace MallowFramework
