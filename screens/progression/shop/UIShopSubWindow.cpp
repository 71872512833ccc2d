/*
 * Fills the shop's tabs and scrolls them to a section. Each tab maps a goods type to a title and a
 * node and hands both to JumpTo, which works out the scroll offset and plays it as one tween
 * sequence. The base keeps that sequence, so that a new jump or the destruction of the tab can
 * kill the one before. Types without a section of their own scroll to the top.
 */
#include "screens/progression/shop/UIShopSubWindow.h"

#include "engine/base/Rect.h"
#include "engine/resources/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/controls/ScrollRect.h"
#include "screens/progression/shop/UIShopChestNode.h"
#include "screens/progression/shop/UIShopDailyGiftNode.h"
#include "screens/progression/shop/UIShopGoodNode.h"

#include <algorithm>
#include <cmath>

namespace Tarnwood {

namespace {

const auto kBase = engine::RegisterComponent<UIShopSubWindow, engine::Behaviour>("Tarnwood.UIShopSubWindow");
const auto kGift = engine::RegisterComponent<UIShopGiftSubWindow, UIShopSubWindow>("Tarnwood.UIShopGiftSubWindow");
const auto kMoney = engine::RegisterComponent<UIShopMoneySubWindow, UIShopSubWindow>("Tarnwood.UIShopMoneySubWindow");
const auto kProp = engine::RegisterComponent<UIShopPropSubWindow, UIShopSubWindow>("Tarnwood.UIShopPropSubWindow");

// A missing node gives null, which JumpTo takes as a scroll without a pulse.
template <class Node> engine::Transform* NodeTransform(const engine::Ref<Node>& node)
{
    Node* n = node.Get();
    return n != nullptr ? n->GetTransform() : nullptr;
}

} // namespace

void UIShopSubWindow::OnDestroy()
{
    _jump.Kill();
}

void UIShopSubWindow::JumpTo(engine::RectTransform* title, engine::Transform* node)
{
    engine::RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    // A tab created and filled in this frame has no layout yet: measure after laying it out.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // The title's position is taken as its centre, so half its height is added to reach the top
    // edge: y -800 and height 100 give 750. With content 2000 high in a view of 1200 the limit is
    // 800, so 750 stands, while 950 would become 800. Content shorter than the view makes the
    // limit negative, and the outer max turns that into 0.
    const float target = title != nullptr ? -(title->AnchoredPosition().y + title->GetRect().height * 0.5f) : 0.0f;
    const float viewHeight = content->ParentRect().height;
    const float endValue = std::max(0.0f, std::min(target, content->GetRect().height - viewHeight));
    const float distance = std::fabs(endValue - content->AnchoredPosition().y);

    // Killing the old jump runs its OnKill, which puts that jump's node back to scale 1 before a
    // new pulse starts.
    _jump.Kill();
    if (engine::ScrollRect* scroll = GetGameObject()->GetComponent<engine::ScrollRect>()) {
        // Leftover scrolling momentum would pull against the tween.
        scroll->StopMovement();
    }
    _jump = engine::tween::Sequence::Create();
    // Dividing by the speed keeps the pace even: 1620 units take 0.5 s. The pulses are appended,
    // so they begin after the scroll ends and last 2 x 0.4 = 0.8 s.
    _jump.Append(engine::tween::AnchorPosY(content, endValue, distance / kJumpSpeed));
    if (node != nullptr) {
        for (int pulse = 0; pulse < 2; ++pulse) {
            _jump.Append(engine::tween::Scale(node, kPulseScale, kPulseHalfTime));
            _jump.Append(engine::tween::Scale(node, 1.0f, kPulseHalfTime));
        }
    }
    if (node != nullptr) {
        // A jump cut short by the next one must not leave its section enlarged.
        const engine::Ref<engine::Transform> pulsed(node);
        _jump.OnKill([pulsed] {
            if (engine::Transform* t = pulsed.Get()) {
                t->SetLocalScale(engine::Vector3::one);
            }
        });
    }
    _jump.SetTarget(GetGameObject());
    // Runs on real time, so a jump still plays while game time is stopped.
    _jump.SetUpdate(true);
}

void UIShopGiftSubWindow::InitSubWindow()
{
    if (UIShopChestNode* chests = _chestNode.Get()) {
        chests->InitData();
    }
    if (UIShopDailyGiftNode* daily = _dailyNode.Get()) {
        daily->InitData();
    }
}

void UIShopGiftSubWindow::JumpNode(GoodsType jumpType)
{
    if (jumpType == GoodsType::Chest) {
        JumpTo(_chestTitle.Get(), NodeTransform(_chestNode));
    } else {
        // The chests are the only section with a title here, so other types go to the top.
        JumpTo(nullptr, nullptr);
    }
}

void UIShopMoneySubWindow::InitSubWindow()
{
    if (UIShopGoodNode* gold = _goldNode.Get()) {
        gold->InitData();
    }
    if (UIShopGoodNode* money = _moneyNode.Get()) {
        money->InitData();
    }
}

void UIShopMoneySubWindow::JumpNode(GoodsType jumpType)
{
    switch (jumpType) {
    case GoodsType::Gold:
        JumpTo(_goldTitle.Get(), NodeTransform(_goldNode));
        break;
    case GoodsType::Money:
        JumpTo(_moneyTitle.Get(), NodeTransform(_moneyNode));
        break;
    default:
        JumpTo(nullptr, nullptr);
        break;
    }
}

void UIShopPropSubWindow::InitSubWindow()
{
    if (UIShopGoodNode* grenades = _grenadeNode.Get()) {
        grenades->InitData();
    }
    if (UIShopGoodNode* medkits = _treatNode.Get()) {
        medkits->InitData();
    }
}

void UIShopPropSubWindow::JumpNode(GoodsType jumpType)
{
    switch (jumpType) {
    case GoodsType::Treat:
        JumpTo(_treatTitle.Get(), NodeTransform(_treatNode));
        break;
    case GoodsType::Grenade:
        JumpTo(_grenadeTitle.Get(), NodeTransform(_grenadeNode));
        break;
    default:
        JumpTo(nullptr, nullptr);
        break;
    }
}

} // namespace Tarnwood
