/*
 * Plays the on-screen effects of scripted sequences through small parameterless methods registered
 * by name. The helpers at the top hold the tweens shared by the receivers, and they skip a missing
 * image, so an unassigned icon drops its effect and nothing else. The first receiver chains a
 * white icon into a green one and switches the time scale, the second keeps a magazine of bullet
 * icons that timed calls empty, and the third pops, shows and hides single icons. Awake and Start
 * put the icons into their resting state before the events use them.
 */
#include "battle/scene/timeline/TimeLineReceivers.h"

#include "engine/resources/Prefab.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Tarnwood {

namespace {

// Registered during static initialisation. The strings are the names the methods are looked up by,
// so renaming a method here also means changing whatever refers to it by name.
const auto kReceiver1 = engine::RegisterComponent<TimeLineReceiver1, engine::Behaviour>("Tarnwood.TimeLineReceiver1")
                            .Method("Event1", &TimeLineReceiver1::Event1)
                            .Method("Event2", &TimeLineReceiver1::Event2)
                            .Method("Event3", &TimeLineReceiver1::Event3)
                            .Method("Event4", &TimeLineReceiver1::Event4)
                            .Method("Event5", &TimeLineReceiver1::Event5)
                            .Method("Event6", &TimeLineReceiver1::Event6)
                            .Method("Event7", &TimeLineReceiver1::Event7);
// RemoveBullet, ShowFire and HideFire are registered beside the events because Event3, Event4 and
// ShowFire schedule or cancel them by these same strings.
const auto kReceiver2 = engine::RegisterComponent<TimeLineReceiver2, engine::Behaviour>("Tarnwood.TimeLineReceiver2")
                            .Method("Event1", &TimeLineReceiver2::Event1)
                            .Method("Event2", &TimeLineReceiver2::Event2)
                            .Method("Event3", &TimeLineReceiver2::Event3)
                            .Method("Event4", &TimeLineReceiver2::Event4)
                            .Method("Event5", &TimeLineReceiver2::Event5)
                            .Method("RemoveBullet", &TimeLineReceiver2::RemoveBullet)
                            .Method("ShowFire", &TimeLineReceiver2::ShowFire)
                            .Method("HideFire", &TimeLineReceiver2::HideFire);
const auto kReceiver3 = engine::RegisterComponent<TimeLineReceiver3, engine::Behaviour>("Tarnwood.TimeLineReceiver3")
                            .Method("Event1", &TimeLineReceiver3::Event1)
                            .Method("Event2", &TimeLineReceiver3::Event2)
                            .Method("Event3", &TimeLineReceiver3::Event3)
                            .Method("Event4", &TimeLineReceiver3::Event4)
                            .Method("Event5", &TimeLineReceiver3::Event5)
                            .Method("Event6", &TimeLineReceiver3::Event6)
                            .Method("Event7", &TimeLineReceiver3::Event7)
                            .Method("Event8", &TimeLineReceiver3::Event8)
                            .Method("Event9", &TimeLineReceiver3::Event9);

constexpr int kMagazine = 35;
// Compared with the icons left after a removal: from a full magazine of 35, the 24th removal
// leaves 11 and turns the rest red.
constexpr size_t kLowAmmo = 11;

void Show(engine::Image* image, bool shown)
{
    if (image != nullptr) {
        image->GetGameObject()->SetActive(shown);
    }
}

void SetAlpha(engine::Image* image, float alpha)
{
    if (image != nullptr) {
        engine::Color c = image->GetColor();
        c.a = alpha;
        image->SetColor(c);
    }
}

// The centre mark's fade out (Event1 of the second and third receivers).
void CenterOut(engine::Image* center)
{
    if (center == nullptr) {
        return;
    }
    // Alpha and scale are set outright first, so the fade starts from the same look whatever an
    // earlier animation left behind. Only the scale gets the OutQuart ease here; the fade keeps
    // the default one.
    SetAlpha(center, 1.0f);
    center->GetTransform()->SetLocalScale(engine::Vector3::one);
    engine::tween::Sequence::Create()
        .Append(engine::tween::Scale(center->GetTransform(), 0.8f, 0.3f).SetEase(engine::tween::Ease::OutQuart))
        .Join(engine::tween::Fade(center, 0.0f, 0.3f));
}

// The centre mark's fade in (Event2), the whole animation eased out.
void CenterIn(engine::Image* center)
{
    if (center == nullptr) {
        return;
    }
    SetAlpha(center, 0.0f);
    center->GetTransform()->SetLocalScale(engine::Vector3(0.8f, 0.8f, 0.8f));
    engine::tween::Sequence::Create()
        .Append(engine::tween::Scale(center->GetTransform(), 1.0f, 0.3f))
        .Join(engine::tween::Fade(center, 1.0f, 0.3f))
        .SetEase(engine::tween::Ease::OutQuart);
}

// The red flash: in and out over 0.3 s each, then hidden.
void RedFlash(engine::Image* red)
{
    if (red == nullptr) {
        return;
    }
    Show(red, true);
    SetAlpha(red, 0.0f);
    // The completion callback runs about 0.6 s later, so it holds a Ref and looks the image up
    // again instead of keeping the raw pointer; Show accepts null.
    engine::Ref<engine::Image> ref(red);
    engine::tween::Sequence::Create()
        .Append(engine::tween::Fade(red, 1.0f, 0.3f).SetEase(engine::tween::Ease::OutQuart))
        .Append(engine::tween::Fade(red, 0.0f, 0.3f).SetEase(engine::tween::Ease::OutQuart))
        .OnComplete([ref] { Show(ref.Get(), false); });
}

} // namespace

// --- TimeLineReceiver1 ---

void TimeLineReceiver1::Awake()
{
    Show(_whiteIcon.Get(), false);
    Show(_greenIcon.Get(), false);
    Show(_redIcon.Get(), false);
}

// Works in two stages: a 0.5 s sequence on the white icon, then a second sequence, built only when
// the white fade completes, that runs the green icon through `slides`. All three callers start
// from `startTrans1`, so a missing start, middle or icon cancels the whole effect before anything
// is shown.
void TimeLineReceiver1::ShrinkAndSlide(engine::Transform* mid, float startScale, const std::vector<Slide>& slides)
{
    engine::Image* white = _whiteIcon.Get();
    engine::Image* green = _greenIcon.Get();
    engine::Transform* start = startTrans1.Get();
    if (white == nullptr || green == nullptr || mid == nullptr || start == nullptr) {
        return;
    }
    Show(white, true);
    Show(green, false);
    SetAlpha(white, 0.0f);
    engine::Transform* w = white->GetTransform();
    w->SetPosition(start->Position());
    w->SetLocalScale(engine::Vector3(startScale, startScale, startScale));
    // Read now and copied into the callback, so the white icon's goal and the green icon's
    // starting place agree even if the marker moves meanwhile.
    const engine::Vector3 midPos = mid->Position();
    const engine::Ref<engine::Image> whiteRef(white);
    const engine::Ref<engine::Image> greenRef(green);
    engine::tween::Sequence::Create()
        .Append(engine::tween::Scale(w, 0.5f, 0.5f))
        .Join(engine::tween::MoveY(w, midPos.y, 0.5f))
        .Join(engine::tween::Fade(white, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutQuart).OnComplete([=] {
            engine::Image* g = greenRef.Get();
            if (g == nullptr) {
                return;
            }
            Show(g, true);
            // Takes the marker's full position, while the white icon moved only in height and kept
            // the x and z of `startTrans1`.
            g->GetTransform()->SetPosition(midPos);
            Show(whiteRef.Get(), false);
            engine::tween::Sequence slide = engine::tween::Sequence::Create();
            for (const Slide& step : slides) {
                // A hold only spends its `seconds`; its `y` is ignored.
                if (step.hold) {
                    slide.AppendInterval(step.seconds);
                } else {
                    slide.Append(engine::tween::MoveY(g->GetTransform(), step.y, step.seconds));
                }
            }
            slide.OnComplete([greenRef] { Show(greenRef.Get(), false); });
        }));
}

void TimeLineReceiver1::Event1()
{
    engine::Transform* end = endTrans1.Get();
    if (end == nullptr) {
        return;
    }
    const float y = end->Position().y;
    // The second slide goes to the height already reached, so the green icon rests there for 0.3 s
    // before it is hidden. With the 0.5 s shrink, the effect lasts 1.1 s.
    ShrinkAndSlide(midTrans1.Get(), 1.5f, {{y, 0.3f, false}, {y, 0.3f, false}});
}

void TimeLineReceiver1::Event2()
{
    engine::Transform* end = endTrans2.Get();
    if (end == nullptr) {
        return;
    }
    const float y = end->Position().y;
    ShrinkAndSlide(midTrans2.Get(), 1.5f, {{y, 0.3f, false}, {y, 0.3f, false}});
}

void TimeLineReceiver1::Event5()
{
    engine::Transform* end2 = endTrans2.Get();
    engine::Transform* end3 = endTrans3.Get();
    if (end2 == nullptr || end3 == nullptr) {
        return;
    }
    const float y2 = end2->Position().y;
    const float y3 = end3->Position().y;
    // Visits end 2, then end 3, then returns to end 2, with a 0.4 s pause after each of the first
    // two slides. The steps add up to 0.5 + 0.4 + 0.5 + 0.4 + 0.3 = 2.1 s, after the 0.5 s shrink.
    ShrinkAndSlide(midTrans2.Get(), 2.0f,
                   {{y2, 0.5f, false}, {y2, 0.4f, true}, {y3, 0.5f, false}, {y3, 0.4f, true}, {y2, 0.3f, false}});
}

void TimeLineReceiver1::Event3()
{
    // The time scale is global, not owned by this receiver, so the slow motion lasts until Event4
    // or other code sets it again.
    engine::Time::SetTimeScale(0.25f);
}

void TimeLineReceiver1::Event4()
{
    engine::Time::SetTimeScale(1.0f);
}

void TimeLineReceiver1::Event6()
{
    RedFlash(_redIcon.Get());
}

void TimeLineReceiver1::Event7()
{
    Show(_redIcon.Get(), false);
}

// --- TimeLineReceiver2 ---

void TimeLineReceiver2::Start()
{
    if (engine::GameObject* fire = _fire.Get()) {
        fire->SetActive(false);
    }
    // Copies of `_bulletGo` fill the magazine; the original itself is never added to
    // `_allbullets`. Without an original the list stays empty, and reloading and firing then
    // change no icons.
    engine::GameObject* original = _bulletGo.Get();
    if (original != nullptr) {
        for (int i = 0; i < kMagazine; ++i) {
            engine::GameObject* go = engine::Instantiate(original, _group.Get(), false);
            if (go == nullptr) {
                continue;
            }
            go->GetTransform()->SetLocalPosition(engine::Vector3::zero);
            go->GetTransform()->SetLocalScale(engine::Vector3::one);
            go->SetActive(true);
            _allbullets.emplace_back(go->GetComponent<engine::Image>());
        }
    }
    // The reload also does the first fill: it copies the new icons into `_curBullets` and colours
    // them white.
    Event5();
}

void TimeLineReceiver2::Event1()
{
    CenterOut(_center.Get());
}

void TimeLineReceiver2::Event2()
{
    CenterIn(_center.Get());
}

void TimeLineReceiver2::Event3()
{
    // Both start without delay. Bullets go at 0, 0.13, 0.26 s and so on, so a full magazine of 35
    // takes 34 * 0.13 = 4.42 s to empty, after which RemoveBullet does nothing while the fire
    // keeps blinking until Event4.
    InvokeRepeating("RemoveBullet", 0.0f, 0.13f);
    InvokeRepeating("ShowFire", 0.0f, 0.2f);
}

void TimeLineReceiver2::Event4()
{
    CancelInvoke("RemoveBullet");
    CancelInvoke("ShowFire");
    // Cancelling the repeats can leave the fire lit by the last ShowFire, so it is put out here
    // directly.
    HideFire();
}

void TimeLineReceiver2::Event5()
{
    // `_allbullets` keeps the full set in order and `_curBullets` is the part not yet fired.
    // Firing shortens only the second list, which is what lets a reload restore it by a plain
    // copy.
    _curBullets = _allbullets;
    for (const auto& bullet : _allbullets) {
        if (engine::Image* image = bullet.Get()) {
            image->SetColor(_whiteColor);
        }
    }
}

void TimeLineReceiver2::RemoveBullet()
{
    if (_curBullets.empty()) {
        return;
    }
    if (engine::Image* first = _curBullets.front().Get()) {
        first->SetColor(_greyColor);
    }
    // The entry goes even if its image is missing, so the count keeps falling by one per shot.
    _curBullets.erase(_curBullets.begin());
    // Tested for equality, so the recolouring happens once, on the shot that reaches the limit.
    // Later shots grey the red icons one at a time.
    if (_curBullets.size() == kLowAmmo) {
        for (const auto& bullet : _curBullets) {
            if (engine::Image* image = bullet.Get()) {
                image->SetColor(_redColor);
            }
        }
    }
}

void TimeLineReceiver2::ShowFire()
{
    if (engine::GameObject* fire = _fire.Get()) {
        fire->SetActive(true);
    }
    // Shorter than the 0.2 s repeat in Event3, so the fire shows for 0.15 s and is off for 0.05 s
    // of each cycle.
    Invoke("HideFire", 0.15f);
}

void TimeLineReceiver2::HideFire()
{
    if (engine::GameObject* fire = _fire.Get()) {
        fire->SetActive(false);
    }
}

// --- TimeLineReceiver3 ---

void TimeLineReceiver3::Awake()
{
    if (engine::Image* head = _headIcon.Get()) {
        // Hidden by zero alpha, not by deactivating it, so Event3 can bring it back by setting its
        // colour alone.
        head->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    if (engine::GameObject* open = _openIcon.Get()) {
        open->SetActive(false);
    }
    Show(_redIcon.Get(), false);
    Show(_zhuaIcon.Get(), false);
}

void TimeLineReceiver3::Event1()
{
    CenterOut(_center.Get());
}

void TimeLineReceiver3::Event2()
{
    CenterIn(_center.Get());
}

void TimeLineReceiver3::Event3()
{
    // Stops a pop still in progress, which would otherwise go on changing the same scale and alpha
    // as the new one.
    _sequence.Kill();
    engine::Image* head = _headIcon.Get();
    if (head == nullptr) {
        return;
    }
    head->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    engine::Transform* t = head->GetTransform();
    t->SetLocalScale(engine::Vector3::one);
    // Grows to 1.2 in 0.1 s, shrinks to 0.8 in 0.5 s, then fades for 0.5 s: 1.1 s in all, ending
    // transparent as Awake left it.
    _sequence = engine::tween::Sequence::Create()
                    .Append(engine::tween::Scale(t, 1.2f, 0.1f).SetEase(engine::tween::Ease::OutQuart))
                    .Append(engine::tween::Scale(t, 0.8f, 0.5f).SetEase(engine::tween::Ease::OutQuart))
                    .Append(engine::tween::Fade(head, 0.0f, 0.5f).SetEase(engine::tween::Ease::OutQuart));
}

void TimeLineReceiver3::Event4()
{
    if (engine::GameObject* open = _openIcon.Get()) {
        open->SetActive(true);
    }
}

void TimeLineReceiver3::Event5()
{
    if (engine::GameObject* open = _openIcon.Get()) {
        open->SetActive(false);
    }
}

void TimeLineReceiver3::Event6()
{
    RedFlash(_redIcon.Get());
}

void TimeLineReceiver3::Event7()
{
    Show(_redIcon.Get(), false);
}

void TimeLineReceiver3::Event8()
{
    Show(_zhuaIcon.Get(), true);
}

void TimeLineReceiver3::Event9()
{
    Show(_zhuaIcon.Get(), false);
}

} // namespace Tarnwood
