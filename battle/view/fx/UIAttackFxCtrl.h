#pragma once

#include "core/base/Singleton.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Ref.h"

namespace Tarnwood {

class UIComboFx;
class UISimpleSkeletonFx;

/// The battle HUD's kill effects: the head-shot mark and the combo counter, each at most once on screen, under the
/// UI controller's effect root, and the combo rule. A kill continues the combo when it comes at most
/// `_comboInterval` (5) seconds of game time after the last one shown, else the count starts again at 1; the count
/// and its time carry over from one battle to the next. Main thread only.
class UIAttackFxCtrl : public Singleton<UIAttackFxCtrl>
{
public:
    /// Shows the head-shot mark at the world position `headPos` (a mark still on screen is replaced) and plays the
    /// head-shot sound.
    void OnHeadShot(const engine::Vector3& headPos);
    /// Counts the kill into the combo, reports it to the battle's longest combo and shows the count at the world
    /// position `pos` (a counter still on screen is replaced).
    void OnShowCombo(const engine::Vector3& pos);
    /// Takes the head-shot mark and the combo counter off the screen at once (a window opening over a paused
    /// battle would otherwise show them frozen on top of it); the combo count and its time stay.
    void ClearShown();

    /// The combo count shown last.
    int CurrentCombo() const { return _currentCombo; }
    /// The head-shot mark on screen, or null.
    UISimpleSkeletonFx* HeadShootFx() const { return _headShootFx.Get(); }
    /// The combo counter on screen, or null.
    UIComboFx* ComboFx() const { return _comboFx.Get(); }

private:
    engine::Ref<UISimpleSkeletonFx> _headShootFx;
    engine::Ref<UIComboFx> _comboFx;
    int _currentCombo = 0;
    float _lastShowComboTime = 0.0f;
    float _comboInterval = 5.0f;
};

} // namespace Tarnwood
