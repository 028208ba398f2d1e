#pragma once
// A standard allocator for node containers (std::list) whose nodes are made
// and freed in bulk: a freed node goes onto a free list of its thread and
// the next node of the same size is taken from there, not from the heap.
//
// Each thread keeps its own free lists, so no lock is needed and a node may
// be freed on another thread than the one that made it (every node is a heap
// block of its own). A thread's free nodes go back to the heap when the
// thread ends; nodes freed after that, by objects destroyed later in the
// thread's or the program's exit, go straight back to the heap too.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "foundation/Sanitizers.h"

#ifdef TAL_ADDRESS_SANITIZER
#define TAL_NODE_POOL_POISON 1
#endif
#ifdef TAL_NODE_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace tal {
namespace detail {

inline constexpr size_t kMaxFreeNodes = 16384;

// The free nodes of one node size on the calling thread.
template <size_t Size>
class NodeFreeList {
    static_assert(Size >= sizeof(void*));

public:
    static void* Take() {
        State& s = state_;
        void* node = s.head;
        if (!node) return ::operator new(Size);
        Unpoison(node);
        s.head = *static_cast<void**>(node);
        --s.count;
        return node;
    }

    static void Give(void* node) noexcept {
        State& s = state_;
        if (s.closed || s.count >= kMaxFreeNodes) {
            ::operator delete(node);
            return;
        }
        if (!s.guarded) {
            s.guarded = true;
            guard_.armed = true;  // first use on this thread: its end releases the list
        }
        *static_cast<void**>(node) = s.head;
        s.head = node;
        ++s.count;
        Poison(node);
    }

    static size_t FreeCount() { return state_.count; }

private:
    // Trivially destructible, so it stays usable after the guard has run.
    struct State {
        void* head;
        size_t count;
        bool guarded;
        bool closed;
    };

    struct Guard {
        bool armed = false;
        ~Guard() {
            State& s = state_;
            s.closed = true;
            while (void* node = s.head) {
                Unpoison(node);
                s.head = *static_cast<void**>(node);
                ::operator delete(node);
            }
            s.count = 0;
        }
    };

    // A free node keeps only its link readable: a stale pointer into it is
    // caught as a use after free. The run time's functions, not its macros:
    // code compiled without the sanitizer in a program linked with it (the
    // quick checks' test code) must poison and unpoison as the rest does.
    static void Poison([[maybe_unused]] void* node) {
#ifdef TAL_NODE_POOL_POISON
        __asan_poison_memory_region(static_cast<char*>(node) + sizeof(void*), Size - sizeof(void*));
#endif
    }
    static void Unpoison([[maybe_unused]] void* node) {
#ifdef TAL_NODE_POOL_POISON
        __asan_unpoison_memory_region(node, Size);
#endif
    }

    static inline thread_local State state_{};
    static inline thread_local Guard guard_;
};

}  // namespace detail

template <typename T>
class NodePoolAllocator {
public:
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    // A thread keeps at most this many free nodes of one size.
    static constexpr size_t kMaxFree = detail::kMaxFreeNodes;

    NodePoolAllocator() noexcept = default;
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n == 1 && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return static_cast<T*>(Pool::Take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n == 1 && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            Pool::Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    // The free nodes of T's size that the calling thread holds.
    static size_t FreeCount() { return Pool::FreeCount(); }

    template <typename U>
    bool operator==(const NodePoolAllocator<U>&) const noexcept {
        return true;
    }

private:
    using Pool = detail::NodeFreeList<(sizeof(T) < sizeof(void*) ? sizeof(void*) : sizeof(T))>;
};

}  // namespace tal
