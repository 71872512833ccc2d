/*
 * Pools the instances of one template. GetObject reuses an idle instance or makes one, Release
 * parks it under the tracker's root, and IsAlive trims the idle ones over repeated checks until
 * the template itself can go. refCount changes when instances are made or destroyed, not when they
 * are lent or returned, so idle ones count too.
 */
#include "platform/tracker/GameObjectContainer.h"

#include "engine/resources/Json.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "platform/tracker/AssetTrackMgr.h"

#include <nlohmann/json.hpp>

namespace MallowFramework::Foundation {

namespace {

// The name in the template's root data comes first; without a string there, the prefab's own name
// is used.
std::string TemplateName(const engine::Prefab& prefab)
{
    if (const engine::json::Json* name = engine::json::Member(prefab.Root(), "name"); name && name->is_string()) {
        return name->get<std::string>();
    }
    return prefab.Name();
}

} // namespace

engine::GameObject* GameObjectContainer::GetObject(engine::Transform* parent)
{
    disposeTimeTicker = kDisposeCheckInterval;
    sleepTimerTicker = static_cast<float>(DisposeTime);
    // Idle instances destroyed by others read as empty: they are passed over.
    while (!objectList.empty()) {
        // Release adds at the front, so the back holds the instance that has been idle longest,
        // and it is reused first.
        engine::GameObject* idle = objectList.back().Get();
        objectList.pop_back();
        if (idle == nullptr || idle->IsDestroying()) {
            continue;
        }
        idle->SetActive(true);
        if (parent != nullptr) {
            idle->GetTransform()->SetParent(parent, false);
        }
        return idle;
    }
    if (!prefab || assetTrackMgr == nullptr || !assetTrackMgr->instantiateAction()) {
        return nullptr;
    }
    engine::GameObject* made = assetTrackMgr->instantiateAction()(prefab);
    if (made == nullptr) {
        return nullptr;
    }
    made->SetName(TemplateName(*prefab));
    if (parent != nullptr) {
        // The copy was made at the template's pose, which stays its local pose under the parent.
        made->GetTransform()->SetParent(parent, false);
    }
    ++refCount;
    return made;
}

void GameObjectContainer::Release(engine::GameObject* gameObject)
{
    // At the limit the instance is destroyed, not parked: with Capcaity 2 and two idle, a third
    // return goes to Discard.
    if (static_cast<int>(objectList.size()) >= Capcaity) {
        Discard(gameObject);
        return;
    }
    disposeTimeTicker = kDisposeCheckInterval;
    sleepTimerTicker = static_cast<float>(DisposeTime);
    engine::Transform* root = assetTrackMgr ? assetTrackMgr->rootTF() : nullptr;
    gameObject->GetTransform()->SetParent(root, false);
    gameObject->SetActive(false);
    objectList.emplace_front(gameObject);
}

void GameObjectContainer::Discard(engine::GameObject* gameObject)
{
    engine::Object::Destroy(gameObject);
    --refCount;
    // A negative count, possible when an object made elsewhere is discarded here, selects
    // DisposeTime as the wait instead of the check interval.
    disposeTimeTicker = refCount < 0 ? static_cast<float>(DisposeTime) : kDisposeCheckInterval;
}

void GameObjectContainer::DestroyIdle()
{
    for (const engine::Ref<engine::GameObject>& idle : objectList) {
        if (engine::GameObject* go = idle.Get()) {
            engine::Object::Destroy(go);
        }
        --refCount;
    }
    objectList.clear();
}

void GameObjectContainer::ReleaseAll()
{
    DestroyIdle();
    disposeTimeTicker = 0.0f;
    sleepTimerTicker = 0.0f;
}

// Each call advances one stage only: the sleep time runs out first, then idle instances go one per
// interval, oldest first. With none idle, a positive refCount keeps the container alive; otherwise
// the template waits out disposeTimeTicker, which the last trim restarted, before it is dropped
// and false is returned.
bool GameObjectContainer::IsAlive(float dt)
{
    if (sleepTimerTicker > 0.0f) {
        sleepTimerTicker -= dt;
        return true;
    }
    if (!objectList.empty()) {
        if (disposeTimeTicker > 0.0f) {
            disposeTimeTicker -= dt;
        } else {
            engine::Ref<engine::GameObject> oldest = objectList.back();
            objectList.pop_back();
            if (engine::GameObject* go = oldest.Get()) {
                Discard(go);
            } else {
                --refCount;
                disposeTimeTicker = refCount < 0 ? static_cast<float>(DisposeTime) : kDisposeCheckInterval;
            }
        }
        return true;
    }
    if (refCount > 0) {
        return true;
    }
    if (!prefab) {
        return false;
    }
    if (disposeTimeTicker > 0.0f) {
        disposeTimeTicker -= dt;
        return true;
    }
    prefab.reset();
    return false;
}

void GameObjectContainer::Dispose()
{
    DestroyIdle();
    disposeTimeTicker = 0.0f;
    sleepTimerTicker = 0.0f;
    path.clear();
    prefab.reset();
    assetTrackMgr = nullptr;
    // Must come after DestroyIdle, which lowers the count for each entry it clears.
    refCount = 0;
    DisposeTime = kDefaultDisposeTime;
    Capcaity = kDefaultCapacity;
}

} // namespace MallowFramework::Foundation
