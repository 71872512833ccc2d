#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/Fields.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class RectTransform;
class Transform;
} // namespace engine

namespace Tarnwood {

class EnemyBase;

/// One off-screen arrow ("Prefabs/UI/UIAIAnchor", pooled) under the UI controller's direction root: while its enemy
/// is out of view it sits where the line from the root's centre towards the enemy meets a frame 60 units inside the
/// root's edge, its graphic `_bgRect` turned to point at the enemy. Positions are local to the root (its centre is
/// the origin). AIDirectionCtrl refreshes the arrows every frame and pushes apart those that would overlap.
class AIDirectionModel : public engine::Behaviour
{
public:
    /// The edge an arrow sits on.
    enum class DirectionModelOrientation : int32_t
    {
        Up = 0,
        Right = 1,
        Down = 2,
        Left = 3,
    };

    /// Takes its own rect and measures the direction root (once per pooled object).
    void Awake() override;

    /// Points the arrow at `enemy`: under the root, placed once.
    void Init(EnemyBase* enemy);
    /// One refresh: back to the pool once its enemy is dead; hidden while the enemy is in view; else shown at the
    /// edge towards it.
    void UpdatePos();
    /// Moves the arrow along its edge away from `lastModel` (the one before it in the edge order) when the two
    /// would overlap, or when `lastModel` was pushed and this one orders before it.
    void AdjustPostion(AIDirectionModel* lastModel);
    /// The order along the edge, clockwise from the top-left corner: negative, 0 or positive.
    int CompareTo(const AIDirectionModel& other) const;
    /// Places the arrow on the frame along the line from the centre through the canvas point `dir`, its graphic
    /// turned to `dirNor` (a zero vector keeps the last turn).
    void SetPos(const engine::Vector2& dir, const engine::Vector2& dirNor);
    /// A world point as a local point of the root (a point behind the camera mirrored; the origin when it cannot
    /// be placed).
    engine::Vector2 GetCanvasPos(const engine::Vector3& worldPosition) const;
    /// Whether any part of the enemy shows inside the root: the point 0.9 up its body lies inside it, or the screen
    /// rectangle of its body box (the corners in front of the camera) overlaps it. The body box is the world box of the
    /// meshes under the enemy taken at `Init`; for any other transform, or an enemy without meshes, a box 0.5 wide and
    /// deep at its position reaching 1.8 up.
    bool ModelInCanvas(const engine::Transform* transform) const;
    /// Whether a local point lies strictly inside the root.
    bool InCanvas(const engine::Vector2& pos) const;
    /// Shows / hides the arrow.
    void Show();
    void Hide();
    /// Back to the pool; the arrow is out of use.
    void DestroyModel();

    /// The arrow's own rect.
    engine::RectTransform* Rect() const;
    /// Whether the arrow is in use.
    bool Enable() const { return _enable; }
    /// Whether the arrow is shown.
    bool isShow() const { return _isShow; }
    /// The enemy pointed at.
    EnemyBase* Enemy() const;
    /// The graphic turned towards the enemy.
    engine::RectTransform* BgRect() const;
    /// The root's extents and height over width.
    const engine::Vector2& LimitVecX() const { return _limitVecX; }
    const engine::Vector2& LimitVecY() const { return _limitVecY; }
    float MidRatio() const { return _midRatio; }

    /// The edge the arrow sits on.
    DirectionModelOrientation orientation = DirectionModelOrientation::Up;
    /// The arrow was pushed aside in its last adjustment.
    bool needAdjust = false;

    ENGINE_FIELDS_DERIVED(AIDirectionModel, engine::Behaviour, _bgRect)

private:
    void Measure();
    void Place();
    engine::Vector2 EnemyCanvasPos() const;
    void BodyBox(const engine::Transform* transform, engine::Vector3 (&corners)[8]) const;

    engine::Ref<engine::RectTransform> _bgRect;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<EnemyBase> _enemy;
    engine::Ref<engine::Transform> _targetTrans;
    std::vector<engine::Ref<engine::MeshRenderer>> _bodyParts;
    engine::Ref<engine::RectTransform> _parentRoot;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Vector2 _limitVecX;
    engine::Vector2 _limitVecY;
    float _midRatio = 1.0f;
    bool _enable = false;
    bool _isShow = false;
};
ENGINE_ENUM_NAMES(AIDirectionModel::DirectionModelOrientation, Up, Right, Down, Left)

} // namespace Tarnwood
