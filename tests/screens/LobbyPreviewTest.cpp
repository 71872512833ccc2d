// The 3D lobby: the stage places of the lobby scene with their world panels and the camera's flights, and the
// main page's character and weapon preview with its spin and drag, over the build's scene, templates and tables.

#include "tests/screens/MainPageSupport.h"

#include "battle/player/ViewPlayerController.h"
#include "battle/weapon/PlayerWeaponManager.h"
#include "battle/weapon/Weapon.h"
#include "core/events/EventArgs.h"
#include "core/events/EventDispatcher.h"
#include "core/input/UIInputManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/config/ConstantConfig.h"
#include "game/config/StageMgr.h"
#include "game/config/rows/StageConfig.h"
#include "game/config/rows/WeaponConfig.h"
#include "game/flow/GameCtrl.h"
#include "game/player/PlayerMgr.h"
#include "game/rules/WeaponCtrl.h"
#include "game/rules/WeaponData.h"
#include "platform/assets/Layers.h"
#include "screens/ScreensLobbyServices.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/main/MainPageTexts.h"
#include "screens/lobby/main/UIMainPage.h"
#include "screens/lobby/preview/PreviewCameras.h"
#include "screens/lobby/preview/PreviewCtrl.h"
#include "screens/lobby/stagepreview/StagePreview.h"
#include "screens/lobby/stagepreview/StagePreviewCtrl.h"
#include "screens/lobby/stagepreview/WorldUIStageInfo.h"
#include "ui/widgets/MyButton.h"
#include "ui/widgets/MyTMP.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Tarnwood;
using screentest::MainPageTest;

bool Near(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 0.01f)
{
    return engine::Vector3::Distance(a, b) <= tolerance;
}

/// The smallest difference of two angles, degrees.
float AngleGap(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

bool SameAngles(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 0.05f)
{
    return AngleGap(a.x, b.x) <= tolerance && AngleGap(a.y, b.y) <= tolerance && AngleGap(a.z, b.z) <= tolerance;
}

class LobbyPreviewTest : public MainPageTest
{
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        engine::Object::DontDestroyOnLoad(go);
        camera_ = go->AddComponent<engine::Camera>();
        ScreensLobbyServices::ApplyLobbyLens(*camera_);
    }

    void TearDown() override
    {
        StagePreviewCtrl::Instance().Dispse();
        PreviewCtrl::Instance().Dispose();
        MainPageTest::TearDown();
    }

    /// The lobby scene, loaded as the loading page loads it.
    void LoadLobby()
    {
        ASSERT_TRUE(runtime_->Scenes().LoadSceneNow("Scenes/Lobby"));
        Frame();
    }

    /// The player at `stageNum` (the stages before it passed), its stage current and its chapter chosen.
    void At(int stageNum)
    {
        Seed({"--stage-num", std::to_string(stageNum)});
        PlayerMgr& player = PlayerMgr::Instance();
        const auto stage = StageMgr::Instance().GetStageConfig(stageNum);
        ASSERT_NE(stage, nullptr);
        player.SetCurrentStageId(stageNum);
        player.SetChooseChapter(stage->chapter);
    }

    static engine::Transform* Anchor(int stageId, const char* name)
    {
        engine::GameObject* place = engine::GameObject::Find("Stage_" + std::to_string(stageId));
        return place != nullptr ? place->GetTransform()->Find(name) : nullptr;
    }

    ::testing::AssertionResult CameraAt(engine::Transform* anchor)
    {
        if (anchor == nullptr) {
            return ::testing::AssertionFailure() << "no anchor";
        }
        engine::Transform* cam = camera_->GetTransform();
        if (!Near(cam->Position(), anchor->Position()) || !SameAngles(cam->EulerAngles(), anchor->EulerAngles())) {
            return ::testing::AssertionFailure() << "the camera is elsewhere than " << anchor->GetGameObject()->Name();
        }
        return ::testing::AssertionSuccess();
    }

    static WorldUIStageInfo* Panel(int stageId)
    {
        StagePreview* preview = StagePreviewCtrl::Instance().GetPreview(stageId);
        return preview != nullptr ? preview->StageInfo() : nullptr;
    }

    static bool Active(const engine::Ref<engine::GameObject>& go) { return go.Get() != nullptr && go->ActiveSelf(); }

    /// A new visit of the lobby: the last one's previews are let go, this one's gathered and the camera placed.
    void Visit()
    {
        StagePreviewCtrl::Instance().Dispse();
        StagePreviewCtrl::Instance().SetStagePreview();
    }

    engine::Camera* camera_ = nullptr;
};

TEST_F(LobbyPreviewTest, TheCameraSnapsOnAFirstVisitOrTheSameStageAndFliesAfterAStageOrAChapterWasPassed)
{
    At(5);
    LoadLobby();
    StagePreviewCtrl& ctrl = StagePreviewCtrl::Instance();
    ctrl.Init();
    EXPECT_EQ(ctrl.LastChapter(), 1);

    // A first visit snaps to the current stage; every place of the scene registers once on event 80.
    ctrl.SetStagePreview();
    EXPECT_EQ(ctrl.AllPreviews().size(), 60u);
    for (int id = 1; id <= 60; ++id) {
        EXPECT_NE(ctrl.GetPreview(id), nullptr) << "stage " << id;
    }
    EXPECT_EQ(ctrl.CurrentPreview(), ctrl.GetPreview(5));
    EXPECT_TRUE(CameraAt(Anchor(5, "CamPos")));
    EXPECT_FALSE(ctrl.IsFlying());
    EXPECT_EQ(ctrl.LastStageId(), 5);

    // Back from a lost stage: the same stage, no flight.
    camera_->GetTransform()->SetPosition(engine::Vector3(1, 2, 3));
    Visit();
    EXPECT_TRUE(CameraAt(Anchor(5, "CamPos")));
    EXPECT_FALSE(ctrl.IsFlying());

    // A stage passed in the same chapter: from the previous stage's anchor to the new one in 0.8 s.
    At(6);
    Visit();
    EXPECT_TRUE(CameraAt(Anchor(5, "CamPos")));
    EXPECT_TRUE(ctrl.IsFlying());
    Run(0.4f);
    EXPECT_FALSE(CameraAt(Anchor(5, "CamPos")));
    EXPECT_FALSE(CameraAt(Anchor(6, "CamPos")));
    Run(0.45f);
    EXPECT_TRUE(CameraAt(Anchor(6, "CamPos")));
    EXPECT_FALSE(ctrl.IsFlying());
    EXPECT_EQ(ctrl.LastStageId(), 6);

    // The chapter's last stage passed: from the new stage's chapter start to its anchor in 1.2 s.
    At(13);
    Visit();
    EXPECT_EQ(ctrl.LastChapter(), 2);
    EXPECT_TRUE(CameraAt(Anchor(13, "CamPos_Start")));
    Run(0.8f);
    EXPECT_TRUE(ctrl.IsFlying()) << "a chapter flight outlasts a stage flight";
    Run(0.45f);
    EXPECT_TRUE(CameraAt(Anchor(13, "CamPos")));

    // Leaving the lobby lets every panel go and empties the list; the last stage and chapter stay.
    ctrl.Dispse();
    EXPECT_TRUE(ctrl.AllPreviews().empty());
    EXPECT_EQ(ctrl.CurrentPreview(), nullptr);
    EXPECT_EQ(ctrl.LastStageId(), 13);
    EXPECT_EQ(ctrl.LastChapter(), 2);
}

TEST_F(LobbyPreviewTest, FromEveryStagesPlaceItsPanelHangsLeftOfTheFigureAndTheNextStagesToItsRight)
{
    At(5);
    engine::LogCapture loading;
    LoadLobby();
    EXPECT_TRUE(loading.Texts(engine::LogLevel::Error).empty())
        << testing::PrintToString(loading.Texts(engine::LogLevel::Error));
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    for (int num = 1; num <= StageMgr::Instance().GetMaxStageCount(); ++num) {
        const auto stage = StageMgr::Instance().GetStageConfigByNum(num);
        ASSERT_NE(stage, nullptr);
        SCOPED_TRACE("stage " + std::to_string(stage->id));
        engine::Transform* from = Anchor(stage->id, "CamPos");
        ASSERT_NE(from, nullptr);
        camera_->GetTransform()->SetPosition(from->Position());
        camera_->GetTransform()->SetEulerAngles(from->EulerAngles());
        // The main page leaves the district seen between its chapter map and its stage list, the figure in the
        // middle, the weapon below on the right and the shortcut columns at both edges.
        const engine::Vector3 here = camera_->WorldToScreenPoint(Anchor(stage->id, "InfoPos")->Position());
        EXPECT_GT(here.z, 0.0f);
        EXPECT_GT(here.x, 0.22f * width);
        EXPECT_LT(here.x, 0.36f * width);
        EXPECT_GT(here.y, 0.45f * height);
        EXPECT_LT(here.y, 0.6f * height);
        const auto next = StageMgr::Instance().GetStageConfig(stage->id + 1);
        if (next != nullptr && next->chapter == stage->chapter) {
            const engine::Vector3 there = camera_->WorldToScreenPoint(Anchor(next->id, "InfoPos")->Position());
            EXPECT_GT(there.z, here.z) << "further off";
            EXPECT_GT(there.x, 0.64f * width);
            EXPECT_LT(there.x, 0.8f * width);
            EXPECT_GT(there.y, 0.5f * height) << "above the weapon";
        }
    }
}

TEST_F(LobbyPreviewTest, WithoutAPlaceForTheStagesItNeedsTheCameraStaysWhereItIs)
{
    At(5);
    StagePreviewCtrl& ctrl = StagePreviewCtrl::Instance();
    ctrl.Init();
    const engine::Vector3 still(4, 5, 6);
    camera_->GetTransform()->SetPosition(still);
    ctrl.SetStagePreview();
    EXPECT_TRUE(Near(camera_->GetTransform()->Position(), still)) << "no scene, no places";
    EXPECT_EQ(ctrl.LastStageId(), 5);

    // A place standing for a stage the table lacks registers, shows no panel and is told once.
    engine::GameObject* odd = engine::GameObject::Create("Stage_Odd");
    auto* place = odd->AddComponent<StagePreview>();
    place->_allStageIdList = {9999};
    At(6);
    Visit();
    Visit();
    EXPECT_EQ(ctrl.AllPreviews().size(), 1u);
    EXPECT_EQ(place->StageInfo(), nullptr);
    EXPECT_TRUE(Near(camera_->GetTransform()->Position(), still)) << "neither stage 5 nor 6 has a place";
    const std::vector<std::string> errors = log_->Texts(engine::LogLevel::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("stage 9999") != std::string::npos; }),
              1);
}

TEST_F(LobbyPreviewTest, PanelsShowTheChosenChapterPassedCurrentAndFutureStagesAndOnlyTheCurrentOneStarts)
{
    At(5);
    LoadLobby();
    StagePreviewCtrl::Instance().SetStagePreview();
    for (int id = 1; id <= 60; ++id) {
        EXPECT_EQ(Panel(id) != nullptr, id <= 12) << "stage " << id;
    }

    WorldUIStageInfo* passed = Panel(3);
    ASSERT_NE(passed, nullptr);
    EXPECT_TRUE(Active(passed->_node_passed));
    EXPECT_FALSE(Active(passed->_node_unpassed));

    WorldUIStageInfo* current = Panel(5);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->IsCurrentStage());
    EXPECT_FALSE(Active(current->_node_passed));
    EXPECT_TRUE(Active(current->_node_select));
    EXPECT_EQ(std::string(current->_text_stage->GetText()), "1-5");
    EXPECT_EQ(current->_text_stage->GetColor(), current->_color_enable);
    EXPECT_EQ(current->_img_bg->GetSprite(), current->_sprite_enableBg);
    EXPECT_NE(current->_img_icon->GetSprite(), nullptr);
    EXPECT_EQ(current->PulseTweens().size(), 4u);
    EXPECT_NE(std::string(current->_text_round->GetText()).find('1'), std::string::npos);

    WorldUIStageInfo* future = Panel(6);
    ASSERT_NE(future, nullptr);
    EXPECT_FALSE(future->IsCurrentStage());
    EXPECT_FALSE(Active(future->_node_select));
    EXPECT_TRUE(Active(future->_node_unpassed));
    EXPECT_EQ(future->_text_mission->GetColor(), future->_color_disable);
    EXPECT_EQ(future->_img_bg->GetSprite(), future->_sprite_disableBg);
    EXPECT_TRUE(future->PulseTweens().empty());

    // The panels face the view.
    Frame();
    EXPECT_TRUE(Near(current->GetTransform()->Forward(), camera_->GetTransform()->Forward(), 0.001f));

    // Taps, through the main camera onto the world canvases: a future stage's panel does nothing; the current
    // one starts the stage as the start button does.
    GameCtrl& game = GameCtrl::Instance();
    auto tap = [&](WorldUIStageInfo* panel) {
        const engine::Vector3 at = camera_->WorldToScreenPoint(panel->_img_bg->GetTransform()->Position());
        Tap(at.x, at.y);
    };
    const engine::Vector3 seen = camera_->WorldToScreenPoint(future->_img_bg->GetTransform()->Position());
    ASSERT_TRUE(seen.x > 0 && seen.x < engine::Screen::Width() && seen.z > 0) << "the next stage is in view";
    tap(future);
    EXPECT_EQ(game.CurrentProcedure(), GameProcedureState::Main);
    tap(current);
    EXPECT_THAT(analytics_->events, testing::Contains("level join=5"));
    EXPECT_EQ(game.GameMode(), GameMode::Normal);
    EXPECT_EQ(game.GameModel().CurrentStageId, 5);
    EXPECT_EQ(game.CurrentProcedure(), GameProcedureState::EnterGame);
}

TEST_F(LobbyPreviewTest, APooledPanelInitialisedAgainRestartsItsPulseFromTheCornersRestingPlaces)
{
    At(5);
    LoadLobby();
    StagePreviewCtrl::Instance().SetStagePreview();
    WorldUIStageInfo* panel = Panel(5);
    ASSERT_NE(panel, nullptr);
    const std::vector<engine::Vector2> rest = panel->SelectFrameDefaultPos();
    ASSERT_EQ(rest.size(), 4u);
    const std::vector<engine::tween::Tween> first = panel->PulseTweens();
    Run(0.3f);
    engine::Transform* frame = panel->_selectFrameRoot.Get();
    EXPECT_NE(frame->GetChild(0)->GetGameObject()->GetRectTransform()->AnchoredPosition(), rest[0]) << "pulsing";

    panel->Init(panel->Config());
    EXPECT_EQ(panel->PulseTweens().size(), 4u) << "no loops beside the old ones";
    for (const engine::tween::Tween& old : first) {
        EXPECT_FALSE(old.IsActive());
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame->GetChild(i)->GetGameObject()->GetRectTransform()->AnchoredPosition(), rest[i]);
    }
    EXPECT_EQ(panel->SelectFrameDefaultPos(), rest) << "recorded once";

    // Given back to the pool (the lobby left), the pulse stops.
    const std::vector<engine::tween::Tween> second = panel->PulseTweens();
    StagePreviewCtrl::Instance().Dispse();
    for (const engine::tween::Tween& t : second) {
        EXPECT_FALSE(t.IsActive());
    }
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(LobbyPreviewTest, ThePreviewTakesOneNodeReplacesItsWeaponModelAndGivesEverythingBack)
{
    PreviewCtrl& preview = PreviewCtrl::Instance();
    preview.Init();
    engine::Transform* node = preview.PreviewNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(Near(node->Position(), engine::Vector3::zero));
    preview.Init();
    EXPECT_EQ(preview.PreviewNode(), node) << "a second Init takes no second node";
    EXPECT_EQ(preview.PreviewRoleParent(), node->Find(PreviewCtrl::kRoleAnchor));
    EXPECT_EQ(preview.PreviewWeaponParent(), node->Find(PreviewCtrl::kWeaponAnchor));
    // A node without its role anchor is told, and the figure stands under the node itself.
    engine::GameObject* roleAnchor = node->Find(PreviewCtrl::kRoleAnchor)->GetGameObject();
    roleAnchor->SetName("Renamed");
    preview.Init();
    EXPECT_EQ(preview.PreviewRoleParent(), node);
    const std::vector<std::string> errors = log_->Texts(engine::LogLevel::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("Prefabs/Models/Preview/PreviewNode has no child \"MainRoleP\"") !=
                                       std::string::npos;
                            }),
              1);
    roleAnchor->SetName(PreviewCtrl::kRoleAnchor);
    preview.Init();
    EXPECT_EQ(preview.PreviewRoleParent(), roleAnchor->GetTransform());

    const int mask = PreviewCameras::PreviewMask();
    ASSERT_NE(mask, 0);
    EXPECT_EQ(camera_->CullingMask() & mask, 0) << "the main camera leaves the preview out";

    ViewPlayerController* role = preview.CreatRole();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetTransform()->Parent(), preview.PreviewRoleParent());
    EXPECT_NEAR(AngleGap(role->GetTransform()->LocalEulerAngles().y, PreviewCtrl::kRoleYaw), 0.0f, 0.01f);

    // Two weapons of one model: the old model goes back to the pool before the new one is taken, so the pool
    // hands the same object out again, renamed.
    WeaponCtrl& weapons = WeaponCtrl::Instance();
    weapons.OnWeaponSelected(102);
    role->ChangeWeapon(weapons.SelectedWeaponData());
    engine::Transform* first = preview.CreateWeapon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), preview.PreviewWeaponParent());
    weapons.OnWeaponSelected(103);
    EXPECT_EQ(preview.CreateWeapon(), first);
    EXPECT_EQ(first->GetGameObject()->Name(), weapons.SelectedWeaponData()->Config->createName);
    weapons.OnWeaponSelected(201);
    engine::Transform* musket = preview.CreateWeapon();
    ASSERT_NE(musket, nullptr);
    EXPECT_NE(musket, first);
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf()) << "back in the pool";

    // Everything under the node is drawn by the preview cameras alone, the battle weapon in the hand too.
    const int previewLayer = engine::LayerMask::NameToLayer(PreviewCameras::kLayer);
    Weapon* held = role->WeaponManager()->CurrentWeapon();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetGameObject()->Layer(), previewLayer);
    EXPECT_EQ(musket->GetGameObject()->Layer(), previewLayer);

    // A battle entered: the figure, the weapon model and the node go back; the battle's weapon its own layer.
    preview.Dispose();
    EXPECT_EQ(preview.PreviewNode(), nullptr);
    EXPECT_EQ(preview.ViewPlayer(), nullptr);
    EXPECT_EQ(preview.Weapon(), nullptr);
    EXPECT_FALSE(node->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(musket->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(role->GetGameObject()->ActiveSelf());
    EXPECT_EQ(held->GetGameObject()->Layer(), engine::LayerMask::NameToLayer(Layers::Player.str()));
    EXPECT_EQ(camera_->CullingMask() & mask, mask);
    EXPECT_EQ(preview.CreatRole(), nullptr) << "no node, no figure";
}

class MainPagePreviewTest : public LobbyPreviewTest
{
protected:
    void SetUp() override
    {
        LobbyPreviewTest::SetUp();
        Seed({"--stage-num", "5", "--guides", "all"});
        PreviewCtrl::Instance().Init();
        OpenPage();
        ASSERT_NE(main_, nullptr);
    }

    static engine::Vector2 Centre(engine::RawImage* image)
    {
        const engine::Vector3 at = GuideCtrl::WorldCentre(image->GetTransform());
        return engine::Vector2(at.x, at.y);
    }

    static void Drag(std::initializer_list<engine::Vector2> points)
    {
        ArcadeFramework::UIInputManager* input = ArcadeFramework::UIInputManager::Instance();
        auto it = points.begin();
        input->OnPlayerTouchBegin().Trigger(*it);
        for (++it; it != points.end(); ++it) {
            input->OnPlayerTouchMove().Trigger(*it);
        }
        input->OnPlayerTouchEnd().Trigger(*(points.end() - 1));
    }
};

TEST_F(MainPagePreviewTest, TheOpenedPageShowsTheFigureHoldingTheSelectedWeaponBesideTheSpinningWeapon)
{
    ViewPlayerController* role = main_->ViewPlayer();
    ASSERT_NE(role, nullptr);
    const auto selected = WeaponCtrl::Instance().SelectedWeaponData();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(role->CurrentWeaponId(), selected->WeaponId);
    ASSERT_NE(main_->WeaponModel(), nullptr);
    EXPECT_EQ(main_->WeaponModel()->GetGameObject()->Name(), selected->Config->createName);
    for (engine::RawImage* image : {main_->_roleImg.Get(), main_->_weaponImg.Get()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->GetTexture(), nullptr);
        EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f) << "opaque once it shows its camera's picture";
    }

    // The spin: a turn of 359 degrees every weaponRotateTime seconds, linear, for ever.
    const float period = MainPageTexts::Constants().weaponRotateTime;
    ASSERT_GT(period, 0.0f);
    engine::Transform* weapon = main_->WeaponModel();
    const float start = weapon->LocalEulerAngles().y;
    Run(period / 4.0f);
    EXPECT_NEAR(AngleGap(weapon->LocalEulerAngles().y, start), 359.0f / 4.0f, 2.0f);
    Run(period);
    EXPECT_TRUE(main_->WeaponAnimTweener().IsActive());

    // Another weapon selected (46) or equipped (44): both pictures follow; an upgrade (42) of a weapon that is
    // not the equipped one changes nothing.
    WeaponCtrl::Instance().OnWeaponSelected(201);
    EXPECT_EQ(role->CurrentWeaponId(), 201);
    EXPECT_EQ(main_->WeaponModel()->GetGameObject()->Name(), "Musket");
    engine::Transform* shown = main_->WeaponModel();
    main_->StopWeaponAnim();
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Weapon_Upgrade, 305));
    EXPECT_EQ(main_->WeaponModel(), shown);
    EXPECT_EQ(role->CurrentWeaponId(), 201);
    EXPECT_FALSE(main_->WeaponAnimTweener().IsActive());
    // An upgrade of the equipped weapon shows the selection again, spinning.
    const int equipped = PlayerMgr::Instance().EquipWeaponId();
    ASSERT_NE(equipped, 305);
    EventDispatcher::Instance().TriggerEvent(EventArgsOne<int>(EnumEventType::Event_Weapon_Upgrade, equipped));
    EXPECT_TRUE(main_->WeaponAnimTweener().IsActive());
}

TEST_F(MainPagePreviewTest, ADragTurnsWhatItIsOverAndStopsTheSpin)
{
    ViewPlayerController* role = main_->ViewPlayer();
    ASSERT_NE(role, nullptr);
    engine::Transform* weapon = main_->WeaponModel();
    ASSERT_NE(weapon, nullptr);
    const engine::Vector2 onRole = Centre(main_->_roleImg.Get());
    const engine::Vector2 onWeapon = Centre(main_->_weaponImg.Get());
    const float width = static_cast<float>(engine::Screen::Width());
    const float speed = main_->rotateSpeed;

    // Across the role by a tenth of the screen's width: -rotateSpeed / 10 degrees about its up axis.
    const float roleYaw = role->GetTransform()->LocalEulerAngles().y;
    Drag({onRole, onRole + engine::Vector2(width / 10.0f, 0.0f)});
    EXPECT_NEAR(AngleGap(role->GetTransform()->LocalEulerAngles().y, roleYaw - speed / 10.0f), 0.0f, 0.05f);
    EXPECT_FALSE(main_->WeaponAnimTweener().IsActive()) << "a drag on a preview stops the spin for good";

    // Across the weapon, then onto the role: the weapon turns, then the role from where the drag reached it.
    const float weaponYaw = weapon->LocalEulerAngles().y;
    const float roleBefore = role->GetTransform()->LocalEulerAngles().y;
    const engine::Vector2 step(-width / 20.0f, 0.0f);
    Drag({onWeapon, onWeapon + step, onRole, onRole + step});
    EXPECT_NEAR(AngleGap(weapon->LocalEulerAngles().y, weaponYaw + speed / 20.0f), 0.0f, 0.05f);
    const float onRoleTurn = -speed * (onRole.x - (onWeapon + step).x) / width - speed * step.x / width;
    EXPECT_NEAR(AngleGap(role->GetTransform()->LocalEulerAngles().y, roleBefore + onRoleTurn), 0.0f, 0.05f);
    Run(1.0f);
    EXPECT_FALSE(main_->WeaponAnimTweener().IsActive());

    // Off both pictures (on the start button): nothing turns.
    const float roleAfter = role->GetTransform()->LocalEulerAngles().y;
    const engine::Vector3 start = GuideCtrl::WorldCentre(main_->_startBtn->GetTransform());
    const engine::Vector2 off(start.x, start.y);
    Drag({off, off + engine::Vector2(width / 4.0f, 0.0f)});
    EXPECT_NEAR(AngleGap(role->GetTransform()->LocalEulerAngles().y, roleAfter), 0.0f, 0.001f);
}

} // namespace
