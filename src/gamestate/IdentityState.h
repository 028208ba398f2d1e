#pragma once
// The account and character identity and the status words, written by the
// login mode and the packet handlers and read by nearly every subsystem.
#include <array>
#include <cstdint>

// Status parameters are numbered by the server's status notices.
inline constexpr int kStatusParamCount = 64;

// The block of five words and five 48-byte records that the packet handlers
// keep beside the weight; its users give it its meaning.
struct StatusRecordBlock {
    std::array<int32_t, 5> words{};
    std::array<std::array<uint8_t, 48>, 5> records{};
};

// The name the rename window asked for, kept until the server answers.
struct PendingRename {
    uint32_t charId = 0;
    std::array<char, 24> name{};  // zero-padded
};

struct IdentityState {
    uint8_t flag = 0;
    int32_t word = 0;
    int32_t optionWord = 0;
    uint32_t accountId = 0;
    uint32_t characterId = 0;
    int32_t word2 = 0;
    float statusFloat = 0.0f;
    int32_t job = 0;
    // The status words that the status-change notices write.
    std::array<int32_t, 2> statusPair{};
    std::array<int32_t, 2> notifiedPair{};  // compared by the status window refresh
    std::array<int32_t, 2> limitWords{};
    // Basic status parameters 13 to 18, in parameter order.
    std::array<int32_t, 6> statusBonus{};
    std::array<int32_t, 6> statusBase{};
    std::array<int32_t, 6> statusSent{};  // sent beside each base value
    int32_t ammunitionIndex = 0;
    int32_t money = 0;
    int64_t bankBalance = 0;  // the account's bank, as its last reply told
    // The cash-point shop's balances, as its goods list told them.
    int32_t cashPoints = 0;
    int32_t freeCashPoints = 0;
    int32_t partnerPortalFlag = 0;  // 1: the account logs in through a partner portal
    int32_t shiftState = 0;
    uint32_t startClockStamp = 0;

    // The status words of the status notices by parameter number. The basic
    // stats (13 to 18) and the money (20) have their fields above, the four
    // experience values (1, 2, 22, 23) are 64-bit and have theirs below.
    std::array<int32_t, kStatusParamCount> statusParams{};
    int64_t baseExp = 0;       // parameter 1
    int64_t jobExp = 0;        // parameter 2
    int64_t baseExpNext = 0;   // parameter 22
    int64_t jobExpNext = 0;    // parameter 23
    int32_t guildSkillPoints = 0;  // the guild skill list notice; the guild skill window shows it
    std::array<int32_t, 2> skillListValues{};  // the skill list window reads them
    int32_t lookUpdateValue = 0;  // the player object's look update reads it
    StatusRecordBlock recordBlock;
    int32_t lastFoundActor = 0;  // stored by the last actor lookup of the game state
    // Non-zero: some jobs are drawn in their mounted form.
    int32_t mountValue = 0;
    uint8_t side = 0;  // compared with the side byte of other actors
    int32_t partnerId = 0;  // non-zero when the character has a partner
    // The inventory holds this many items more than 100.
    int32_t inventoryExpansion = 0;
    PendingRename pendingRename;
};
