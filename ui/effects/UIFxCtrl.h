#pragma once

#include "core/base/MonoSingleton.h"
#include "core/types/GameTypes.h"
#include "engine/base/Action.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class RectTransform;
class Sprite;
class Transform;
} // namespace engine
namespace MallowFramework {
class UIFxModel;
}
namespace Tarnwood {
class UIFxFingerClick;
}

/// The entry point of the UI effects the screens play: flying coins into the currency counters, a prize icon that
/// pops and flies, a floating money text and a pointing finger. Every effect object comes from the object pool
/// keyed by its template path and is placed under the UI controller's effect root; callers learn of an effect's end
/// only through their callbacks. Main thread only.
class UIFxCtrl : public MonoSingleton<UIFxCtrl>
{
public:
    /// The counters flying coins land on (any may be none).
    engine::Ref<engine::RectTransform> MoneyRect;
    engine::Ref<engine::RectTransform> GoldRect;
    engine::Ref<engine::RectTransform> GearRect;
    engine::Ref<engine::RectTransform> MilitartPointRect;
    engine::Ref<engine::RectTransform> BattlePointRect;

    /// Images of a flight of battle points, whatever the caller asks for.
    static constexpr int kBattlePointImageCount = 3;
    /// Extra wait per image index of a coin flight, in seconds.
    static constexpr float kCoinMoveQueuingTime = 0.1f;

    /// The UI controller's effect root (null without a controller).
    engine::Transform* FxRoot() const;
    /// The effect root's rectangle (found once, then cached).
    engine::RectTransform* FxRootRect();
    /// An active object of the template at `fxPath` from its pool, under the effect root; null when there is none.
    engine::GameObject* CreateUIFx(std::string_view fxPath);
    /// Stores the five counters.
    void InitRect(engine::RectTransform* moneyRect, engine::RectTransform* goldRect, engine::RectTransform* gearRect,
                  engine::RectTransform* militartPointRect, engine::RectTransform* battlePointRect);

    /// The counter coins of `coinType` land on by default (null for the currencies without one).
    engine::RectTransform* DefaultDestination(Tarnwood::CoinType coinType) const;
    /// The number of images a flight of `coinType` shows when `imgCount` are asked for.
    static int ImageCount(Tarnwood::CoinType coinType, int imgCount);
    /// The gathering sound of `coinType` (empty for the currencies without a counter).
    static std::string GatherSound(Tarnwood::CoinType coinType);

    /// Flies coin images of `coinType` from the world point `startPos` into its counter (or `endVec` when given);
    /// `callback` runs when the first image has landed and popped its counter, then the input blocker is hidden.
    /// Without a destination or an effect object, `callback` runs at once and the blocker is left as it is.
    /// `coinSprite` null: the currency's icon "Textures/coins/<name>".
    void PlayAddCoinEffect(std::string_view key, const engine::Vector3& startPos, Tarnwood::CoinType coinType,
                           engine::Action<> callback, engine::RectTransform* endVec = nullptr,
                           bool isOtherCamera = false, std::shared_ptr<engine::Sprite> coinSprite = nullptr,
                           int imgCount = 7);
    /// A prize icon with `sprite` (at child "Image") at the world point `startPos`: it pops to `startScale` in 0.1 s,
    /// then flies to `endPos` while scaling to `endScale` in 0.3 s, on real time; `callback` at the end, then back to
    /// its pool.
    void PlayAddScorePrizeDotween(std::string_view path, const engine::Vector3& startPos, const engine::Vector3& endPos,
                                  std::shared_ptr<engine::Sprite> sprite, engine::Action<> callback, float startScale,
                                  float endScale);
    /// PlayAddScorePrizeDotween, as the screens call it.
    void PlayAddScorePrizeTween(std::string_view path, const engine::Vector3& startPos, const engine::Vector3& endPos,
                                std::shared_ptr<engine::Sprite> sprite, engine::Action<> callback, float startScale,
                                float endScale)
    {
        PlayAddScorePrizeDotween(path, startPos, endPos, std::move(sprite), std::move(callback), startScale, endScale);
    }
    /// A world point seen by the main camera as a local point of the effect root (through the UI camera), z 0.
    engine::Vector3 GetFxRootPosByGamePos(const engine::Vector3& gamePos);
    /// A floating money text `str` above the world point `pos`; `mul` is not used. Null without an effect object.
    MallowFramework::UIFxModel* PlayUIMoneyFx(std::string_view key, const engine::Vector3& pos, const std::string& str,
                                              float mul = 1.0f);
    /// A finger hint on `trans` (removed after 5 s of real time). Null without an effect object.
    Tarnwood::UIFxFingerClick* PlayFingerClick(std::string_view key, engine::Transform* trans);

    ENGINE_FIELDS_INHERIT(UIFxCtrl, engine::Behaviour)

private:
    engine::Ref<engine::RectTransform> _fxRootRect;
};
