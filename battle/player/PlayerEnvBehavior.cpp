/*
 * Flashes a piece of scenery when the player is hit, by swapping two objects and animating a
 * colour. Awake gathers the materials that WriteColor later writes to and subscribes to the hit
 * event; OnPlayerHit starts the tween, and its completion brings the plain look back.
 * _currentColor is the value the tween reads and writes, so it mirrors what the materials were
 * last given.
 */
#include "battle/player/PlayerEnvBehavior.h"

#include "core/events/EventDispatcher.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tarnwood {

namespace {

// Initialising this constant registers the class; its value is not read here.
const auto kRegistration =
    engine::RegisterComponent<PlayerEnvBehavior, engine::Behaviour>("Tarnwood.PlayerEnvBehavior");

constexpr const char* kEmission = "_EmissionColor";

} // namespace

void PlayerEnvBehavior::Awake()
{
    ShowHitLook(false);
    _hitMatArray.clear();
    if (engine::GameObject* hit = _hitGo.Get()) {
        for (engine::MeshRenderer* renderer : hit->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            for (const std::shared_ptr<engine::Material>& material : renderer->GetMaterials()) {
                // Null entries are dropped here because WriteColor uses each pointer without a
                // check.
                if (material != nullptr) {
                    _hitMatArray.push_back(material);
                }
            }
        }
    }
    _currentColor = _fadeColor;
    WriteColor(_currentColor);
    // The flag pairs one AddListener with one RemoveListener, even if Awake runs twice.
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_PlayerHit,
                                                EventHandler(this, &PlayerEnvBehavior::OnPlayerHit));
    }
}

void PlayerEnvBehavior::OnDestroy()
{
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_PlayerHit,
                                                   EventHandler(this, &PlayerEnvBehavior::OnPlayerHit));
    }
    _flashTweener.Kill();
}

bool PlayerEnvBehavior::Flashing() const
{
    return _flashTweener.IsActive();
}

// The two objects are checked separately, so a part with only one of them still switches it.
void PlayerEnvBehavior::ShowHitLook(bool hit)
{
    if (engine::GameObject* plain = _defaultGo.Get()) {
        plain->SetActive(!hit);
    }
    if (engine::GameObject* hitLook = _hitGo.Get()) {
        hitLook->SetActive(hit);
    }
}

void PlayerEnvBehavior::WriteColor(const engine::Color& color)
{
    for (const std::shared_ptr<engine::Material>& material : _hitMatArray) {
        material->SetColor(kEmission, color);
    }
}

void PlayerEnvBehavior::OnPlayerHit(const BaseEventArgs&)
{
    if (_flashTweener.IsActive()) {
        return;
    }
    ShowHitLook(true);
    // Set before the tween is made: its getter reads _currentColor, which the last flash may have
    // left at another colour.
    _currentColor = _defaultColor;
    WriteColor(_currentColor);
    const engine::Ref<PlayerEnvBehavior> self(this);
    _flashTweener = engine::tween::To(
        this, [](PlayerEnvBehavior& b) { return b._currentColor; },
        [](PlayerEnvBehavior& b, const engine::Color& c) {
            b._currentColor = c;
            b.WriteColor(c);
        },
        _fadeColor, _flashAnimTime);
    // The callback goes through a Ref, as the component may be gone when the flash ends.
    _flashTweener.SetLoops(_flashTimes, engine::tween::LoopType::Yoyo).OnComplete([self] {
        if (PlayerEnvBehavior* b = self.Get()) {
            b->ShowHitLook(false);
        }
    });
}

} // namespace Tarnwood
