#pragma once
// What the storage windows keep in the game state so that it outlives them:
// the guild-storage mode and its two answers, and the chosen sort order.
#include <array>
#include <cstdint>

struct StorageFlags {
    static constexpr int kSortDefault = 0;
    static constexpr int kSortAscending = 1;
    static constexpr int kSortDescending = 2;

    int32_t guildStorageMode = 0;   // the open storage is the guild's
    int32_t guildStorageBusy = 0;   // 1: another member is using it
    int32_t guildStorageRight = 0;  // 0: the character may not use it
    std::array<uint8_t, 3> sortMode{1, 0, 0};  // one-hot: default, ascending, descending

    // The first set byte; the default order when none is.
    int SortMode() const {
        for (int i = 0; i < 3; ++i)
            if (sortMode[static_cast<size_t>(i)]) return i;
        return kSortDefault;
    }
    void SetSortMode(int mode) {
        for (int i = 0; i < 3; ++i) sortMode[static_cast<size_t>(i)] = i == mode ? 1 : 0;
    }
};
