#include "battle/view/crosshair/NormalCrossHair.h"

#include "battle/view/crosshair/CrossHairParts.h"
#include "battle/view/fx/BattleFxPool.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<NormalCrossHair, CrossHairBase>("Tarnwood.NormalCrossHair");

} // namespace

engine::Vector2 NormalCrossHair::RestPosition(size_t i) const
{
    return i < _archorStartPosArr.size() ? _archorStartPosArr[i] : engine::Vector2::zero;
}

engine::Vector2 NormalCrossHair::SpreadPosition(size_t i) const
{
    return i < _archorEndPosArr.size() ? _archorEndPosArr[i] : engine::Vector2::zero;
}

void NormalCrossHair::Awake()
{
    _imgArray = crosshair::ActiveImages(GetGameObject());
    _archorStartPosArr.clear();
    _archorEndPosArr.clear();
    for (const engine::Ref<engine::RectTransform>& arm : _archorArray) {
        engine::RectTransform* rect = arm.Get();
        const engine::Vector2 rest = rect != nullptr ? rect->AnchoredPosition() : engine::Vector2::zero;
        _archorStartPosArr.push_back(rest);
        _archorEndPosArr.push_back(rest + crosshair::UpOf(rect) * _offset);
    }
}

void NormalCrossHair::OnDestroy()
{
    _animSeq.Kill();
}

void NormalCrossHair::Show(engine::Action<> onShowAction, const ICrossHairData*)
{
    if (_isShow) {
        return;
    }
    _isShow = true;
    GetGameObject()->SetActive(true);
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            rect->SetAnchoredPosition(_archorStartPosArr[i]);
        }
    }
    _isMin = true;
    _isMax = false;
    _scaleIn = false;
    _scaleOut = false;
    _aiming = false;
    _inShootAnim = false;
    engine::InvokeIfSet(onShowAction);
}

void NormalCrossHair::Hide(engine::Action<> onHideAction)
{
    if (!_isShow) {
        return;
    }
    _isShow = false;
    GetGameObject()->SetActive(false);
    _animSeq.Kill();
    _animSeq = {};
    OnMissed();
    engine::InvokeIfSet(onHideAction);
}

void NormalCrossHair::OnAimed()
{
    if (_aiming) {
        return;
    }
    _aiming = true;
    crosshair::Paint(_imgArray, _aimedColor);
}

void NormalCrossHair::OnMissed()
{
    if (!_aiming) {
        return;
    }
    _aiming = false;
    crosshair::Paint(_imgArray, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void NormalCrossHair::MoveArms(const std::vector<engine::Vector2>& to, bool spreading)
{
    _animSeq.Kill();
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            seq.Join(engine::tween::AnchorPos(rect, to[i], _animTime));
        }
    }
    const engine::Ref<NormalCrossHair> self(this);
    _animSeq = seq.SetTarget(GetGameObject()).OnComplete([self, spreading] {
        NormalCrossHair* c = self.Get();
        if (c == nullptr) {
            return;
        }
        if (spreading) {
            c->_scaleOut = false;
            c->_isMax = true;
        } else {
            c->_scaleIn = false;
            c->_isMin = true;
        }
    });
}

void NormalCrossHair::OnMoved()
{
    if (_inShootAnim || _scaleOut || _isMax) {
        return;
    }
    _scaleIn = false;
    _isMin = false;
    _scaleOut = true;
    MoveArms(_archorEndPosArr, true);
}

void NormalCrossHair::OnMoveEnd()
{
    if (_inShootAnim || _scaleIn || _isMin) {
        return;
    }
    _scaleOut = false;
    _isMax = false;
    _scaleIn = true;
    MoveArms(_archorStartPosArr, false);
}

void NormalCrossHair::Dispose()
{
    Hide(engine::Action<>());
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
