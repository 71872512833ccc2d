/*
 * Runs a timed list of battle effects in a loop. Start prepares the texts and the camera and has
 * BuildScript fill _script; Update adds up the frame times and runs the steps that are due, with
 * _next as its place in the list. The steps share _crossHairs and _scope, so a later step works on
 * what earlier ones created and disposes of it before the next scene.
 */
#include "battle/view/showcase/BattleViewDemo.h"

#include "battle/view/camera/CameraMgr.h"
#include "battle/view/crosshair/CrossHairBase.h"
#include "battle/view/fx/BattleFxPool.h"
#include "battle/view/fx/ParticleFx.h"
#include "battle/view/fx/UIAttackFxCtrl.h"
#include "battle/view/fx/UIDamageFx.h"
#include "battle/view/fx/UIPlayerHitCtrl.h"
#include "engine/base/Log.h"
#include "engine/base/Vector2.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "platform/assets/FxPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/LanguageCtrl.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<BattleViewDemo, engine::Behaviour>("Tarnwood.BattleViewDemo");

} // namespace

void BattleViewDemo::Start()
{
    // The demo runs without the launcher, which reads the texts in the game.
    if (LanguageCtrl* language = LanguageCtrl::Instance()) {
        // A std::exception here is logged and swallowed, so the camera and the script are still
        // set up without the texts.
        try {
            language->Init();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The demo's texts could not be read: ") + e.what());
        }
    }
    if (CameraMgr* rig = CameraMgr::Instance()) {
        rig->ShowFirstPersonCam(eyes.Get());
    }
    BuildScript();
}

// Turns a position in the effect root's local space into a world point; with no controller or root
// the numbers come back unchanged.
engine::Vector3 BattleViewDemo::HudPoint(float x, float y) const
{
    UIController* ui = UIController::Instance();
    engine::Transform* root = ui != nullptr ? ui->FxRoot() : nullptr;
    return root != nullptr ? root->TransformPoint(engine::Vector3(x, y, 0.0f)) : engine::Vector3(x, y, 0.0f);
}

// Appends the crosshair to _crossHairs, so its index is the number of successful calls since the
// last DisposeCrossHairs; later steps address crosshairs by that index.
CrossHairBase* BattleViewDemo::Cross(const char* name, float x, float y)
{
    UIController* ui = UIController::Instance();
    CrossHairBase* crossHair =
        BattleFxPool::Take<CrossHairBase>(FxPrefabPath::crossHairPath + name, ui != nullptr ? ui->GameRoot() : nullptr);
    if (crossHair == nullptr) {
        return nullptr;
    }
    if (engine::RectTransform* rect = crossHair->GetGameObject()->GetRectTransform()) {
        rect->SetAnchoredPosition(engine::Vector2(x, y));
    }
    crossHair->Show({}, nullptr);
    _crossHairs.emplace_back(crossHair);
    return crossHair;
}

void BattleViewDemo::DisposeCrossHairs()
{
    // A Ref may have gone null since the crosshair was made, hence the check for each one.
    for (const engine::Ref<CrossHairBase>& crossHair : _crossHairs) {
        if (CrossHairBase* c = crossHair.Get()) {
            c->Dispose();
        }
    }
    _crossHairs.clear();
}

// Needs both targets, even though only one gives the point. The offsets are added along the world
// axes: a body at (0, 0, 5) is hit at (0.1, 1.0, 4.52). Blood and number are taken separately, so
// one still shows when the other cannot be had.
void BattleViewDemo::Hit(float damage, bool critical, bool headShot)
{
    engine::Transform* head = targetHead.Get();
    engine::Transform* body = target.Get();
    if (head == nullptr || body == nullptr) {
        return;
    }
    // On the dummy's skin, on the side facing the player.
    const engine::Vector3 point = headShot ? head->Position() + engine::Vector3(0.0f, 0.02f, -0.24f)
                                           : body->Position() + engine::Vector3(0.1f, 1.0f, -0.48f);
    if (ParticleFx* blood = BattleFxPool::Take<ParticleFx>(FxPrefabPath::fx_headshot, nullptr)) {
        blood->GetTransform()->SetPosition(point);
        blood->Play();
    }
    UIController* ui = UIController::Instance();
    if (UIDamageFx* number =
            BattleFxPool::Take<UIDamageFx>(FxPrefabPath::fx_UI_Damage, ui != nullptr ? ui->GameRoot() : nullptr)) {
        number->Init(point, damage, critical);
    }
}

void BattleViewDemo::BuildScript()
{
    const engine::Ref<BattleViewDemo> self(this);
    // Wraps a step so that it looks the demo up again when it runs and does nothing once the demo
    // is gone.
    auto with = [self](std::function<void(BattleViewDemo&)> fn) {
        return [self, fn] {
            if (BattleViewDemo* demo = self.Get()) {
                fn(*demo);
            }
        };
    };
    auto rig = [] { return CameraMgr::Instance(); };
    // Keep the times ascending: Update looks only at the next step, so one placed after a later
    // time would run late.
    _script = {
        // Every normal crosshair: the handgun's in the middle, the others around it.
        {0.05f, with([](BattleViewDemo& d) {
             d.Cross("CrossHair_Handgun", 0.0f, 0.0f);
             d.Cross("CrossHair_Musket", -300.0f, 420.0f);
             d.Cross("CrossHair_Shotgun", 300.0f, 420.0f);
             d.Cross("CrossHair_MachineGun", -300.0f, -420.0f);
             d.Cross("CrossHair_Crossbow", 300.0f, -420.0f);
         })},
        {0.3f, with([](BattleViewDemo& d) {
             // One crosshair that could not be taken shifts the indices after it, so the step runs
             // only with all five present: 1 is the musket, 2 the shotgun, 4 the crossbow.
             if (d._crossHairs.size() == 5) {
                 d._crossHairs[1]->OnMoved();
                 d._crossHairs[2]->OnAimed();
                 d._crossHairs[4]->OnMoved();
             }
         })},
        {0.8f, with([](BattleViewDemo& d) {
             if (d._crossHairs.size() == 5) {
                 d._crossHairs[3]->OnShoot({});
             }
         })},
        {0.95f, with([](BattleViewDemo& d) {
             if (d._crossHairs.size() == 5) {
                 d._crossHairs[3]->OnShoot({});
             }
         })},
        // Hits on the dummy: blood, numbers, a head shot and the combo.
        {2.0f, with([](BattleViewDemo& d) {
             // Clearing first gives the new handgun crosshair index 0, which the shots of the next
             // three steps use.
             d.DisposeCrossHairs();
             if (CrossHairBase* c = d.Cross("CrossHair_Handgun", 0.0f, 0.0f)) {
                 c->OnAimed();
             }
         })},
        {2.2f, with([](BattleViewDemo& d) {
             d.Hit(36.4f, false, false);
             UIAttackFxCtrl::Instance().OnShowCombo(d.HudPoint(330.0f, 260.0f));
             if (!d._crossHairs.empty()) {
                 d._crossHairs[0]->OnShoot({});
             }
         })},
        {2.5f, with([](BattleViewDemo& d) {
             d.Hit(41.0f, false, false);
             UIAttackFxCtrl::Instance().OnShowCombo(d.HudPoint(330.0f, 260.0f));
             if (!d._crossHairs.empty()) {
                 d._crossHairs[0]->OnShoot({});
             }
         })},
        {2.8f, with([](BattleViewDemo& d) {
             d.Hit(88.6f, true, true);
             UIAttackFxCtrl::Instance().OnHeadShot(d.HudPoint(0.0f, 430.0f));
             UIAttackFxCtrl::Instance().OnShowCombo(d.HudPoint(330.0f, 260.0f));
             if (!d._crossHairs.empty()) {
                 d._crossHairs[0]->OnShoot({});
             }
         })},
        // The scope opens on the dummy.
        {4.0f, with([](BattleViewDemo& d) {
             d.DisposeCrossHairs();
             UIController* ui = UIController::Instance();
             // Kept apart from _crossHairs, so DisposeCrossHairs does not reach it; the step at
             // 6.0 disposes of it.
             d._scope = BattleFxPool::Take<CrossHairBase>(FxPrefabPath::crossHairPath + "CrossHair_Scope",
                                                          ui != nullptr ? ui->GameRoot() : nullptr);
             if (CrossHairBase* scope = d._scope.Get()) {
                 const CrossHairData_MultiPercent zoom(0.12f);
                 scope->Show({}, &zoom);
             }
         })},
        {4.6f,
         [rig] {
             if (CameraMgr* r = rig()) {
                 r->StartShake(0.6f, 0.8f, 0.5f);
             }
         }},
        {5.4f, with([](BattleViewDemo& d) { d.Hit(142.0f, true, true); })},
        // The player is hit: claw and bullet marks over the red edge.
        {6.0f, with([rig](BattleViewDemo& d) {
             if (CrossHairBase* scope = d._scope.Get()) {
                 scope->Dispose();
             }
             d._scope.Reset();
             if (CameraMgr* r = rig()) {
                 r->StartShake(0.0f, 1.0f, 0.2f);
             }
         })},
        {6.6f, with([](BattleViewDemo& d) {
             d.Cross("CrossHair_Handgun", 0.0f, 0.0f);
             // This hit and the three after it fall within 0.35 seconds, so an overlay still
             // playing is reused. The two shots use different sides and therefore do not replace
             // each other's mark.
             UIPlayerHitCtrl::Instance().PlayAnim(0.25f, true, ClawDirection::TopLeft);
         })},
        {6.75f, [] { UIPlayerHitCtrl::Instance().PlayAnim(0.25f, false, ClawDirection::Right); }},
        {6.85f, [] { UIPlayerHitCtrl::Instance().PlayAnim(0.2f, false, ClawDirection::Left); }},
        {6.95f, [] { UIPlayerHitCtrl::Instance().PlayAnim(0.2f, true, ClawDirection::BottomRight); }},
        // The death tint, and back to the start.
        {8.2f, with([](BattleViewDemo& d) {
             d.DisposeCrossHairs();
             if (CameraMgr* r = CameraMgr::Instance()) {
                 r->OnDeath({});
             }
         })},
        {9.6f,
         [rig] {
             if (CameraMgr* r = rig()) {
                 r->ResetPostprocessing();
             }
         }},
    };
}

void BattleViewDemo::Update()
{
    _time += engine::Time::DeltaTime();
    // A loop, because one long frame can pass several steps: going from 2.1 to 2.6 runs those at
    // 2.2 and 2.5, in order.
    while (_next < _script.size() && _script[_next].time <= _time) {
        // The step may run anything, so it is copied before it runs.
        std::function<void()> action = _script[_next].action;
        // Advanced before the call, so a step that throws is not run again on the next frame.
        ++_next;
        action();
    }
    // Taking the period off, not setting zero, keeps the overshoot: 10.02 becomes 0.02 with a
    // period of 10. A period of zero or less plays the script once.
    if (period > 0.0f && _time >= period) {
        _time -= period;
        _next = 0;
    }
}

} // namespace Tarnwood
