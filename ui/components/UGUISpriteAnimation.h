#pragma once

#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
} // namespace engine

/// A simple frame animation on the image of its object: `FPS` frames per second of game time, forwards or
/// backwards, looping or stopping on the last frame shown. It starts playing by itself with `AutoPlay`.
class UGUISpriteAnimation : public engine::Behaviour
{
public:
    /// Frames per second.
    float FPS = 5.0f;
    /// The frames.
    std::vector<std::shared_ptr<engine::Sprite>> SpriteFrames;
    /// Whether it plays.
    bool IsPlaying = false;
    /// Plays forwards (else backwards).
    bool Foward = true;
    /// Starts playing forwards by itself.
    bool AutoPlay = false;
    /// Wraps around at either end.
    bool Loop = false;
    /// Sizes the image to each frame's sprite.
    bool SetNativeSize = true;

    /// The number of frames.
    int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
    /// The frame shown.
    int CurrentFrame() const { return mCurFrame; }

    /// Takes the image on its object.
    void Awake() override;
    /// Plays forwards with AutoPlay.
    void Start() override;
    /// Steps a frame when its time has come.
    void Update() override;

    /// Shows frame `index`.
    void SetSprite(int index);
    /// Plays forwards.
    void Play();
    /// Plays backwards.
    void PlayReverse();
    /// Stops at the current frame.
    void Pause();
    /// Plays again in the last direction.
    void Resume();
    /// Shows frame 0 and stops.
    void Stop();
    /// Shows frame 0 and plays forwards.
    void Rewind();

    ENGINE_FIELDS_DERIVED(UGUISpriteAnimation, engine::Behaviour, FPS, SpriteFrames, Foward, AutoPlay, Loop,
                          SetNativeSize)

private:
    engine::Ref<engine::Image> ImageSource;
    int mCurFrame = 0;
    float mDelta = 0.0f;
};
