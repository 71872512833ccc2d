// The UI effects over the game's own templates: flying coins (images per currency, the moment the caller hears
// the end, going back to the pool), the flying prize icon, the floating money text, the finger hint and the
// particle wrapper's lifetime.

#include "tests/ui/UiTestSupport.h"

#include "engine/base/EnumNames.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/assets/FxPrefabPath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/CollectionEffectSystem.h"
#include "ui/effects/UIFxCtrl.h"
#include "ui/effects/UIFxEffectModel.h"
#include "ui/effects/UIFxFingerClick.h"
#include "ui/effects/UIMoneyFxModel.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector3;
using MallowFramework::CollectionEffectSystem;
using Tarnwood::CoinType;

constexpr float kStep = 0.01f;

class RewardEffectsTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        assets_ = uitest::BuildAssets();
        UiTest::SetUp();
        ui_ = UIController::Instance();
        ASSERT_NE(ui_, nullptr);
        fx_ = UIFxCtrl::Instance();
        ASSERT_NE(fx_, nullptr);
        money_ = Counter("Money", 200);
        gold_ = Counter("Gold", 420);
        gear_ = Counter("Gear", 640);
        military_ = Counter("Military", 860);
        battle_ = Counter("Battle", 1000);
        fx_->InitRect(money_, gold_, gear_, military_, battle_);
        Frame(kStep);
    }

    RectTransform* Counter(const std::string& name, float x)
    {
        GameObject* go = GameObject::CreateWithRectTransform(name, ui_->GetTransform());
        RectTransform* rect = go->GetRectTransform();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetSizeDelta({80, 80});
        rect->SetAnchoredPosition({x, -80});
        return rect;
    }
    /// The coin effect under the effect root, if one is out of the pool.
    CollectionEffectSystem* FlyingEffect() const
    {
        std::vector<CollectionEffectSystem*> all =
            ui_->FxRoot()->GetGameObject()->GetComponentsInChildren<CollectionEffectSystem>(true);
        return all.empty() ? nullptr : all.front();
    }
    static int ActiveImages(const CollectionEffectSystem* effect)
    {
        int n = 0;
        engine::Transform* t = effect->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            n += t->GetChild(i)->GetGameObject()->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
    /// Steps until `done` holds or `limit` seconds have passed; the time it took, or nothing.
    template <class F> std::optional<float> StepUntil(F done, float limit)
    {
        for (float t = 0.0f; t < limit; t += kStep) {
            Frame(kStep);
            if (done()) {
                return t + kStep;
            }
        }
        return std::nullopt;
    }

    UIController* ui_ = nullptr;
    UIFxCtrl* fx_ = nullptr;
    RectTransform* money_ = nullptr;
    RectTransform* gold_ = nullptr;
    RectTransform* gear_ = nullptr;
    RectTransform* military_ = nullptr;
    RectTransform* battle_ = nullptr;
};

TEST_F(RewardEffectsTest, EachCurrencyFliesItsImagesIntoItsCounter)
{
    struct Case
    {
        CoinType type;
        int asked;
        bool withEndRect;
        int images; // 0: no effect, the callback runs at once
        RectTransform* counter;
    };
    const std::vector<Case> cases = {
        {CoinType::money, 7, false, 7, money_},        {CoinType::gold, 5, false, 5, gold_},
        {CoinType::gear, 2, false, 2, gear_},          {CoinType::militaryPoint, 4, false, 4, military_},
        {CoinType::battlePoint, 7, false, 3, battle_}, {CoinType::battlePoint, 1, false, 3, battle_},
        {CoinType::weaponPiece, 7, false, 0, nullptr}, {CoinType::key, 7, false, 0, nullptr},
        {CoinType::keyAg, 7, false, 0, nullptr},       {CoinType::key, 4, true, 4, gold_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type) + " x" + std::to_string(c.asked));
        int calls = 0;
        RectTransform* end = c.withEndRect ? gold_ : nullptr;
        fx_->PlayAddCoinEffect(
            FxPrefabPath::fx_Coins, Vector3(540, 700, 0), c.type, [&] { ++calls; }, end, false, nullptr, c.asked);
        CollectionEffectSystem* effect = FlyingEffect();
        if (c.images == 0) {
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(effect == nullptr || engine::PoolManager::Instance().IsParked(effect->GetGameObject()));
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(effect->ParticlesCount(), c.images);
        EXPECT_EQ(effect->Destination(), c.counter);
        const std::string icon = engine::EnumToString(c.type);
        for (int i = 0; i < c.images; ++i) {
            RectTransform* image = effect->GetChild(i);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetGameObject()->Name(), "Sub_" + std::to_string(i));
            const auto* picture = image->GetGameObject()->GetComponent<engine::Image>();
            ASSERT_NE(picture, nullptr);
            ASSERT_TRUE(picture->GetSprite());
            EXPECT_EQ(picture->GetSprite()->Path(), "Textures/coins/" + icon);
        }
        int most = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                most = std::max(most, ActiveImages(effect));
                return engine::PoolManager::Instance().IsParked(effect->GetGameObject());
            },
            5.0f));
        EXPECT_EQ(most, c.images);
        EXPECT_EQ(calls, 1);
        // The counter popped and settled back.
        EXPECT_FLOAT_EQ(c.counter->LocalScale().x, 1.0f);
    }
}

TEST_F(RewardEffectsTest, CallerHearsTheEndAfterTheFirstPopAndTheEffectReturnsAfterTheLast)
{
    engine::Time::SetTimeScale(0.0f); // the flight runs on real time
    ui_->ShowBlocker();
    int calls = 0;
    bool blockerOnAtCall = true;
    fx_->PlayAddCoinEffect(FxPrefabPath::fx_Coins, Vector3(540, 700, 0), CoinType::money, [&] {
        ++calls;
        blockerOnAtCall = ui_->Blocker()->ActiveSelf();
    });
    CollectionEffectSystem* effect = FlyingEffect();
    ASSERT_NE(effect, nullptr);
    const float qe = effect->ExplosionQueuingTime();
    const float e = effect->ExplosionTime();
    const float qm = effect->MoveQueuingTime();
    const float m = effect->MoveTime();
    EXPECT_FLOAT_EQ(qm, 0.1f);
    const int n = effect->ParticlesCount();
    ASSERT_EQ(n, 7);

    // Each stage starts counting in the frame after it was made: a few frames of lag at most.
    constexpr float kLag = 6 * kStep;
    const std::optional<float> heard = StepUntil([&] { return calls > 0; }, 5.0f);
    ASSERT_TRUE(heard);
    const float firstPopEnd = qe + e + m + 0.3f;
    EXPECT_GE(*heard, firstPopEnd - kStep);
    EXPECT_LE(*heard, firstPopEnd + kLag);
    EXPECT_TRUE(blockerOnAtCall); // the caller runs first, then the blocker goes
    EXPECT_FALSE(ui_->Blocker()->ActiveSelf());
    EXPECT_FALSE(engine::PoolManager::Instance().IsParked(effect->GetGameObject()));
    EXPECT_TRUE(effect->IsFlying());

    const float lastPopEnd = n * qe + e + (n - 1) * qm + m + 0.3f;
    const std::optional<float> parked =
        StepUntil([&] { return engine::PoolManager::Instance().IsParked(effect->GetGameObject()); }, 5.0f);
    ASSERT_TRUE(parked);
    EXPECT_GE(*heard + *parked, lastPopEnd - kStep);
    EXPECT_LE(*heard + *parked, lastPopEnd + kLag);
    EXPECT_EQ(calls, 1);
    engine::Time::SetTimeScale(1.0f);

    // The pooled effect flies again, and a single image completes and returns at the same arrival.
    int again = 0;
    fx_->PlayAddCoinEffect(
        FxPrefabPath::fx_Coins, Vector3(540, 700, 0), CoinType::gold, [&] { ++again; }, nullptr, false, nullptr, 1);
    EXPECT_EQ(FlyingEffect(), effect);
    ASSERT_TRUE(StepUntil([&] { return again > 0; }, 5.0f));
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(effect->GetGameObject()));
}

TEST_F(RewardEffectsTest, ACounterDestroyedInFlightSendsTheEffectBackWithoutCompletion)
{
    int calls = 0;
    fx_->PlayAddCoinEffect(FxPrefabPath::fx_Coins, Vector3(540, 700, 0), CoinType::gear, [&] { ++calls; });
    CollectionEffectSystem* effect = FlyingEffect();
    ASSERT_NE(effect, nullptr);
    Run(0.2f, kStep);
    engine::Object::Destroy(gear_->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return engine::PoolManager::Instance().IsParked(effect->GetGameObject()); }, 3.0f));
    Run(2.0f, kStep);
    EXPECT_EQ(calls, 0);

    // Without an effect template the caller still hears the end at once.
    int missing = 0;
    engine::LogCapture capture;
    fx_->PlayAddCoinEffect("Prefabs/Effect/NoSuchEffect", Vector3(540, 700, 0), CoinType::money, [&] { ++missing; });
    EXPECT_EQ(missing, 1);
}

TEST_F(RewardEffectsTest, PrizeIconPopsFliesAndReturnsOnRealTime)
{
    engine::Time::SetTimeScale(0.0f);
    int calls = 0;
    auto sprite = engine::Resources::Load<engine::Sprite>("Textures/coins/gold");
    fx_->PlayAddScorePrizeDotween(
        FxPrefabPath::fx_feiTitleUnlockPrize, Vector3(300, 600, 0), Vector3(800, 1700, 0), sprite, [&] { ++calls; },
        1.3f, 0.9f);
    GameObject* prize = ui_->FxRoot()->Find("fx_feiTitleUnlockPrize")->GetGameObject();
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->GetTransform()->Find("Image")->GetGameObject()->GetComponent<engine::Image>()->GetSprite(),
              sprite);
    Run(0.1f, kStep);
    EXPECT_NEAR(prize->GetTransform()->LocalScale().x, 1.3f, 0.02f);
    EXPECT_NEAR(prize->GetTransform()->Position().x, 300.0f, 0.5f);
    const std::optional<float> done = StepUntil([&] { return calls > 0; }, 2.0f);
    ASSERT_TRUE(done);
    EXPECT_NEAR(*done + 0.1f, 0.4f, 4 * kStep);
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(prize));
    EXPECT_NEAR(prize->GetTransform()->LocalScale().x, 0.9f, 1e-3f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(RewardEffectsTest, MoneyTextRisesFadesAndGoesBack)
{
    auto* model = dynamic_cast<MallowFramework::UIMoneyFxModel*>(
        fx_->PlayUIMoneyFx(FxPrefabPath::uiAddMoney, Vector3(540, 960, 0), "+1500"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->IsRunning());
    EXPECT_EQ(model->Label()->GetText(), "+1500");
    const auto* rect = model->GetGameObject()->GetRectTransform();
    EXPECT_NEAR(rect->AnchoredPosition().y, 30.0f, 0.5f); // 30 above the point, the root's centre
    ASSERT_TRUE(StepUntil([&] { return !model->IsRunning(); }, 2.0f));
    EXPECT_TRUE(engine::PoolManager::Instance().IsParked(model->GetGameObject()));
    EXPECT_NEAR(model->Label()->GetColor().a, 0.0f, 1e-3f);
}

TEST_F(RewardEffectsTest, FingerHintSitsOnItsButtonAndGoesAfterFiveSeconds)
{
    RectTransform* button = Counter("Button", 540);
    Tarnwood::UIFxFingerClick* hint = fx_->PlayFingerClick(FxPrefabPath::fx_UI_FingerClick, button);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetTransform()->Parent(), button);
    EXPECT_NEAR(hint->GetTransform()->Position().x, button->Position().x, 1e-3f);
    engine::Ref<Tarnwood::UIFxFingerClick> ref(hint);
    Run(4.8f, 0.05f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->FingerSequence().IsActive());
    Run(0.4f, 0.05f);
    EXPECT_FALSE(ref);
}

TEST_F(RewardEffectsTest, ParticleWrapperLivesForItsSystemsOrTheGivenTime)
{
    struct System
    {
        float delay;
        float duration;
        float lifetime;
        float rate;
    };
    struct Case
    {
        std::vector<System> systems;
        float lifetimeArg;
        float expected; // seconds until it stops; < 0: never
    };
    const std::vector<Case> cases = {
        {{{0.2f, 1.0f, 0.5f, 10.0f}}, -1.0f, 1.7f},                          // emits over time: D + T + L
        {{{0.2f, 0.5f, 1.0f, 0.0f}}, -1.0f, 1.2f},                           // bursts only: D + max(T, L)
        {{{0.0f, 0.3f, 0.2f, 5.0f}, {0.5f, 0.2f, 0.4f, 0.0f}}, -1.0f, 0.9f}, // the longest system
        {{{0.0f, 1.0f, 1.0f, 10.0f}}, 0.4f, 0.4f},                           // a given lifetime
        {{{0.0f, 1.0f, 1.0f, 10.0f}}, 0.0f, -1.0f},                          // lifetime 0: runs on
        {{}, -1.0f, -1.0f},                                                  // no systems: computed 0, runs on
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case& c = cases[k];
        GameObject* go = GameObject::CreateWithRectTransform("Wrapper", ui_->FxRoot());
        go->SetActive(false);
        for (const System& s : c.systems) {
            GameObject* child = GameObject::Create("Particles", go->GetTransform());
            auto* ps = child->AddComponent<engine::ParticleSystem>();
            ps->main.startDelay = s.delay;
            ps->main.duration = s.duration;
            ps->main.startLifetime = s.lifetime;
            ps->main.loop = false;
            ps->emission.rateOverTime = s.rate;
        }
        auto* wrapper = go->AddComponent<MallowFramework::UIFxEffectModel>();
        go->SetActive(true);
        int ends = 0;
        wrapper->Init({std::any(static_cast<RectTransform*>(nullptr)), std::any(engine::Action<>([&] { ++ends; })),
                       std::any(false), std::any(c.lifetimeArg)});
        engine::Ref<GameObject> ref(go);
        const std::optional<float> stopped = StepUntil([&] { return ends > 0; }, 3.0f);
        if (c.expected < 0.0f) {
            EXPECT_FALSE(stopped);
            EXPECT_TRUE(ref->ActiveSelf());
        } else {
            ASSERT_TRUE(stopped);
            EXPECT_NEAR(*stopped, c.expected, 2 * kStep);
            EXPECT_EQ(ends, 1);
        }
        if (ref) {
            engine::Object::Destroy(ref.Get());
        }
        Frame(kStep);
    }
}

} // namespace
