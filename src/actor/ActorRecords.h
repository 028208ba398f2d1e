#pragma once
// The records the appear and move messages carry (the packet handlers fill
// them and pass their address in the message's first parameter), and the
// hit record of the delayed hit messages. Words are 32-bit, signed unless
// said otherwise; the handler only reads them during the call.
#include <array>
#include <cstdint>

// Message 0: 0 start time (server clock, unsigned), 1-2 source cell,
// 3-4 source sixteenths (8 = centre), 5-6 destination cell.
struct MoveRecord {
    std::array<int32_t, 7> words{};
};

// Messages 3 and 4: 0 gid, 1 job, 2 sex, 3-4 cell, 5 direction, 6 move
// speed, 7-9 appear words, 13 replay posture, 14 body state, 15 health
// state, 16 option bits, 17 appear word, 24-25 emblem, 26-27 extra look,
// 29 appear word of object types 8 to 10. Player characters also read 9-12
// and 18-23 (looks), 28-30 (robe, extra word, costume; newer form).
struct StandRecord {
    std::array<int32_t, 31> words{};
};

// Messages 5, 6, 122 and 123: 0 gid, 1 job, 2 sex, 3 start time, 4-5 source
// cell, 6-7 source sixteenths, 8-9 destination cell, 10 move speed, 11 appear
// word, 15 body state, 16 health state, 17 option bits, 18 appear word,
// 25-26 emblem, 27-28 extra look, 30 appear word of object types 8 to 10.
// Player characters also read 11-14 and 19-23 (looks), 29-31 (robe, extra
// word, costume; newer form).
struct WalkRecord {
    std::array<int32_t, 32> words{};
};

// Message 43: body state, option bits, health state, appear word.
struct StateWordsRecord {
    std::array<int32_t, 4> words{};
};

// A hit shown on a target, delivered at its due time.
struct HitRecord {
    uint32_t targetGid = 0;
    int32_t message = 0;
    int32_t amount = 0;
    uint32_t dueTime = 0;  // local clock
    uint32_t sourceGid = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t effectId = -1;
    int32_t effectId2 = -1;  // or a marker
    int32_t amount2 = 0;
    float hurtFactor = 1.0f;
    int32_t blueNumber = 0;
};

// Message 11, an attack or posture action: 1 damage (all hits), 2 off-hand
// damage, 3 action type 0..13, 4 target id, 6 hit count, 7-8 hit cell,
// 9 attack motion ms, 10 hurt motion ms, first byte of 11 the blue flag.
struct ActionRecord {
    std::array<int32_t, 12> words{};
};

// Message 37, a skill hit: 0 skill id, 1 damage, 2 hit type 0..14, 3 target
// id, 5 level, 6 hit count, 7-8 hit cell, 9 attack motion ms, 10 hurt ms.
struct SkillHitRecord {
    std::array<int32_t, 11> words{};
};

// The interval of the hits of a multi-hit (ms), and the longest attack
// motion time an attack speed takes (ms).
extern int g_multiHitInterval;
extern int g_attackMotionLimit;

// Message 38, a skill cast on a ground cell: 0 skill id, 2-3 the cell,
// 4 the level.
struct GroundSkillRecord {
    std::array<int32_t, 5> words{};
};

// The record whose address a message's first parameter carries.
template <typename Record>
const Record* RecordOf(int64_t p1) {
    return reinterpret_cast<const Record*>(static_cast<intptr_t>(p1));
}
