/*
 * Floats a short text up from a world point and returns the object to its pool afterwards. Awake
 * finds the label and remembers its x; Init reads the arguments, converts the world point into the
 * parent's space, resets the label and starts the tween. Both the end of the tween and the early
 * exits of Init go through Finish, which clears the running flag and gives the object back.
 */
#include "ui/effects/UIMoneyFxModel.h"

#include "engine/base/Log.h"
#include "engine/base/Vector2.h"
#include "engine/resources/PoolManager.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/controller/UIController.h"

#include <string>

namespace MallowFramework {

namespace {

const auto kRegistration = engine::RegisterComponent<UIMoneyFxModel, UIFxModel>("MallowFramework.UIMoneyFxModel");

} // namespace

void UIMoneyFxModel::Awake()
{
    _rectTrans = GetGameObject()->GetRectTransform();
    if (engine::Transform* child = GetTransform()->Find("txt")) {
        _txt = child->GetGameObject()->GetComponent<engine::Text>();
        _txtRectTrans = child->GetGameObject()->GetRectTransform();
    }
    if (engine::RectTransform* text = _txtRectTrans.Get()) {
        // Init puts the label back to this x and to y 0, because the previous run left it raised.
        _offsetX = text->AnchoredPosition().x;
    }
}

void UIMoneyFxModel::OnDestroy()
{
    _sequence.Kill();
}

void UIMoneyFxModel::Init(const std::vector<std::any>& args)
{
    engine::RectTransform* parent = nullptr;
    // Points into args, so it is valid only during this call; the value is copied to _woldPos
    // below.
    const engine::Vector3* position = nullptr;
    std::string text;
    if (args.size() > 0) {
        if (auto* p = std::any_cast<engine::RectTransform*>(&args[0])) {
            parent = *p;
        }
    }
    if (args.size() > 1) {
        position = std::any_cast<engine::Vector3>(&args[1]);
    }
    if (args.size() > 2) {
        // Both a std::string and a C string are taken, as any_cast does not convert between them.
        // A null C string or another type gives an empty text.
        if (auto* s = std::any_cast<std::string>(&args[2])) {
            text = *s;
        } else if (auto* c = std::any_cast<const char*>(&args[2])) {
            text = *c != nullptr ? *c : "";
        }
    }
    engine::RectTransform* rect = _rectTrans.Get();
    if (parent == nullptr || position == nullptr || rect == nullptr) {
        engine::Log::Error("UIMoneyFxModel.Init needs a parent rectangle and a world position");
        Finish();
        return;
    }
    _isRuning = true;
    _parent = parent;
    _woldPos = *position;
    rect->SetParent(parent, false);

    engine::Camera* uiCamera = nullptr;
    if (UIController* controller = UIController::Instance()) {
        uiCamera = controller->UICamera();
    }
    // The point goes from world to screen and from there into the parent's local space. A local
    // result of (120, 40) places the effect at (120, 70).
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(uiCamera, _woldPos);
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, uiCamera, local);
    rect->SetAnchoredPosition3D(engine::Vector3(local.x, local.y + 30.0f, 0.0f));
    rect->SetLocalScale(engine::Vector3::one);

    engine::Text* label = _txt.Get();
    engine::RectTransform* labelRect = _txtRectTrans.Get();
    if (label != nullptr) {
        label->SetText(text);
    }
    if (labelRect != nullptr) {
        labelRect->SetLocalScale(engine::Vector3::one);
        labelRect->SetAnchoredPosition3D(engine::Vector3(_offsetX, 0.0f, 0.0f));
    }
    GetGameObject()->SetActive(true);

    // A sequence left from an earlier run would otherwise complete during this one and return the
    // object to the pool too early.
    _sequence.Kill();
    if (label == nullptr || labelRect == nullptr) {
        Finish();
        return;
    }
    const engine::Ref<UIMoneyFxModel> self(this);
    using engine::tween::Ease;
    // The move is joined to the fade-out, so both run from 0.1 s to 0.6 s, and Finish is called at
    // 0.6 s.
    _sequence = engine::tween::Sequence::Create()
                    .Append(engine::tween::Fade(label, 1.0f, 0.1f).SetEase(Ease::Linear))
                    .Append(engine::tween::Fade(label, 0.0f, 0.5f).SetEase(Ease::Linear))
                    .Join(engine::tween::LocalMoveY(labelRect, 50.0f, 0.5f).SetEase(Ease::Linear))
                    .SetTarget(GetGameObject())
                    .OnComplete([self] {
                        if (UIMoneyFxModel* model = self.Get()) {
                            model->Finish();
                        }
                    });
}

void UIMoneyFxModel::Finish()
{
    _isRuning = false;
    engine::PoolManager::Instance().Return(GetGameObject());
}

} // namespace MallowFramework
