/*
 * Takes effect objects from the pool, fits them with what the caller passes and starts them. Coin
 * flights are handed to CollectionEffectSystem, the prize icon is animated here with a tween
 * sequence, and the money text and finger are handed to their own components through Init. The
 * coin, money and finger effects get their object through CreateUIFx, and a null from the pool
 * ends the call early. InitRect has to run before coin flights that rely on a default counter,
 * since those are looked up in the rectangles it stores.
 */
#include "ui/effects/UIFxCtrl.h"

#include "core/base/MethodExtension.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/GameAudio.h"
#include "platform/assets/TexturePath.h"
#include "ui/controller/UIController.h"
#include "ui/effects/CollectionEffectSystem.h"
#include "ui/effects/UIFxFingerClick.h"
#include "ui/effects/UIMoneyFxModel.h"

#include <any>
#include <vector>

namespace {

const auto kRegistration = engine::RegisterComponent<UIFxCtrl, engine::Behaviour>("UIFxCtrl");

using Tarnwood::CoinType;

} // namespace

// Looked up on each call rather than cached, so it follows whichever controller is current.
engine::Transform* UIFxCtrl::FxRoot() const
{
    UIController* controller = UIController::Instance();
    return controller != nullptr ? controller->FxRoot() : nullptr;
}

engine::RectTransform* UIFxCtrl::FxRootRect()
{
    // The test covers both the first call and a cached rectangle whose reference has become empty,
    // so the root is then looked up again.
    if (!_fxRootRect) {
        if (engine::Transform* root = FxRoot()) {
            _fxRootRect = root->GetGameObject()->GetRectTransform();
        }
    }
    return _fxRootRect.Get();
}

engine::GameObject* UIFxCtrl::CreateUIFx(std::string_view fxPath)
{
    engine::GameObject* go = engine::PoolManager::Instance().Get(fxPath, FxRoot());
    // The pool may hand over an inactive object, and callers here expect an active one.
    if (go != nullptr && !go->ActiveSelf()) {
        go->SetActive(true);
    }
    return go;
}

void UIFxCtrl::InitRect(engine::RectTransform* moneyRect, engine::RectTransform* goldRect,
                        engine::RectTransform* gearRect, engine::RectTransform* militartPointRect,
                        engine::RectTransform* battlePointRect)
{
    MoneyRect = moneyRect;
    GoldRect = goldRect;
    GearRect = gearRect;
    MilitartPointRect = militartPointRect;
    BattlePointRect = battlePointRect;
}

// Yields null both for a currency without a counter and for a counter that is not set;
// PlayAddCoinEffect treats the two alike.
engine::RectTransform* UIFxCtrl::DefaultDestination(CoinType coinType) const
{
    switch (coinType) {
    case CoinType::money:
        return MoneyRect.Get();
    case CoinType::gold:
        return GoldRect.Get();
    case CoinType::gear:
        return GearRect.Get();
    case CoinType::militaryPoint:
        return MilitartPointRect.Get();
    case CoinType::battlePoint:
        return BattlePointRect.Get();
    default:
        return nullptr;
    }
}

// A request for 7 images gives 3 for battlePoint and 7 for the other types.
int UIFxCtrl::ImageCount(CoinType coinType, int imgCount)
{
    return coinType == CoinType::battlePoint ? kBattlePointImageCount : imgCount;
}

// Lists the same currencies as DefaultDestination, so a new counter needs a case in both. The
// empty name makes the effect's Arrive skip the sound.
std::string UIFxCtrl::GatherSound(CoinType coinType)
{
    switch (coinType) {
    case CoinType::money:
    case CoinType::gold:
    case CoinType::gear:
    case CoinType::militaryPoint:
    case CoinType::battlePoint:
        return GameAudio::gatherCoin.str();
    default:
        return {};
    }
}

void UIFxCtrl::PlayAddCoinEffect(std::string_view key, const engine::Vector3& startPos, CoinType coinType,
                                 engine::Action<> callback, engine::RectTransform* endVec, bool isOtherCamera,
                                 std::shared_ptr<engine::Sprite> coinSprite, int imgCount)
{
    // An explicit endVec wins, which lets a currency without a counter fly too, though without a
    // gathering sound.
    engine::RectTransform* destination = endVec != nullptr ? endVec : DefaultDestination(coinType);
    // Decided before anything is taken from the pool, so there is no object to give back on this
    // path.
    if (destination == nullptr) {
        engine::InvokeIfSet(callback);
        return;
    }
    // The icon path is built from the enumerator's name, so renaming a CoinType value also changes
    // which texture is loaded; gold, for instance, gives "Textures/coins/gold".
    if (!coinSprite) {
        coinSprite = AssetLoader::Load<engine::Sprite>(TexturePath::coinTypePath + engine::EnumToString(coinType));
    }
    engine::GameObject* go = CreateUIFx(key);
    if (go == nullptr) {
        engine::InvokeIfSet(callback);
        return;
    }
    auto* effect = MethodExtension::GetOrAddComponent<MallowFramework::CollectionEffectSystem>(go);
    if (effect == nullptr) {
        return;
    }
    // These settings go in before Play, because Play rebuilds the images from the sprite and count
    // and reads the destination. A pooled object may also carry values from its last use, so they
    // are set afresh each time.
    effect->SetBaseSprite(std::move(coinSprite));
    go->GetTransform()->SetPosition(startPos);
    // Otherwise the Init inside Play would start a flight of its own before Play starts the real
    // one.
    effect->SetPlayOnAwake(false);
    effect->SetDestination(destination);
    effect->SetGatherAudioName(GatherSound(coinType));
    effect->SetParticlesCount(ImageCount(coinType, imgCount));
    effect->SetMoveQueuingTime(kCoinMoveQueuingTime);
    // Completion and the return to the pool both hang on the destination's pop, so without this
    // the callback below would not run after a landing.
    effect->SetIsTargetResponse(true);
    effect->SetIsPlayGatherAudio(true);
    // The caller's callback runs before the blocker is hidden. The controller is looked up when
    // the flight completes, as it may have gone by then.
    engine::Action<> completion([callback] {
        engine::InvokeIfSet(callback);
        if (UIController* controller = UIController::Instance()) {
            controller->HideBlocker();
        }
    });
    effect->Play(FxRoot(), startPos, std::move(completion), isOtherCamera);
}

void UIFxCtrl::PlayAddScorePrizeDotween(std::string_view path, const engine::Vector3& startPos,
                                        const engine::Vector3& endPos, std::shared_ptr<engine::Sprite> sprite,
                                        engine::Action<> callback, float startScale, float endScale)
{
    engine::GameObject* go = engine::PoolManager::Instance().Get(path, FxRoot());
    if (go == nullptr) {
        // Nothing to fly: the caller still hears the end.
        engine::InvokeIfSet(callback);
        return;
    }
    engine::Transform* t = go->GetTransform();
    // Reparents only when the object is not already under the root, keeping its world placement;
    // the position and scale are then set explicitly.
    if (engine::Transform* root = FxRoot(); root != nullptr && t->Parent() != root) {
        t->SetParent(root, true);
    }
    t->SetPosition(startPos);
    t->SetLocalScale(engine::Vector3::one);
    // A template without this child, or without an image on it, still flies with the look it
    // already has.
    if (engine::Transform* child = t->Find("Image")) {
        if (auto* image = child->GetGameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(std::move(sprite));
            image->SetNativeSize();
        }
    }
    using engine::tween::Ease;
    // The callbacks check this reference because the object may be destroyed while the sequence
    // runs.
    const engine::Ref<engine::GameObject> object(go);
    // Two stages of 0.1 s and 0.3 s, 0.4 s in all. The first move targets the icon's current
    // position, so it holds still while scaling. With startScale 1.5 and endScale 0.5, the scale
    // goes from 1 to 1.5 and then down to 0.5 during the flight.
    engine::tween::Sequence::Create()
        .Append(engine::tween::Scale(t, engine::Vector3::one * startScale, 0.1f).SetEase(Ease::OutQuad))
        .Join(engine::tween::Move(t, t->Position(), 0.1f).SetEase(Ease::OutQuad))
        .Append(engine::tween::Move(t, endPos, 0.3f).SetEase(engine::tween::DefaultEase()))
        .Join(engine::tween::Scale(t, engine::Vector3::one * endScale, 0.3f).SetEase(engine::tween::DefaultEase()))
        .SetUpdate(true)
        .SetTarget(t)
        .OnComplete([object, callback] {
            engine::InvokeIfSet(callback);
            if (engine::GameObject* prize = object.Get()) {
                engine::PoolManager::Instance().Return(prize);
            }
        })
        .OnKill([object] {
            if (engine::GameObject* prize = object.Get()) {
                engine::PoolManager::Instance().Return(prize);
            }
        });
}

engine::Vector3 UIFxCtrl::GetFxRootPosByGamePos(const engine::Vector3& gamePos)
{
    engine::RectTransform* root = FxRootRect();
    engine::Camera* main = engine::Camera::Main();
    // Both are needed for the conversion. The zero returned here is also a valid local point, so
    // callers cannot tell the two cases apart by value.
    if (root == nullptr || main == nullptr) {
        return engine::Vector3::zero;
    }
    engine::Camera* uiCamera = nullptr;
    if (UIController* controller = UIController::Instance()) {
        uiCamera = controller->UICamera();
    }
    // Screen space links the two cameras: the main camera projects the game point, then the UI
    // camera maps that pixel into the root's rectangle. The depth in screen.z is dropped.
    const engine::Vector3 screen = main->WorldToScreenPoint(gamePos);
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, engine::Vector2(screen.x, screen.y),
                                                                     uiCamera, local);
    return engine::Vector3(local.x, local.y, 0.0f);
}

MallowFramework::UIFxModel* UIFxCtrl::PlayUIMoneyFx(std::string_view key, const engine::Vector3& pos,
                                                    const std::string& str, float)
{
    engine::GameObject* go = CreateUIFx(key);
    if (go == nullptr) {
        return nullptr;
    }
    auto* model = MethodExtension::GetOrAddComponent<MallowFramework::UIMoneyFxModel>(go);
    if (model == nullptr) {
        return nullptr;
    }
    // Hidden before Init receives its data; nothing later in this method shows it again.
    go->SetActive(false);
    // The order and exact types matter, because std::any gives a value back only as the type
    // stored: a RectTransform pointer, a Vector3 and a std::string.
    model->Init({std::any(FxRootRect()), std::any(pos), std::any(str)});
    return model;
}

Tarnwood::UIFxFingerClick* UIFxCtrl::PlayFingerClick(std::string_view key, engine::Transform* trans)
{
    engine::GameObject* go = CreateUIFx(key);
    if (go == nullptr) {
        return nullptr;
    }
    auto* finger = MethodExtension::GetOrAddComponent<Tarnwood::UIFxFingerClick>(go);
    if (finger == nullptr) {
        return nullptr;
    }
    // With no trans the finger stays under the effect root, and Init is still called with null.
    if (trans != nullptr) {
        go->GetTransform()->SetParent(trans, true);
    }
    // Set after reparenting, because keeping the world placement can change the local scale.
    go->GetTransform()->SetLocalScale(engine::Vector3::one);
    finger->Init(trans);
    return finger;
}
