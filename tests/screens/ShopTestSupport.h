#pragma once

// What the shop's tests share: the shop panel made as the main page makes it (from its template, inside a store area
// between a top bar and a bottom bar, shown and initialised), balances set without events, the network clock moved,
// objects found by path and the windows open on the host page.

#include "tests/screens/ScreenTestSupport.h"

#include "core/numbers/Long2.h"
#include "core/types/GameTypes.h"
#include "engine/render/HeadlessGl.h"
#include "engine/render/RenderDevice.h"
#include "game/player/Player.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class GameObject;
class TextAsset;
class RectTransform;
} // namespace engine
class MyButton;
class MyTMP;

namespace Tarnwood {
class UIShopWindow;
}

namespace screentest {

/// The shop's tests: a store area on the host page and helpers.
class ShopTest : public ScreenTest
{
protected:
    void SetUp() override;

    /// The shop panel made from its template inside the store area, shown and opened with Init(std::any()).
    Tarnwood::UIShopWindow* OpenShop();
    /// Sets a currency's balance without an event.
    static void SetCoin(Tarnwood::CoinType type, int amount);
    /// A currency's balance as a number.
    static double Coin(Tarnwood::CoinType type);
    /// Moves the network clock to `seconds` after the tests' start (2024-06-11 10:00 UTC).
    void SetClock(double seconds);
    /// The object at `path` below `root`, or a failure.
    static engine::GameObject* Find(engine::GameObject* root, const std::string& path);
    /// The component T on the object at `path` below `root`.
    template <class T> static T* At(engine::GameObject* root, const std::string& path);
    /// Presses a button as a tap does (its click listeners).
    static void Press(MyButton* button);
    /// The open window of type T on the host page, or null.
    template <class T> T* OpenWindowOf() const;
    /// The text of the label at `path`.
    static std::string TextAt(engine::GameObject* root, const std::string& path);
    /// Pooled sounds of the clip at `path` playing now.
    static int Playing(const std::string& path);
    /// The texts of the tips on screen.
    static std::vector<std::string> Tips();
    /// Serves the table `path` (as "JsonData/TreasureBoxConfig") from `json` for the rest of the test; the tables'
    /// managers read it when they next read the table.
    void ServeTable(const std::string& path, const std::string& json);
    /// Serves every item table of a box type as empty, so that its boxes draw nothing.
    void EmptyBoxTables(const std::string& itemStem);
    /// The saved record, read back from the save file.
    static Tarnwood::Player SavedRecord();
    /// The progress of the achievement task of a quest type.
    static int AchievementProgress(Tarnwood::QuestType type);

    /// The store area the shop fills.
    engine::RectTransform* store_ = nullptr;
    /// The tables served by ServeTable.
    std::vector<std::shared_ptr<engine::TextAsset>> tables_;
};

/// The shop's tests drawn by OpenGL, for the pictures.
class ShopPixelsTest : public ShopTest
{
protected:
    std::unique_ptr<engine::RenderDevice> MakeDevice() override { return HeadlessGlDevice(context_); }
    void TearDown() override
    {
        ShopTest::TearDown();
        context_.reset();
    }
    /// Writes the screen to "<build>/shop_<name>.png".
    void Picture(const std::string& name);

    std::unique_ptr<engine::HeadlessGlContext> context_;
};

template <class T> T* ShopTest::At(engine::GameObject* root, const std::string& path)
{
    engine::GameObject* go = Find(root, path);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

template <class T> T* ShopTest::OpenWindowOf() const
{
    T* window = dynamic_cast<T*>(page_->GetWindowByType(std::type_index(typeid(T))));
    return window != nullptr && window->IsActive() && !window->IsClosing() ? window : nullptr;
}

} // namespace screentest
