// Scenes (.scene.json): any text parsed and built as a scene is (its objects into the open scene, with every engine
// module's components), stepped for a frame, then cleared away.

#include "engine/resources/Json.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/fuzz/SceneRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SceneRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::json::Document document;
    std::string error;
    if (!document.Parse(fuzz::Text(data, size), &error)) {
        return 0;
    }
    engine::templates::BuildSceneObjects(document.Root(), "Scenes/Fuzz", error);
    fuzz::SceneRuntime().Step(1.0f / 30.0f);
    for (engine::GameObject* root : fuzz::SceneRuntime().Scenes().GetActiveScene()->GetRootGameObjects()) {
        engine::Object::Destroy(root);
    }
    fuzz::SceneRuntime().Step(1.0f / 30.0f);
    return 0;
}
