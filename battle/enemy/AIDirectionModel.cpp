/*
 * Puts an arrow on the inset edge of a UI rectangle, pointing at an enemy outside the view, and
 * hides it while the enemy's body is on screen. Place asks ModelInCanvas, projects the enemy onto
 * the canvas and lets SetPos choose the edge, the position and the turn of the graphic. CompareTo
 * and AdjustPostion work from that edge and position, so the arrows must be refreshed before they
 * are sorted or pushed apart. Init prepares a pooled arrow for an enemy, and DestroyModel lets go
 * of the enemy and gives the arrow back.
 */
#include "battle/enemy/AIDirectionModel.h"

#include "battle/enemy/EnemyBase.h"
#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/controller/UIController.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<AIDirectionModel, engine::Behaviour>("Tarnwood.AIDirectionModel");

// How far inside the root's edge the arrows sit, and how close two may come on both axes before one moves.
constexpr float kEdgeInset = 60.0f;
constexpr float kMinGap = 70.0f;
// Where on the enemy an arrow points: this far up the arrow's own up.
constexpr float kAimHeight = 0.9f;

engine::Vector2 UnitOrZero(const engine::Vector2& v)
{
    const float length = v.Magnitude();
    // Very short vectors become exactly zero, which SetPos takes as no direction and leaves the
    // graphic's turn as it was.
    return length > 1e-5f ? v / length : engine::Vector2::zero;
}

} // namespace

void AIDirectionModel::Awake()
{
    _rect = GetGameObject()->GetRectTransform();
    // The limits are taken here; Init refreshes the root reference but keeps these numbers.
    Measure();
    _enable = true;
}

void AIDirectionModel::Measure()
{
    UIController* ui = UIController::Instance();
    engine::Transform* root = ui != nullptr ? ui->DirectionRoot() : nullptr;
    _parentRoot = root != nullptr ? root->GetGameObject()->GetRectTransform() : nullptr;
    if (engine::RectTransform* rect = _parentRoot.Get()) {
        const engine::Rect r = rect->GetRect();
        const float w = r.width;
        const float h = r.height;
        // In both limit vectors x is the low end and y the high end, counted from the root's
        // centre. A root of 1920 by 1080 gives (-960, 960) and (-540, 540), and a ratio of 0.5625.
        _limitVecX = engine::Vector2(-w / 2.0f, w / 2.0f);
        _limitVecY = engine::Vector2(-h / 2.0f, h / 2.0f);
        // The slope of the rectangle's diagonal, by which SetPos tells the side edges from the top
        // and bottom; a zero width falls back to 1 instead of dividing by it.
        _midRatio = w != 0.0f ? h / w : 1.0f;
    }
}

void AIDirectionModel::Init(EnemyBase* enemy)
{
    UIController* ui = UIController::Instance();
    engine::Transform* root = ui != nullptr ? ui->DirectionRoot() : nullptr;
    _parentRoot = root != nullptr ? root->GetGameObject()->GetRectTransform() : nullptr;
    _uiCamera = ui != nullptr ? ui->UICamera() : nullptr;
    engine::Transform* t = GetTransform();
    if (root != nullptr) {
        t->SetParent(root, false);
    }
    if (engine::RectTransform* rect = _rect.Get()) {
        rect->SetAnchoredPosition(engine::Vector2::zero);
    }
    t->SetLocalPosition(engine::Vector3::zero);
    t->SetLocalScale(engine::Vector3::one);
    _enemy = enemy;
    _targetTrans = enemy != nullptr ? enemy->GetTransform() : nullptr;
    _bodyParts.clear();
    if (enemy != nullptr) {
        // Inactive parts are collected as well, because BodyBox tests at each use which of them
        // are active; a part switched on later then counts.
        for (engine::MeshRenderer* part : enemy->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            _bodyParts.emplace_back(part);
        }
    }
    needAdjust = false;
    // Placed at once, so a reused arrow does not keep its former enemy's edge and visibility until
    // the next pass.
    Place();
    // DestroyModel cleared this flag. Left false, UpdatePass would drop the reused arrow from the
    // list and DestroyModel would not give it back.
    _enable = true;
}

void AIDirectionModel::UpdatePos()
{
    EnemyBase* enemy = _enemy.Get();
    if (enemy == nullptr || !enemy->Alive()) {
        DestroyModel();
        return;
    }
    Place();
}

void AIDirectionModel::Place()
{
    engine::Transform* target = _targetTrans.Get();
    // The whole body is tested and not just the aim point, so the arrow stays hidden while a part
    // of the enemy's box is still in view.
    if (target == nullptr || ModelInCanvas(target)) {
        Hide();
        return;
    }
    const engine::Vector2 c = EnemyCanvasPos();
    Show();
    // Seen from the centre, the enemy's canvas position is both the ray that picks the edge point
    // and the way the graphic points.
    SetPos(c, UnitOrZero(c));
}

engine::Vector2 AIDirectionModel::EnemyCanvasPos() const
{
    engine::Transform* target = _targetTrans.Get();
    if (target == nullptr) {
        return engine::Vector2::zero;
    }
    return GetCanvasPos(target->Position() + GetTransform()->Up() * kAimHeight);
}

void AIDirectionModel::AdjustPostion(AIDirectionModel* lastModel)
{
    if (lastModel == nullptr) {
        return;
    }
    engine::RectTransform* own = _rect.Get();
    engine::RectTransform* other = lastModel->Rect();
    if (own == nullptr || other == nullptr) {
        return;
    }
    const engine::Vector2 p = own->AnchoredPosition();
    const engine::Vector2 q = other->AnchoredPosition();
    // Both axes must be close: arrows 50 apart in x and 10 in y overlap, arrows 80 apart in x do
    // not, whatever their y.
    const bool overlaps = std::fabs(p.x - q.x) <= kMinGap && std::fabs(p.y - q.y) <= kMinGap;
    // The first test catches a previous arrow that was pushed past this one. On the top edge, with
    // that arrow now at x 140 and this one at 60, the gap is 80, yet this one must still move, to
    // 210, to keep the sorted order.
    if (!(lastModel->needAdjust && CompareTo(*lastModel) < 0) && !overlaps) {
        needAdjust = false;
        return;
    }
    needAdjust = true;
    const engine::Vector2 c = EnemyCanvasPos();
    engine::Vector2 moved = p;
    // Each edge pushes clockwise, the direction of the sort, so an arrow moves on from the
    // previous one: right along the top, down the right side, left along the bottom, up the left
    // side.
    switch (orientation) {
    case DirectionModelOrientation::Up:
        moved = engine::Vector2(q.x + kMinGap, p.y);
        break;
    case DirectionModelOrientation::Right:
        moved = engine::Vector2(p.x, q.y - kMinGap);
        break;
    case DirectionModelOrientation::Down:
        moved = engine::Vector2(q.x - kMinGap, p.y);
        break;
    case DirectionModelOrientation::Left:
        moved = engine::Vector2(p.x, q.y + kMinGap);
        break;
    }
    // The pushed point is projected onto the edge again, so an arrow can turn a corner. In a 1920
    // by 1080 root, one pushed to x 880 at y 480 has slope 0.545, below 0.5625, and becomes a
    // Right arrow at x 900, y about 491. The graphic is aimed from the pushed point, not from the
    // centre.
    SetPos(moved, UnitOrZero(c - moved));
}

int AIDirectionModel::CompareTo(const AIDirectionModel& other) const
{
    if (orientation != other.orientation) {
        // Edges sort by the numeric value of the enumerators, so reordering the enum changes the
        // order of the arrows.
        return static_cast<int>(orientation) < static_cast<int>(other.orientation) ? -1 : 1;
    }
    const engine::RectTransform* a = _rect.Get();
    const engine::RectTransform* b = other._rect.Get();
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    const engine::Vector2 p = a->AnchoredPosition();
    const engine::Vector2 q = b->AnchoredPosition();
    auto order = [](float x, float y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // Within an edge the order is clockwise too. On the top, x -100 comes before x 200; on the
    // right side the arguments are swapped, so y 200 comes before y -100.
    switch (orientation) {
    case DirectionModelOrientation::Up:
        return order(p.x, q.x);
    case DirectionModelOrientation::Right:
        return order(q.y, p.y);
    case DirectionModelOrientation::Down:
        return order(q.x, p.x);
    case DirectionModelOrientation::Left:
        return order(p.y, q.y);
    }
    return 0;
}

void AIDirectionModel::SetPos(const engine::Vector2& dir, const engine::Vector2& dirNor)
{
    float x = 0.0f;
    float y = 0.0f;
    const bool vertical = dir.x == 0.0f;
    const float a = vertical ? 0.0f : dir.y / dir.x;
    // Slopes within the diagonal's meet a side edge, steeper ones the top or bottom. With a 1920
    // by 1080 root, (800, 200) has slope 0.25 and lands on the right at (900, 225); (200, 800) has
    // slope 4 and lands on top at (120, 480). One end of the range is open and the other closed,
    // so a ray exactly on a diagonal still gets a single edge.
    if (!vertical && -_midRatio < a && a <= _midRatio) {
        if (dir.x > 0.0f) {
            orientation = DirectionModelOrientation::Right;
            x = _limitVecX.y - kEdgeInset;
        } else {
            orientation = DirectionModelOrientation::Left;
            x = _limitVecX.x + kEdgeInset;
        }
        // Holds for the left edge as well, because x is negative there: (-800, 200) has slope
        // -0.25, and -0.25 times -900 is 225.
        y = a * x;
    } else {
        if (dir.y > 0.0f) {
            orientation = DirectionModelOrientation::Up;
            y = _limitVecY.y - kEdgeInset;
        } else {
            // A zero dir, which is what GetCanvasPos gives when it cannot project, ends here too:
            // the arrow sits at the bottom centre.
            orientation = DirectionModelOrientation::Down;
            y = _limitVecY.x + kEdgeInset;
        }
        // On the vertical axis (the centre included) the arrow stands straight above or below it.
        x = vertical ? 0.0f : y / a;
    }
    if (engine::RectTransform* rect = _rect.Get()) {
        rect->SetAnchoredPosition(engine::Vector2(x, y));
    }
    if (engine::RectTransform* bg = _bgRect.Get(); bg != nullptr && dirNor != engine::Vector2::zero) {
        // The graphic's up turned to dirNor: a counter-clockwise turn about z.
        const float angle = std::atan2(-dirNor.x, dirNor.y) * engine::Mathf::Rad2Deg;
        // For dirNor (0, 1) the angle is 0; for (1, 0) it is -90, a quarter turn clockwise, so the
        // graphic's up points right.
        bg->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, angle));
    }
}

engine::Vector2 AIDirectionModel::GetCanvasPos(const engine::Vector3& worldPosition) const
{
    engine::Camera* camera = engine::Camera::Main();
    engine::RectTransform* root = _parentRoot.Get();
    if (camera == nullptr || root == nullptr) {
        return engine::Vector2::zero;
    }
    engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    if (screen.z < 0.0f) {
        screen.x = -screen.x;
        screen.y = -screen.y;
    }
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, engine::Vector2(screen.x, screen.y),
                                                                          _uiCamera.Get(), local)) {
        return engine::Vector2::zero;
    }
    return local;
}

void AIDirectionModel::BodyBox(const engine::Transform* transform, engine::Vector3 (&corners)[8]) const
{
    bool measured = false;
    engine::Bounds box;
    // The collected parts belong to the current target, so another transform gets the fixed box
    // below.
    if (transform == _targetTrans.Get()) {
        for (const engine::Ref<engine::MeshRenderer>& ref : _bodyParts) {
            const engine::MeshRenderer* part = ref.Get();
            if (part == nullptr || !part->IsActiveAndEnabled()) {
                continue;
            }
            if (measured) {
                box.Encapsulate(part->GetBounds());
            } else {
                // The first part replaces the box instead of extending it; otherwise the
                // default-built box would count as part of the body.
                box = part->GetBounds();
                measured = true;
            }
        }
    }
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs, so the eight values cover the eight corners: i
        // = 5 gives a = 1, b = -1, c = 1. Without a measured part the box is 0.5 wide and deep and
        // reaches from the transform's position to 1.8 above it.
        const float a = (i & 1) != 0 ? 1.0f : -1.0f;
        const float b = (i & 2) != 0 ? 1.0f : -1.0f;
        const float c = (i & 4) != 0 ? 1.0f : -1.0f;
        if (measured) {
            corners[i] = box.center + engine::Vector3(a * box.extents.x, b * box.extents.y, c * box.extents.z);
        } else {
            // Both horizontal axes: a box seen side-on still has its depth on screen.
            corners[i] = transform->Position() + transform->Forward() * (0.25f * a) + transform->Right() * (0.25f * b) +
                         transform->Up() * (c > 0.0f ? 1.8f : 0.0f);
        }
    }
}

bool AIDirectionModel::ModelInCanvas(const engine::Transform* transform) const
{
    if (transform == nullptr) {
        return false;
    }
    engine::Camera* camera = engine::Camera::Main();
    engine::RectTransform* root = _parentRoot.Get();
    if (camera == nullptr || root == nullptr) {
        return true; // nowhere to point from: no arrow
    }
    auto toRoot = [&](const engine::Vector3& world, engine::Vector2& local) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        // Points at or behind the camera plane are refused before the conversion, since their
        // projected position does not show where they are.
        return screen.z > 0.0f && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                      root, engine::Vector2(screen.x, screen.y), _uiCamera.Get(), local);
    };
    // The middle of the body on screen settles it at once (most enemies of a wave are in view).
    engine::Vector2 middle;
    if (toRoot(transform->Position() + transform->Up() * kAimHeight, middle) && InCanvas(middle)) {
        return true;
    }
    engine::Vector3 corners[8];
    BodyBox(transform, corners);
    // The screen rectangle of the corners in front of the camera, in the root's local space. A body wider or taller
    // than the view has no corner inside it and is still on screen; a corner behind the camera is never on screen.
    bool inFront = false;
    engine::Vector2 low;
    engine::Vector2 high;
    for (const engine::Vector3& corner : corners) {
        engine::Vector2 local;
        if (!toRoot(corner, local)) {
            continue;
        }
        // The first accepted corner sets both ends; starting from default vectors would mix in a
        // point that is not part of the body.
        low = inFront ? engine::Vector2(std::min(low.x, local.x), std::min(low.y, local.y)) : local;
        high = inFront ? engine::Vector2(std::max(high.x, local.x), std::max(high.y, local.y)) : local;
        inFront = true;
    }
    // Two rectangles overlap when each starts before the other ends, on both axes. With limits of
    // -960 and 960, a body from -1200 to 1200 counts as on screen in x, while one from 960 to 1100
    // merely touches the edge and does not.
    return inFront && low.x < _limitVecX.y && high.x > _limitVecX.x && low.y < _limitVecY.y && high.y > _limitVecY.x;
}

bool AIDirectionModel::InCanvas(const engine::Vector2& pos) const
{
    return _limitVecX.x < pos.x && pos.x < _limitVecX.y && _limitVecY.x < pos.y && pos.y < _limitVecY.y;
}

void AIDirectionModel::Show()
{
    _isShow = true;
    if (!GetGameObject()->ActiveSelf()) {
        GetGameObject()->SetActive(true);
    }
}

void AIDirectionModel::Hide()
{
    _isShow = false;
    if (GetGameObject()->ActiveSelf()) {
        // Switches off the whole object. The arrow can still come back, because AIDirectionCtrl
        // calls UpdatePos on it whether it is active or not.
        GetGameObject()->SetActive(false);
    }
}

void AIDirectionModel::DestroyModel()
{
    // A second call ends here, so the object is not given to the pool twice when Dispose meets an
    // arrow that already returned itself.
    if (!_enable) {
        return;
    }
    _enable = false;
    _isShow = false;
    needAdjust = false;
    _enemy = nullptr;
    _targetTrans = nullptr;
    _bodyParts.clear();
    // Comes last, once the enemy and its parts are forgotten, because the pool may hand this
    // object out again for another enemy.
    engine::PoolManager::Instance().Return(GetGameObject());
}

engine::RectTransform* AIDirectionModel::Rect() const
{
    return _rect.Get();
}

EnemyBase* AIDirectionModel::Enemy() const
{
    return _enemy.Get();
}

engine::RectTransform* AIDirectionModel::BgRect() const
{
    return _bgRect.Get();
}

} // namespace Tarnwood
