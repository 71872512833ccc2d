#include "core/mallow/character/CharAnimCtrl.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"

namespace MallowFramework {

CharAnimCtrl::CharAnimCtrl(engine::GameObject* entity)
{
    if (entity != nullptr) {
        animation_ = entity->GetComponent<engine::Animation>();
    }
}

void CharAnimCtrl::Release()
{
    if (engine::Animation* a = animation_.Get(); a && a->IsPlaying()) {
        a->Stop();
    }
    animation_ = nullptr;
}

void CharAnimCtrl::PlayAnimation(const std::string& animName)
{
    if (engine::Animation* a = animation_.Get()) {
        a->Play(animName);
    }
}

void CharAnimCtrl::PlayAnimation(const std::string& animName, engine::Action<bool>)
{
    PlayAnimation(animName);
}

void CharAnimCtrl::PlayAnimation(int) {}

void CharAnimCtrl::PlayAnimation(int, engine::Action<bool>) {}

void CharAnimCtrl::StopPlay()
{
    if (engine::Animation* a = animation_.Get()) {
        a->Stop();
    }
}

} // namespace MallowFramework
