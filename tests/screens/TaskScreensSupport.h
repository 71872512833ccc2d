#pragma once

// What the task, battle-pass, military and ranking tests share: the shop tests' helpers, a window opened on the host
// page as the main page opens it, and the player's points set without events.

#include "tests/screens/ShopTestSupport.h"

#include "core/numbers/Long2.h"
#include "engine/ui/controls/Slider.h"
#include "ui/controller/UIController.h"
#include "ui/lists/ScrollRectEx.h"
#include "ui/lists/ScrollRectItem.h"

#include <any>
#include <string>
#include <vector>

namespace screentest {

class TaskScreensTest : public ShopTest
{
protected:
    /// The window of class T from its template at `path`, opened with no argument (or `arg`) and filled.
    template <class T> T* Open(const std::string& path, const std::any& arg = std::any())
    {
        T* window = UIController::Instance()->OpenWindow<T>(path, arg, false, false, false);
        Frame();
        return window;
    }
    /// Sets the military points (whole) without the ranking's follow-up.
    static void SetMilitary(int points);
    /// Sets the battle points (whole).
    static void SetBattlePoints(int points);
    /// The list's cells of class C that are shown, in entry order.
    template <class C> static std::vector<C*> Cells(ScrollRectEx* list);
    /// A big number as a double.
    static double Value(const Foundation::Long2& value);
    /// The military points as a double.
    static double Military();
    /// The bar's value.
    static float Bar(const engine::Slider* slider) { return slider != nullptr ? slider->Value() : -1.0f; }
    /// How often the event named `name` was raised since the set-up.
    int Raised(const std::string& name) const;
};

template <class C> std::vector<C*> TaskScreensTest::Cells(ScrollRectEx* list)
{
    std::vector<C*> cells;
    if (list == nullptr) {
        return cells;
    }
    for (const auto& ref : list->ItemList()) {
        auto* cell = dynamic_cast<C*>(ref.Get());
        if (cell != nullptr && cell->GetGameObject()->ActiveSelf()) {
            cells.push_back(cell);
        }
    }
    std::sort(cells.begin(), cells.end(), [](C* a, C* b) { return a->Index() < b->Index(); });
    return cells;
}

} // namespace screentest
