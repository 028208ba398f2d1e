#pragma once
// Prints a received ranking table into the chat window once every name in it
// is known, or when the time-out has passed.
#include "foundation/CSchedule.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CShowRankingScheduler : public CSchedule {
public:
    static constexpr size_t kBlockSize = 88;

    CShowRankingScheduler(int32_t startTime, int32_t interval, int32_t repeatMode);

    // Copies the ranking packet (88 bytes: u16 packet id, i16 kind, ten i32
    // character ids, ten i32 points, i32 own points); a shorter one is
    // zero-filled.
    void SetRanking(std::span<const uint8_t> block);
    void AddNamelessId(int32_t characterId);
    void Print();

    void Execute(int32_t now) override;

    std::array<uint8_t, kBlockSize> ranking{};
    int32_t timeout = 0;
    std::vector<int32_t> namelessIds;

private:
    // The rank's name as the check sees it; `missing` when the cache has none yet.
    std::string RankName(int32_t characterId, bool& missing);
};
