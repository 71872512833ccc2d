#pragma once

#include "core/containers/ConstantContainer.h"
#include "core/containers/LineQueue.h"
#include "core/containers/NormalContainer.h"
#include "core/movers/NavMeshAgentMove.h"
#include "core/movers/ParabolaMove.h"
#include "engine/base/Fields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"

#include <memory>
#include <vector>

class VirtualJoystick;

/// The framework helpers demo (scene "Scenes/HelpersDemo"): a guide leads through the three buttons under its mask;
/// "Crowd" fills guard posts, a grid of places and a queue with people (the slot containers), "Throw" throws a ball
/// at a moving cart along an arc (the parabola mover), "Walk" sends a walker round the tagged ground's navigation
/// mesh (the agent mover), and the joystick moves a flag.
class HelpersDemo : public engine::Behaviour
{
public:
    /// The screen the guide looks its buttons up in.
    engine::Ref<engine::Transform> screen;
    /// Where the guide's mask goes.
    engine::Ref<engine::Transform> maskParent;
    /// The guide file's number.
    int guideId = 1;
    /// The three buttons.
    engine::Ref<engine::Button> crowdButton;
    engine::Ref<engine::Button> throwButton;
    engine::Ref<engine::Button> walkButton;

    /// The joystick and the flag it moves (units a second at full tilt, within `flagRange` of the origin).
    engine::Ref<VirtualJoystick> joystick;
    engine::Ref<engine::Transform> flag;
    float flagSpeed = 5.0f;
    float flagRange = 9.0f;

    /// The places of the crowd, and who stands there.
    ArcadeFramework::ConstantContainer posts;
    ArcadeFramework::NormalContainer grid;
    ArcadeFramework::LineQueue queue;
    int queueLength = 5;
    std::shared_ptr<engine::Prefab> guardPrefab;
    std::shared_ptr<engine::Prefab> personPrefab;
    std::shared_ptr<engine::Prefab> queuerPrefab;
    /// Seconds between two people taking their places.
    float placeInterval = 0.08f;

    /// The ball, who throws it, the cart it is thrown at (moving along x between ±`cartRange` round its start).
    engine::Ref<engine::Transform> ball;
    engine::Ref<engine::Transform> thrower;
    engine::Ref<engine::Transform> cart;
    float cartSpeed = 3.0f;
    float cartRange = 4.0f;
    ArcadeFramework::ParabolaMove arc;

    /// The walker and the points it visits in turn.
    engine::Ref<engine::NavMeshAgent> walker;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    ArcadeFramework::NavMeshAgentMove agentMove;

    /// Reads the texts first, so that the screen's labels find them (the demo object comes first in its scene).
    void Awake() override;
    /// The guide, the containers and the buttons.
    void Start() override;
    /// The flag, the crowd, the ball, the cart, the walker and the guide's hint.
    void Update() override;

    /// Gathers the crowd, or sends it away when it stands.
    void OnCrowd();
    /// Starts or stops throwing.
    void OnThrow();
    /// Starts or stops the walker.
    void OnWalk();

    /// People standing.
    int CrowdCount() const { return static_cast<int>(_people.size()); }
    /// Whether the ball is being thrown.
    bool Throwing() const { return _throwing; }
    /// Balls that reached the cart.
    int Hits() const { return _hits; }
    /// Whether the walker is on its round.
    bool Walking() const { return _walking; }
    /// Waypoints reached.
    int WaypointsReached() const { return _reached; }

    ENGINE_FIELDS_DERIVED(HelpersDemo, engine::Behaviour, screen, maskParent, guideId, crowdButton, throwButton,
                          walkButton, joystick, flag, flagSpeed, flagRange, posts, grid, queue, queueLength,
                          guardPrefab, personPrefab, queuerPrefab, placeInterval, ball, thrower, cart, cartSpeed,
                          cartRange, arc, walker, waypoints, agentMove)

private:
    struct Person
    {
        engine::Ref<engine::GameObject> body;
        ArcadeFramework::ContainerPoint point;
        bool fromGrid = false;
    };
    void PlaceNext();
    void UpdateHint();

    std::vector<Person> _people;
    int _toPlace = 0;
    float _placeTimer = 0.0f;
    bool _throwing = false;
    int _hits = 0;
    engine::Vector3 _cartStart;
    float _cartTime = 0.0f;
    bool _walking = false;
    int _nextWaypoint = 0;
    int _reached = 0;
    int _hintStep = -1;
};
