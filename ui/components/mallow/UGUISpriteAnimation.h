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

namespace MallowFramework {

/// A frame-by-frame sprite animation on the image of its object, `framerate` frames per second (negative plays
/// backwards, 0 holds the frame), on real time unless `ignoreTimeScale` is off. It plays while enabled and starts by
/// itself; without `loop` it stops (disabling itself) on its last frame.
class UGUISpriteAnimation : public engine::Behaviour
{
public:
    /// Frames per second; negative plays backwards, 0 holds.
    int framerate = 20;
    /// Runs on real time.
    bool ignoreTimeScale = true;
    /// Wraps around at the end.
    bool loop = true;
    /// The frames.
    std::vector<std::shared_ptr<engine::Sprite>> frames;

    /// Whether it plays (its enabled state).
    bool isPlaying() const { return Enabled(); }
    /// Frames per second.
    int framesPerSecond() const { return framerate; }
    void setFramesPerSecond(int value) { framerate = value; }
    /// The index of the frame shown.
    int FrameIndex() const { return _index; }

    /// Plays.
    void Start() override;
    /// Steps to the next frame when its time has come.
    void Update() override;

    /// Plays from the current frame (from the start again when a finished, non-looping animation is played).
    void Play();
    /// Stops at the current frame.
    void Pause();
    /// Shows the first frame (the last when playing backwards).
    void ResetToBeginning();

    ENGINE_FIELDS_DERIVED(UGUISpriteAnimation, engine::Behaviour, framerate, ignoreTimeScale, loop, frames)

private:
    void UpdateSprite();
    float Now() const;

    engine::Ref<engine::Image> _image;
    int _index = 0;
    float _updateTime = 0.0f;
};

} // namespace MallowFramework
