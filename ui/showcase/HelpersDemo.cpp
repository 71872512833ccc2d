#include "ui/showcase/HelpersDemo.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "ui/guide/GuideController.h"
#include "ui/joystick/VirtualJoystick.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const auto kRegistration = engine::RegisterComponent<HelpersDemo, engine::Behaviour>("HelpersDemo");

// Where the ball waits above the thrower.
const engine::Vector3 kHand(0.0f, 0.8f, 0.0f);

} // namespace

void HelpersDemo::Awake()
{
    if (LanguageCtrl* language = LanguageCtrl::Instance()) {
        try {
            language->Init();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The demo's texts could not be read: ") + e.what());
        }
    }
}

void HelpersDemo::Start()
{
    posts.Init();
    grid.Init();
    queue.Init();
    arc.Init(ball.Get());
    agentMove.Init(walker.Get());
    if (engine::Transform* c = cart.Get()) {
        _cartStart = c->Position();
    }
    if (engine::Transform* b = ball.Get(); b != nullptr && thrower) {
        b->SetPosition(thrower->Position() + kHand);
    }
    if (engine::Button* b = crowdButton.Get()) {
        b->onClick.Add(engine::Action<>(this, &HelpersDemo::OnCrowd));
    }
    if (engine::Button* b = throwButton.Get()) {
        b->onClick.Add(engine::Action<>(this, &HelpersDemo::OnThrow));
    }
    if (engine::Button* b = walkButton.Get()) {
        b->onClick.Add(engine::Action<>(this, &HelpersDemo::OnWalk));
    }
    if (UIFramework::GuideController* guide = UIFramework::GuideController::Instance()) {
        guide->Init(screen.Get(), guideId, false, maskParent.Get());
    }
}

void HelpersDemo::OnCrowd()
{
    if (_people.empty() && _toPlace == 0) {
        _toPlace = posts.MaxPointCount() + grid._cellCount.x * grid._cellCount.y + queueLength;
        _placeTimer = 0.0f;
        return;
    }
    // Everyone goes home; the places are free again.
    _toPlace = 0;
    for (Person& person : _people) {
        if (person.fromGrid) {
            grid.ReturnPoint(person.point);
        } else if (person.point.root) {
            posts.ReturnPoint(person.point);
        }
        if (engine::GameObject* body = person.body.Get()) {
            engine::Object::Destroy(body);
        }
    }
    _people.clear();
}

void HelpersDemo::PlaceNext()
{
    Person person;
    engine::Vector3 at;
    std::shared_ptr<engine::Prefab> prefab;
    const int standing = static_cast<int>(_people.size());
    const int inQueue = standing - posts.MaxPointCount() - grid._cellCount.x * grid._cellCount.y;
    if (ArcadeFramework::ContainerPoint post = posts.UsePoint(); !post.IsEmpty()) {
        person.point = post;
        at = post.Position();
        prefab = guardPrefab;
    } else if (inQueue < 0) {
        person.point = grid.UsePoint();
        person.fromGrid = true;
        at = person.point.Position();
        prefab = personPrefab;
    } else {
        at = queue.GetPos(inQueue);
        prefab = queuerPrefab;
    }
    engine::GameObject* body = engine::Instantiate(prefab, GetTransform());
    if (body == nullptr) {
        return;
    }
    body->GetTransform()->SetPosition(at);
    person.body = body;
    _people.push_back(person);
}

void HelpersDemo::OnThrow()
{
    _throwing = !_throwing;
    if (!_throwing) {
        arc.Init(ball.Get());
        if (engine::Transform* b = ball.Get(); b != nullptr && thrower) {
            b->SetPosition(thrower->Position() + kHand);
        }
    }
}

void HelpersDemo::OnWalk()
{
    _walking = !_walking;
    engine::NavMeshAgent* agent = walker.Get();
    if (agent == nullptr || waypoints.empty()) {
        return;
    }
    if (_walking) {
        if (engine::Transform* target = waypoints[_nextWaypoint].Get()) {
            agentMove.SetTarget(target->Position());
        }
    } else {
        agent->ResetPath();
    }
}

void HelpersDemo::Update()
{
    const float dt = engine::Time::DeltaTime();

    if (engine::Transform* f = flag.Get(); f != nullptr && joystick) {
        const engine::Vector2 axis = joystick->JoystickAxis();
        engine::Vector3 p = f->Position() + engine::Vector3(axis.x, 0.0f, axis.y) * flagSpeed * dt;
        p.x = std::clamp(p.x, -flagRange, flagRange);
        p.z = std::clamp(p.z, -flagRange, flagRange);
        f->SetPosition(p);
    }

    if (_toPlace > 0) {
        _placeTimer += dt;
        while (_toPlace > 0 && _placeTimer >= placeInterval) {
            _placeTimer -= placeInterval;
            --_toPlace;
            PlaceNext();
        }
    }

    if (engine::Transform* c = cart.Get()) {
        _cartTime += dt;
        const float span = 2.0f * cartRange;
        // Back and forth at cartSpeed between the two ends.
        const float travelled = std::fmod(_cartTime * cartSpeed, 2.0f * span);
        const float offset = travelled < span ? travelled - cartRange : cartRange - (travelled - span);
        c->SetPosition(_cartStart + engine::Vector3(offset, 0.0f, 0.0f));
    }
    if (_throwing && ball && cart && thrower) {
        if (arc.MoveToTarget(cart->Position() + engine::Vector3(0.0f, 0.6f, 0.0f))) {
            ++_hits;
            ball->SetPosition(thrower->Position() + kHand);
        }
    }

    if (_walking && !waypoints.empty() && agentMove.Arrive()) {
        ++_reached;
        _nextWaypoint = (_nextWaypoint + 1) % static_cast<int>(waypoints.size());
        if (engine::Transform* target = waypoints[_nextWaypoint].Get()) {
            agentMove.SetTarget(target->Position());
        }
    }

    UpdateHint();
}

void HelpersDemo::UpdateHint()
{
    UIFramework::GuideController* guide = UIFramework::GuideController::Instance();
    if (guide == nullptr || guide->Mask() == nullptr) {
        return;
    }
    const int step = guide->NowIndex() - 1;
    if (step == _hintStep || step < 0 || step >= static_cast<int>(guide->GuideList().size())) {
        return;
    }
    _hintStep = step;
    engine::Transform* text = guide->Mask()->Find("Hint/Text");
    MyTMP* label = text != nullptr ? text->GetGameObject()->GetComponent<MyTMP>() : nullptr;
    int id = 0;
    if (label != nullptr && engine::TryParse(guide->GuideList()[step].speak, id)) {
        label->SetText(id);
    }
}
