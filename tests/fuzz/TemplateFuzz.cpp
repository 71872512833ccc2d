// Templates (.prefab.json): any text read as a template and, when it is one, instantiated into a running scene with
// every engine module's components, stepped for a frame and destroyed.

#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "tests/fuzz/SceneRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SceneRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::shared_ptr<engine::Prefab> prefab = engine::Prefab::FromText(fuzz::Text(data, size), "Prefabs/Fuzz");
    if (!prefab) {
        return 0;
    }
    if (engine::GameObject* object = engine::Instantiate(prefab)) {
        fuzz::SceneRuntime().Step(1.0f / 30.0f);
        engine::Object::Destroy(object);
    }
    fuzz::SceneRuntime().Step(1.0f / 30.0f);
    return 0;
}
