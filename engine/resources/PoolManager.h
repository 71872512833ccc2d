#pragma once

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// The pool of scene objects keyed by template path: get an active copy of a template, give it back when done.
/// Returned objects are deactivated and parked under one pool root that is kept across scene loads.
class PoolManager
{
public:
    /// The pool of the running engine.
    static PoolManager& Instance();

    /// An active object made from the template at `path` (a parked one when there is one), placed under `parent`
    /// (the active scene's root when null) at a world position; null (with an error) when the template is missing.
    GameObject* Get(std::string_view path, Transform* parent = nullptr, const Vector3& position = Vector3::zero);
    /// As Get, also with a world rotation.
    GameObject* Get(std::string_view path, Transform* parent, const Vector3& position, const Quaternion& rotation);
    /// Gives an object back. A second return is ignored; an object the pool did not make is destroyed, one being
    /// destroyed with its owner is left to go, and one given back while the runtime quits is destroyed.
    void Return(GameObject* object);
    /// Whether the object is parked in the pool.
    bool IsParked(const GameObject* object) const;
    /// Number of parked objects of a template.
    int ParkedCount(std::string_view path) const;
    /// Number of parked objects of every template.
    int ParkedCount() const;
    /// Destroys every parked object.
    void Clear();
    /// Forgets everything (the runtime's scenes are gone).
    void Reset();

private:
    Transform* Root();
    void Prune(std::vector<Ref<GameObject>>& list);

    Ref<GameObject> root_;
    std::unordered_map<std::string, std::vector<Ref<GameObject>>> parked_;
    std::unordered_map<uint64_t, std::string> origin_; // handle of an object -> its template path
};

} // namespace engine
