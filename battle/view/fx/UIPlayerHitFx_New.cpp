/*
 * Builds the overlay of a hit from a background animation and one mark. Init must run first, as it
 * measures the area for claws and the health share of each background. PlayAnim then stores the
 * end action, starts the background and adds the mark; the end action hangs on the background
 * alone, while marks end by themselves.
 */
#include "battle/view/fx/UIPlayerHitFx_New.h"

#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/SkeletonPlay.h"
#include "battle/view/fx/UIClawFx.h"
#include "battle/view/fx/UIClawFx_New.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/fx2d/SkeletonGraphic.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "platform/assets/FxPrefabPath.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIPlayerHitFx_New, engine::Behaviour>("Tarnwood.UIPlayerHitFx_New");

} // namespace

void UIPlayerHitFx_New::OnDestroy()
{
    _endCallback = {};
}

void UIPlayerHitFx_New::Init()
{
    float w = 0.0f;
    float h = 0.0f;
    if (engine::RectTransform* bg = _bgRect.Get()) {
        w = bg->GetRect().width;
        h = bg->GetRect().height;
    }
    // In both limits x holds the lower bound and y the upper, symmetric about zero and _offset
    // inside the edges: a width of 1000 with an offset of 50 gives -450 to 450.
    _limitVecX = engine::Vector2(_offset - w / 2.0f, w / 2.0f - _offset);
    _limitVecY = engine::Vector2(_offset - h / 2.0f, h / 2.0f - _offset);
    if (!_bgAnimList.empty()) {
        _perBgRatio = 1.0f / static_cast<float>(_bgAnimList.size());
    }
}

int UIPlayerHitFx_New::BackgroundIndex(float healthRatio) const
{
    // Each share includes its upper bound. With four animations _perBgRatio is 0.25, so 0.25 gives
    // 0, 0.3 gives 1 and 1.0 gives 3; a ratio of zero or less gives 0.
    for (size_t k = 0; k < _bgAnimList.size(); ++k) {
        if (healthRatio <= _perBgRatio * static_cast<float>(k + 1)) {
            return static_cast<int>(k);
        }
    }
    return 0;
}

void UIPlayerHitFx_New::PlayAnim(float healthRatio, bool isClaw, ClawDirection clawDir, engine::Action<> end)
{
    // Stored before the background starts, because with an empty list PlayBackground ends the hit,
    // and so calls this action, before it returns.
    _endCallback = std::move(end);
    PlayBackground(healthRatio);
    if (isClaw) {
        AddClaw(clawDir);
    } else {
        AddShootMark(clawDir);
    }
}

void UIPlayerHitFx_New::PlayBackground(float healthRatio)
{
    const engine::Ref<UIPlayerHitFx_New> self(this);
    auto finish = [self] {
        UIPlayerHitFx_New* fx = self.Get();
        if (fx == nullptr) {
            return;
        }
        // Moved out and cleared before the call, since the callback may start another hit on this
        // overlay, whose new end action would be lost if the member were cleared afterwards.
        engine::Action<> callback = std::move(fx->_endCallback);
        fx->_endCallback = {};
        engine::InvokeIfSet(callback);
    };
    if (_bgAnimList.empty()) {
        // The flag keeps the log to one line per overlay, however many hits it gets.
        if (!_reportedEmptyList) {
            _reportedEmptyList = true;
            engine::Log::Error("UIPlayerHitFx_New on '" + GetGameObject()->Name() +
                               "' has no background animations; its hits end at once.");
        }
        finish();
        return;
    }
    fx::PlayOnce(_bgFx.Get(), _bgAnimList[static_cast<size_t>(BackgroundIndex(healthRatio))], finish, GetGameObject());
}

void UIPlayerHitFx_New::ClawArea(ClawDirection dir, engine::Vector2& xRange, engine::Vector2& yRange) const
{
    // Zero splits the area into quadrants: with limits of -450 and 450, TopLeft takes x from -450
    // to 0 and y from 0 to 450. Directions without a case of their own use the upper range on both
    // axes.
    switch (dir) {
    case ClawDirection::TopLeft:
        xRange = {_limitVecX.x, 0.0f};
        yRange = {0.0f, _limitVecY.y};
        break;
    case ClawDirection::BottomLeft:
        xRange = {_limitVecX.x, 0.0f};
        yRange = {_limitVecY.x, 0.0f};
        break;
    case ClawDirection::BottomRight:
        xRange = {0.0f, _limitVecX.y};
        yRange = {_limitVecY.x, 0.0f};
        break;
    default:
        xRange = {0.0f, _limitVecX.y};
        yRange = {0.0f, _limitVecY.y};
        break;
    }
}

void UIPlayerHitFx_New::AddClaw(ClawDirection dir)
{
    UIClawFx_New* claw = BattleFxPool::Take<UIClawFx_New>(FxPrefabPath::fx_ui_claw, _clawRoot.Get());
    if (claw == nullptr) {
        return;
    }
    engine::Vector2 xRange;
    engine::Vector2 yRange;
    ClawArea(dir, xRange, yRange);
    const float x = engine::Random::Range(xRange.x, xRange.y);
    const float y = engine::Random::Range(yRange.x, yRange.y);
    if (engine::RectTransform* rect = claw->GetGameObject()->GetRectTransform()) {
        rect->SetAnchoredPosition(engine::Vector2(x, y));
    }
    claw->Play(dir);
}

engine::Ref<UIClawFx>* UIPlayerHitFx_New::Slot(ClawDirection dir)
{
    switch (dir) {
    case ClawDirection::Center:
        return &_clawShootFx_center;
    case ClawDirection::Right:
        return &_clawShootFx_right;
    case ClawDirection::Left:
        return &_clawShootFx_left;
    default:
        return nullptr;
    }
}

UIClawFx* UIPlayerHitFx_New::ShootMark(ClawDirection dir) const
{
    switch (dir) {
    case ClawDirection::Center:
        return _clawShootFx_center.Get();
    case ClawDirection::Right:
        return _clawShootFx_right.Get();
    case ClawDirection::Left:
        return _clawShootFx_left.Get();
    default:
        return nullptr;
    }
}

void UIPlayerHitFx_New::AddShootMark(ClawDirection dir)
{
    // Directions other than Center, Right and Left have no slot and so show no bullet mark.
    engine::Ref<UIClawFx>* slot = Slot(dir);
    if (slot == nullptr) {
        return;
    }
    engine::RectTransform* parent = dir != ClawDirection::Left ? _rightShootRect.Get() : _leftShootRect.Get();
    if (UIClawFx* old = slot->Get()) {
        old->Dispose();
    }
    slot->Reset();
    UIClawFx* mark = BattleFxPool::Take<UIClawFx>(FxPrefabPath::fx_ui_playerHit_Shoot, parent);
    if (mark == nullptr) {
        return;
    }
    *slot = mark;
    const engine::Ref<UIPlayerHitFx_New> self(this);
    const engine::Ref<UIClawFx> shown(mark);
    mark->Init(false, [self, shown, dir] {
        UIPlayerHitFx_New* fx = self.Get();
        if (fx == nullptr) {
            return;
        }
        // Only the mark still in the slot may empty it; one that was replaced finds a newer mark
        // here.
        if (engine::Ref<UIClawFx>* s = fx->Slot(dir); s != nullptr && *s == shown) {
            s->Reset();
        }
    });
}

} // namespace Tarnwood
