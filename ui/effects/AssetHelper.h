#pragma once

#include "engine/base/Action.h"

#include <string_view>

namespace engine {
class GameObject;
class SkeletonGraphic;
} // namespace engine

/// Playing and editing the 2D skeletal UI effects of windows (claim flashes, level-up stars).
class AssetHelper
{
public:
    /// The animation every UI effect plays.
    static constexpr const char* kStartAnimation = "start";

    /// Re-initialises the skeletal graphic of `effectGo` and plays its animation "start" on track 0 (looping when
    /// `isLoop`); `callback` (may be empty) runs once, at the end of the first pass. Without a skeletal graphic the
    /// callback runs at once (logged), so a window waiting for it is never left hanging.
    static void PlaySpineEffect(engine::GameObject* effectGo, engine::Action<> callback, bool isLoop);
    /// PlaySpineEffect, as the screens call it.
    static void PlayUIEffect(engine::GameObject* effectGo, engine::Action<> callback, bool isLoop)
    {
        PlaySpineEffect(effectGo, std::move(callback), isLoop);
    }
    /// Shows the sprite at `newSpriteResPath` in place of the default skin's attachment `attachmentName` of slot
    /// `slotName` (kept in place, size taken from the sprite), then re-poses the skeleton and applies the current
    /// animations. The change is made to the effect data, so every effect showing it changes. False (logged) when
    /// the slot, the attachment or the sprite is missing.
    static bool ChangeAttachment(engine::SkeletonGraphic* anim, std::string_view slotName,
                                 std::string_view attachmentName, std::string_view newSpriteResPath);
};
