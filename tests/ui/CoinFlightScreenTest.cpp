// The reward-collection demo scene rendered off-screen by OpenGL, 0.8 s in: coins on their way from the reward
// cell to the money counter, the rest still bursting around the cell, and the finger on the claim button. The
// picture is written beside the build for a look.

#include "tests/ui/UiTestSupport.h"

#include "engine/base/Random.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "ui/controller/UIController.h"
#include "ui/effects/CollectionEffectSystem.h"
#include "ui/effects/UIFxFingerClick.h"
#include "ui/showcase/CoinFlightDemo.h"

#include <cmath>
#include <filesystem>

namespace {

using namespace engine;

class CoinFlightScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::Reset();
        Screen::SetSize(kWidth, kHeight);
        runtime_ = std::make_unique<Runtime>();
        SetupResources(*runtime_, uitest::BuildAssets());
        std::string error;
        context_ = HeadlessGlContext::Create(error);
        ASSERT_TRUE(context_) << error;
        auto device = context_->CreateDevice(error);
        ASSERT_TRUE(device) << error;
        rs_ = &SetupRendering(*runtime_, std::move(device));
    }
    void TearDown() override
    {
        uitest::FlushFrameworkLog();
        runtime_.reset();
        context_.reset();
        Resources::Clear();
        Tarnwood::EventDispatcher::Instance().Clear();
        Screen::Reset();
    }

    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<HeadlessGlContext> context_;
    RenderSystem* rs_ = nullptr;
};

TEST_F(CoinFlightScreenTest, CoinsHalfwayToTheirCounter)
{
    Random::InitState(7); // the same burst every run
    runtime_->Scenes().LoadScene("Scenes/CoinFlightDemo");
    for (int i = 0; i < 24; ++i) {
        runtime_->Step(1.0f / 30.0f);
    }
    GameObject* demoObject = GameObject::Find("CoinFlightDemo");
    ASSERT_NE(demoObject, nullptr);
    auto* demo = demoObject->GetComponent<CoinFlightDemo>();
    ASSERT_NE(demo, nullptr);
    UIController* ui = UIController::getInstance();
    ASSERT_NE(ui, nullptr);
    auto effects = ui->FxRoot()->GetGameObject()->GetComponentsInChildren<MallowFramework::CollectionEffectSystem>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(ui->FxRoot()->GetGameObject()->GetComponentsInChildren<Tarnwood::UIFxFingerClick>().size(), 0u);
    EXPECT_NE(demo->claimButton->GetGameObject()->GetComponentInChildren<Tarnwood::UIFxFingerClick>(), nullptr);

    // Some coins are between the cell and the counter, some still around the cell; none has landed yet.
    const float fromY = demo->rewardIcon->Position().y;
    const float toY = demo->moneyCounter->Position().y;
    int between = 0;
    int nearCell = 0;
    RectTransform* inFlight = nullptr;
    MallowFramework::CollectionEffectSystem* effect = effects.front();
    for (int i = 0; i < effect->ParticlesCount(); ++i) {
        RectTransform* coin = effect->GetChild(i);
        ASSERT_NE(coin, nullptr);
        if (!coin->GetGameObject()->ActiveSelf()) {
            continue;
        }
        const float y = coin->Position().y;
        if (y > fromY + 250.0f && y < toY - 100.0f) {
            ++between;
            inFlight = coin;
        } else if (std::fabs(y - fromY) < 250.0f) {
            ++nearCell;
        }
    }
    EXPECT_GE(between, 1);
    EXPECT_GE(nearCell, 3);
    EXPECT_EQ(demo->balance, 12500);

    std::vector<Color32> pixels;
    ASSERT_TRUE(rs_->Device().ReadPixels(nullptr, RectInt(0, 0, kWidth, kHeight), pixels));
    ASSERT_NE(inFlight, nullptr);
    // The coin in flight shows gold on its face, left of the centre's mark.
    const Vector3 at = inFlight->Position();
    const size_t x = static_cast<size_t>(std::lround(at.x)) - 22;
    const size_t y = static_cast<size_t>(std::lround(at.y));
    const Color32 c = pixels[y * kWidth + x];
    EXPECT_GT(c.r, 180) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    EXPECT_GT(c.g, 140);
    EXPECT_GT(c.r - c.b, 80);

    const std::filesystem::path png = std::filesystem::path(TARNWOOD_BINARY_DIR) / "ui_coin_flight.png";
    if (auto shot = ScreenCapture::CaptureScreenshotAsTexture()) {
        EXPECT_TRUE(ScreenCapture::SaveTexture(*shot, png));
    }
}

} // namespace
