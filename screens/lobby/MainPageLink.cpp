/*
 * Holds one hook for the whole program, through which windows reach the main page.
 */
#include "screens/lobby/MainPageLink.h"

namespace Tarnwood {

namespace {

struct Link
{
    const void* owner = nullptr;
    MainPageLink::FxRectHook hook;
};

Link& Current()
{
    static Link link;
    return link;
}

} // namespace

void MainPageLink::Install(const void* owner, FxRectHook hook)
{
    Current() = Link{owner, std::move(hook)};
}

void MainPageLink::Uninstall(const void* owner)
{
    // If page B installs before page A uninstalls, A's late call must leave B's hook in place.
    if (Current().owner == owner) {
        Current() = Link{};
    }
}

void MainPageLink::InitUIFxRect(engine::RectTransform* militaryTarget)
{
    // A copy: the hook may replace itself.
    const FxRectHook hook = Current().hook;
    if (hook) {
        hook(militaryTarget);
    }
}

} // namespace Tarnwood
