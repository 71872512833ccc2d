/*
 * Holds the arm positions, the highlight and the guard flags behind crosshairs that spread by
 * flags. InitArms must run before the other steps, because it fills the rest and spread lists that
 * they index by arm number. Starting a movement sets its running flag, and its completion swaps
 * that for the matching end flag. A pulse takes the arms over and keeps spreads and gathers out
 * until it completes or the crosshair is shown anew.
 */
#include "battle/view/crosshair/SpreadingCrossHair.h"

#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/view/crosshair/CrossHairParts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Tarnwood {

template <class Base> engine::Vector2 SpreadingCrossHair<Base>::RestPosition(size_t i) const
{
    return i < _archorStartPosArr.size() ? _archorStartPosArr[i] : engine::Vector2::zero;
}

template <class Base> engine::Vector2 SpreadingCrossHair<Base>::SpreadPosition(size_t i) const
{
    return i < _archorEndPosArr.size() ? _archorEndPosArr[i] : engine::Vector2::zero;
}

template <class Base> void SpreadingCrossHair<Base>::InitArms()
{
    _imgArray = crosshair::ActiveImages(this->GetGameObject());
    _archorStartPosArr.clear();
    _archorEndPosArr.clear();
    for (const engine::Ref<engine::RectTransform>& arm : _archorArray) {
        engine::RectTransform* rect = arm.Get();
        // Rest is wherever the arm stands now, so this must run before an animation has moved it.
        // An arm at (0, 20) that points up spreads to (0, 50) with the default offset; an empty
        // slot stores zeros to keep the indices aligned.
        const engine::Vector2 rest = rect != nullptr ? rect->AnchoredPosition() : engine::Vector2::zero;
        _archorStartPosArr.push_back(rest);
        _archorEndPosArr.push_back(rest + crosshair::UpOf(rect) * _offset);
    }
}

template <class Base> void SpreadingCrossHair<Base>::KillArms()
{
    _animSeq.Kill();
    _animSeq = {};
}

template <class Base> bool SpreadingCrossHair<Base>::ShowArms()
{
    if (_isShow) {
        return false;
    }
    _isShow = true;
    this->GetGameObject()->SetActive(true);
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            rect->SetAnchoredPosition(_archorStartPosArr[i]);
        }
    }
    // The flags must match the positions just set. Stopping a movement does not touch them, so a
    // spread cut short by hiding would leave `_scaleOut` set and block later spreads.
    _isMin = true;
    _isMax = false;
    _scaleIn = false;
    _scaleOut = false;
    _aiming = false;
    _inShootAnim = false;
    return true;
}

template <class Base> bool SpreadingCrossHair<Base>::HideArms()
{
    if (!_isShow) {
        return false;
    }
    _isShow = false;
    this->GetGameObject()->SetActive(false);
    KillArms();
    return true;
}

template <class Base> void SpreadingCrossHair<Base>::SetAiming(bool aiming)
{
    // Only a change repaints, so the same state may be reported again and again at no cost.
    if (_aiming == aiming) {
        return;
    }
    _aiming = aiming;
    crosshair::Paint(_imgArray, aiming ? _aimedColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

template <class Base> void SpreadingCrossHair<Base>::MoveArms(const std::vector<engine::Vector2>& to, bool spreading)
{
    // Stops an opposite movement, and with it the completion that would set the wrong end flag.
    _animSeq.Kill();
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            seq.Join(engine::tween::AnchorPos(rect, to[i], _animTime));
        }
    }
    const engine::Ref<SpreadingCrossHair> self(this);
    _animSeq = seq.SetTarget(this->GetGameObject()).OnComplete([self, spreading] {
        SpreadingCrossHair* c = self.Get();
        if (c == nullptr) {
            return;
        }
        // Reached only when the movement runs to its end. One that is cut short by its opposite
        // needs nothing here, as the caller has already reset its flags.
        if (spreading) {
            c->_scaleOut = false;
            c->_isMax = true;
        } else {
            c->_scaleIn = false;
            c->_isMin = true;
        }
    });
}

template <class Base> void SpreadingCrossHair<Base>::SpreadOut()
{
    // A gather in progress does not block this: it has `_scaleIn` set but not `_isMax`, so the
    // arms may turn round halfway.
    if (_inShootAnim || _scaleOut || _isMax) {
        return;
    }
    _scaleIn = false;
    _isMin = false;
    _scaleOut = true;
    MoveArms(_archorEndPosArr, true);
}

template <class Base> void SpreadingCrossHair<Base>::GatherIn()
{
    // ShowArms leaves `_isMin` set, so a stop of the view before the first spread starts nothing.
    if (_inShootAnim || _scaleIn || _isMin) {
        return;
    }
    _scaleOut = false;
    _isMax = false;
    _scaleIn = true;
    MoveArms(_archorStartPosArr, false);
}

template <class Base> void SpreadingCrossHair<Base>::PulseArms()
{
    if (_inShootAnim) {
        return;
    }
    _inShootAnim = true;
    _animSeq.Kill();
    // The default 0.5 s gives 0.25 s out and 0.25 s back, so a whole pulse lasts as long as one
    // spread.
    const float half = _animTime * 0.5f;
    engine::tween::Sequence out = engine::tween::Sequence::Create();
    engine::tween::Sequence back = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            out.Join(engine::tween::AnchorPos(rect, _archorEndPosArr[i], half));
            back.Join(engine::tween::AnchorPos(rect, _archorStartPosArr[i], half));
        }
    }
    const engine::Ref<SpreadingCrossHair> self(this);
    // Arms move together inside each half, and appending the halves makes the way back wait for
    // the way out.
    _animSeq =
        engine::tween::Sequence::Create().Append(out).Append(back).SetTarget(this->GetGameObject()).OnComplete([self] {
            SpreadingCrossHair* c = self.Get();
            if (c == nullptr) {
                return;
            }
            // A pulse ends at rest whatever it interrupted. A spread it cut short still has
            // `_scaleOut` set, so each movement flag is written afresh.
            c->_isMin = true;
            c->_isMax = false;
            c->_scaleIn = false;
            c->_scaleOut = false;
            c->_inShootAnim = false;
        });
}

// The member bodies are in this source file, so each base needs its explicit instantiation here;
// using another base without one would fail to link.
template class SpreadingCrossHair<CrossHairBase>;
template class SpreadingCrossHair<engine::Behaviour>;

} // namespace Tarnwood
