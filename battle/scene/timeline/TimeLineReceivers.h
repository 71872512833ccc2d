#pragma once

#include "engine/base/Color.h"
#include "engine/base/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class Transform;
} // namespace engine

namespace Tarnwood {

/// The hint icons of a scripted sequence: a white icon that shrinks in and turns into a green one sliding between
/// marked heights (Event1, Event2, Event5), slow motion on and off (Event3, Event4), a red flash (Event6, Event7).
class TimeLineReceiver1 : public engine::Behaviour
{
public:
    void Awake() override;

    void Event1();
    void Event2();
    void Event3();
    void Event4();
    void Event5();
    void Event6();
    void Event7();

    ENGINE_FIELDS_DERIVED(TimeLineReceiver1, engine::Behaviour, _whiteIcon, _greenIcon, _redIcon, startTrans1,
                          midTrans1, endTrans1, midTrans2, endTrans2, endTrans3)

private:
    // One step of the green icon: a slide to the height `y`, or a hold.
    struct Slide
    {
        float y = 0.0f;
        float seconds = 0.0f;
        bool hold = false;
    };
    // The shrink-in of the white icon to `mid`'s height from `startScale`, then the green icon's slides.
    void ShrinkAndSlide(engine::Transform* mid, float startScale, const std::vector<Slide>& slides);

    engine::Ref<engine::Image> _whiteIcon;
    engine::Ref<engine::Image> _greenIcon;
    engine::Ref<engine::Image> _redIcon;
    engine::Ref<engine::Transform> startTrans1;
    engine::Ref<engine::Transform> midTrans1;
    engine::Ref<engine::Transform> endTrans1;
    engine::Ref<engine::Transform> midTrans2;
    engine::Ref<engine::Transform> endTrans2;
    engine::Ref<engine::Transform> endTrans3;
};

/// A magazine of 35 bullet icons that empties while firing (Event3 to Event4), reloads (Event5), and the centre
/// mark's fade out and in (Event1, Event2).
class TimeLineReceiver2 : public engine::Behaviour
{
public:
    void Start() override;

    void Event1();
    void Event2();
    void Event3();
    void Event4();
    void Event5();
    void RemoveBullet();
    void ShowFire();
    void HideFire();

    const std::vector<engine::Ref<engine::Image>>& AllBullets() const { return _allbullets; }
    const std::vector<engine::Ref<engine::Image>>& CurBullets() const { return _curBullets; }

    ENGINE_FIELDS_DERIVED(TimeLineReceiver2, engine::Behaviour, _center, _bulletGo, _group, _greyColor, _redColor,
                          _whiteColor, _fire)

private:
    engine::Ref<engine::Image> _center;
    engine::Ref<engine::GameObject> _bulletGo;
    engine::Ref<engine::Transform> _group;
    engine::Color _greyColor = engine::Color(0.4f, 0.4f, 0.4f, 1.0f);
    engine::Color _redColor = engine::Color(0.9f, 0.25f, 0.2f, 1.0f);
    engine::Color _whiteColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Ref<engine::GameObject> _fire;
    std::vector<engine::Ref<engine::Image>> _allbullets;
    std::vector<engine::Ref<engine::Image>> _curBullets;
};

/// The head-shot pop (Event3), the scope-open icon (Event4, Event5), the red flash (Event6, Event7), the claw icon
/// (Event8, Event9) and the centre mark's fade out and in (Event1, Event2).
class TimeLineReceiver3 : public engine::Behaviour
{
public:
    void Awake() override;

    void Event1();
    void Event2();
    void Event3();
    void Event4();
    void Event5();
    void Event6();
    void Event7();
    void Event8();
    void Event9();

    ENGINE_FIELDS_DERIVED(TimeLineReceiver3, engine::Behaviour, _center, _headIcon, _redIcon, _zhuaIcon, _openIcon)

private:
    engine::Ref<engine::Image> _center;
    engine::Ref<engine::Image> _headIcon;
    engine::Ref<engine::Image> _redIcon;
    engine::Ref<engine::Image> _zhuaIcon;
    engine::Ref<engine::GameObject> _openIcon;
    engine::tween::Sequence _sequence;
};

} // namespace Tarnwood
