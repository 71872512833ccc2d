/*
 * Runs boss weak points: a sphere test around an attach point, paired with a UI mark taken from a
 * pool. Show enables a group's members, which add themselves to its alive list; Hit drains health
 * until Break takes the member off that list, and emptying it this way runs the group's break
 * action. The group owns its members through one list, while the alive list holds bare pointers to
 * the same objects, so Dispose clears both. Marks go back to the engine's pool, weak points and
 * groups to the creater's pools, and a reused object needs Init again before it is shown.
 */
#include "battle/boss/WeakPoint.h"

#include "core/util/CustomMathfTool.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "platform/assets/PrefabName.h"
#include "ui/controller/UIController.h"

#include <algorithm>
#include <string>

namespace Tarnwood {

// --- WeakPointBase ---

void WeakPointBase::Init(float health, engine::Transform* attachTrans, WeakPointGroup* group, float radius)
{
    _maxHealth = health;
    Alive = false;
    AttachTrans = attachTrans;
    Group = group;
    Radius = radius;
    // Check reads this square and not Radius, so a later write to Radius alone does not change the
    // sphere that is tested.
    _sqrRadius = radius * radius;
    _worldCam = engine::Camera::Main();
    UIController* ui = UIController::getInstance();
    _uiCam = ui != nullptr ? ui->UICamera() : nullptr;
}

void WeakPointBase::Enable()
{
    Alive = true;
    _currentHealth = _maxHealth;
    // Still null if an earlier CreateWeakPoint found no template, so every later Enable tries
    // again.
    if (_weakPointTrans.Get() == nullptr) {
        CreateWeakPoint();
    }
    if (engine::RectTransform* mark = _weakPointTrans.Get()) {
        mark->GetGameObject()->SetActive(true);
    }
    // Placed right away, so the mark does not wait for the next Update to leave its former
    // position.
    SetWeakPointPos();
    if (Group != nullptr) {
        Group->OnWeakPointEnable(this);
    }
}

void WeakPointBase::Disable()
{
    Alive = false;
    if (engine::RectTransform* mark = _weakPointTrans.Get()) {
        mark->GetGameObject()->SetActive(false);
    }
}

void WeakPointBase::Update()
{
    if (Alive) {
        SetWeakPointPos();
    }
}

void WeakPointBase::Break()
{
    // The group hears of the break first, so its break action runs while this member still reads
    // Alive and still shows its mark.
    if (Group != nullptr) {
        Group->OnWeakPointBreak(this);
    }
    Disable();
}

void WeakPointBase::Hit(float damage)
{
    // Health is not clamped: with 3 left, two hits of 2 leave 1 and then -1, and the second one
    // breaks the point.
    _currentHealth -= damage;
    if (_currentHealth <= 0.0f) {
        Break();
    }
}

void WeakPointBase::CreateWeakPoint()
{
    UIController* ui = UIController::getInstance();
    engine::Transform* root = ui != nullptr ? ui->GameRoot() : nullptr;
    engine::GameObject* go = engine::PoolManager::Instance().Get(PrefabName::UIWeakPoint, root);
    if (go == nullptr) {
        // One flag shared by all weak points, so the message does not repeat for each member and
        // each show.
        static bool logged = false;
        if (!logged) {
            logged = true;
            engine::Log::Error(std::string("No weak-point mark at '") + PrefabName::UIWeakPoint.c_str() +
                               "': weak points show no mark.");
        }
        return;
    }
    engine::RectTransform* mark = go->GetRectTransform();
    // A mark without a RectTransform cannot be placed on the UI, so the object goes straight back
    // and the weak point stays without a mark.
    if (mark == nullptr) {
        engine::PoolManager::Instance().Return(go);
        return;
    }
    go->SetTag(std::string(kMarkTag));
    mark->SetParent(root, false);
    mark->SetLocalEulerAngles(engine::Vector3::zero);
    mark->SetLocalScale(engine::Vector3::one);
    mark->SetLocalPosition(engine::Vector3::zero);
    // The rectangle in which SetWeakPointPos works out anchored positions; it has to be the mark's
    // own parent.
    _parentTrans = root != nullptr ? root->GetGameObject()->GetRectTransform() : nullptr;
    _weakPointTrans = mark;
}

void WeakPointBase::SetWeakPointPos()
{
    engine::Transform* attach = AttachTrans.Get();
    engine::RectTransform* mark = _weakPointTrans.Get();
    if (attach == nullptr || mark == nullptr) {
        return;
    }
    mark->SetAnchoredPosition(ArcadeFramework::CustomMathfTool::WorldToAnchorPosition(
        _worldCam.Get(), _uiCam.Get(), attach->Position(), _parentTrans.Get()));
}

bool WeakPointBase::Check(const engine::Vector3& point) const
{
    const engine::Transform* attach = AttachTrans.Get();
    if (attach == nullptr) {
        return false;
    }
    // Comparing squares spares a square root. With radius 0.5 the limit is 0.25: a point 0.3 off
    // on two axes gives 0.18 and is inside, one 0.4 off on both gives 0.32 and is outside.
    return (attach->Position() - point).SqrMagnitude() <= _sqrRadius;
}

void WeakPointBase::Dispose()
{
    if (engine::RectTransform* mark = _weakPointTrans.Get()) {
        engine::PoolManager::Instance().Return(mark->GetGameObject());
    }
    // Dropped so that the next Enable after reuse takes a new mark instead of driving one that
    // already went back to the pool.
    _weakPointTrans = nullptr;
    AttachTrans = nullptr;
    Group = nullptr;
    Alive = false;
}

// --- WeakPointGroup ---

void WeakPointGroup::Add(std::unique_ptr<WeakPointBase> weakPoint)
{
    if (weakPoint != nullptr) {
        _allWeakPointList.push_back(std::move(weakPoint));
    }
}

void WeakPointGroup::Show()
{
    // Members append themselves during Enable, so starting from an empty list makes the alive
    // order match the order in which they were added.
    _aliveWeakPointList.clear();
    for (const auto& weakPoint : _allWeakPointList) {
        weakPoint->Enable();
    }
}

void WeakPointGroup::Hide()
{
    for (const auto& weakPoint : _allWeakPointList) {
        if (weakPoint->Alive) {
            weakPoint->Disable();
        }
    }
    // Disable does not report to the group, so the list has to be emptied here.
    _aliveWeakPointList.clear();
}

void WeakPointGroup::Update()
{
    for (size_t i = _aliveWeakPointList.size(); i > 0; --i) {
        // The size is read again at each step in case an override of Update breaks members. If
        // three members shrink to one while i is 3, i = 2 is skipped and i = 1 still runs.
        if (i <= _aliveWeakPointList.size()) {
            _aliveWeakPointList[i - 1]->Update();
        }
    }
}

bool WeakPointGroup::Check(const engine::Vector3& point, WeakPointBase*& resultPoint) const
{
    // Where spheres overlap, the earliest member in the list wins, not the nearest one.
    for (WeakPointBase* weakPoint : _aliveWeakPointList) {
        if (weakPoint->Check(point)) {
            resultPoint = weakPoint;
            return true;
        }
    }
    resultPoint = nullptr;
    return false;
}

void WeakPointGroup::OnWeakPointEnable(WeakPointBase* weakPoint)
{
    // Enabling a member twice must not list it twice, since a break erases a single entry and the
    // list would then not run empty.
    if (std::find(_aliveWeakPointList.begin(), _aliveWeakPointList.end(), weakPoint) == _aliveWeakPointList.end()) {
        _aliveWeakPointList.push_back(weakPoint);
    }
}

void WeakPointGroup::OnWeakPointBreak(WeakPointBase* weakPoint)
{
    const auto it = std::find(_aliveWeakPointList.begin(), _aliveWeakPointList.end(), weakPoint);
    // A member that is not listed, such as one already broken and hit again, stops here, so the
    // break action does not run a second time.
    if (it == _aliveWeakPointList.end()) {
        return;
    }
    _aliveWeakPointList.erase(it);
    if (_aliveWeakPointList.empty() && _onGroupBreak) {
        // Held here: the action may hide or dispose this group.
        engine::Action<> action = _onGroupBreak;
        // Nothing of this group may be read after the call, because the action can have given the
        // group back.
        action();
    }
}

void WeakPointGroup::Dispose(std::unique_ptr<WeakPointGroup> group)
{
    if (group == nullptr) {
        return;
    }
    // Members are disposed and recycled before their group, so the group enters its pool with
    // empty lists.
    WeakPointCreater& creater = WeakPointCreater::Instance();
    for (auto& weakPoint : group->_allWeakPointList) {
        weakPoint->Dispose();
        creater.RecycleWeakPoint(std::move(weakPoint));
    }
    group->_allWeakPointList.clear();
    group->_aliveWeakPointList.clear();
    creater.RecycleGroup(std::move(group));
}

std::vector<WeakPointBase*> WeakPointGroup::AllWeakPoints() const
{
    std::vector<WeakPointBase*> all;
    all.reserve(_allWeakPointList.size());
    for (const auto& weakPoint : _allWeakPointList) {
        all.push_back(weakPoint.get());
    }
    return all;
}

// --- WeakPointCreater ---

WeakPointCreater::WeakPointCreater()
    : _groupPool([] { return std::make_unique<WeakPointGroup>(); }, {}, {}, {}, true, 10, 10000),
      _weakPointPool([] { return std::unique_ptr<WeakPointBase>(std::make_unique<WeakPoint_Normal>()); }, {}, {}, {},
                     true, 10, 10000)
{}

std::unique_ptr<WeakPointGroup> WeakPointCreater::GetWeakPointGroup()
{
    return _groupPool.Get();
}

std::unique_ptr<WeakPointBase> WeakPointCreater::GetWeakPoint()
{
    // A reused weak point comes back with no attach point and no group, so the caller must run
    // Init before enabling it.
    return _weakPointPool.Get();
}

void WeakPointCreater::RecycleGroup(std::unique_ptr<WeakPointGroup> group)
{
    _groupPool.Release(std::move(group));
}

void WeakPointCreater::RecycleWeakPoint(std::unique_ptr<WeakPointBase> weakPoint)
{
    _weakPointPool.Release(std::move(weakPoint));
}

int WeakPointCreater::IdleGroups() const
{
    return _groupPool.CountInactive();
}

int WeakPointCreater::IdleWeakPoints() const
{
    return _weakPointPool.CountInactive();
}

} // namespace Tarnwood
