/*
 * Starts a scene load on each opening and reports completion once both the load's callback and a
 * minimum time have come. InitPage resets the state; OnUpdate must be polled to set the result.
 */
#include "screens/lobby/UILoadingPage.h"

#include "engine/resources/Registration.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/flow/GameCtrl.h"
#include "platform/scene/SceneCtrl.h"

namespace Tarnwood {

namespace {

const auto kRegistration = engine::RegisterComponent<UILoadingPage, UIPage>("Tarnwood.UILoadingPage");

} // namespace

void UILoadingPage::InitPage(const std::any&)
{
    _loadingEnd = false;
    _isLoadingComplete = false;
    const int serial = ++_loadSerial;
    const engine::Ref<UILoadingPage> self(this);
    _startLoadTime = engine::Time::GameTime();
    _async =
        SceneCtrl::Instance().LoadScene(GameCtrl::Instance().NextSceneName(), [self, serial](engine::AsyncOperation&) {
            UILoadingPage* page = self.Get();
            // If the first load reports after a second opening, its serial 1 no longer matches 2
            // and `_loadingEnd` stays false.
            if (page != nullptr && page->_loadSerial == serial) {
                page->_loadingEnd = true;
            }
        });
}

void UILoadingPage::OnUpdate()
{
    if (_loadingEnd && engine::Time::GameTime() - _startLoadTime >= _minLoadTime) {
        _isLoadingComplete = true;
    }
}

} // namespace Tarnwood
