#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/IntegerKeyMap.h"

namespace {

// Runs the same random adds, look-ups and erases on the map and on std::map
// and compares them after every step; keys come from a pool small enough that
// probe runs collide, wrap round the table's end and are cut by erases.
template <typename Key, tal::KeySpread Spread = tal::KeySpread::Scattered>
void CompareWithReference(const std::vector<Key>& pool, int steps, uint32_t seed) {
    tal::IntegerKeyMap<Key, int, Spread> map;
    std::map<Key, int> reference;
    std::mt19937 rng(seed);
    for (int step = 0; step < steps; ++step) {
        const Key key = pool[rng() % pool.size()];
        const unsigned op = rng() % 8;
        if (op < 3) {
            const auto [value, made] = map.Emplace(key);
            ASSERT_EQ(made, reference.count(key) == 0) << "step " << step;
            *value = step;
            reference[key] = step;
        } else if (op < 6) {
            ASSERT_EQ(map.Erase(key), reference.erase(key) == 1) << "step " << step;
        } else if (op == 6) {
            map[key] += 1;
            reference[key] += 1;
        } else if (rng() % 64 == 0) {
            map.Clear();
            reference.clear();
        }
        ASSERT_EQ(map.Size(), reference.size());
        for (const Key k : pool) {
            const int* found = map.Find(k);
            const auto it = reference.find(k);
            ASSERT_EQ(found != nullptr, it != reference.end()) << "step " << step;
            if (found) {
                ASSERT_EQ(*found, it->second) << "step " << step;
            }
        }
    }
    std::map<Key, int> visited;
    map.ForEach([&](Key k, int v) { EXPECT_TRUE(visited.emplace(k, v).second); });
    EXPECT_EQ(visited, reference);
}

TEST(IntegerKeyMapTest, AgreesWithAnOrderedMapUnderRandomAddsAndErases) {
    std::vector<uint64_t> serials;  // a counter's values, as object serials are
    for (uint64_t s = 1; s <= 40; ++s) serials.push_back(s);
    std::vector<uint64_t> farSerials;  // beyond 32 bits
    for (uint64_t s = 0; s < 40; ++s) farSerials.push_back((s << 35) + 7);
    std::vector<uint32_t> ids = {0, 1, 2, 3, 0xFFFFFFFFu, 0x80000000u, 150000, 150001, 2000000, 7};
    std::vector<int> cells(24);
    std::vector<int*> pointers;  // aligned addresses, low bits always zero
    for (int& c : cells) pointers.push_back(&c);

    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        CompareWithReference(serials, 3000, seed);
        CompareWithReference(farSerials, 3000, seed);
        CompareWithReference(ids, 2000, seed);
        CompareWithReference(pointers, 3000, seed);
        CompareWithReference<uint64_t, tal::KeySpread::InRuns>(serials, 3000, seed);
        CompareWithReference<uint64_t, tal::KeySpread::InRuns>(farSerials, 3000, seed);
        CompareWithReference<uint32_t, tal::KeySpread::InRuns>(ids, 2000, seed);
    }
}

// The pattern the serial index lives with: a few hundred old entries that
// stay, and a counter's new keys coming and going a little later in the
// order they came, past the table's end again and again.
TEST(IntegerKeyMapTest, KeysInRunsKeepOldEntriesUnderASlidingWindowOfNewOnes) {
    tal::IntegerKeyMap<uint64_t, uint64_t, tal::KeySpread::InRuns> map;
    std::map<uint64_t, uint64_t> reference;
    std::mt19937 rng(7);
    for (uint64_t s = 1; s <= 300; ++s) map[s] = reference[s] = s * 3;
    uint64_t next = 301;
    for (int step = 0; step < 20000; ++step) {
        for (unsigned n = rng() % 6; n > 0; --n, ++next) map[next] = reference[next] = next * 3;
        // The oldest new keys go, now and then one out of turn.
        while (reference.size() > 300 + 2500) {
            auto oldest = reference.upper_bound(300);
            if (rng() % 4 == 0 && std::next(oldest) != reference.end()) ++oldest;
            ASSERT_TRUE(map.Erase(oldest->first)) << oldest->first;
            reference.erase(oldest);
        }
        if (step % 500 == 0) {
            ASSERT_EQ(map.Size(), reference.size());
            for (const auto& [key, value] : reference) {
                const uint64_t* found = map.Find(key);
                ASSERT_NE(found, nullptr) << key;
                ASSERT_EQ(*found, value);
            }
            ASSERT_EQ(map.Find(next), nullptr);
            ASSERT_EQ(map.Find(next - 2800), nullptr) << "an erased key is still found";
        }
    }
}

template <tal::KeySpread Spread>
void KeepEveryEntryThroughGrowthAndManyErases() {
    tal::IntegerKeyMap<uint64_t, std::string, Spread> map;
    for (uint64_t s = 1; s <= 5000; ++s) map[s] = std::to_string(s);
    for (uint64_t s = 1; s <= 5000; s += 2) ASSERT_TRUE(map.Erase(s));
    EXPECT_FALSE(map.Erase(1));
    ASSERT_EQ(map.Size(), 2500u);
    for (uint64_t s = 1; s <= 5000; ++s) {
        const std::string* found = map.Find(s);
        if (s % 2) {
            EXPECT_EQ(found, nullptr) << s;
        } else {
            ASSERT_NE(found, nullptr) << s;
            EXPECT_EQ(*found, std::to_string(s));
        }
    }
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find(2), nullptr);
    map[2] = "again";
    EXPECT_EQ(*map.Find(2), "again");
}

TEST(IntegerKeyMapTest, KeepsEveryEntryThroughGrowthAndManyErases) {
    KeepEveryEntryThroughGrowthAndManyErases<tal::KeySpread::Scattered>();
    KeepEveryEntryThroughGrowthAndManyErases<tal::KeySpread::InRuns>();
}

}  // namespace
