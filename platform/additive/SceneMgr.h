#pragma once

#include "core/mallow/roles/ISceneMgr.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/SceneManager.h"

#include <string>

namespace engine {
class AsyncOperation;
class Scene;
} // namespace engine

namespace MallowFramework {

/// The older framework's scene manager: a component that loads and unloads scenes by name or build index, singly or
/// additively, each operation in a routine of its own that calls back (a frame after the engine reports the
/// operation done) and records the active scene. Several may run at once; nothing orders or cancels them. A scene
/// the engine cannot load is logged by the engine and its routine ends without calling back. Main thread only.
class SceneMgr : public engine::Behaviour, public ISceneMgr
{
public:
    void LoadSceneAdditiveAsync(const std::string& sceneName, OnSceneNameChanged onsceneChanged) override;
    /// The progress form: a single load by name that logs "progress==={0}" and reports its progress on every frame
    /// until it is done, then a frame later calls back; the active scene and currentScene are left alone.
    void LoadSceneAdditiveAsync(const std::string& sceneName, OnSceneProgress onSceneProgress,
                                OnSceneNameChanged onsceneChanged) override;
    void LoadScene(const std::string& sceneName) override;
    void LoadSceneAsync(int sceneIndex, OnSceneIndexChanged onSceneChanged) override;
    void LoadSceneAsync(const std::string& sceneName, OnSceneNameChanged onSceneChanged) override;
    void UnloadSceneAsync(const std::string& sceneName, OnSceneNameChanged onSceneChanged) override;
    /// The scene that was active when the last operation that records it completed, while it is loaded.
    engine::Scene* CurrentScene() const override;

    ENGINE_FIELDS_INHERIT(SceneMgr, engine::Behaviour)

private:
    engine::Coroutine LoadByName(std::string sceneName, engine::LoadSceneMode mode, OnSceneNameChanged onSceneChanged);
    engine::Coroutine LoadWithProgress(std::string sceneName, OnSceneProgress onSceneProgress,
                                       OnSceneNameChanged onsceneChanged);
    engine::Coroutine LoadByIndex(int sceneIndex, OnSceneIndexChanged onSceneChanged);
    engine::Coroutine Unload(std::string sceneName, OnSceneNameChanged onSceneChanged);
    void RecordActive();
    static void WarnIfActive(const std::string& sceneName);

    engine::Scene* currentScene = nullptr;
};

} // namespace MallowFramework
