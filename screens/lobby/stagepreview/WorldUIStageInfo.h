#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Image;
class Sprite;
class Transform;
} // namespace engine
class MyTMP;

namespace Tarnwood {

struct StageConfig;

/// A stage's panel in the lobby scene (the pooled template "Prefabs/Models/Preview/WorldUIStageInfo", its
/// world-space canvas among its children). A passed stage shows only its passed node. Otherwise the panel names
/// the stage (round, chapter, the stage label and the mission caption, the stage type's icon); the current stage's
/// panel is drawn in the enabled sprite and colour, with a selection frame whose corners pulse outwards, and a tap
/// on it starts the stage as the main page's start button does; other stages take the disabled sprite and colour
/// and ignore taps. The panel turns to face the view every frame. Main thread only.
class WorldUIStageInfo : public engine::Behaviour
{
public:
    engine::Ref<MyTMP> _text_round;
    engine::Ref<MyTMP> _text_chapter;
    engine::Ref<MyTMP> _text_stage;
    engine::Ref<MyTMP> _text_mission;
    /// The background, which takes taps.
    engine::Ref<engine::Image> _img_bg;
    engine::Ref<engine::Image> _img_icon;
    /// The selection frame: each child is a corner piece.
    engine::Ref<engine::Transform> _selectFrameRoot;
    engine::Ref<engine::GameObject> _node_select;
    engine::Ref<engine::GameObject> _node_passed;
    engine::Ref<engine::GameObject> _node_unpassed;
    std::shared_ptr<engine::Sprite> _sprite_enableBg;
    std::shared_ptr<engine::Sprite> _sprite_disableBg;
    engine::Color _color_enable = engine::Color::white;
    engine::Color _color_disable = engine::Color::gray;
    /// How far the corners pulse outwards (canvas units), and the seconds of one way.
    float _selectFrameOffset = 30.0f;
    float _selectFrameAnimTime = 0.5f;

    /// Takes the canvas and makes the background take taps.
    void Awake() override;
    /// Faces the view.
    void LateUpdate() override;
    /// Stops the pulse.
    void OnDestroy() override;

    /// Shows `stageConfig`'s stage.
    void Init(std::shared_ptr<const StageConfig> stageConfig);
    /// Stops the pulse and gives the panel back to the pool.
    void Dispose();
    /// The tap on the background.
    void OnBgClick();

    /// The stage shown, or null.
    const std::shared_ptr<const StageConfig>& Config() const { return _config; }
    /// Whether the stage shown is the current one.
    bool IsCurrentStage() const { return _isCurrentStage; }
    /// The corners' resting places (recorded at the first pulse).
    const std::vector<engine::Vector2>& SelectFrameDefaultPos() const { return _selectFrameDefaultPos; }
    /// The running pulse tweens, one per corner.
    const std::vector<engine::tween::Tween>& PulseTweens() const { return _pulse; }

    ENGINE_FIELDS_DERIVED(WorldUIStageInfo, engine::Behaviour, _text_round, _text_chapter, _text_stage, _text_mission,
                          _img_bg, _img_icon, _selectFrameRoot, _node_select, _node_passed, _node_unpassed,
                          _sprite_enableBg, _sprite_disableBg, _color_enable, _color_disable, _selectFrameOffset,
                          _selectFrameAnimTime)

private:
    void PlaySelectFrame();
    void StopSelectFrame();
    void FaceView();

    engine::Ref<engine::Canvas> _canvas;
    std::vector<engine::Vector2> _selectFrameDefaultPos;
    bool _recordedFrame = false;
    bool _isCurrentStage = false;
    std::shared_ptr<const StageConfig> _config;
    std::vector<engine::tween::Tween> _pulse;
};

} // namespace Tarnwood
