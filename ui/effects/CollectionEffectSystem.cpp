/*
 * Runs a timed burst of images that scatter around the effect and then fly into a target
 * rectangle. Control passes along a chain of delayed callbacks: MoveTo starts a repeating timer,
 * its ticks call Launch, Launch arms a timer for Fly, Fly's tween ends in Arrive, and the target's
 * pop ends in PopEnded, which raises the completion event or returns the object to its pool. The
 * links share _flightId: StopFlight raises it, so a callback holding an older number does nothing.
 * Sprite, image count and timings must be set before Play, which builds the images from them.
 */
#include "ui/effects/CollectionEffectSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Vector2.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "platform/audio/AudioCtrl.h"

#include <memory>
#include <string>

namespace MallowFramework {

namespace {

// Registration happens as a side effect of initialising this constant. Init and Reset are
// registered under string names, so renaming either method means checking those strings too.
const auto kRegistration =
    engine::RegisterComponent<CollectionEffectSystem, engine::Behaviour>("MallowFramework.CollectionEffectSystem")
        .Method("Init", &CollectionEffectSystem::Init)
        .Method("Reset", &CollectionEffectSystem::Reset);

} // namespace

std::string CollectionEffectSystem::ChildName(int index)
{
    return "Sub_" + std::to_string(index);
}

void CollectionEffectSystem::Awake()
{
    // Uses the settings held at this moment; Play runs Init again, so values set in between still
    // take effect.
    Init();
}

void CollectionEffectSystem::OnDisable()
{
    StopFlight();
}

// Resolved at call time: when the stored reference yields null, the effect's own rectangle takes
// its place and the images fly back to where they burst from.
engine::RectTransform* CollectionEffectSystem::Destination() const
{
    if (engine::RectTransform* destination = m_Destination.Get()) {
        return destination;
    }
    return GetGameObject()->GetRectTransform();
}

// Can run repeatedly, because CreateChild reuses the child already at an index. Lowering the count
// from 7 to 3 refreshes children 0 to 2 and leaves the other four untouched, which is why Play
// calls Reset first to hide them.
void CollectionEffectSystem::Init()
{
    for (int i = 0; i < m_ParticlesCount; ++i) {
        if (engine::GameObject* child = CreateChild(i)) {
            child->SetActive(false);
        }
    }
    if (m_PlayOnAwake) {
        MoveTo(Destination(), {});
    }
}

void CollectionEffectSystem::Play(engine::Transform* parent, const engine::Vector3& startP, engine::Action<> callBack,
                                  bool isOtherCamera)
{
    engine::Transform* t = GetTransform();
    // The parent comes first because a local startP is measured against it.
    if (parent != nullptr) {
        t->SetParent(parent, true);
    }
    if (isOtherCamera) {
        t->SetLocalPosition(startP);
    } else {
        t->SetPosition(startP);
    }
    t->SetLocalScale(engine::Vector3::one);
    // A pooled effect may still hold the listener of its previous use, which must not hear this
    // flight.
    m_OnPerParticleComplete.Clear();
    m_OnPerParticleComplete.Add(std::move(callBack));
    Reset();
    Init();
    MoveTo(Destination(), {});
}

void CollectionEffectSystem::Reset()
{
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        // Killed before the position is set, since a move still running would pull the child away
        // from the centre again.
        engine::tween::Kill(child);
        child->SetLocalPosition(engine::Vector3::zero);
        child->GetGameObject()->SetActive(false);
    }
}

engine::GameObject* CollectionEffectSystem::CreateChild(int nameIndex)
{
    engine::Transform* t = GetTransform();
    engine::GameObject* child = nullptr;
    // The lookup goes by child index, not by name, so any object parented to the effect counts as
    // an image.
    if (nameIndex >= 0 && nameIndex < t->ChildCount()) {
        child = t->GetChild(nameIndex)->GetGameObject();
    } else {
        child = engine::GameObject::CreateWithRectTransform(ChildName(nameIndex), t);
    }
    child->SetActive(true);
    auto* image = child->GetOrAddComponent<engine::Image>();
    image->SetSprite(m_BaseSprite);
    image->SetPreserveAspect(true);
    // Flying images never take the touches meant for the buttons below them.
    image->SetRaycastTarget(false);
    // Restores the sprite's own size before the factor is applied below, so repeated calls do not
    // compound it: with a factor of 1.5, a 100 by 80 sprite gives 150 by 120 each time.
    image->SetNativeSize();
    if (engine::RectTransform* rect = child->GetRectTransform()) {
        rect->SetAnchoredPosition(engine::Vector2(0.5f, 0.5f));
        rect->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
        rect->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
        rect->SetLocalPosition(engine::Vector3::zero);
        rect->SetLocalScale(engine::Vector3::one);
        rect->SetSizeDelta(rect->SizeDelta() * m_ParticlesSize);
    }
    // Checked first so that a reused child keeps its trail instead of gaining another at each
    // Init. If the template does not load, the image simply flies without one.
    if (child->GetComponentInChildren<engine::ParticleSystem>(true) == nullptr) {
        if (auto trail = engine::Resources::Load<engine::Prefab>(kTrailTemplate)) {
            if (engine::GameObject* made = engine::Instantiate(trail, child->GetTransform())) {
                made->GetTransform()->SetLocalPosition(engine::Vector3::zero);
                made->GetTransform()->SetLocalScale(engine::Vector3::one);
            }
        }
    }
    return child;
}

engine::RectTransform* CollectionEffectSystem::GetChild(int index) const
{
    engine::Transform* t = GetTransform();
    if (index < 0 || index >= t->ChildCount()) {
        return nullptr;
    }
    return t->GetChild(index)->GetGameObject()->GetRectTransform();
}

engine::Vector3 CollectionEffectSystem::GetRandomPoint() const
{
    // The sphere's z is dropped, so points lie on a flat disc and gather towards its middle. With
    // a range of 150, a unit offset of (0.6, -0.2, 0.5) moves the point by 90 in x and -30 in y.
    const engine::Vector3 offset = engine::Random::InsideUnitSphere() * m_DiffusionRange;
    const engine::Vector3 at = GetTransform()->Position();
    return engine::Vector3(at.x + offset.x, at.y + offset.y, at.z);
}

void CollectionEffectSystem::MoveTo(engine::RectTransform* pos, engine::Action<> OnPerParticleArrive)
{
    // Also raises _flightId, so the number captured below belongs to the new flight alone.
    StopFlight();
    _flying = true;
    if (m_ParticlesCount <= 0) {
        // Nothing flies: the flight ends at once rather than leaving its listener waiting for good.
        if (m_IsTargetResponse) {
            engine::SafeCall([this] { m_OnPerParticleComplete.Invoke(); });
            ReturnToPool();
        }
        return;
    }
    // Timers can outlast both objects, so the callbacks hold references that are checked on use
    // rather than raw pointers.
    const engine::Ref<CollectionEffectSystem> self(this);
    const engine::Ref<engine::RectTransform> target(pos);
    const uint64_t flight = _flightId;
    // Held through a pointer because a non-mutable lambda cannot change an int it captured by
    // copy. Successive ticks take 0, 1, 2 and so on as the image index.
    auto next = std::make_shared<int>(0);
    _streams.push_back(engine::rx::Interval(m_ExplosionQueuingTime, m_ParticlesCount)
                           .Subscribe([self, target, next, flight, OnPerParticleArrive](int64_t) {
                               CollectionEffectSystem* effect = self.Get();
                               if (effect != nullptr && effect->_flightId == flight) {
                                   effect->Launch((*next)++, target, OnPerParticleArrive);
                               }
                           }));
}

void CollectionEffectSystem::Launch(int index, const engine::Ref<engine::RectTransform>& pos,
                                    const engine::Action<>& onArrive)
{
    engine::RectTransform* image = GetChild(index);
    if (image == nullptr) {
        return;
    }
    image->GetGameObject()->SetActive(true);
    engine::tween::Move(image, GetRandomPoint(), m_ExplosionTime).SetUpdate(true);
    const engine::Ref<CollectionEffectSystem> self(this);
    const uint64_t flight = _flightId;
    // The wait grows with the index, which spreads the flights further apart than the bursts. With
    // the defaults, image 0 bursts at 0.05 s, leaves at 0.35 s and arrives at 0.85 s; image 6
    // bursts at 0.35 s, waits 0.3 + 0.6 s, leaves at 1.25 s and arrives at 1.75 s.
    _streams.push_back(engine::rx::Timer(m_ExplosionTime + m_MoveQueuingTime * static_cast<float>(index))
                           .Subscribe([self, index, pos, onArrive, flight] {
                               CollectionEffectSystem* effect = self.Get();
                               if (effect != nullptr && effect->_flightId == flight) {
                                   effect->Fly(index, pos, onArrive);
                               }
                           }));
}

void CollectionEffectSystem::Fly(int index, const engine::Ref<engine::RectTransform>& pos,
                                 const engine::Action<>& onArrive)
{
    engine::RectTransform* destination = pos.Get();
    if (destination == nullptr) {
        ReturnToPool();
        return;
    }
    engine::RectTransform* image = GetChild(index);
    if (image == nullptr) {
        return;
    }
    const engine::Ref<CollectionEffectSystem> self(this);
    const uint64_t flight = _flightId;
    // The target position is read once here, so a destination that moves during the flight is not
    // followed.
    engine::tween::Move(image, destination->Position(), m_MoveTime)
        .SetUpdate(true)
        .OnComplete([self, index, pos, onArrive, flight] {
            CollectionEffectSystem* effect = self.Get();
            if (effect != nullptr && effect->_flightId == flight) {
                effect->Arrive(index, pos, onArrive);
            }
        });
}

void CollectionEffectSystem::Arrive(int index, const engine::Ref<engine::RectTransform>& pos,
                                    const engine::Action<>& onArrive)
{
    engine::InvokeIfSet(onArrive);
    engine::RectTransform* destination = pos.Get();
    if (destination == nullptr) {
        ReturnToPool();
    } else {
        if (m_IsPlayGatherAudio && !m_GatherAudioName.empty()) {
            AudioCtrl::Instance().PlaySingleSound2D(m_GatherAudioName, false, 1.0f);
        }
        if (m_IsTargetResponse) {
            const engine::Ref<CollectionEffectSystem> self(this);
            const uint64_t flight = _flightId;
            // Shared by both callbacks so that a kill following normal completion is not mistaken
            // for a pop cut short.
            auto completed = std::make_shared<bool>(false);
            engine::tween::Sequence::Create()
                .Append(engine::tween::Scale(destination, engine::Vector3::one * 1.2f, 0.2f))
                .Append(engine::tween::Scale(destination, engine::Vector3::one, 0.1f))
                .SetUpdate(true)
                .SetTarget(destination)
                .OnComplete([self, index, flight, completed] {
                    *completed = true;
                    CollectionEffectSystem* effect = self.Get();
                    if (effect != nullptr && effect->_flightId == flight) {
                        effect->PopEnded(index);
                    }
                })
                .OnKill([self, flight, completed] {
                    // The destination went away during its pop.
                    CollectionEffectSystem* effect = self.Get();
                    if (!*completed && effect != nullptr && effect->_flightId == flight) {
                        effect->ReturnToPool();
                    }
                });
        }
    }
    // Back to the centre as well as hidden, because Launch starts its burst from wherever the
    // image stands.
    if (engine::RectTransform* image = GetChild(index)) {
        image->GetGameObject()->SetActive(false);
        image->SetLocalPosition(engine::Vector3::zero);
    }
}

// Only the first and last indices matter here. With a single image both tests hold, and the
// listener runs before the object goes back.
void CollectionEffectSystem::PopEnded(int index)
{
    if (index == 0) {
        // A failing listener must not keep the effect out of its pool.
        engine::SafeCall([this] { m_OnPerParticleComplete.Invoke(); });
    }
    if (index == m_ParticlesCount - 1) {
        ReturnToPool();
    }
}

void CollectionEffectSystem::ReturnToPool()
{
    // Must precede the return, so that no pending timer acts on an object already in the pool.
    StopFlight();
    engine::PoolManager::Instance().Return(GetGameObject());
}

void CollectionEffectSystem::StopFlight()
{
    // Disposing the streams stops the timers but not running tweens; the new number is what
    // silences their callbacks. Calling this with no flight under way does no harm.
    ++_flightId;
    _flying = false;
    for (engine::rx::Subscription& stream : _streams) {
        stream.Dispose();
    }
    _streams.clear();
}

} // namespace MallowFramework
