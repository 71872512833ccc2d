#include "battle/view/fx/BattleFxPool.h"

#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

#include <map>
#include <memory>
#include <set>

namespace Tarnwood {

namespace {

// Per runtime, so that every test (each makes its own runtime) starts afresh.
struct Rejected
{
    std::set<std::string, std::less<>> paths;
    // Templates in use stay loaded for the run, so a pool that runs dry does not read them again.
    std::map<std::string, std::shared_ptr<engine::Prefab>, std::less<>> templates;
};

Rejected* State()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? runtime->GetOrAddService<Rejected>() : nullptr;
}

} // namespace

namespace {

std::string KeyOf(std::string_view path, std::string_view component)
{
    std::string key(path);
    if (!component.empty()) {
        key.append("#").append(component);
    }
    return key;
}

} // namespace

bool BattleFxPool::IsRejected(std::string_view path, std::string_view component)
{
    Rejected* state = State();
    return state != nullptr &&
           (state->paths.find(path) != state->paths.end() ||
            (!component.empty() && state->paths.find(KeyOf(path, component)) != state->paths.end()));
}

engine::GameObject* BattleFxPool::TakeObject(std::string_view path, engine::Transform* parent)
{
    Rejected* state = State();
    if (state == nullptr || state->paths.find(path) != state->paths.end()) {
        return nullptr;
    }
    engine::PoolManager& pool = engine::PoolManager::Instance();
    // Checked before the pool is asked, so a missing template is reported here once and not by the pool each time.
    if (state->templates.find(path) == state->templates.end()) {
        std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
        if (prefab == nullptr) {
            state->paths.emplace(path);
            engine::Log::Error("Battle effect: no template at '" + std::string(path) + "'; it is skipped.");
            return nullptr;
        }
        state->templates.emplace(std::string(path), std::move(prefab));
    }
    engine::GameObject* go = pool.Get(path, parent);
    if (go == nullptr) {
        state->paths.emplace(path);
        return nullptr;
    }
    engine::Transform* t = go->GetTransform();
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalRotation(engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3::one);
    return go;
}

void BattleFxPool::Reject(std::string_view path, engine::GameObject* go, const std::string& component)
{
    if (Rejected* state = State()) {
        state->paths.emplace(KeyOf(path, component));
    }
    engine::Log::Error("Battle effect: the template '" + std::string(path) + "' has no " + component +
                       "; it is skipped.");
    Recycle(go);
}

void BattleFxPool::Recycle(engine::GameObject* go)
{
    if (engine::Object::IsAlive(go)) {
        engine::PoolManager::Instance().Return(go);
    }
}

} // namespace Tarnwood
