#pragma once

#include "engine/base/Action.h"

#include <string>
#include <string_view>

namespace engine {
class Scene;
} // namespace engine

namespace MallowFramework {

/// Told the name of the scene an operation was about.
using OnSceneNameChanged = engine::Action<const std::string&>;
/// Told the build index of the scene an operation was about.
using OnSceneIndexChanged = engine::Action<int>;
/// Told the progress of a load, 0 to 1.
using OnSceneProgress = engine::Action<float>;

/// What the older framework's start-up object and utilities ask of its scene manager: scenes loaded and unloaded
/// by name or build index, singly or additively, with completion (and progress) callbacks. Every callback may be
/// empty. The platform layer implements it as a component.
class ISceneMgr
{
public:
    virtual ~ISceneMgr() = default;

    /// Loads a scene additively, makes it active, and a frame later calls back.
    virtual void LoadSceneAdditiveAsync(const std::string& sceneName, OnSceneNameChanged onsceneChanged) = 0;
    /// Loads a scene reporting its progress every frame, and a frame after the load calls back; the active scene
    /// is left alone.
    virtual void LoadSceneAdditiveAsync(const std::string& sceneName, OnSceneProgress onSceneProgress,
                                        OnSceneNameChanged onsceneChanged) = 0;
    /// Loads a scene as the only one at once and makes it active.
    virtual void LoadScene(const std::string& sceneName) = 0;
    /// Loads the scene of a build index as the only one, and a frame later calls back.
    virtual void LoadSceneAsync(int sceneIndex, OnSceneIndexChanged onSceneChanged) = 0;
    /// Loads a scene by name as the only one, and a frame later calls back.
    virtual void LoadSceneAsync(const std::string& sceneName, OnSceneNameChanged onSceneChanged) = 0;
    /// Unloads a scene, and a frame later calls back.
    virtual void UnloadSceneAsync(const std::string& sceneName, OnSceneNameChanged onSceneChanged) = 0;
    /// The scene that was active when the last recording operation completed, or null.
    virtual engine::Scene* CurrentScene() const = 0;
};

} // namespace MallowFramework
