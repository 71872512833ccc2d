// The scripted sequences' operations reached as the sequences reach them, through a timeline's signals and a signal
// receiver: the magazine of 35 icons emptying from Event3 until Event4, its low-ammunition red, the slow motion of
// Event3 and Event4, and the camera controllers' target follow.

#include "tests/battle/support/BattleStageTest.h"

#include "battle/scene/timeline/TimeLineReceivers.h"
#include "battle/scene/timeline/TimelineCameraCtrls.h"
#include "engine/base/Quaternion.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/SignalReceiver.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <string>
#include <vector>

namespace battletest {
namespace {

using namespace Tarnwood;
using engine::Vector3;

class TimelineSequencesTest : public BattleStageTest
{
protected:
    // `object` plays a timeline of the markers (time, signal) whose receiver calls `method` of the same name.
    static engine::PlayableDirector* Play(engine::GameObject* object,
                                          const std::vector<std::pair<double, std::string>>& markers)
    {
        std::string json = R"({"duration": 20, "markers": [)";
        auto* receiver = object->AddComponent<engine::SignalReceiver>();
        for (size_t i = 0; i < markers.size(); ++i) {
            // A comma goes before each entry but the first, and std::to_string writes six
            // decimals: {0.5, "Event3"} becomes {"time": 0.500000, "signal": "Event3"}. The name
            // goes in unescaped, so it must hold no quote or backslash.
            json += (i ? "," : "") + std::string(R"({"time": )") + std::to_string(markers[i].first) +
                    R"(, "signal": ")" + markers[i].second + R"("})";
            engine::SignalCall call;
            call.method = markers[i].second;
            receiver->AddReaction(markers[i].second, call);
        }
        json += "]}";
        auto* director = object->AddComponent<engine::PlayableDirector>();
        // Playing on awake is switched off so that the one start is the Play() below, made once
        // the asset is in place.
        director->SetPlayOnAwake(false);
        director->SetPlayableAsset(engine::TimelineAsset::FromText(json, "test.timeline.json"));
        director->Play();
        return director;
    }
    static const engine::Color& ColorOf(const engine::Ref<engine::Image>& image) { return image->GetColor(); }
    // Compares red, green and blue only; alpha is ignored. The tolerance of 0.001 is below one
    // step of an 8-bit channel (1/255, about 0.004), so two different HTML colours still count as
    // different.
    static bool Same(const engine::Color& a, const engine::Color& b)
    {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    }
};

// With the first shot at 0.5 s and 0.13 s between shots, the 24th icon goes at about 0.5 + 23 *
// 0.13 = 3.5 s and the 35th at about 4.9 s, so Event4 at 8 s finds the magazine long empty. The
// time limits below are loose bounds around these moments.
TEST_F(TimelineSequencesTest, TheMagazineEmptiesFromEvent3UntilEvent4AndTurnsRedWithElevenLeft)
{
    MakeStage();
    const std::string text = R"({"name": "Hints", "children": [
        {"name": "Group"}, {"name": "Fire"},
        {"name": "Bullet", "active": false, "rectTransform": {"sizeDelta": [8, 20]},
         "components": [{"type": "engine.Image"}]}],
      "components": [{"type": "Tarnwood.TimeLineReceiver2", "fields": {
        "_bulletGo": {"ref": "Bullet"}, "_group": {"ref": "Group"}, "_fire": {"ref": "Fire"},
        "_greyColor": "#666666", "_redColor": "#E0402A", "_whiteColor": "#FFFFFF"}}]})";
    engine::GameObject* hints = engine::Instantiate(engine::Prefab::FromText(text, "Hints"));
    engine::GameObject* fire = engine::GameObject::Find("Fire");
    ASSERT_NE(fire, nullptr);
    Frame();
    auto* receiver = hints->GetComponent<TimeLineReceiver2>();
    ASSERT_EQ(receiver->AllBullets().size(), 35u);
    ASSERT_EQ(receiver->CurBullets().size(), 35u) << "it starts reloaded";
    engine::Color grey, red;
    ASSERT_TRUE(engine::Color::TryParseHtmlString("#666666", grey));
    ASSERT_TRUE(engine::Color::TryParseHtmlString("#E0402A", red));

    // Firing from 0.5 s: a bullet at once and every 0.13 s; Event4 at 8 s, long after the magazine is empty.
    Play(hints, {{0.5, "Event3"}, {8.0, "Event4"}});
    // A frame of 1/30 s is shorter than the 0.13 s between shots, so the count falls by one at a
    // time and the state with 12 left, the last one still white, can be caught.
    ASSERT_TRUE(RunUntil([&] { return receiver->CurBullets().size() <= 12; }, 5.0f));
    EXPECT_TRUE(Same(ColorOf(receiver->CurBullets().back()), engine::Color(1, 1, 1, 1)));
    ASSERT_TRUE(RunUntil([&] { return receiver->CurBullets().size() == 11; }, 1.0f));
    for (const auto& icon : receiver->CurBullets()) {
        EXPECT_TRUE(Same(ColorOf(icon), red)) << "the low-ammunition warning, at the 24th grey icon";
    }
    // Icons are spent from the front of the list: with 24 of 35 gone, index 23 is the latest grey
    // one.
    EXPECT_TRUE(Same(ColorOf(receiver->AllBullets()[23]), grey));
    ASSERT_TRUE(RunUntil([&] { return receiver->CurBullets().empty(); }, 3.0f));
    EXPECT_TRUE(receiver->IsInvoking("RemoveBullet")) << "the repeats run on over the empty magazine";
    ASSERT_TRUE(RunUntil([&] { return !receiver->IsInvoking("RemoveBullet"); }, 6.0f));
    EXPECT_FALSE(receiver->IsInvoking("ShowFire"));
    EXPECT_FALSE(fire->ActiveSelf());
    // Called directly rather than by a marker. It must both refill the list to 35 and turn the red
    // and grey icons white again.
    receiver->Event5();
    EXPECT_EQ(receiver->CurBullets().size(), 35u);
    EXPECT_TRUE(Same(ColorOf(receiver->CurBullets().front()), engine::Color(1, 1, 1, 1)));
}

TEST_F(TimelineSequencesTest, Event3SlowsTheGameUntilEvent4)
{
    MakeStage();
    engine::GameObject* hints = engine::GameObject::Create("Hints");
    hints->AddComponent<TimeLineReceiver1>();
    Play(hints, {{0.2, "Event3"}, {1.0, "Event4"}});
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() < 1.0f; }, 1.0f));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
    // The limit leaves room for a timeline that is slowed along with the game: the 0.8 s between
    // the markers would then take 0.8 / 0.25 = 3.2 s of frames.
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 6.0f));
}

// Each SetTarget moves on to the next entry of _targetArray. The four calls cover a target to the
// side, one at the root's own position, the step past the end, and a further step beyond it.
TEST_F(TimelineSequencesTest, ACameraControllerTurnsItsRootPartWayToEachTargetInTurn)
{
    MakeStage();
    const std::string text = R"({"name": "Sequence", "children": [
        {"name": "Root"}, {"name": "Right", "transform": {"position": [10, 0, 0]}},
        {"name": "Here"}],
      "components": [{"type": "Tarnwood.Timeline.PistolCameraCtrl_Timeline", "fields": {
        "_thirdCamRoot": {"ref": "Root"}, "_targetArray": [{"ref": "Right"}, {"ref": "Here"}]}}]})";
    engine::GameObject* go = engine::Instantiate(engine::Prefab::FromText(text, "Sequence"));
    auto* ctrl = go->GetComponent<Timeline::PistolCameraCtrl_Timeline>();
    engine::Transform* root = engine::GameObject::Find("Root")->GetTransform();
    ctrl->SetTarget();
    Frame();
    const engine::Quaternion look = engine::Quaternion::LookRotation(Vector3::right, Vector3::up);
    // The root starts unrotated at the origin and the target lies on +x, so the full turn is a yaw
    // of 90 degrees. The expected first step is made with the same kind of interpolation, from the
    // identity, one tenth of the way.
    const engine::Quaternion once = engine::Quaternion::Lerp(engine::Quaternion::identity, look, 0.1f);
    EXPECT_LT(engine::Quaternion::Angle(root->Rotation(), once), 0.01f) << "a tenth of the way a frame";
    // Each frame leaves about nine tenths of the remaining turn, so after 90 more frames less than
    // a thousandth of it is left, well inside the half degree allowed.
    Run(3.0f);
    EXPECT_LT(engine::Quaternion::Angle(root->Rotation(), look), 0.5f);

    ctrl->SetTarget(); // a target at the root's own place: no direction, the root keeps its rotation
    const engine::Quaternion kept = root->Rotation();
    Run(0.5f);
    EXPECT_LT(engine::Quaternion::Angle(root->Rotation(), kept), 1e-3f);
    ctrl->SetTarget();
    EXPECT_EQ(ctrl->Target(), nullptr) << "past the last entry: no target";
    ctrl->SetTarget();
    // Two calls have gone past the end by now, and the capture has run since SetUp, so a count of
    // one shows that the second call stayed silent.
    int lines = 0;
    for (const std::string& line : log_->Texts(engine::LogLevel::Error)) {
        lines += line.find("more targets") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << "logged once";
}

} // namespace
} // namespace battletest
