#pragma once

#include "engine/base/Action.h"
#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Interval.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Sprite;
class Transform;
} // namespace engine

namespace MallowFramework {

/// A burst of images that fly into a destination one after another (coins gathering into their counter).
///
/// Its images are its children "Sub_0", "Sub_1", ... each with an image of the base sprite and a trail
/// ("Prefabs/Effect/fx_rewardEffect"). A flight, on real time, for image i (0-based), with burst gap Qe, burst time
/// E, move wait Qm and flight time M, counted from Play: the image bursts out to a random point within
/// `DiffusionRange` at (i + 1)·Qe, flies to the destination at (i + 1)·Qe + E + i·Qm and arrives M later, where the
/// gathering sound plays and the destination pops (1.2 times in 0.2 s, back in 0.1 s). When the first image's pop
/// ends the completion event is raised; when the last one's ends the effect goes back to its pool. A destination
/// that is destroyed meanwhile sends the effect back to its pool at the next step of any image, without completion.
/// Without `IsTargetResponse` there is no pop, no completion and no return.
class CollectionEffectSystem : public engine::Behaviour
{
public:
    /// Name of image i's object.
    static std::string ChildName(int index);
    /// The template of an image's trail.
    static constexpr const char* kTrailTemplate = "Prefabs/Effect/fx_rewardEffect";

    /// Editor flag, not read at run time.
    bool m_TestMode = false;
    /// Raised when the first image's pop ends.
    engine::Event<> m_OnPerParticleComplete;

    /// Prepares the images (once, when the component first becomes active).
    void Awake() override;
    /// Ends a running flight (its timers and moves).
    void OnDisable() override;

    /// Makes the images for `ParticlesCount` (hidden), and starts a flight when `PlayOnAwake`.
    void Init();
    /// Places the effect under `parent` at `startP` (local when `isOtherCamera`, else world) and flies its images
    /// into `Destination`; `callBack` becomes the completion event's only listener.
    void Play(engine::Transform* parent, const engine::Vector3& startP, engine::Action<> callBack, bool isOtherCamera);
    /// Flies the images into `pos`; `OnPerParticleArrive` (may be empty) hears each arrival.
    void MoveTo(engine::RectTransform* pos, engine::Action<> OnPerParticleArrive);
    /// Image `nameIndex`'s object (the existing child at that index, or a new one), shown, with its picture and
    /// trail.
    engine::GameObject* CreateChild(int nameIndex);
    /// The rectangle of child `index`, or null past the last child.
    engine::RectTransform* GetChild(int index) const;
    /// A random point of the burst: within `DiffusionRange` of the effect in x and y, at its z.
    engine::Vector3 GetRandomPoint() const;
    /// Hides every child back at the effect's centre.
    void Reset();

    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool value) { m_PlayOnAwake = value; }
    /// Where the images fly: the destination set, else the effect's own rectangle.
    engine::RectTransform* Destination() const;
    void SetDestination(engine::RectTransform* value) { m_Destination = value; }
    /// Seconds of each image's burst move.
    float ExplosionTime() const { return m_ExplosionTime; }
    void SetExplosionTime(float value) { m_ExplosionTime = value; }
    /// Seconds of each image's flight to the destination.
    float MoveTime() const { return m_MoveTime; }
    void SetMoveTime(float value) { m_MoveTime = value; }
    /// Radius of the burst in world units.
    float DiffusionRange() const { return m_DiffusionRange; }
    void SetDiffusionRange(float value) { m_DiffusionRange = value; }
    /// The picture of every image.
    const std::shared_ptr<engine::Sprite>& BaseSprite() const { return m_BaseSprite; }
    void SetBaseSprite(std::shared_ptr<engine::Sprite> value) { m_BaseSprite = std::move(value); }
    /// Number of images.
    int ParticlesCount() const { return m_ParticlesCount; }
    void SetParticlesCount(int value) { m_ParticlesCount = value; }
    /// Factor on each image's native size.
    float ParticlesSize() const { return m_ParticlesSize; }
    void SetParticlesSize(float value) { m_ParticlesSize = value; }
    /// Seconds between two bursts.
    float ExplosionQueuingTime() const { return m_ExplosionQueuingTime; }
    void SetExplosionQueuingTime(float value) { m_ExplosionQueuingTime = value; }
    /// Whether the destination pops at each arrival (and the flight completes and ends).
    bool IsTargetResponse() const { return m_IsTargetResponse; }
    void SetIsTargetResponse(bool value) { m_IsTargetResponse = value; }
    /// Extra wait per image index before its flight.
    float MoveQueuingTime() const { return m_MoveQueuingTime; }
    void SetMoveQueuingTime(float value) { m_MoveQueuingTime = value; }
    /// Whether the gathering sound plays at each arrival.
    bool IsPlayGatherAudio() const { return m_IsPlayGatherAudio; }
    void SetIsPlayGatherAudio(bool value) { m_IsPlayGatherAudio = value; }
    /// Resource path of the gathering sound.
    const std::string& GatherAudioName() const { return m_GatherAudioName; }
    void SetGatherAudioName(std::string value) { m_GatherAudioName = std::move(value); }

    /// Whether a flight is under way (from Play until the effect ends or goes back to its pool).
    bool IsFlying() const { return _flying; }

    ENGINE_FIELDS_DERIVED(CollectionEffectSystem, engine::Behaviour, m_TestMode, m_Destination, m_BaseSprite,
                          m_PlayOnAwake, m_ExplosionTime, m_MoveTime, m_DiffusionRange, m_ParticlesCount,
                          m_ParticlesSize, m_ExplosionQueuingTime, m_MoveQueuingTime, m_IsTargetResponse,
                          m_IsPlayGatherAudio, m_GatherAudioName)

private:
    void Launch(int index, const engine::Ref<engine::RectTransform>& pos, const engine::Action<>& onArrive);
    void Fly(int index, const engine::Ref<engine::RectTransform>& pos, const engine::Action<>& onArrive);
    void Arrive(int index, const engine::Ref<engine::RectTransform>& pos, const engine::Action<>& onArrive);
    void PopEnded(int index);
    void ReturnToPool();
    void StopFlight();

    engine::Ref<engine::RectTransform> m_Destination;
    std::shared_ptr<engine::Sprite> m_BaseSprite;
    bool m_PlayOnAwake = false;
    float m_ExplosionTime = 0.3f;
    float m_MoveTime = 0.5f;
    float m_DiffusionRange = 150.0f;
    int m_ParticlesCount = 7;
    float m_ParticlesSize = 1.0f;
    float m_ExplosionQueuingTime = 0.05f;
    float m_MoveQueuingTime = 0.1f;
    bool m_IsTargetResponse = true;
    bool m_IsPlayGatherAudio = true;
    std::string m_GatherAudioName;

    // The streams of the running flight, ended together when the flight ends or the effect is parked; callbacks of
    // an earlier flight (tweens still running) see another number and do nothing.
    std::vector<engine::rx::Subscription> _streams;
    uint64_t _flightId = 0;
    bool _flying = false;
};

} // namespace MallowFramework
