#include "engine/resources/PoolManager.h"

#include "engine/base/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t KeyOf(const GameObject* go)
{
    ObjectHandle h = go->Handle();
    return (static_cast<uint64_t>(h.slot) << 32) | h.generation;
}

Runtime* g_poolRuntime = nullptr;

// Whether the object or one of its parents is being destroyed.
bool BeingDestroyed(const GameObject* go)
{
    for (; go; go = go->ParentObject()) {
        if (go->IsDestroying()) {
            return true;
        }
    }
    return false;
}

} // namespace

PoolManager& PoolManager::Instance()
{
    static PoolManager pool;
    // A new runtime (each test makes one) starts with an empty pool.
    if (g_poolRuntime != Runtime::TryCurrent()) {
        pool.Reset();
        g_poolRuntime = Runtime::TryCurrent();
    }
    return pool;
}

void PoolManager::Reset()
{
    root_.Reset();
    parked_.clear();
    origin_.clear();
}

Transform* PoolManager::Root()
{
    if (!root_) {
        GameObject* go = GameObject::Create("PoolRoot");
        go->SetActive(false);
        Object::DontDestroyOnLoad(go);
        root_ = go;
    }
    return root_->GetTransform();
}

void PoolManager::Prune(std::vector<Ref<GameObject>>& list)
{
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
}

GameObject* PoolManager::Get(std::string_view path, Transform* parent, const Vector3& position)
{
    GameObject* go = nullptr;
    auto it = parked_.find(std::string(path));
    if (it != parked_.end()) {
        Prune(it->second);
        if (!it->second.empty()) {
            go = it->second.back().Get();
            it->second.pop_back();
        }
    }
    if (go) {
        go->GetTransform()->SetParent(parent, false);
        go->GetTransform()->SetPosition(position);
        go->SetActive(true);
        return go;
    }
    std::shared_ptr<Prefab> prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Log::Error("Pool: no template at '" + std::string(path) + "'");
        return nullptr;
    }
    go = Instantiate(prefab, parent, false);
    if (!go) {
        return nullptr;
    }
    go->GetTransform()->SetPosition(position);
    go->SetActive(true);
    origin_[KeyOf(go)] = std::string(path);
    return go;
}

GameObject* PoolManager::Get(std::string_view path, Transform* parent, const Vector3& position,
                             const Quaternion& rotation)
{
    GameObject* go = Get(path, parent, position);
    if (go) {
        go->GetTransform()->SetRotation(rotation);
    }
    return go;
}

void PoolManager::Return(GameObject* object)
{
    if (!Object::IsAlive(object)) {
        return;
    }
    if (IsParked(object)) {
        return; // a second return changes nothing
    }
    auto it = origin_.find(KeyOf(object));
    if (it == origin_.end()) {
        Log::Warning("Pool: '" + object->Name() + "' did not come from the pool; it is destroyed instead.");
        Object::Destroy(object);
        return;
    }
    if (BeingDestroyed(object)) {
        return; // given back by an owner it goes with (from an OnDisable or OnDestroy): it is not parked torn down
    }
    if (Application::IsQuitting()) {
        Object::Destroy(object); // the scenes and the pool root are going: nothing is parked any more
        return;
    }
    object->SetActive(false);
    object->GetTransform()->SetParent(Root(), false);
    parked_[it->second].emplace_back(object);
}

bool PoolManager::IsParked(const GameObject* object) const
{
    if (!object || !root_) {
        return false;
    }
    return object->GetTransform()->Parent() == root_->GetTransform();
}

int PoolManager::ParkedCount(std::string_view path) const
{
    auto it = parked_.find(std::string(path));
    if (it == parked_.end()) {
        return 0;
    }
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

int PoolManager::ParkedCount() const
{
    int count = 0;
    for (const auto& [path, list] : parked_) {
        count += static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
    }
    return count;
}

void PoolManager::Clear()
{
    for (auto& [path, list] : parked_) {
        for (const Ref<GameObject>& r : list) {
            if (GameObject* go = r.Get()) {
                origin_.erase(KeyOf(go));
                Object::Destroy(go);
            }
        }
    }
    parked_.clear();
}

} // namespace engine
