#include "battle/view/crosshair/CrossHair.h"

#include "battle/view/crosshair/CrossHairParts.h"
#include "battle/view/fx/BattleFxPool.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<CrossHair, engine::Behaviour>("Tarnwood.CrossHair");

} // namespace

void CrossHair::Awake()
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

void CrossHair::OnDestroy()
{
    _animSeq.Kill();
}

void CrossHair::Show()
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
}

void CrossHair::Hide()
{
    if (!_isShow) {
        return;
    }
    _isShow = false;
    GetGameObject()->SetActive(false);
    _animSeq.Kill();
    _animSeq = {};
    OnExitAimed();
}

void CrossHair::OnEnterAimed()
{
    if (_aiming) {
        return;
    }
    _aiming = true;
    crosshair::Paint(_imgArray, _aimedColor);
}

void CrossHair::OnExitAimed()
{
    if (!_aiming) {
        return;
    }
    _aiming = false;
    crosshair::Paint(_imgArray, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void CrossHair::MoveArms(const std::vector<engine::Vector2>& to, bool spreading)
{
    _animSeq.Kill();
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            seq.Join(engine::tween::AnchorPos(rect, to[i], _animTime));
        }
    }
    const engine::Ref<CrossHair> self(this);
    _animSeq = seq.SetTarget(GetGameObject()).OnComplete([self, spreading] {
        CrossHair* c = self.Get();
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

void CrossHair::PlayScaleOutAnim()
{
    if (_inShootAnim || _scaleOut || _isMax) {
        return;
    }
    _scaleIn = false;
    _isMin = false;
    _scaleOut = true;
    MoveArms(_archorEndPosArr, true);
}

void CrossHair::PlayScaleInAnim()
{
    if (_inShootAnim || _scaleIn || _isMin) {
        return;
    }
    _scaleOut = false;
    _isMax = false;
    _scaleIn = true;
    MoveArms(_archorStartPosArr, false);
}

void CrossHair::PlayShootAnim()
{
    if (_inShootAnim) {
        return;
    }
    _inShootAnim = true;
    _animSeq.Kill();
    const float half = _animTime * 0.5f;
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    engine::tween::Sequence out = engine::tween::Sequence::Create();
    engine::tween::Sequence back = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            out.Join(engine::tween::AnchorPos(rect, _archorEndPosArr[i], half));
            back.Join(engine::tween::AnchorPos(rect, _archorStartPosArr[i], half));
        }
    }
    const engine::Ref<CrossHair> self(this);
    _animSeq = seq.Append(out).Append(back).SetTarget(GetGameObject()).OnComplete([self] {
        CrossHair* c = self.Get();
        if (c == nullptr) {
            return;
        }
        c->_isMin = true;
        c->_isMax = false;
        c->_scaleIn = false;
        c->_scaleOut = false;
        c->_inShootAnim = false;
    });
}

void CrossHair::Dispose()
{
    Hide();
    BattleFxPool::Recycle(GetGameObject());
}

} // namespace Tarnwood
