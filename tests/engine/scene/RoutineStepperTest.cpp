#include "engine/scene/RoutineStepper.h"
#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class StepperHost : public Behaviour
{
public:
    std::vector<std::string> log;

    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    Coroutine Nested()
    {
        Mark("nested");
        co_await NextFrame();
        Mark("nested end");
    }

    // Every kind of wait the wrapper has to pass on.
    Coroutine Inner()
    {
        Mark("start");
        co_await NextFrame();
        Mark("next frame");
        co_await WaitForSeconds(0.25f);
        Mark("seconds");
        co_await Nested();
        int polls = 0;
        co_await WaitUntil([&polls] { return ++polls == 3; });
        Mark("condition");
    }

    Coroutine Wrapper(RoutineStepper inner)
    {
        int steps = 0;
        while (inner.Step()) {
            ++steps;
            co_await inner.PassOnWait();
        }
        Mark("wrapper saw " + std::to_string(steps) + " waits");
    }

    Coroutine Failing()
    {
        co_await NextFrame();
        throw std::runtime_error("step failed");
    }

    Coroutine Catching(RoutineStepper inner)
    {
        try {
            while (inner.Step()) {
                co_await inner.PassOnWait();
            }
        } catch (const std::exception& e) {
            Mark(std::string("caught ") + e.what());
        }
    }
};

class RoutineStepperTest : public ::testing::Test
{
protected:
    Runtime runtime;
    StepperHost* host = GameObject::Create("Host")->AddComponent<StepperHost>();
};

} // namespace

TEST_F(RoutineStepperTest, AStepperRoutineKeepsTheTimingOfTheRoutineRunAlone)
{
    host->StartCoroutine(host->Inner());
    runtime.StepFrames(12, 0.1f);
    std::vector<std::string> alone = host->log;

    host->log.clear();
    host->StartCoroutine(host->Wrapper(RoutineStepper(host->Inner())));
    runtime.StepFrames(12, 0.1f);
    ASSERT_EQ(host->log.size(), alone.size() + 1);
    // The same steps, the same number of frames apart.
    const int shift =
        std::stoi(host->log[0].substr(host->log[0].find('@') + 1)) - std::stoi(alone[0].substr(alone[0].find('@') + 1));
    for (size_t i = 0; i < alone.size(); ++i) {
        const std::string& a = alone[i];
        const std::string& b = host->log[i];
        EXPECT_EQ(b.substr(0, b.find('@')), a.substr(0, a.find('@')));
        EXPECT_EQ(std::stoi(b.substr(b.find('@') + 1)) - std::stoi(a.substr(a.find('@') + 1)), shift) << b;
    }
    EXPECT_EQ(host->log.back().substr(0, host->log.back().find('@')), "wrapper saw 4 waits");
}

TEST_F(RoutineStepperTest, AFailingStepIsRethrownToTheStepper)
{
    host->StartCoroutine(host->Catching(RoutineStepper(host->Failing())));
    runtime.StepFrames(2, 0.1f);
    ASSERT_EQ(host->log.size(), 1u);
    EXPECT_EQ(host->log[0].substr(0, host->log[0].find('@')), "caught step failed");

    RoutineStepper none;
    EXPECT_TRUE(none.Done());
    EXPECT_FALSE(none.Step());
}
