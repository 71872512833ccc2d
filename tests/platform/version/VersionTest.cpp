// The version asset, the framework's constants and the animator driver of scene characters.

#include "platform/version/AppVersion.h"
#include "platform/version/CharAnimatorCtrl.h"

#include "core/mallow/Constants.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Setup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace MallowFramework;

TEST(VersionAsset, TheTextFollowsTheNumbersAndTheShippedAssetIsInStep)
{
    Foundation::AppVersion version;
    version.MainVersion = 1;
    version.StoreVersion = 2;
    version.HotUpdateVersion = 0;
    version.BuildVersion = 15;
    // The text is not tied to the fields: it is rebuilt by this call, so it must follow the last
    // change of a number.
    version.OnValueChanged();
    EXPECT_EQ(version.Version, "1.2.0.15");

    engine::Runtime runtime;
    engine::SetupResources(runtime, std::string(TARNWOOD_SOURCE_DIR) + "/assets");
    auto shipped = engine::Resources::Load<Foundation::AppVersion>("GameData/AppVersion");
    ASSERT_TRUE(shipped);
    // A copy is needed because the next call overwrites Version. If the stored text did not fit
    // the asset's own numbers, the two would differ.
    const std::string written = shipped->Version;
    shipped->OnValueChanged();
    EXPECT_EQ(shipped->Version, written);
    EXPECT_FALSE(shipped->MinVersion.empty());
    EXPECT_FALSE(shipped->UpdateContent.empty());
    // Resources outlives the local runtime, so what was loaded here is dropped by hand.
    engine::Resources::Clear();
}

TEST(FrameworkConstants, PathsAndColours)
{
    EXPECT_EQ(Constants::UIModelSettingPath, "AppearanceData/UIModelSettingData/");
    EXPECT_EQ(Constants::UIExportPrefabPath, "Assets/GameAssets/Arts/UI/Prefabs/");
    EXPECT_EQ(Constants::ModelAnimatorPath, "Arts/Animator/");
    // Channels run from 0 to 1, so a byte value is divided by 255: 125 gives an alpha of about
    // 0.49.
    EXPECT_EQ(Constants::ColorUIMask, engine::Color(0, 0, 0, 125.0f / 255.0f));
    EXPECT_EQ(Constants::ColorYellow, engine::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
    EXPECT_EQ(Constants::UIViewTag, "UIView");
}

TEST(CharAnimatorCtrlTest, TheEntitysControllerComesFromItsNameAndTheStatesDriveItsParameter)
{
    engine::Runtime runtime;
    // Has to come before the CharAnimatorCtrl is made, since its constructor already loads the
    // controller from these assets.
    engine::SetupResources(runtime, std::string(TARNWOOD_SOURCE_DIR) + "/assets");
    EXPECT_EQ(CharAnimatorCtrl::ControllerPath("Hero"), "Arts/Animator/Hero.controller");
    engine::GameObject* hero = engine::GameObject::Create("Hero");
    CharAnimatorCtrl ctrl(hero);
    // The entity was created without an animator, so this one was added by the constructor.
    engine::Animator* animator = hero->GetComponent<engine::Animator>();
    ASSERT_EQ(ctrl.animator(), animator);
    ASSERT_TRUE(animator->GetRuntimeAnimatorController()) << "read from Arts/Animator/Hero.controller.json";
    EXPECT_EQ(animator->UpdateMode(), engine::AnimatorUpdateMode::Normal);

    // A number goes straight into the integer parameter "AnimEnum", which the controller's
    // transitions can read.
    ctrl.PlayAnimation(1);
    EXPECT_EQ(animator->GetInteger("AnimEnum"), 1);
    ctrl.PlayAnimation("Run"); // names do nothing here
    ctrl.PlayAnimation(0, [](bool) {});
    EXPECT_EQ(animator->GetInteger("AnimEnum"), 0);
    ctrl.Release();
    // Release sets the "Idle" flag and then forgets the animator, but the component stays on the
    // entity, so the local pointer can still be read.
    EXPECT_TRUE(animator->GetBool("Idle"));
    EXPECT_EQ(ctrl.animator(), nullptr);

    // An entity that has an animator keeps it; a missing controller is named in the log.
    engine::GameObject* other = engine::GameObject::Create("Nobody");
    engine::Animator* own = other->AddComponent<engine::Animator>();
    // Captures from before the constructor runs, because the warning is logged there.
    engine::LogCapture log;
    CharAnimatorCtrl missing(other);
    EXPECT_EQ(missing.animator(), own);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Arts/Animator/Nobody.controller"));
    engine::Resources::Clear();
}
