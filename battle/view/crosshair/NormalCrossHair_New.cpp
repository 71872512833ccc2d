/*
 * Drives a crosshair whose arms spread, gather and kick, with a shot mark that fades in and out.
 * Awake computes a rest, a spread and a kick vector for each arm, stored at the arm's own index,
 * and the later methods pick the list to animate with. State bits decide whether a turn of the
 * view may start an animation. Arm movements share one sequence, so starting one kills the one
 * before, while the mark runs apart from them on its own fade tween and stay timer.
 */
#include "battle/view/crosshair/NormalCrossHair_New.h"

#include "battle/view/crosshair/CrossHairParts.h"
#include "battle/view/fx/BattleFxPool.h"
#include "core/update/Extension.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<NormalCrossHair_New, CrossHairBase>("Tarnwood.NormalCrossHair_New");

uint32_t Bits(NormalCrossHair_New::CrossHairState s)
{
    return static_cast<uint32_t>(s);
}

} // namespace

bool NormalCrossHair_New::HasState(CrossHairState bits) const
{
    // The whole mask must be set: with only Shooting (16), 16 & 52 is 16 and not 52, so
    // DisableMoveAnim is not reported here.
    return (_currentState & Bits(bits)) == Bits(bits);
}

bool NormalCrossHair_New::Any(CrossHairState bits) const
{
    // One common bit is enough, which is what the combined masks rely on: Moved (4) alone blocks a
    // spread through DisableMoveAnim (52) but not a gather through DisableMoveEndAnim (56).
    return (_currentState & Bits(bits)) != 0;
}

void NormalCrossHair_New::Set(CrossHairState bits)
{
    _currentState |= Bits(bits);
}

void NormalCrossHair_New::Clear(CrossHairState bits)
{
    _currentState &= ~Bits(bits);
}

float NormalCrossHair_New::ShotMarkAlpha() const
{
    const engine::CanvasGroup* group = _shootRootCanvas.Get();
    return group != nullptr ? group->Alpha() : 0.0f;
}

void NormalCrossHair_New::Awake()
{
    if (engine::GameObject* mark = _shootImgRoot.Get()) {
        // The fades work on the group's alpha, so one is added when the mark has none.
        _shootRootCanvas = mark->GetOrAddComponent<engine::CanvasGroup>();
    }
    _imgArray = crosshair::ActiveImages(GetGameObject());

    _archorStartPosArr.clear();
    _archorEndPosArr.clear();
    _archorShootPosArr.clear();
    for (const engine::Ref<engine::RectTransform>& arm : _archorArray) {
        engine::RectTransform* rect = arm.Get();
        // With the default offsets an arm pointing up gets rest (0, 30), spread (0, 60) and kick
        // (0, 70). An empty slot has direction zero and still pushes its three entries, which
        // keeps the lists in step with `_archorArray`.
        const engine::Vector2 up = crosshair::UpOf(rect);
        const engine::Vector2 rest = up * _defaultOffset_Normal;
        if (rect != nullptr) {
            rect->SetAnchoredPosition(rest);
        }
        _archorStartPosArr.push_back(rest);
        _archorEndPosArr.push_back(rest + up * _moveOffset);
        _archorShootPosArr.push_back(rest + up * _shootOffset);
    }
    if (engine::GameObject* mark = _shootImgRoot.Get()) {
        for (int i = 0; i < mark->ChildCount(); ++i) {
            if (engine::RectTransform* piece = mark->Child(i)->GetRectTransform()) {
                piece->SetAnchoredPosition(crosshair::UpOf(piece) * _defaultOffset_Shoot);
            }
        }
    }
}

void NormalCrossHair_New::OnDestroy()
{
    EndStayTimer();
    _animSeq.Kill();
    _shootFadeTweener.Kill();
}

void NormalCrossHair_New::Show(engine::Action<> onShowAction, const ICrossHairData*)
{
    if (Any(CrossHairState::Show)) {
        return;
    }
    Set(CrossHairState::Show);
    GetGameObject()->SetActive(true);
    // Hide can stop a movement halfway, so the arms are put back to rest before they are seen
    // again.
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            rect->SetAnchoredPosition(_archorStartPosArr[i]);
        }
    }
    if (engine::GameObject* mark = _shootImgRoot.Get()) {
        mark->SetActive(false);
    }
    engine::InvokeIfSet(onShowAction);
    if (engine::CanvasGroup* group = _shootRootCanvas.Get()) {
        group->SetAlpha(0.0f);
    }
}

void NormalCrossHair_New::Hide(engine::Action<> onHideAction)
{
    if (!Any(CrossHairState::Show)) {
        return;
    }
    Clear(CrossHairState::Show);
    GetGameObject()->SetActive(false);
    _animSeq.Kill();
    _animSeq = {};
    // A kick cut short here never completes; left marked, it would keep the arms still after the next showing.
    Clear(CrossHairState::Shooting);
    // Repaints only while the Aimed bit is set, so a highlighted crosshair is white again at its
    // next showing.
    OnMissed();
    engine::InvokeIfSet(onHideAction);
}

void NormalCrossHair_New::OnAimed()
{
    if (Any(CrossHairState::Aimed)) {
        return;
    }
    Set(CrossHairState::Aimed);
    crosshair::Paint(_imgArray, _aimedColor);
}

void NormalCrossHair_New::OnMissed()
{
    if (!Any(CrossHairState::Aimed)) {
        return;
    }
    Clear(CrossHairState::Aimed);
    crosshair::Paint(_imgArray, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void NormalCrossHair_New::MoveArms(const std::vector<engine::Vector2>& to)
{
    // The former sequence may still be moving the same arms; without the kill two sequences would
    // pull at one position.
    _animSeq.Kill();
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            // Joined tweens run side by side, so the movement takes `_animTime` however many arms
            // there are.
            seq.Join(engine::tween::AnchorPos(rect, to[i], _animTime));
        }
    }
    _animSeq = seq.SetTarget(GetGameObject());
}

void NormalCrossHair_New::OnMoved()
{
    // Moved stays set after the arms arrive, so repeated calls while the view keeps turning do not
    // restart the spread. OnMoveEnd clears it and so makes the next spread possible.
    if (Any(CrossHairState::DisableMoveAnim)) {
        return;
    }
    Set(CrossHairState::Moved);
    Clear(CrossHairState::MoveEnd);
    MoveArms(_archorEndPosArr);
}

void NormalCrossHair_New::OnMoveEnd()
{
    // The mirror of OnMoved: MoveEnd stays set once a gather has started, so further calls leave
    // that movement alone until a spread or a shot clears it.
    if (Any(CrossHairState::DisableMoveEndAnim)) {
        return;
    }
    Set(CrossHairState::MoveEnd);
    Clear(CrossHairState::Moved);
    MoveArms(_archorStartPosArr);
}

void NormalCrossHair_New::OnShoot(engine::Action<>)
{
    // Each shot replaces the timer, so the stay counts from the last one: with the default 0.2 s,
    // shots at 0 and 0.1 s let the mark start fading at about 0.3 s.
    EndStayTimer();
    // The timer and the kick may end after the crosshair is destroyed, so their callbacks hold a
    // reference and look it up again.
    const engine::Ref<NormalCrossHair_New> self(this);
    _shootStayTimer =
        ArcadeFramework::Extension::StartTimer(this, _shootStayTime, 1, engine::Action<>(), engine::Action<>([self] {
                                                   if (NormalCrossHair_New* c = self.Get()) {
                                                       c->OnShootStayEnd();
                                                   }
                                               }),
                                               true);
    if (engine::GameObject* mark = _shootImgRoot.Get()) {
        mark->SetActive(true);
    }
    // The kick takes the arms over, so both turn bits are dropped; once it completes, a spread or
    // a gather may start. Until then Shooting (16), which is part of both 52 and 56, holds back
    // either one.
    Clear(CrossHairState::Moved);
    Clear(CrossHairState::MoveEnd);
    Clear(CrossHairState::Shooting);
    Clear(CrossHairState::ShootEnd);
    Set(CrossHairState::Shooting);

    _animSeq.Kill();
    engine::tween::Sequence seq = engine::tween::Sequence::Create();
    for (size_t i = 0; i < _archorArray.size(); ++i) {
        if (engine::RectTransform* rect = _archorArray[i].Get()) {
            const engine::Vector2 kick = _archorShootPosArr[i];
            seq.Join(
                engine::tween::PunchPosition(rect, engine::Vector3(kick.x, kick.y, 0.0f), _shootAnimTime, 0, 1.0f));
        }
    }
    _animSeq = seq.SetTarget(GetGameObject()).OnComplete([self] {
        if (NormalCrossHair_New* c = self.Get()) {
            c->Clear(CrossHairState::Shooting);
        }
    });

    // A fade-out from the shot before may still run; it is stopped so that two fades do not work
    // on the same alpha.
    _shootFadeTweener.Kill();
    if (engine::CanvasGroup* group = _shootRootCanvas.Get()) {
        _shootFadeTweener = engine::tween::Fade(group, 1.0f, _shootCrossFadeTime);
    }
}

// Only fades the mark to alpha 0. Its object stays active until OnShootEnd arrives during a kick
// or the next Show switches it off.
void NormalCrossHair_New::OnShootStayEnd()
{
    _shootStayTimer.Reset();
    _shootFadeTweener.Kill();
    if (engine::CanvasGroup* group = _shootRootCanvas.Get()) {
        _shootFadeTweener = engine::tween::Fade(group, 0.0f, _shootCrossFadeTime);
    }
}

void NormalCrossHair_New::OnShootEnd()
{
    // Once the kick has completed, Shooting is clear and this does nothing, which lets the mark
    // finish its stay and fade. During a kick the mark goes at once, while the arms' sequence runs
    // on.
    if (Any(CrossHairState::Shooting) && !Any(CrossHairState::ShootEnd)) {
        Clear(CrossHairState::Shooting);
        if (engine::GameObject* mark = _shootImgRoot.Get()) {
            mark->SetActive(false);
        }
    }
}

void NormalCrossHair_New::EndStayTimer()
{
    _shootStayTimer.ForceEnd();
    _shootStayTimer.Reset();
}

void NormalCrossHair_New::Dispose()
{
    // Must come before the bits are reset: Hide returns early when Show is not set, and the object
    // would not be taken down.
    Hide(engine::Action<>());
    BattleFxPool::Recycle(GetGameObject());
    _currentState = Bits(CrossHairState::None);
    EndStayTimer();
}

} // namespace Tarnwood
