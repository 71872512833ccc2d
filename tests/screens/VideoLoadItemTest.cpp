// The advert-button overlay: its readiness, its registration with the advert manager, the spinner and the pulse.

#include "tests/screens/ScreenTestSupport.h"

#include "engine/base/Color.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/flow/IAAMgr.h"
#include "screens/lobby/battle/VideoLoadItem.h"
#include "ui/widgets/MyButton.h"

namespace {

using namespace Tarnwood;

// Builds an advert button with an overlay on it, feeds the overlay readiness changes directly or
// through IAAMgr, and checks what the player would see. MakeOverlay wires the objects and leaves
// the latest button and image in the fixture's members; Registered then asks the manager whether
// it still refers to a given overlay. The pulse test instead moves time forward and reads the
// scale and tint back from the button.
class VideoLoadItemTest : public screentest::ScreenTest
{
protected:
    /// An advert button with the overlay template on it, set up as a screen's template would.
    VideoLoadItem* MakeOverlay(bool commonButton = true, bool tint = false)
    {
        engine::GameObject* buttonGo = engine::GameObject::CreateWithRectTransform("AdButton", page_->GetTransform());
        // The button stays inactive until the overlay's fields are set, so the overlay first
        // becomes active with its button and both flags in place.
        buttonGo->SetActive(false);
        image_ = buttonGo->AddComponent<engine::Image>();
        button_ = buttonGo->AddComponent<MyButton>();
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Components/VideoLoadItem");
        engine::GameObject* overlayGo = engine::Instantiate(prefab, buttonGo->GetTransform());
        auto* overlay = overlayGo->GetComponent<VideoLoadItem>();
        overlay->_btn = button_;
        overlay->_isCommonBtn = commonButton;
        overlay->_isBtnImgAnim = tint;
        buttonGo->SetActive(true);
        return overlay;
    }
    static bool Registered(const VideoLoadItem* overlay)
    {
        for (const auto& ref : IAAMgr::Instance().VideoLoadItems()) {
            if (ref.Get() == overlay) {
                return true;
            }
        }
        return false;
    }
    engine::Image* image_ = nullptr;
    MyButton* button_ = nullptr;
};

TEST_F(VideoLoadItemTest, ReadinessHidesTheOverlayAndFreesACommonButton)
{
    VideoLoadItem* overlay = MakeOverlay();
    EXPECT_TRUE(Registered(overlay));
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf()) << "adverts are always ready here";
    EXPECT_TRUE(button_->Interactable());

    overlay->ApplyReadiness(false);
    EXPECT_TRUE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(button_->Interactable());
    IAAMgr::Instance().NotifyAll(true);
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(button_->Interactable());

    // MakeOverlay overwrites button_, so from here on it means the second overlay's button, not
    // the first one's.
    VideoLoadItem* plain = MakeOverlay(false);
    // Switched off first, because ApplyReadiness(true) would switch a common button back on;
    // staying off shows that the flag is respected.
    button_->SetInteractable(false);
    plain->ApplyReadiness(true);
    EXPECT_FALSE(button_->Interactable()) << "a button that is not common keeps its own state";

    engine::Object::Destroy(overlay->GetGameObject());
    Frame();
    EXPECT_FALSE(Registered(overlay));
    IAAMgr::Instance().NotifyAll(false); // skips the destroyed overlay
}

TEST_F(VideoLoadItemTest, ThePulseRunsOnceAndStopsBackAtRestWithAWhiteImage)
{
    VideoLoadItem* overlay = MakeOverlay(true, true);
    EXPECT_TRUE(overlay->IsPulsing());
    // The pulse is already running, so this second request must not start another on the same
    // transform.
    overlay->UpdateBtnAnim(true);
    Run(0.8f);
    const float scale = button_->GetTransform()->LocalScale().x;
    EXPECT_NEAR(scale, VideoLoadItem::kPulseScale, 0.03f) << "one pulse, not two fighting";
    EXPECT_NEAR(image_->GetColor().r, VideoLoadItem::kPulseTint, 0.05f);

    overlay->UpdateBtnAnim(false);
    EXPECT_FALSE(overlay->IsPulsing());
    EXPECT_EQ(button_->GetTransform()->LocalScale(), engine::Vector3::one);
    EXPECT_EQ(image_->GetColor(), engine::Color::white);
    // Time moves on after the stop, so a tween left running would pull the scale away from one.
    Run(0.5f);
    EXPECT_EQ(button_->GetTransform()->LocalScale(), engine::Vector3::one);
}

} // namespace
