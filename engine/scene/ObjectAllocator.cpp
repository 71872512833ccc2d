#include "engine/scene/ObjectAllocator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TARNWOOD_ASAN_SLOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWOOD_ASAN_SLOTS 1
#endif
#endif
#ifdef TARNWOOD_ASAN_SLOTS
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {

namespace {

// The address sanitizer cannot see slots reused inside a slab: a free slot is poisoned, so that a use after free
// of a scene object stops a sanitizer build, and made addressable again when it is handed out.
void PoisonSlot(void* p, size_t size)
{
#ifdef TARNWOOD_ASAN_SLOTS
    ASAN_POISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

void UnpoisonSlot(void* p, size_t size)
{
#ifdef TARNWOOD_ASAN_SLOTS
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

constexpr size_t kGranule = 16;
constexpr size_t kMaxPooled = 512;
constexpr size_t kClasses = kMaxPooled / kGranule;
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeNode
{
    FreeNode* next;
};

struct SizeClass
{
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Slabs
{
    std::array<SizeClass, kClasses> classes{};
    std::vector<char*> blocks; // kept for the process: objects may die late
};

Slabs& State()
{
    static Slabs* slabs = new Slabs();
    return *slabs;
}

} // namespace

void* AllocateObject(size_t size)
{
    if (size == 0 || size > kMaxPooled) {
        return ::operator new(size);
    }
    SizeClass& c = State().classes[(size - 1) / kGranule];
    if (c.free) {
        FreeNode* node = c.free;
        UnpoisonSlot(node, std::max(size, sizeof(FreeNode)));
        c.free = node->next;
        return node;
    }
    const size_t rounded = ((size + kGranule - 1) / kGranule) * kGranule;
    // Compared as a distance: the cursor is null until the class has its first slab.
    if (!c.cursor || static_cast<size_t>(c.end - c.cursor) < rounded) {
        // Cache-line aligned, so that objects of 64 bytes sit on one line each.
        char* block = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t(64)));
        PoisonSlot(block, kSlabBytes);
        c.cursor = block;
        c.end = c.cursor + kSlabBytes;
        State().blocks.push_back(block);
    }
    void* p = c.cursor;
    c.cursor += rounded;
    UnpoisonSlot(p, size);
    return p;
}

void FreeObject(void* p, size_t size) noexcept
{
    if (!p) {
        return;
    }
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = State().classes[(size - 1) / kGranule];
    auto* node = static_cast<FreeNode*>(p);
    node->next = c.free;
    c.free = node;
    PoisonSlot(p, ((size + kGranule - 1) / kGranule) * kGranule);
}

} // namespace engine::detail
