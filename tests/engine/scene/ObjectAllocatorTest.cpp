#include "engine/scene/ObjectAllocator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TARNWOOD_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWOOD_TEST_ASAN 1
#endif
#endif
#ifdef TARNWOOD_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::detail::AllocateObject;
using engine::detail::FreeObject;

TEST(ObjectAllocatorTest, EverySizeClassHandsOutSeparateSlotsAndReusesAFreedOne)
{
    // The first object of each class starts its first slab (the sanitizer build checks the arithmetic of that).
    for (size_t size = 8; size <= 520; size += 16) {
        auto* a = static_cast<char*>(AllocateObject(size));
        auto* b = static_cast<char*>(AllocateObject(size));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        std::memset(a, 0x5A, size);
        std::memset(b, 0xA5, size);
        EXPECT_TRUE(b >= a + size || a >= b + size) << size;
        EXPECT_EQ(static_cast<unsigned char>(a[size - 1]), 0x5A) << size;
        FreeObject(b, size);
        void* again = AllocateObject(size);
        if (size <= 512) {
            EXPECT_EQ(again, b) << "a freed slot is handed out next";
        }
        FreeObject(again, size);
        FreeObject(a, size);
    }
}

#ifdef TARNWOOD_TEST_ASAN
TEST(ObjectAllocatorTest, AFreedSlotIsPoisonedUntilItIsHandedOutAgain)
{
    auto* p = static_cast<char*>(AllocateObject(40));
    EXPECT_FALSE(__asan_region_is_poisoned(p, 40));
    FreeObject(p, 40);
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 39));
    auto* q = static_cast<char*>(AllocateObject(40));
    ASSERT_EQ(q, p);
    EXPECT_FALSE(__asan_region_is_poisoned(q, 40));
    FreeObject(q, 40);
}

TEST(ObjectAllocatorTest, AUseAfterFreeOfASceneObjectStopsTheSanitizer)
{
    EXPECT_DEATH(
        {
            engine::Runtime runtime;
            engine::GameObject* object = engine::GameObject::Create("Gone");
            engine::Object::DestroyImmediate(object);
            volatile bool active = object->ActiveSelf();
            (void)active;
        },
        "use-after-poison");
}
#endif

} // namespace
