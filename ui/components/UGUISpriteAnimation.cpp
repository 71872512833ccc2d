#include "ui/components/UGUISpriteAnimation.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

namespace {

const auto kRegistration = engine::RegisterComponent<UGUISpriteAnimation, engine::Behaviour>("UGUISpriteAnimation")
                               .Method("Play", &UGUISpriteAnimation::Play)
                               .Method("PlayReverse", &UGUISpriteAnimation::PlayReverse)
                               .Method("Pause", &UGUISpriteAnimation::Pause)
                               .Method("Resume", &UGUISpriteAnimation::Resume)
                               .Method("Stop", &UGUISpriteAnimation::Stop)
                               .Method("Rewind", &UGUISpriteAnimation::Rewind);

} // namespace

void UGUISpriteAnimation::Awake()
{
    ImageSource = GetGameObject()->GetComponent<engine::Image>();
}

void UGUISpriteAnimation::Start()
{
    if (AutoPlay) {
        Play();
    } else {
        IsPlaying = false;
    }
}

void UGUISpriteAnimation::Update()
{
    if (!IsPlaying || FrameCount() == 0) {
        return;
    }
    mDelta += engine::Time::DeltaTime();
    if (mDelta <= 1.0f / FPS) {
        return;
    }
    mDelta = 0.0f;
    mCurFrame += Foward ? 1 : -1;
    if (mCurFrame >= FrameCount()) {
        if (Loop) {
            mCurFrame = 0;
        } else {
            // The last frame stays shown and stays the current one, so Resume has a frame to go on from.
            mCurFrame = FrameCount() - 1;
            IsPlaying = false;
            return;
        }
    } else if (mCurFrame < 0) {
        if (Loop) {
            mCurFrame = FrameCount() - 1;
        } else {
            mCurFrame = 0;
            IsPlaying = false;
            return;
        }
    }
    SetSprite(mCurFrame);
}

void UGUISpriteAnimation::SetSprite(int index)
{
    engine::Image* image = ImageSource.Get();
    if (image == nullptr || index < 0 || index >= FrameCount()) {
        return;
    }
    image->SetSprite(SpriteFrames[static_cast<size_t>(index)]);
    if (SetNativeSize) {
        image->SetNativeSize();
    }
}

void UGUISpriteAnimation::Play()
{
    IsPlaying = true;
    Foward = true;
}

void UGUISpriteAnimation::PlayReverse()
{
    IsPlaying = true;
    Foward = false;
}

void UGUISpriteAnimation::Pause()
{
    IsPlaying = false;
}

void UGUISpriteAnimation::Resume()
{
    IsPlaying = true;
}

void UGUISpriteAnimation::Stop()
{
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void UGUISpriteAnimation::Rewind()
{
    mCurFrame = 0;
    SetSprite(0);
    Play();
}
