#pragma once

// The fixture of the data check's template tests: a runtime over the build's assets with the null renderer (after
// the tables are read), copies of templates built without an error, and the clips an animator state plays.

#include "tests/data/DataTestSupport.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace datacheck {

class TemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are read first: their reading sets the resources up on its own.
        (void)Data();
        runtime_ = std::make_unique<engine::Runtime>();
        engine::SetupResources(*runtime_, BuildAssets());
        engine::SetupRendering(*runtime_, engine::CreateNullRenderDevice());
    }
    void TearDown() override
    {
        runtime_.reset();
        engine::Resources::Clear();
    }

    // A copy of the template at `path`, built without an error (null, with a failure, otherwise).
    engine::GameObject* Build(const std::string& path)
    {
        engine::LogCapture log;
        std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
        if (prefab == nullptr) {
            ADD_FAILURE() << path << " is missing";
            return nullptr;
        }
        engine::GameObject* go = engine::Instantiate(prefab);
        for (const std::string& line : log.Texts(engine::LogLevel::Error)) {
            ADD_FAILURE() << path << ": " << line;
        }
        return go;
    }

    // The clips a state of `controller` plays (a blend tree's every child), as the controller resolves them.
    static std::vector<std::shared_ptr<engine::AnimationClip>> ClipsOf(const engine::RuntimeAnimatorController& c,
                                                                       const engine::AnimatorState& state)
    {
        std::vector<std::shared_ptr<engine::AnimationClip>> clips;
        const engine::AnimatorController* base = c.Controller();
        std::vector<int> pending = {state.motion};
        while (!pending.empty()) {
            const int index = pending.back();
            pending.pop_back();
            if (index < 0 || index >= static_cast<int>(base->Motions().size())) {
                continue;
            }
            const engine::AnimatorMotion& motion = base->Motions()[static_cast<size_t>(index)];
            if (motion.kind == engine::AnimatorMotion::Kind::Clip) {
                clips.push_back(c.ResolveClip(motion.clip));
            }
            for (const engine::AnimatorMotion::Child& child : motion.children) {
                pending.push_back(child.motion);
            }
        }
        return clips;
    }

    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace datacheck
