#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/UiComponentVersion.h"

namespace engine {

class GameObject;

/// Told when a canvas group on or above its object changed whether controls may react (enabled, disabled,
/// interactable or ignoring its parents), so that controls show the new state at once.
class ICanvasGroupListener
{
public:
    virtual ~ICanvasGroupListener() = default;
    /// Re-read CanvasGroup::AllowsInteraction.
    virtual void OnCanvasGroupChanged() = 0;
};

/// Fades and switches a whole part of the UI: `alpha` multiplies the opacity of every graphic below (groups
/// below multiply in turn, unless they ignore their parent groups); `blocksRaycasts` false lets touches pass
/// through everything below; `interactable` false tells controls below to stop reacting.
class CanvasGroup : public Behaviour, public ICanvasRaycastFilter
{
public:
    /// Opacity of everything below, 0..1.
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    /// Whether controls below react to input.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Whether graphics below take touches.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    /// Whether groups above are ignored.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    /// The opacity the groups on and above `object` give it (1 without groups).
    static float GroupAlpha(const GameObject* object);
    /// Whether the groups on and above `object` let its controls react.
    static bool AllowsInteraction(const GameObject* object);

    ENGINE_FIELDS_DERIVED(CanvasGroup, Behaviour, alpha, interactable, blocksRaycasts, ignoreParentGroups)

private:
    void NotifyListeners() const;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    detail::UiComponentMark mark_;
};

} // namespace engine
