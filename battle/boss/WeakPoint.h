#pragma once

#include "battle/boss/BossTypes.h"
#include "core/base/Singleton.h"
#include "engine/base/Action.h"
#include "engine/base/Vector3.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine

namespace Tarnwood {

class WeakPointGroup;

/// One weak point of the boss: an invisible sphere of `Radius` around a point of the boss model (`AttachTrans`) and
/// its mark on the UI ("Prefabs/UI/UIWeakPoint" under the UI controller's game root), which follows that point on
/// the screen while the weak point is alive. A plain object from WeakPointCreater's pool, owned by its group.
/// Main thread only.
class WeakPointBase
{
public:
    virtual ~WeakPointBase() = default;

    /// Health, attach point, group and radius; takes the main and UI cameras. Hidden until Enable.
    virtual void Init(float health, engine::Transform* attachTrans, WeakPointGroup* group, float radius);
    /// Alive at full health; the mark (made on the first show, reused after) shown and placed; appended to the
    /// group's alive list.
    virtual void Enable();
    /// Not alive; the mark hidden.
    virtual void Disable();
    /// One frame: the mark follows the attach point while alive.
    virtual void Update();
    /// Tells the group (which may run its break action), then Disable.
    virtual void Break();
    /// Takes `damage`; at 0 or less the weak point breaks.
    virtual void Hit(float damage);

    /// Takes the mark from the pool under the game root (logged once when the template is missing), tagged kMarkTag:
    /// scripts aim at the shown marks with "aim tag:WeakPoint".
    void CreateWeakPoint();
    static constexpr std::string_view kMarkTag = "WeakPoint";
    /// Places the mark over the attach point.
    void SetWeakPointPos();
    /// Whether `point` lies in the sphere (its surface included).
    bool Check(const engine::Vector3& point) const;
    /// The mark back to the pool; attach point and group forgotten; not alive.
    void Dispose();

    /// Health left.
    float CurrentHealth() const { return _currentHealth; }
    /// The mark, or null before the first show.
    engine::RectTransform* Mark() const { return _weakPointTrans.Get(); }

    engine::Ref<engine::Transform> AttachTrans;
    float Radius = 0.0f;
    WeakPointGroup* Group = nullptr;
    bool Alive = false;

protected:
    float _maxHealth = 0.0f;
    float _currentHealth = 0.0f;
    float _sqrRadius = 0.0f;
    engine::Ref<engine::RectTransform> _weakPointTrans;
    engine::Ref<engine::Camera> _worldCam;
    engine::Ref<engine::Camera> _uiCam;
    engine::Ref<engine::RectTransform> _parentTrans;
};

/// The one kind of weak point.
class WeakPoint_Normal : public WeakPointBase
{};

/// The weak points shown together during one boss attack (or always). Shown, every member comes back at full
/// health; when its last alive member breaks it runs its break action once; hidden, it runs nothing.
class WeakPointGroup
{
public:
    /// Stores the break action.
    void Init(engine::Action<> onGroupBreak) { _onGroupBreak = std::move(onGroupBreak); }
    /// Adds a member (the group owns it).
    void Add(std::unique_ptr<WeakPointBase> weakPoint);
    /// Clears the alive list and enables every member in order.
    void Show();
    /// Disables every member still alive and clears the alive list; no break action.
    void Hide();
    /// Updates the alive members, last to first.
    void Update();
    /// The first alive member, in alive-list order, whose sphere holds `point`.
    bool Check(const engine::Vector3& point, WeakPointBase*& resultPoint) const;
    /// A member reports its break: it leaves the alive list; the break action runs when that empties the list.
    void OnWeakPointBreak(WeakPointBase* weakPoint);
    /// A member enabled by Show joins the alive list.
    void OnWeakPointEnable(WeakPointBase* weakPoint);
    /// Every member of `group` disposed and given back, its lists cleared, the group given back to the factory.
    static void Dispose(std::unique_ptr<WeakPointGroup> group);

    /// Every member, in the order added.
    std::vector<WeakPointBase*> AllWeakPoints() const;
    /// The members shown and not broken, in the order shown.
    const std::vector<WeakPointBase*>& AliveWeakPoints() const { return _aliveWeakPointList; }

private:
    std::vector<std::unique_ptr<WeakPointBase>> _allWeakPointList;
    std::vector<WeakPointBase*> _aliveWeakPointList;
    engine::Action<> _onGroupBreak;
};

/// The pools of weak points and groups (each starts with room for 10, keeps at most 10,000 and refuses an object
/// given back twice).
class WeakPointCreater : public Singleton<WeakPointCreater>
{
public:
    std::unique_ptr<WeakPointGroup> GetWeakPointGroup();
    std::unique_ptr<WeakPointBase> GetWeakPoint();
    void RecycleGroup(std::unique_ptr<WeakPointGroup> group);
    void RecycleWeakPoint(std::unique_ptr<WeakPointBase> weakPoint);

    /// Idle objects in the pools.
    int IdleGroups() const;
    int IdleWeakPoints() const;

private:
    friend class Singleton<WeakPointCreater>;
    WeakPointCreater();

    engine::ObjectPool<WeakPointGroup> _groupPool;
    engine::ObjectPool<WeakPointBase> _weakPointPool;
};

} // namespace Tarnwood
