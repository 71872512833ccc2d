#include "ui/components/mallow/UGUISpriteAnimation.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace MallowFramework {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UGUISpriteAnimation, engine::Behaviour>("MallowFramework.UGUISpriteAnimation")
        .Method("Play", &UGUISpriteAnimation::Play)
        .Method("Pause", &UGUISpriteAnimation::Pause)
        .Method("ResetToBeginning", &UGUISpriteAnimation::ResetToBeginning);

} // namespace

float UGUISpriteAnimation::Now() const
{
    return ignoreTimeScale ? engine::Time::UnscaledTime() : engine::Time::GameTime();
}

void UGUISpriteAnimation::Start()
{
    Play();
}

void UGUISpriteAnimation::Play()
{
    if (frames.empty()) {
        return;
    }
    if (!isPlaying() && !loop) {
        const int next = framerate > 0 ? _index + 1 : _index - 1;
        if (next < 0 || next >= static_cast<int>(frames.size())) {
            _index = framerate < 0 ? static_cast<int>(frames.size()) - 1 : 0;
        }
    }
    SetEnabled(true);
    UpdateSprite();
}

void UGUISpriteAnimation::Pause()
{
    SetEnabled(false);
}

void UGUISpriteAnimation::ResetToBeginning()
{
    _index = framerate < 0 && !frames.empty() ? static_cast<int>(frames.size()) - 1 : 0;
    UpdateSprite();
}

void UGUISpriteAnimation::Update()
{
    if (frames.empty()) {
        SetEnabled(false);
        return;
    }
    if (framerate == 0) {
        return;
    }
    if (Now() < _updateTime) {
        return;
    }
    const int count = static_cast<int>(frames.size());
    const int next = framerate > 0 ? _index + 1 : _index - 1;
    if (!loop && (next < 0 || next >= count)) {
        SetEnabled(false);
        return;
    }
    _index = ((next % count) + count) % count;
    UpdateSprite();
}

void UGUISpriteAnimation::UpdateSprite()
{
    if (!_image) {
        _image = GetGameObject()->GetComponent<engine::Image>();
    }
    engine::Image* image = _image.Get();
    if (image == nullptr) {
        SetEnabled(false);
        return;
    }
    if (framerate != 0) {
        _updateTime = Now() + std::fabs(1.0f / static_cast<float>(framerate));
    }
    if (_index < 0 || _index >= static_cast<int>(frames.size())) {
        return;
    }
    image->SetSprite(frames[static_cast<size_t>(_index)]);
    image->SetNativeSize();
}

} // namespace MallowFramework
