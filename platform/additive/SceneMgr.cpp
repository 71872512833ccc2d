#include "platform/additive/SceneMgr.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <memory>

namespace MallowFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<SceneMgr, engine::Behaviour>("MallowFramework.SceneMgr");

engine::SceneManager& Scenes()
{
    return engine::Runtime::Current().Scenes();
}

// A loaded scene by its name, or by the last segment of a path ("Scenes/Lobby").
engine::Scene* LoadedScene(const std::string& nameOrPath)
{
    if (engine::Scene* s = Scenes().GetSceneByName(nameOrPath)) {
        return s;
    }
    const size_t slash = nameOrPath.rfind('/');
    return slash == std::string::npos ? nullptr : Scenes().GetSceneByName(nameOrPath.substr(slash + 1));
}

engine::Scene* LoadedSceneAt(int buildIndex)
{
    engine::SceneManager& scenes = Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (engine::Scene* s = scenes.GetSceneAt(i); s->BuildIndex() == buildIndex) {
            return s;
        }
    }
    return nullptr;
}

} // namespace

engine::Scene* SceneMgr::CurrentScene() const
{
    // The scene may have been unloaded since it was recorded.
    engine::SceneManager& scenes = Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (scenes.GetSceneAt(i) == currentScene) {
            return currentScene;
        }
    }
    return nullptr;
}

void SceneMgr::RecordActive()
{
    currentScene = Scenes().GetActiveScene();
}

void SceneMgr::WarnIfActive(const std::string& sceneName)
{
    engine::Scene* active = Scenes().GetActiveScene();
    if (active != nullptr && active->Name() == sceneName) {
        engine::Log::Warning(engine::Format("名为{0}的场景已经加载过了！", sceneName));
    }
}

void SceneMgr::LoadSceneAdditiveAsync(const std::string& sceneName, OnSceneNameChanged onsceneChanged)
{
    StartCoroutine(LoadByName(sceneName, engine::LoadSceneMode::Additive, std::move(onsceneChanged)));
}

void SceneMgr::LoadSceneAdditiveAsync(const std::string& sceneName, OnSceneProgress onSceneProgress,
                                      OnSceneNameChanged onsceneChanged)
{
    StartCoroutine(LoadWithProgress(sceneName, std::move(onSceneProgress), std::move(onsceneChanged)));
}

void SceneMgr::LoadScene(const std::string& sceneName)
{
    WarnIfActive(sceneName);
    if (!Scenes().LoadSceneNow(sceneName, engine::LoadSceneMode::Single)) {
        return;
    }
    if (engine::Scene* loaded = LoadedScene(sceneName)) {
        Scenes().SetActiveScene(loaded);
    }
    RecordActive();
}

void SceneMgr::LoadSceneAsync(int sceneIndex, OnSceneIndexChanged onSceneChanged)
{
    engine::Scene* active = Scenes().GetActiveScene();
    if (active != nullptr && active->BuildIndex() == sceneIndex) {
        engine::Log::Warning(engine::Format("索引为{0}的场景已经加载过了！", sceneIndex));
    }
    StartCoroutine(LoadByIndex(sceneIndex, std::move(onSceneChanged)));
}

void SceneMgr::LoadSceneAsync(const std::string& sceneName, OnSceneNameChanged onSceneChanged)
{
    WarnIfActive(sceneName);
    StartCoroutine(LoadByName(sceneName, engine::LoadSceneMode::Single, std::move(onSceneChanged)));
}

void SceneMgr::UnloadSceneAsync(const std::string& sceneName, OnSceneNameChanged onSceneChanged)
{
    StartCoroutine(Unload(sceneName, std::move(onSceneChanged)));
}

engine::Coroutine SceneMgr::LoadByName(std::string sceneName, engine::LoadSceneMode mode,
                                       OnSceneNameChanged onSceneChanged)
{
    std::shared_ptr<engine::AsyncOperation> op = Scenes().LoadSceneAsync(sceneName, mode);
    // The routine's own `op` keeps the operation alive; the awaited condition only looks at it.
    const engine::AsyncOperation* pending = op.get();
    co_await engine::WaitUntil([pending] { return pending->IsDone(); });
    if (op->Failed()) {
        co_return;
    }
    if (engine::Scene* loaded = LoadedScene(sceneName)) {
        Scenes().SetActiveScene(loaded);
    }
    co_await engine::NextFrame();
    RecordActive();
    engine::InvokeIfSet(onSceneChanged, sceneName);
}

engine::Coroutine SceneMgr::LoadWithProgress(std::string sceneName, OnSceneProgress onSceneProgress,
                                             OnSceneNameChanged onsceneChanged)
{
    std::shared_ptr<engine::AsyncOperation> op = Scenes().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    while (!op->IsDone()) {
        engine::Log::Info(engine::Format("progress==={0}", op->Progress()));
        engine::InvokeIfSet(onSceneProgress, op->Progress());
        co_await engine::NextFrame();
    }
    if (op->Failed()) {
        co_return;
    }
    co_await engine::NextFrame();
    engine::InvokeIfSet(onsceneChanged, sceneName);
}

engine::Coroutine SceneMgr::LoadByIndex(int sceneIndex, OnSceneIndexChanged onSceneChanged)
{
    std::shared_ptr<engine::AsyncOperation> op = Scenes().LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Single);
    // The routine's own `op` keeps the operation alive; the awaited condition only looks at it.
    const engine::AsyncOperation* pending = op.get();
    co_await engine::WaitUntil([pending] { return pending->IsDone(); });
    if (op->Failed()) {
        co_return;
    }
    if (engine::Scene* loaded = LoadedSceneAt(sceneIndex)) {
        Scenes().SetActiveScene(loaded);
    }
    co_await engine::NextFrame();
    RecordActive();
    engine::InvokeIfSet(onSceneChanged, sceneIndex);
}

engine::Coroutine SceneMgr::Unload(std::string sceneName, OnSceneNameChanged onSceneChanged)
{
    engine::Scene* scene = LoadedScene(sceneName);
    std::shared_ptr<engine::AsyncOperation> op = Scenes().UnloadSceneAsync(scene);
    // The routine's own `op` keeps the operation alive; the awaited condition only looks at it.
    const engine::AsyncOperation* pending = op.get();
    co_await engine::WaitUntil([pending] { return pending->IsDone(); });
    if (op->Failed()) {
        co_return;
    }
    RecordActive();
    co_await engine::NextFrame();
    engine::InvokeIfSet(onSceneChanged, sceneName);
}

} // namespace MallowFramework
