#pragma once
// A hash map from an integer or pointer key to a small value, for the indexes
// that are looked up many times a frame (objects by serial, actors by id).
// Open addressing with linear probing in a power-of-two table: a look-up is
// one multiply and a shift where a node map would divide by a prime, and an
// entry costs no heap node. Erasing shifts the following entries back, so the
// table never fills with tombstones.
//
// A pointer from Find or Emplace stays valid only until the next Emplace or
// Erase on the same map. ForEach visits entries in no meaningful order.
//
// Keys handed out by a counter (serials) are mostly used near others made
// at the same time; KeySpread::InRuns keeps each run of eight consecutive
// keys in consecutive slots, so that they share cache lines, and spreads
// the runs as the default spreads single keys.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace tal {

enum class KeySpread { Scattered, InRuns };

template <typename Key, typename Value, KeySpread Spread = KeySpread::Scattered>
class IntegerKeyMap {
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>);

public:
    Value* Find(Key key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    const Value* Find(Key key) const {
        if (size_ == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    bool Contains(Key key) const { return Find(key) != nullptr; }
    // Asks for the memory a look-up of key starts at, ahead of the look-up.
    // Inlined by force: a call that only prefetches looks to the compiler
    // like one without effects, and it drops it.
    [[gnu::always_inline]] void Prefetch(Key key) const {
        if (size_ != 0) __builtin_prefetch(&slots_[Home(key)]);
    }

    // The value of key, made (value-initialised) when it was missing; the
    // flag is true when it was made.
    std::pair<Value*, bool> Emplace(Key key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        for (; slots_[i].used; i = (i + 1) & mask_)
            if (slots_[i].key == key) return {&slots_[i].value, false};
        slots_[i].used = true;
        slots_[i].key = key;
        slots_[i].value = Value{};
        ++size_;
        return {&slots_[i].value, true};
    }
    Value& operator[](Key key) { return *Emplace(key).first; }

    bool Erase(Key key) {
        if (size_ == 0) return false;
        size_t i = Home(key);
        for (; slots_[i].key != key || !slots_[i].used; i = (i + 1) & mask_)
            if (!slots_[i].used) return false;
        // Backward shift: an entry after the hole moves into it unless its
        // home lies cyclically after the hole (it would not be found there).
        for (size_t j = i;;) {
            j = (j + 1) & mask_;
            if (!slots_[j].used) break;
            const size_t home = Home(slots_[j].key);
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                slots_[i].key = slots_[j].key;
                slots_[i].value = std::move(slots_[j].value);
                i = j;
            }
        }
        slots_[i].used = false;
        slots_[i].value = Value{};
        --size_;
        return true;
    }

    // Keeps the table's size: the map fills again as it was.
    void Clear() {
        for (Slot& s : slots_) s = Slot{};
        size_ = 0;
    }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // f(key, value) for every entry; f must not add or erase.
    template <typename F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.used) f(s.key, s.value);
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    size_t Home(Key key) const {
        uint64_t bits;
        if constexpr (std::is_pointer_v<Key>)
            bits = reinterpret_cast<uintptr_t>(key);
        else
            bits = static_cast<uint64_t>(key);
        // Fibonacci hashing: the product's top bits mix every bit of the key,
        // so counters and aligned pointers spread as well as random keys.
        if constexpr (Spread == KeySpread::InRuns) {
            const size_t run = static_cast<size_t>(((bits >> 3) * 0x9E3779B97F4A7C15ull) >> shift_);
            return (run & ~size_t{7} & mask_) | (bits & 7 & mask_);
        }
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void Grow() {
        const size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        mask_ = capacity - 1;
        shift_ = 64 - std::countr_zero(capacity);
        size_ = 0;
        for (Slot& s : old)
            if (s.used) {
                size_t i = Home(s.key);
                while (slots_[i].used) i = (i + 1) & mask_;
                slots_[i] = std::move(s);
                ++size_;
            }
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace tal
