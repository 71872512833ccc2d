/*
 * Colours and sizes one count mark by comparing its count with the player's finished bounty tasks.
 */
#include "screens/progression/tasks/UIOfferTaskWindowCountItem.h"

#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerMgr.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<UIOfferTaskWindowCountItem, engine::Behaviour>("Tarnwood.UIOfferTaskWindowCountItem");

} // namespace

void UIOfferTaskWindowCountItem::Awake()
{
    // An image set in the template wins; the object's own is looked up only when there is none.
    if (_img.Get() == nullptr) {
        _img = GetGameObject()->GetComponent<engine::Image>();
    }
}

void UIOfferTaskWindowCountItem::InitData(int32_t curCount)
{
    _curCount = curCount;
    const int32_t finished = PlayerMgr::Instance().FinishOfferTaskCount();
    const bool current = curCount == finished + 1;
    // With 3 tasks finished, mark 4 is the current one, marks 5 and up are not passed, and marks 3
    // and below are passed. The current mark is tested first, since it would otherwise count as
    // not passed.
    const engine::Color color = current ? _curColor : (finished < curCount ? _notPassColor : _passColor);
    const engine::Vector2 size = current ? _curSize : _otherSize;
    if (engine::Image* img = _img.Get()) {
        img->SetColor(color);
        img->GetGameObject()->GetRectTransform()->SetSizeDelta(size);
    }
}

} // namespace Tarnwood
