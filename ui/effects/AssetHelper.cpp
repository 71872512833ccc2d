#include "ui/effects/AssetHelper.h"

#include "engine/base/Log.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>

void AssetHelper::PlaySpineEffect(engine::GameObject* effectGo, engine::Action<> callback, bool isLoop)
{
    engine::SkeletonGraphic* graphic =
        effectGo != nullptr ? effectGo->GetComponent<engine::SkeletonGraphic>() : nullptr;
    if (graphic == nullptr) {
        engine::Log::Error(std::string("PlaySpineEffect: no skeletal graphic on \"") +
                           (effectGo != nullptr ? effectGo->Name() : std::string("null")) + "\"");
        engine::InvokeIfSet(callback);
        return;
    }
    graphic->Initialize(true);
    engine::fx2d::AnimationState& state = graphic->AnimationState();
    state.SetAnimation(0, kStartAnimation, isLoop);
    // The listener answers only the first completion: a looping effect completes at every pass.
    auto done = std::make_shared<bool>(false);
    state.Complete.Add(engine::Action<engine::fx2d::TrackEntry&>([done, callback](engine::fx2d::TrackEntry&) {
        if (*done) {
            return;
        }
        *done = true;
        engine::InvokeIfSet(callback);
    }));
}

bool AssetHelper::ChangeAttachment(engine::SkeletonGraphic* anim, std::string_view slotName,
                                   std::string_view attachmentName, std::string_view newSpriteResPath)
{
    if (anim == nullptr) {
        return false;
    }
    const std::shared_ptr<engine::fx2d::SkeletonData>& data = anim->SkeletonDataAsset();
    const engine::fx2d::SlotData* slot = data ? data->FindSlot(slotName) : nullptr;
    if (slot == nullptr) {
        engine::Log::Error("ChangeAttachment: no slot \"" + std::string(slotName) + "\"");
        return false;
    }
    engine::fx2d::Skin* defaultSkin = nullptr;
    for (const std::shared_ptr<engine::fx2d::Skin>& skin : data->MutableSkins()) {
        if (skin && skin->Name() == "default") {
            defaultSkin = skin.get();
            break;
        }
    }
    const engine::fx2d::Attachment* old =
        defaultSkin != nullptr ? defaultSkin->GetAttachment(slot->index, attachmentName) : nullptr;
    if (old == nullptr) {
        engine::Log::Error("ChangeAttachment: slot \"" + std::string(slotName) + "\" has no attachment \"" +
                           std::string(attachmentName) + "\" in the default skin");
        return false;
    }
    std::shared_ptr<engine::Sprite> sprite = engine::Resources::Load<engine::Sprite>(newSpriteResPath);
    if (!sprite) {
        engine::Log::Error("ChangeAttachment: no sprite at \"" + std::string(newSpriteResPath) + "\"");
        return false;
    }
    engine::fx2d::Attachment replacement = *old;
    replacement.sprite = sprite;
    replacement.spriteName = sprite->Name();
    replacement.width = sprite->GetRect().width;
    replacement.height = sprite->GetRect().height;
    // Replacing an attachment of the same name keeps its place, so every skeleton showing it stays valid.
    defaultSkin->SetAttachment(slot->index, std::move(replacement));

    engine::fx2d::Skeleton& skeleton = anim->Skeleton();
    skeleton.SetSkin("default");
    skeleton.SetSlotsToSetupPose();
    anim->AnimationState().Apply();
    anim->SetVerticesDirty();
    return true;
}
