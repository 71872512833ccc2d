// The older framework's utilities: lookups and their warnings, component adding by name, button wiring, byte and
// version texts, the typewriter, the mask and blur layers, ground height, the device report and the public
// address.

#include "tests/common/LoopbackServers.h"
#include "tests/core/mallow/MallowCoreTestSupport.h"

#include "core/mallow/Constants.h"
#include "core/mallow/utils/CommonHelper.h"
#include "core/mallow/utils/CommonUtil.h"
#include "core/timers/mallow/TimerManager.h"
#include "engine/base/Strings.h"
#include "engine/device/Device.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace MallowFramework;
using engine::GameObject;
using engine::LogLevel;

namespace {

// Checks the framework's static helpers against a small object tree, captured logs and fake
// services, so that an answer, the answer for missing input and the log text are often pinned
// together. SetUp builds the tree anew for each test, and the lookup, component and copy tests
// reach it through the fixture's pointers. Tests that need services call InstallFakes first, act
// through the helpers and then read what the fakes recorded. Many tests build on state left by
// their own earlier lines, so the order of statements within a test matters. The plain text
// helpers need none of this and run without the fixture.
class Utilities : public mallowtest::MallowCoreTest
{
protected:
    // root / a / a1 (inactive) ; root / b / a2
    void SetUp() override
    {
        // The override replaces the base's SetUp, so the base part runs only because it is called
        // here.
        MallowCoreTest::SetUp();
        root_ = GameObject::Create("root");
        a_ = GameObject::Create("a", root_->GetTransform());
        a1_ = GameObject::Create("a1", a_->GetTransform());
        // The one inactive object is what tells a search that visits everything from a count that
        // takes active children only.
        a1_->SetActive(false);
        b_ = GameObject::Create("b", root_->GetTransform());
        a2_ = GameObject::Create("a2", b_->GetTransform());
    }
    // These pointers are set again by SetUp for each test, and the fixture itself never deletes
    // what they point to.
    GameObject* root_ = nullptr;
    GameObject* a_ = nullptr;
    GameObject* a1_ = nullptr;
    GameObject* b_ = nullptr;
    GameObject* a2_ = nullptr;
};

} // namespace

TEST_F(Utilities, PathLookupsFollowDotDotDotAndChildPaths)
{
    struct Case
    {
        GameObject* from;
        const char* path;
        GameObject* expected;
    };
    // A path is followed step by step and is not a search: "b/a1" finds nothing although a1 exists
    // under a. Going up from the root also gives nothing, as it has no parent.
    const Case cases[] = {
        {a_, ".", a_},        {a_, "..", root_},    {root_, "..", nullptr},
        {root_, "a/a1", a1_}, {root_, "b/a2", a2_}, {root_, "b/a1", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonUtil::FindChildByPath(c.from, c.path), c.expected) << c.path;
    }
    engine::LogCapture log;
    // A missing start object gives null even for ".", and the warning below is part of that
    // answer.
    EXPECT_EQ(CommonUtil::FindChildByPath(nullptr, "."), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "FindChildByPath方法传入的根节点为空！"));

    // Subtree searches visit inactive objects too, parents before children.
    EXPECT_EQ(CommonUtil::GetGameObjectByName(root_, "a1"), a1_);
    EXPECT_EQ(CommonUtil::GetGameObjectByName(nullptr, "a1"), nullptr);
    // The plural search takes more than equal names: "a" also finds a1 and a2. The matcher fixes
    // the order as well, so a's branch comes out before b's.
    EXPECT_THAT(CommonHelper::GetGameObjectsByName(root_, "a"), ::testing::ElementsAre(a_, a1_, a2_));
    EXPECT_EQ(CommonUtil::ChildCount(root_), 2);
    EXPECT_EQ(CommonUtil::ChildCount(nullptr), 0);
    // Children are counted from 0 in the order they were added, so a is 0 and b is 1.
    EXPECT_EQ(CommonUtil::GetChild(root_, 1), b_);
    EXPECT_EQ(CommonUtil::GetChild(nullptr, 0), nullptr);
    // a has one child, but it is inactive, which gives 0.
    EXPECT_EQ(CommonUtil::ActivedChildCount(a_->GetTransform()), 0);
    // Only direct children count: a, b and a2 are all active below the root, yet the answer is 2.
    EXPECT_EQ(CommonUtil::ActivedChildCount(root_->GetTransform()), 2);
}

TEST_F(Utilities, ComponentLookupsAnswerNothingAndWarnWhereTheFrameworkDoes)
{
    a1_->AddComponent<engine::BoxCollider>();
    engine::LogCapture log;
    EXPECT_NE(CommonUtil::GetComponentByPath<engine::BoxCollider>(root_, "a/a1"), nullptr);
    EXPECT_EQ(CommonUtil::GetComponentByPath<engine::BoxCollider>(root_, "missing"), nullptr);
    // This count has to be taken before the next lookup, which does log a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "a missing child is no warning";
    // The object b is there but has no collider, and that is the case the framework warns about,
    // naming both the path and the full type name.
    EXPECT_EQ(CommonUtil::GetComponentByPath<engine::BoxCollider>(root_, "b"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "没有在路径:b上找到组件:engine.BoxCollider!"));

    EXPECT_EQ(CommonHelper::GetComponentByName<engine::BoxCollider>(root_, "a1"),
              a1_->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(CommonHelper::GetComponentsByName<engine::BoxCollider>(root_).size(), 1u);
    const auto perObject =
        CommonUtil::GetComponentsInChildren(root_, engine::detail::TypeOf<engine::BoxCollider>(), false);
    // The walk goes root, a, a1, b, a2, so index 2 is a1, the one object with a collider. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(perObject.size(), 5u) << "one entry per object, inactive ones included";
    EXPECT_EQ(perObject[2], a1_->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(perObject[0], nullptr);
}

TEST_F(Utilities, AddingByNameAddsSecondsOnlyWhenAskedAndRefusesUnknownNames)
{
    GameObject* ui = GameObject::CreateWithRectTransform("panel");
    engine::LogCapture log;
    engine::Component* first = CommonUtil::AddCustomComponent(ui, "Image");
    // The later comparisons need a real first component; with null here the next one could pass by
    // comparing null with null.
    ASSERT_NE(first, nullptr);
    // The single variant hands back the Image that is already there, while the custom variant on
    // the next line adds another.
    EXPECT_EQ(CommonUtil::AddSingleComponent(ui, "Image"), first);
    EXPECT_NE(CommonUtil::AddCustomComponent(ui, "Image"), first);
    // Three calls asked for an Image but only two made one, as the single variant reused the
    // first.
    EXPECT_EQ(ui->GetComponents<engine::Image>().size(), 2u);
    // A RectTransform came with the object, so asking for it by name returns that one.
    EXPECT_EQ(CommonUtil::AddCustomComponent(ui, "RectTransform"), ui->GetRectTransform());
    EXPECT_NE(CommonUtil::AddCustomComponent(ui, "Button"), nullptr);

    // Names are matched with their case, so "image" is unknown: the call gives null and logs an
    // error.
    EXPECT_EQ(CommonUtil::AddCustomComponent(ui, "image"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "期望添加的类型image未做处理!"));
    EXPECT_EQ(CommonUtil::AddCustomComponent(nullptr, "Image"), nullptr);
    EXPECT_EQ(CommonHelper::AddSingleComponent<engine::Image>(nullptr), nullptr);
    // The two calls on a null object warn once each. The unknown name was logged as an error and
    // so is not in this count.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "要添加组件的物体为空！"));
}

TEST_F(Utilities, ButtonWiringReplacesEveryListenerAndWarnsWithoutAButton)
{
    GameObject* go = GameObject::CreateWithRectTransform("okBtn");
    auto* button = go->AddComponent<engine::Button>();
    int earlier = 0;
    std::vector<GameObject*> calls;
    // This listener is added directly to the button, so its counter shows whether the wiring below
    // replaces listeners or joins them.
    button->onClick.Add([&] { ++earlier; });
    // The handler is given the object that was wired, which lets one handler serve several
    // buttons.
    CommonHelper::AddBtnMsg(go, [&](GameObject* g) { calls.push_back(g); });
    button->onClick.Invoke();
    EXPECT_EQ(earlier, 0);
    EXPECT_THAT(calls, ::testing::ElementsAre(go));
    CommonHelper::RemoveBtnMsg(go);
    EXPECT_EQ(button->onClick.Count(), 0u);

    engine::LogCapture log;
    CommonHelper::AddBtnMsg(nullptr, nullptr);
    CommonHelper::RemoveBtnMsg(a_);
    // The whole list is compared, so the order and the absence of further warnings are checked
    // too: first the null object, then a_, which has no button.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"ButtonObj为空！", "该按钮没有挂载button组件！"}));
}

TEST_F(Utilities, SlicedSpritesAreCutToTheTextureAndCopiesTakeTheTemplatesNameAndLocalPose)
{
    auto texture = std::make_shared<engine::Texture2D>(64, 32, engine::TextureFormat::RGBA32, false);
    engine::LogCapture log;
    std::shared_ptr<engine::Sprite> whole = CommonHelper::SliceTextureToSprite(texture, 16, 8, 32, 16);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetRect(), engine::Rect(16, 8, 32, 16));
    EXPECT_EQ(whole->NormalizedPivot(), engine::Vector2(0.5f, 0.5f));
    // The area is cut at the texture's edges: 40 + 40 = 80 passes the width of 64, leaving 64 - 40
    // = 24, and 20 + 40 = 60 passes the height of 32, leaving 32 - 20 = 12.
    std::shared_ptr<engine::Sprite> cut = CommonHelper::SliceTextureToSprite(texture, 40, 20, 40, 40);
    EXPECT_EQ(cut->GetRect(), engine::Rect(40, 20, 24, 12));
    EXPECT_EQ(CommonHelper::SliceTextureToSprite(nullptr, 0, 0, 1, 1), nullptr);
    // The first slice fits (16 + 32 = 48 and 8 + 16 = 24) and adds no text. The second logs once
    // for each side it was cut on, and the null texture logs the last one.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"the width is larger then texture2D width!",
                                        "the height is larger then texture2D height!", "Texture2D 不能为空！"}));

    // The pose is set away from the defaults, since a copy that ignored it would otherwise look
    // right.
    a_->GetTransform()->SetLocalPosition({1, 2, 3});
    a_->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* copy = CommonHelper::InstantiateGoByPrefab(a_, b_->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "a");
    EXPECT_EQ(copy->GetTransform()->Parent(), b_->GetTransform());
    // The template's local values are taken over as they are, now relative to the new parent b.
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(copy->ChildCount(), 1) << "with what lies below it";
    // The cast gives the null a type, so that the call names which kind of template is meant.
    EXPECT_EQ(CommonHelper::InstantiateGoByPrefab(static_cast<GameObject*>(nullptr), nullptr), nullptr);
}

TEST(MallowTexts, ByteAndKilobyteTexts)
{
    // The unit is chosen before rounding: 1048575 is still below 1024 * 1024, so it stays in KB,
    // and 1023.999 then rounds to "1024.00KB". Plain bytes have no decimals; 5767168 / 1048576
    // gives exactly 5.50.
    const std::pair<int64_t, const char*> bytes[] = {{0, "0B"},          {1023, "1023B"},        {1024, "1.00KB"},
                                                     {1536, "1.50KB"},   {1048575, "1024.00KB"}, {1048576, "1.00MB"},
                                                     {5767168, "5.50MB"}};
    for (const auto& [value, text] : bytes) {
        EXPECT_EQ(CommonHelper::FormatByte(value), text) << value;
    }
    // Below 1024 the value keeps its unit, and from there it is divided once more: 2048 / 1024 =
    // 2.00MB.
    EXPECT_EQ(CommonHelper::FormatKB(512.25f), "512.25KB");
    EXPECT_EQ(CommonHelper::FormatKB(2048.0f), "2.00MB");
}

TEST(MallowTexts, VersionsCompareByNumberAndMissingOrBadPartsCountZero)
{
    struct Case
    {
        const char* base;
        const char* next;
        int expected;
    };
    // The two sides are not treated alike. The base's parts decide how far the comparison goes:
    // "1.2" against "1.2.9" is 0 because the 9 is never reached, while "1.0.1" against "1.0" is 1
    // because the base's third part meets a zero. Parts compare as numbers, so 2 is less than 10,
    // and "x" or "b" counts as 0.
    const Case cases[] = {
        {"1.2.3", "1.10.0", -1}, {"1.2", "1.2.9", 0},   {"2.0", "1.9", 1}, {"1.0.0", "1.0", 0},
        {"1.0.1", "1.0", 1},     {"1.x.0", "1.0.0", 0}, {"1.2", "1.b", 1}, {"0.9", "1", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonHelper::CompareVersion(c.base, c.next), c.expected) << c.base << " / " << c.next;
    }
}

TEST_F(Utilities, VersionTextsLiveInThePreferencesAndTheHotUpdateFallsBackToThePackage)
{
    // Both of these have to come before the first setter, as they check the answers while no
    // version is stored.
    EXPECT_EQ(CommonHelper::HotUpdateVersion(), "");
    EXPECT_TRUE(CommonHelper::PackageVersionInt().empty());
    CommonHelper::SetPackageVersion("1.4.2");
    // Only the package version is set at this point, so this answer is the fallback.
    EXPECT_EQ(CommonHelper::HotUpdateVersion(), "1.4.2");
    CommonHelper::SetHotUpdateVersion("1.5.x");
    EXPECT_EQ(CommonHelper::HotUpdateVersion(), "1.5.x");
    EXPECT_THAT(CommonHelper::PackageVersionInt(), ::testing::ElementsAre(1, 4, 2));
    // A part that is not a number becomes 0 and keeps its place, so "1.5.x" still gives three
    // parts.
    EXPECT_THAT(CommonHelper::HotUpdateVersionInt(), ::testing::ElementsAre(1, 5, 0));
    // Reading the key directly pins where the version is kept; renaming the key would lose
    // versions already stored.
    EXPECT_EQ(engine::Preferences::Shared().GetString("__CURRENT_VERSION__"), "1.5.x");
    // The build version is not touched by the two setters above.
    EXPECT_EQ(CommonHelper::APKBuildVersion(), "0.0.0.0");

    engine::LogCapture log;
    EXPECT_TRUE(CommonHelper::IsValueEqualPrefs("__PACKAGE_VERSION__", "1.4.2"));
    // An unknown key reads as empty text, which differs from "x"; the log line below shows it as
    // nothing after "val:".
    EXPECT_FALSE(CommonHelper::IsValueEqualPrefs("unknown", "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "IsValueEqualPrefs, key:unknown, val:, compare val:x"));
}

TEST_F(Utilities, TheTypewriterShowsOneCharacterMorePerTimerTickAndCompletesOnTheLast)
{
    auto* text = GameObject::CreateWithRectTransform("label")->AddComponent<engine::Text>();
    // The old text is there to show that the effect clears the widget at once, before any tick.
    text->SetText("old");
    int completed = 0;
    std::vector<std::string> shown;
    // The middle character takes three bytes in UTF-8, so the text has 3 characters in 5 bytes.
    // Stepping by bytes would show broken text in between.
    CommonHelper::TextTyperEffect(text, "a得c", 0.1f, [&] {
        ++completed;
        // The callback records the widget's text, which proves that the last character is already
        // shown when completion is reported.
        shown.push_back("done:" + text->GetText());
    });
    EXPECT_EQ(text->GetText(), "");
    TimerManager& timers = TimerManager::Instance();
    // The timer's period runs on the engine's clock; its ticks come from whoever ticks the manager.
    for (int i = 0; i < 4; ++i) {
        Frame(0.15f);
        timers.Update(0.15f);
        // Once completed, the loop records nothing more, so the last entry can only come from the
        // callback: "a", then the first two characters, then the "done:" text.
        if (completed == 0) {
            shown.push_back(text->GetText());
        }
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("a", "a得", "done:a得c"));
    EXPECT_EQ(completed, 1);

    // Nothing for a missing widget or empty content.
    CommonHelper::TextTyperEffect(static_cast<engine::Text*>(nullptr), "abc", 0.1f);
    CommonHelper::TextTyperEffect(text, "", 0.1f);
    // Neither call changes the widget: empty content leaves the finished text and does not clear
    // it.
    EXPECT_EQ(text->GetText(), "a得c");
}

TEST_F(Utilities, TheMaskLayerIsMadeOnceBehindThePanelAndTheBlurWithoutARendererIsBlank)
{
    InstallFakes();
    GameObject* panel = GameObject::CreateWithRectTransform("UILogin");
    panel->SetLayer(engine::LayerMask::NameToLayer("UI"));
    // An existing child gives the index check below its meaning; in an empty panel any new layer
    // would be at index 0.
    GameObject::CreateWithRectTransform("content", panel->GetTransform());
    CommonUtil::ShowUIMask(panel, "UILogin");
    engine::Transform* mask = panel->GetTransform()->Find("mask_UILogin");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetSiblingIndex(), 0);
    EXPECT_EQ(mask->GetGameObject()->Layer(), panel->Layer());
    EXPECT_EQ(mask->GetGameObject()->GetComponent<engine::Image>()->GetColor(), Constants::ColorUIMask);
    EXPECT_EQ(mask->GetGameObject()->GetComponent<engine::Button>()->Transition(), engine::SelectableTransition::None);
    auto* rect = mask->GetGameObject()->GetRectTransform();
    // Anchors in opposite corners together with a size delta of zero stretch the mask over the
    // whole panel, whatever the panel's size.
    EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rect->SizeDelta(), engine::Vector2(0, 0));

    // The mask is hidden to show that a second call finds it by name and turns it on again instead
    // of making another.
    mask->GetGameObject()->SetActive(false);
    CommonUtil::ShowUIMask(panel, "UILogin");
    EXPECT_TRUE(mask->GetGameObject()->ActiveSelf());
    // The two children are the content and the one mask.
    EXPECT_EQ(panel->ChildCount(), 2);

    // The blur layer is made the same way; without an effect camera it keeps no picture.
    CommonUtil::ShowUIBlur(panel, "UILogin");
    // The second call must reuse the layer of the first, or the count of three below would be
    // four.
    CommonUtil::ShowUIBlur(panel, "UILogin");
    engine::Transform* blur = panel->GetTransform()->Find("blur_UILogin");
    ASSERT_NE(blur, nullptr);
    // The blur goes to the front of the child order and so moves the mask back to index 1.
    EXPECT_EQ(blur->GetSiblingIndex(), 0);
    EXPECT_EQ(panel->ChildCount(), 3);
    EXPECT_TRUE(blur->GetGameObject()->ActiveSelf());
    EXPECT_EQ(blur->GetGameObject()->GetComponent<engine::RawImage>()->GetTexture(), nullptr);
}

TEST_F(Utilities, TheFullScreenMaskHandsItsDragsToTheMainCamera)
{
    mallowtest::FakeServices& fakes = InstallFakes();
    GameObject* mask = GameObject::CreateWithRectTransform("fullMask");
    CommonUtil::HandleMainCameraEvent(mask);
    // Both callbacks are called directly below, so the test stops here if either was not
    // registered.
    ASSERT_TRUE(fakes.gui.dragCallback && fakes.gui.endDragCallback);
    fakes.gui.dragCallback("fullMask", engine::Vector2(12, -3), engine::Vector2(200, 300));
    fakes.gui.endDragCallback("fullMask", engine::Vector2(0, 0), engine::Vector2(200, 300));
    // Just the first vector, the movement, reaches the camera; the position given with it does not
    // show up in the record.
    EXPECT_THAT(fakes.gui.drags, ::testing::ElementsAre(engine::Vector2(12, -3)));
    EXPECT_EQ(fakes.gui.endDrags, 1);
}

TEST_F(Utilities, GroundHeightIsFoundOnTheTerrainLayerOnly)
{
    // An unknown layer name gives a negative number, and placing the ground on such a layer would
    // prove nothing.
    ASSERT_GE(engine::LayerMask::NameToLayer("Terrain"), 0) << "the layer settings name the terrain";
    GameObject* ground = GameObject::Create("ground");
    ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    ground->GetTransform()->SetPosition({0, 2, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 2, 20}); // top face at y = 3
    // The roof stands over the origin with its top at 10.5 and keeps its default layer, so a query
    // that ignored layers would answer that height and not 3.
    GameObject* roof = GameObject::Create("roof");
    roof->GetTransform()->SetPosition({0, 10, 0});
    roof->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
    Frame();

    EXPECT_NEAR(CommonHelper::GetTerrainHeight({0, 0, 0}, 0.0f), 3.0f, 1e-3f) << "the roof's layer is not ground";
    // The query point's own height does not matter: from y = 50 the answer is still the ground's
    // top face.
    EXPECT_NEAR(CommonHelper::GetNavMeshHeight({5, 50, 5}), 3.0f, 1e-3f);
    EXPECT_NEAR(CommonUtil::GetTerrainHeight(5, 1, 5, 0.5f), 3.0f, 1e-2f);
    // The ground reaches 10 to each side of the origin, so x = 30 has nothing below it.
    EXPECT_EQ(CommonHelper::GetTerrainHeight({30, 0, 0}, 0.0f), 0.0f) << "a miss answers 0";
}

TEST_F(Utilities, TheDeviceReportHasItsSixteenLinesWithTheDesktopsValues)
{
    engine::Device::SetBatteryStandIn(0.5f, engine::BatteryStatus::Charging);
    const std::string report = CommonHelper::GetDeviceInfo();
    // The battery values are shared by the whole process, so they are set again before the first
    // assertion that could leave the test early.
    engine::Device::SetBatteryStandIn(1.0f, engine::BatteryStatus::Unknown);
    const std::vector<std::string> lines = engine::Split(report, "\r\n");
    ASSERT_EQ(lines.size(), 18u) << report; // the head, sixteen lines, and the empty text after the last break
    EXPECT_EQ(lines[0], "Device And Sysinfo:");
    const char* labels[] = {"DeviceModel",
                            "DeviceName",
                            "DeviceType",
                            "BatteryLevel",
                            "DeviceUniqueIdentifier",
                            "SystemMemorySize",
                            "OperatingSystem",
                            "GraphicsDeviceID",
                            "GraphicsDeviceName",
                            "GraphicsDeviceType",
                            "GraphicsDeviceVendor",
                            "GraphicsDeviceVendorID",
                            "GraphicsDeviceVersion",
                            "GraphicsMemorySize",
                            "GraphicsMultiThreaded",
                            "SupportedRenderTargetCount"};
    for (size_t i = 0; i < 16; ++i) {
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // line begins with its label. The + 1 steps over the heading: labels[2], the device type,
        // is lines[3].
        EXPECT_EQ(lines[i + 1].rfind(std::string(labels[i]) + ": ", 0), 0u) << lines[i + 1];
        // A space stands between each value and the line break, which is why the exact texts below
        // end in one.
        EXPECT_EQ(lines[i + 1].back(), ' ');
    }
    EXPECT_EQ(lines[3], "DeviceType: Desktop ");
    EXPECT_EQ(lines[4], "BatteryLevel: 0.5 ");
    EXPECT_EQ(lines[9], "GraphicsDeviceName: Null Device ");
    EXPECT_EQ(lines[10], "GraphicsDeviceType: Null ");
    EXPECT_EQ(lines[15], "GraphicsMultiThreaded: False ");
    EXPECT_TRUE(lines[17].empty());

    // Off a phone the battery reads full and the architecture is not asked.
    EXPECT_EQ(CommonHelper::GetBatteryLevel(), 1.0f);
    EXPECT_EQ(CommonHelper::GetNotSystemArchType(), -1);
}

TEST_F(Utilities, ThePublicAddressComesFromTheEchoServiceWhenOneIsSet)
{
    // The service address is shared state, so it is kept here and put back in the last line.
    const std::string saved = CommonHelper::HostIpService();
    engine::LogCapture log;
    // With no service set the answer is the fallback text.
    CommonHelper::SetHostIpService("");
    EXPECT_EQ(CommonHelper::GetHostIp(), "未获取到外网ip");

    loopback::HttpServer server;
    server.Set("/test/getNameByOtherIp", "203.0.113.7");
    const std::string url = server.Url("/");
    // The port lies between the last colon and the closing slash. In a text ending in ":8080/"
    // with the colon at p, the length is p + 6, so the count is p + 6 - p - 2 = 4 and the result
    // "8080".
    const std::string port = url.substr(url.rfind(':') + 1, url.size() - url.rfind(':') - 2);
    CommonHelper::SetHostIpService("127.0.0.1:" + port);
    EXPECT_EQ(CommonHelper::GetHostIp(), "203.0.113.7");
    // The service is given as host and port alone; this request shows that the helper adds the
    // path itself and asks once.
    EXPECT_EQ(server.Requests("/test/getNameByOtherIp"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "get host ip :203.0.113.7"));

    // An empty answer, or a port where nobody listens, falls back; the failure is a warning.
    server.Set("/test/getNameByOtherIp", "");
    // The fallback after an earlier success also shows that the previous address is not
    // remembered.
    EXPECT_EQ(CommonHelper::GetHostIp(), "未获取到外网ip");
    CommonHelper::SetHostIpService("127.0.0.1:" + std::to_string(loopback::FreePort()));
    EXPECT_EQ(CommonHelper::GetHostIp(), "未获取到外网ip");
    EXPECT_GE(log.Count(LogLevel::Warning), 1u);
    CommonHelper::SetHostIpService(saved);
}

TEST_F(Utilities, OtherHelpers)
{
    mallowtest::FakeServices& fakes = InstallFakes();
    // The result is dereferenced for its bytes, while a missing text gives a result that tests as
    // false.
    EXPECT_THAT(*CommonUtil::LoadTextWithBytes("Texts/hello"), ::testing::ElementsAre('h', 'i'));
    EXPECT_FALSE(CommonUtil::LoadTextWithBytes("Texts/none"));

    CommonUtil::Initialize();
    CommonUtil::Initialize();
    EXPECT_EQ(fakes.trackersMade, 2) << "the stand-in makes no tracker, so every call asks again";

    const std::vector<std::string> list = {"a", "b"};
    EXPECT_TRUE(CommonHelper::IsArrayContainString("b", &list));
    EXPECT_FALSE(CommonHelper::IsArrayContainString("c", &list));
    // The list is passed by pointer, and a null list counts as containing nothing.
    EXPECT_FALSE(CommonHelper::IsArrayContainString("a", nullptr));
    EXPECT_EQ(CommonHelper::CheckFuncOpen("anything", true), CheckFuncResult::True);

    const std::filesystem::path file = folder_ / "deep" / "er" / "x.txt";
    EXPECT_FALSE(CommonHelper::CheckLocalFileExist(""));
    // Asking has a side effect: the answer is false, but both missing folder levels are made on
    // the way.
    EXPECT_FALSE(CommonHelper::CheckLocalFileExist(file.string()));
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path())) << "the missing folder is made";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next check. Opening it works only because the folder was made above, as a stream makes no
    // folders.
    std::ofstream(file) << "x";
    EXPECT_TRUE(CommonHelper::CheckLocalFileExist(file.string()));

    GameObject* go = GameObject::Create("x");
    EXPECT_TRUE(CommonUtil::IsNull(std::any(go)));
    EXPECT_FALSE(CommonUtil::IsNull(std::any()));
    // The same reference is asked before and after the object is destroyed, so it has to outlive
    // the object.
    const engine::Ref<GameObject> ref(go);
    EXPECT_TRUE(CommonUtil::IsNull(std::any(ref)));
    // The immediate form is used because the next line already depends on the object being gone.
    engine::Object::DestroyImmediate(go);
    EXPECT_FALSE(CommonUtil::IsNull(std::any(ref)));
    // A value that is neither empty nor an object or reference is refused with an exception.
    EXPECT_THROW(CommonUtil::IsNull(std::any(42)), std::invalid_argument);
}
