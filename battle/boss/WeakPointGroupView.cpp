/*
 * Ties a weak-point group to the life of a component on the boss model. Init builds the group from
 * the factory, Show and Hide pass through to it, and a listener in the AfterCamera stage,
 * registered in OnEnable and dropped in OnDisable, updates it. The group goes back on the
 * game-exit event, on destruction or at the next Init, and without one the calls do nothing.
 */
#include "battle/boss/WeakPointGroupView.h"

#include "core/events/EventDispatcher.h"
#include "core/update/Extension.h"
#include "engine/resources/Registration.h"
#include "engine/scene/Transform.h"

namespace Tarnwood {

namespace {

const auto kRegistration =
    engine::RegisterComponent<WeakPointGroupView, engine::Behaviour>("Tarnwood.WeakPointGroupView");

} // namespace

void WeakPointGroupView::Awake()
{
    // The flag keeps the exit event at one listener if Awake runs again, and lets OnDestroy remove
    // just what was added.
    if (!_listening) {
        _listening = true;
        EventDispatcher::Instance().AddListener(EnumEventType::Event_Game_Exit,
                                                EventHandler(this, &WeakPointGroupView::OnGameExit));
    }
}

void WeakPointGroupView::OnDestroy()
{
    DisposeGroup();
    if (_listening) {
        _listening = false;
        EventDispatcher::Instance().RemoveListener(EnumEventType::Event_Game_Exit,
                                                   EventHandler(this, &WeakPointGroupView::OnGameExit));
    }
}

void WeakPointGroupView::OnEnable()
{
    // Any earlier listener goes first, so the marks are not placed twice a frame.
    _placer.Destroy();
    _placer = ArcadeFramework::Extension::AddUpdateListener(this, ArcadeFramework::UpdaterType::AfterCamera,
                                                            engine::Func<bool>([] { return false; }),
                                                            engine::Action<>([this] {
                                                                // Tested on every call, so Init and DisposeGroup can
                                                                // swap or drop the group without touching the
                                                                // listener.
                                                                if (_group != nullptr) {
                                                                    _group->Update();
                                                                }
                                                            }),
                                                            nullptr);
}

void WeakPointGroupView::OnDisable()
{
    _placer.Destroy();
    _placer = {};
}

void WeakPointGroupView::Init(engine::Action<> onGroupBreak)
{
    // A view set up again without an exit in between gives its old group back first.
    DisposeGroup();
    WeakPointCreater& creater = WeakPointCreater::Instance();
    _group = creater.GetWeakPointGroup();
    _group->Init(std::move(onGroupBreak));
    for (const auto& attach : _weakPointTransList) {
        std::unique_ptr<WeakPointBase> weakPoint = creater.GetWeakPoint();
        // Kept because the move below empties weakPoint; the group already owns the object when
        // its Init runs.
        WeakPointBase* raw = weakPoint.get();
        _group->Add(std::move(weakPoint));
        raw->Init(_health, attach.Get(), _group.get(), _radius);
    }
}

void WeakPointGroupView::Show()
{
    if (_group != nullptr) {
        _group->Show();
    }
}

void WeakPointGroupView::Hide()
{
    if (_group != nullptr) {
        _group->Hide();
    }
}

void WeakPointGroupView::OnGameExit(const BaseEventArgs&)
{
    DisposeGroup();
}

void WeakPointGroupView::DisposeGroup()
{
    // Moving the pointer out leaves _group null, so an exit followed by destruction gives the
    // group back once.
    if (_group != nullptr) {
        WeakPointGroup::Dispose(std::move(_group));
    }
    _group = nullptr;
}

} // namespace Tarnwood
