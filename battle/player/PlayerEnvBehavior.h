#pragma once

#include "core/events/EventArgs.h"
#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace Tarnwood {

/// A part of the player's scene set-up that flashes when the player is hit (event 32): its plain look
/// (`_defaultGo`) gives way to its hit look (`_hitGo`), whose materials' emission goes from `_defaultColor` to
/// `_fadeColor` and back `_flashTimes` times over `_flashAnimTime` seconds each; then the plain look returns. A hit
/// during a flash does not restart it.
class PlayerEnvBehavior : public engine::Behaviour
{
public:
    /// Shows the plain look, collects the hit look's materials (own copies), dims their emission and listens.
    void Awake() override;
    /// Stops listening and ends the flash.
    void OnDestroy() override;

    /// Whether a flash plays.
    bool Flashing() const;
    /// The emission colour written last.
    const engine::Color& CurrentColor() const { return _currentColor; }
    /// The hit look's materials.
    const std::vector<std::shared_ptr<engine::Material>>& HitMaterials() const { return _hitMatArray; }

    ENGINE_FIELDS_DERIVED(PlayerEnvBehavior, engine::Behaviour, _defaultGo, _hitGo, _defaultColor, _fadeColor,
                          _flashAnimTime, _flashTimes)

private:
    void OnPlayerHit(const BaseEventArgs& args);
    void WriteColor(const engine::Color& color);
    void ShowHitLook(bool hit);

    engine::Ref<engine::GameObject> _defaultGo;
    engine::Ref<engine::GameObject> _hitGo;
    engine::Color _defaultColor = engine::Color(1.0f, 0.2f, 0.1f, 1.0f);
    engine::Color _fadeColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    float _flashAnimTime = 0.1f;
    int _flashTimes = 2;

    std::vector<std::shared_ptr<engine::Material>> _hitMatArray;
    engine::Color _currentColor;
    engine::tween::Tween _flashTweener;
    bool _listening = false;
};

} // namespace Tarnwood
