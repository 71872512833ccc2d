// The shared screens' templates: every one loads without a broken reference and shows its labels whole in each of
// the eight languages; the spotlight shader darkens the screen outside its hole; the showcase scene opens its page.

#include "tests/screens/ScreenTestSupport.h"

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"
#include "screens/lobby/GuideCtrl.h"
#include "screens/lobby/UIGuideWindow.h"
#include "screens/lobby/UINewGameModelWindow.h"
#include "screens/lobby/UIQuitWindow.h"
#include "screens/lobby/battle/UIGainBoxRewardWindow.h"
#include "screens/lobby/battle/UIGainRewardWindow.h"
#include "screens/showcase/UISharedScreensPage.h"
#include "ui/constants/UIPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/localisation/Language.h"
#include "ui/localisation/LanguageCtrl.h"
#include "ui/widgets/MyTMP.h"
#include "ui/widgets/TextInfo.h"

#include <cmath>
#include <functional>

namespace {

using namespace Tarnwood;

// Paths handed to Resources::Load by the label test below. A screen that is not listed here gets
// no label check from that test, so a new template has to be added by hand, and a path that no
// longer loads ends the test at its entry.
const char* const kTemplates[] = {
    "Prefabs/UI/UIGainRewardWindow/UIGainRewardWindow",
    "Prefabs/UI/UIGainBoxRewardWindow/UIGainBoxRewardWindow",
    "Prefabs/UI/UIWeaponGetPopup/UIWeaponGetPopup",
    "Prefabs/UI/UIGuideWindow/UIGuideWindow",
    "Prefabs/UI/UILoadingPage/UILoadingPage",
    "Prefabs/UI/UIQuitWindow/UIQuitWindow",
    "Prefabs/UI/UINewGameModelWindow/UINewGameModelWindow",
    "Prefabs/UI/Components/UITaskRewardItem",
    "Prefabs/UI/Components/VideoLoadItem",
    "Prefabs/UI/Showcase/UISharedScreensPage",
    "Prefabs/UI/Components/RewardCell",
    "Prefabs/UI/UIMainPage/UIMainPage",
    "Prefabs/UI/UISettingWindow/UISettingWindow",
    "Prefabs/UI/UIWeaponWindow_New/UIWeaponWindow",
    "Prefabs/UI/UIShopWindow/UIShopWindow",
    "Prefabs/UI/UITaskWindow/UITaskWindow",
    "Prefabs/UI/UIBattleWindow/UIBattleWindow",
    "Prefabs/UI/UIMissionWindow/UIMissionWindow",
    "Prefabs/UI/UIMissionExpPopup/UIMissionExpPopup",
    "Prefabs/UI/UIRankWindow/UIRankWindow",
    "Prefabs/UI/UIMilitaryWindow/UIMilitaryWindow",
    "Prefabs/UI/UIMilitaryUpWindow/UIMilitaryUpWindow",
    "Prefabs/UI/UITrunWindow/UITrunWindow",
    "Prefabs/UI/UISignInWindow/UISignInWindow",
    "Prefabs/UI/UIOpenTreasureBoxWindow/UIOpenTreasureBoxWindow",
    "Prefabs/UI/UIBagPop/UIBagPop",
    "Prefabs/UI/UIOfferTaskWindow/UIOfferTaskWindow",
    "Prefabs/UI/UIRankPanel/UIRankPanel",
    "Prefabs/UI/UIWeaponWindow_New/UIWeaponInfoItem",
    "Prefabs/UI/UIWeaponDetailWindow/UIWeaponDetailWindow",
    "Prefabs/UI/UIShopWindow/UIShopGiftSubWindow",
    "Prefabs/UI/UIShopWindow/UIShopMoneySubWindow",
    "Prefabs/UI/UIShopWindow/UIShopPropSubWindow",
    "Prefabs/UI/UIChestProbabilityWindow/UIChestProbabilityWindow",
    "Prefabs/UI/UIGetGoldPop/UIGetGoldPop",
    "Prefabs/UI/UIRewardPop/UIRewardPop",
};

// Order matters at the end of the list: the label test leaves the language on French after its
// last pass, which is why it sets English again before it loads the next template.
const ::Language kLanguages[] = {::Language::Chinese,
                                 ::Language::ChineseSimplified,
                                 ::Language::ChineseTraditional,
                                 ::Language::English,
                                 ::Language::Japanese,
                                 ::Language::Korean,
                                 ::Language::German,
                                 ::Language::French};

// Walks the tree depth first, a parent before its children, and sets the flag on each object
// itself, since a child that is switched off in the template would stay hidden under an active
// parent. ChildCount is read again on each pass, so a child appended during the walk is visited
// too. The argument must not be null.
void ActivateAll(engine::GameObject* go)
{
    go->SetActive(true);
    for (int i = 0; i < go->ChildCount(); ++i) {
        ActivateAll(go->Child(i));
    }
}

using TemplatesTest = screentest::ScreenTest;

// One instance of a template goes through all the languages in turn, so the test also covers a
// label that must take a new text after it has been shown, not just one that is created in the
// right language.
TEST_F(TemplatesTest, EveryLabelFitsItsBoxInEveryLanguage)
{
    for (const char* path : kTemplates) {
        SCOPED_TRACE(path);
        // The log is emptied before the load, so the error check further down covers this
        // template's load, creation and first frame and not an entry left by the one before.
        log_->Clear();
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        // A failed assertion leaves the test function, so a path that does not load also stops the
        // templates after it from being checked. The label checks are EXPECTs and carry on to the
        // next label.
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* root = engine::Instantiate(prefab, page_->GetTransform());
        ASSERT_NE(root, nullptr);
        // Hidden panels are switched on before the first frame, so that their start code runs
        // within it and any error they log falls under the check below.
        ActivateAll(root);
        Frame();
        // Parts made when the template starts (the shop's first tab) are shown whole as well.
        ActivateAll(root);
        EXPECT_FALSE(log_->Any(engine::LogLevel::Error)) << "a broken reference or a missing asset";
        for (::Language language : kLanguages) {
            SCOPED_TRACE(engine::EnumToString(language));
            LanguageCtrl::Instance()->SetLanguage(language);
            // Labels are read after two whole frames, which leaves room for work that a language
            // change puts off to a later frame. Reading at once could judge the old text or the
            // old layout.
            Frame();
            Frame();
            for (MyTMP* label : root->GetComponentsInChildren<MyTMP>(true)) {
                const auto* info = label->GetGameObject()->GetComponent<TextInfo>();
                const std::string name = label->GetGameObject()->Name();
                // The empty-text check applies to labels with a text id. A label without TextInfo,
                // or with an empty id, may be blank, yet it still has to pass the overflow check.
                if (info != nullptr && !info->id.empty()) {
                    EXPECT_FALSE(label->GetText().empty()) << name << ": text " << info->id << " is missing";
                }
                EXPECT_FALSE(label->IsTextOverflowing()) << name << " '" << label->GetText() << "' does not fit";
            }
        }
        LanguageCtrl::Instance()->SetLanguage(::Language::English);
        // The frame after Destroy lets the old template go before the next one is created under
        // the same page.
        engine::Object::Destroy(root);
        Frame();
    }
}

// Covers the start-up path that the other tests skip: they run on the state their fixture has
// prepared, while here the scene has to build its own.
TEST_F(TemplatesTest, TheShowcaseSceneOpensItsSamplePage)
{
    // The showcase starts the game's tables and a scratch record itself, as it does when run alone.
    screentest::ReleaseSingletons();
    // Half a second is given to the scene to load and open its page before the log and the current
    // page are read.
    runtime_->Scenes().LoadScene("Scenes/SharedScreensDemo");
    Run(0.5f);
    // Warnings fail the test as well as errors. ADD_FAILURE does not stop the loop, so one run
    // lists the text of each offending entry.
    for (const auto& e : log_->Entries()) {
        if (e.level >= engine::LogLevel::Warning) {
            ADD_FAILURE() << e.text;
        }
    }
    // The cast gives null both when no page is open and when a page of another type is, so either
    // case fails.
    EXPECT_NE(dynamic_cast<UISharedScreensPage*>(UIController::Instance()->CurrentPage()), nullptr);
}

/// The spotlight drawn by OpenGL over a white screen.
using SpotlightPixelsTest = screentest::GlScreenTest<>;

// The picture is judged by a few sample pixels at known distances from the screen centre, not by
// comparison with a stored image.
TEST_F(SpotlightPixelsTest, TheScreenDarkensOutsideARoundHoleOfTheMaskSize)
{
    // The white image is the reference for brightness. Anchors at opposite corners with a zero
    // size delta stretch it over the page, so a dark sample can come only from what is drawn above
    // it.
    engine::GameObject* white = engine::GameObject::CreateWithRectTransform("White", page_->GetTransform());
    white->AddComponent<engine::Image>();
    auto* rect = white->GetRectTransform();
    rect->SetAnchorMin(engine::Vector2(0, 0));
    rect->SetAnchorMax(engine::Vector2(1, 1));
    rect->SetSizeDelta(engine::Vector2(0, 0));
    // The target is given no position of its own, and the samples below expect the hole at the
    // centre of the screen, pixel 540, 960. Moving this object would invalidate them.
    engine::GameObject* control = engine::GameObject::CreateWithRectTransform("Control", page_->GetTransform());
    Frame();
    GuideCtrl::Instance()->GuideClick(control->GetTransform(), GuideType::ClickStartBoxBtn_402, 30.0f, false, {});
    Frame();
    Frame();
    std::vector<engine::Color32> pixels;
    // The assertion guards the indexing below, which relies on a full 1080 by 1920 buffer.
    ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
    // Offsets count from the centre and the buffer is row after row of 1080 pixels: at(200, 0)
    // reads index 960 * 1080 + 740 = 1037540, and at(-480, -900) reads row 60, column 60, index
    // 64860. There is no bounds check, so dx must stay within -540 to 539 and dy within -960 to
    // 959.
    auto at = [&](int dx, int dy) { return pixels[static_cast<size_t>((960 + dy) * 1080 + 540 + dx)]; };
    // Mask size 30 makes a hole of radius 240: clear inside, the ring at its edge, dark beyond.
    EXPECT_GT(at(0, 0).g, 240) << "the hole's centre";
    EXPECT_GT(at(200, 0).g, 240) << "inside the hole";
    EXPECT_GT(at(0, -200).g, 240);
    EXPECT_LT(at(300, 0).g, 90) << "outside it";
    EXPECT_LT(at(-480, -900).g, 90) << "a far corner";
    // The sample lies 5 pixels beyond the radius of 240. White has equal red and blue, so a lead
    // of more than 60 for red shows that the ring's own colour was drawn there.
    const engine::Color32 ring = at(245, 0);
    EXPECT_GT(ring.r, ring.b + 60) << "an amber ring marks the edge";
}

} // namespace

namespace {

/// Pictures of the shared windows in the two languages whose labels run longest, written beside the build for a
/// look (screens_<window>_<language>.png); each must show its panel, not a blank screen.
TEST_F(SpotlightPixelsTest, TheWindowsDrawInGermanAndFrench)
{
    // The name goes into the failure trace and the file name. The function runs once for each
    // language, so it must be able to open its window again from scratch.
    struct Shot
    {
        const char* name;
        std::function<void()> open;
    };
    UIController* ui = UIController::Instance();
    engine::GameObject* target = engine::GameObject::CreateWithRectTransform("Target", page_->GetTransform());
    // The lambdas copy the two raw pointers, so the controller and the target object must outlive
    // the loop below.
    const std::vector<Shot> shots = {
        {"quit", [ui] { ui->OpenWindow<UIQuitWindow>(UIPrefabPath::UI_QuitWindow.str(), std::any()); }},
        {"newmode",
         [ui, target] {
             ui->OpenWindow<UINewGameModelWindow>(UIPrefabPath::UI_NewGameModelWindow.str(),
                                                  std::any(target->GetTransform()));
         }},
        {"rewards3",
         [ui] {
             ui->OpenWindow<UIGainRewardWindow>(UIPrefabPath::UI_GainRewardWindow.str(), std::any())
                 ->InitRewardContent(UISharedScreensPage::kThreeRewards);
         }},
        {"chest",
         [ui] {
             // Guide step 405 is marked as over before the chest window opens, so that it is not
             // pending while the picture is taken.
             PlayerMgr::Instance().OverGuideType(GuideType::ClickBoxRewardCloseBtn_405, false);
             auto* chest =
                 ui->OpenWindow<UIGainBoxRewardWindow>(UIPrefabPath::UI_GainBoxRewardWindow.str(), std::any());
             chest->InitRewardContent(UISharedScreensPage::kChestRewards);
             chest->SetBoxType(TreasureBoxType::Silver);
         }},
    };
    for (::Language language : {::Language::German, ::Language::French}) {
        // The language is set before the windows open, so they are built in it.
        LanguageCtrl::Instance()->SetLanguage(language);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            shot.open();
            // The window gets 2.5 seconds to finish opening; a pixel read too early could catch it
            // part way.
            Run(2.5f);
            std::vector<engine::Color32> pixels;
            ASSERT_TRUE(render_->Device().ReadPixels(nullptr, engine::RectInt(0, 0, 1080, 1920), pixels));
            // Row 1000, column 540, index 1080540: 40 rows from the middle of the screen. This one
            // pixel decides pass or fail; the saved file is for the eye.
            const engine::Color32 panel = pixels[static_cast<size_t>(1000 * 1080 + 540)];
            EXPECT_GT(panel.b, 40) << "the panel's navy at the centre";
            const std::string file =
                std::string("screens_") + shot.name + "_" + engine::EnumToString(language) + ".png";
            // When no texture comes back the picture is skipped without a failure.
            if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
                engine::ScreenCapture::SaveTexture(*texture, std::filesystem::path(TARNWOOD_BINARY_DIR) / file);
            }
            // Windows are cleared and a frame passes, so the next picture does not show this
            // window underneath.
            page_->ClearAllWindows();
            Frame();
        }
    }
}

} // namespace
