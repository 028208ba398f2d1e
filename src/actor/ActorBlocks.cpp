#include "actor/ActorBlocks.h"

#include "foundation/Sanitizers.h"

#include <new>

#ifdef TAL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define TAL_ACTOR_BLOCK_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define TAL_ACTOR_BLOCK_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define TAL_ACTOR_BLOCK_POISON(block, size) ((void)(block), (void)(size))
#define TAL_ACTOR_BLOCK_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace tal {
namespace {

// The actor classes are few: one shelf for each size.
constexpr std::size_t kShelves = 12;
// As many as the game mode shows at once.
constexpr std::size_t kKeepPerShelf = 4096;

// Trivially destructible, so that actors freed after the thread's guard has
// run (objects destroyed late in the program's exit) find it closed.
struct Shelf {
    std::size_t size;
    std::size_t count;
    void** blocks;  // kKeepPerShelf slots once used
};

struct Shelves {
    Shelf shelf[kShelves];
    bool guarded;
    bool closed;
};

thread_local Shelves t_shelves{};

struct Guard {
    bool armed = false;
    ~Guard() {
        Shelves& s = t_shelves;
        s.closed = true;
        for (Shelf& shelf : s.shelf) {
            for (std::size_t i = 0; i < shelf.count; ++i) {
                TAL_ACTOR_BLOCK_UNPOISON(shelf.blocks[i], shelf.size);
                ::operator delete(shelf.blocks[i]);
            }
            delete[] shelf.blocks;
            shelf = {};
        }
    }
};

thread_local Guard t_guard;

Shelf* ShelfOf(std::size_t size, bool make) {
    Shelves& s = t_shelves;
    for (Shelf& shelf : s.shelf) {
        if (shelf.size == size) return &shelf;
        if (shelf.size == 0) {
            if (!make) return nullptr;
            shelf.size = size;
            return &shelf;
        }
    }
    return nullptr;
}

// Made right after, the next actor writes all of its block: its lines are
// asked for now, to arrive while this one is built.
void PrefetchForWrite(const void* block, std::size_t size) {
    const char* at = static_cast<const char*>(block);
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(at + offset, 1, 3);
}

}  // namespace

void* TakeActorBlock(std::size_t size) {
    Shelf* shelf = ShelfOf(size, false);
    if (!shelf || shelf->count == 0) return ::operator new(size);
    void* block = shelf->blocks[--shelf->count];
    TAL_ACTOR_BLOCK_UNPOISON(block, size);
    if (shelf->count != 0) PrefetchForWrite(shelf->blocks[shelf->count - 1], size);
    return block;
}

void GiveActorBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    Shelves& s = t_shelves;
    Shelf* shelf = s.closed ? nullptr : ShelfOf(size, true);
    if (!shelf || shelf->count >= kKeepPerShelf) {
        ::operator delete(block);
        return;
    }
    if (!shelf->blocks) {
        shelf->blocks = new (std::nothrow) void*[kKeepPerShelf];
        if (!shelf->blocks) {
            ::operator delete(block);
            return;
        }
    }
    if (!s.guarded) {
        s.guarded = true;
        t_guard.armed = true;  // first use on this thread: its end frees the blocks
    }
    TAL_ACTOR_BLOCK_POISON(block, size);
    shelf->blocks[shelf->count++] = block;
}

std::size_t FreeActorBlocks(std::size_t size) {
    const Shelf* shelf = ShelfOf(size, false);
    return shelf ? shelf->count : 0;
}

}  // namespace tal
