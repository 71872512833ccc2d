// Callback fields reached by name, and sprites read from the sprite renderer of a template.

#include "core/base/MarkedFields.h"
#include "core/util/Utils.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

/// Declares two of its three callback fields for lookups by name.
class Door
{
public:
    engine::Event<int> onOpened;
    engine::Action<> onClosed;
    engine::Event<> onKnock; // not declared: never reached by name
    static inline engine::Event<> onAnyDoor;

    void Opened(int) {}

    EVENT_FIELDS(onOpened, onClosed, onAnyDoor)
};

/// Adds its own field to those of its base.
class SlidingDoor : public Door
{
public:
    engine::Event<float> onSlide;
    EVENT_FIELDS_DERIVED(Door, onSlide)
};

} // namespace

TEST(EventFields, HandlersOfADeclaredFieldAreListedInOrderAndRemovedByName)
{
    Door door;
    int calls = 0;
    door.onOpened.Add(engine::Action<int>(&door, &Door::Opened));
    door.onOpened.Add([&](int) { ++calls; });
    door.onKnock.Add([&] { ++calls; });

    std::vector<std::any> handlers = Utils::GetObjectEventList(&door, "onOpened");
    ASSERT_EQ(handlers.size(), 2u);
    const auto& first = std::any_cast<const engine::Action<int>&>(handlers[0]);
    EXPECT_TRUE(first == engine::Action<int>(&door, &Door::Opened));
    std::any_cast<const engine::Action<int>&>(handlers[1])(1);
    EXPECT_EQ(calls, 1);

    // Names that are not declared, and fields without handlers, answer nothing.
    EXPECT_TRUE(Utils::GetObjectEventList(&door, "onKnock").empty());
    EXPECT_TRUE(Utils::GetObjectEventList(&door, "onClosed").empty());
    EXPECT_TRUE(Utils::GetObjectEventList(&door, "missing").empty());
    EXPECT_TRUE(Utils::GetObjectEventList(static_cast<Door*>(nullptr), "onOpened").empty());
    int plain = 0;
    EXPECT_TRUE(Utils::GetObjectEventList(&plain, "onOpened").empty()) << "a type that declares none";

    door.onClosed = [&] { ++calls; };
    EXPECT_EQ(Utils::GetObjectEventList(&door, "onClosed").size(), 1u);
    Door::onAnyDoor.Add([&] { ++calls; });
    EXPECT_EQ(Utils::GetObjectEventList(&door, "onAnyDoor").size(), 1u) << "static fields too";

    Utils::RemoveEvent(&door, "onOpened");
    Utils::RemoveEvent(&door, "onClosed");
    Utils::RemoveEvent(&door, "onAnyDoor");
    Utils::RemoveEvent(&door, "onKnock");
    EXPECT_EQ(door.onOpened.Count(), 0u);
    EXPECT_FALSE(door.onClosed);
    EXPECT_TRUE(Door::onAnyDoor.Empty());
    EXPECT_EQ(door.onKnock.Count(), 1u) << "an undeclared name removes nothing";

    SlidingDoor sliding;
    sliding.onSlide.Add([](float) {});
    sliding.onOpened.Add([](int) {});
    EXPECT_EQ(Utils::GetObjectEventList(&sliding, "onSlide").size(), 1u);
    EXPECT_EQ(Utils::GetObjectEventList(&sliding, "onOpened").size(), 1u) << "the base's fields count";
}

TEST(RuntimeSprites, TheSpriteOfATemplatesSpriteRendererIsRead)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "core_runtime_sprites";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Textures");
    std::filesystem::create_directories(root / "SpritesRuntime");
    engine::Texture2D dot(4, 2, engine::TextureFormat::RGBA32, false);
    const std::vector<uint8_t> png = dot.EncodeToPNG();
    std::ofstream(root / "Textures/dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(root / "SpritesRuntime/dot.prefab.json")
        << R"({"name": "dot", "components": [{"type": "engine.SpriteRenderer",
               "fields": {"sprite": {"asset": "Textures/dot"}}}]})";
    std::ofstream(root / "SpritesRuntime/bare.prefab.json") << R"({"name": "bare", "components": []})";
    engine::Resources::SetRoot(root);

    std::shared_ptr<engine::Sprite> sprite = Utils::LoadSprite("dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect().width, 4.0f);
    EXPECT_EQ(sprite->GetTexture()->Height(), 2);
    EXPECT_FALSE(Utils::LoadSprite("bare")) << "no sprite renderer";
    EXPECT_FALSE(Utils::LoadSprite("missing"));

    engine::Resources::Clear();
    std::filesystem::remove_all(root);
}
