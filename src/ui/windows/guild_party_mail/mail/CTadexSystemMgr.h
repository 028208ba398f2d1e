#pragma once
// The mail manager: three mail boxes of mail records by 64-bit mail id, the
// list-complete flag, the box and mail being read, and the notice value that
// status 824 sets. The mail packets fill it; the mail windows read it.
// Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

// One mail as the boxes keep it.
struct MailRecord {
    static constexpr int kMaxItems = 5;
    static constexpr int kItemRecordSize = 59;

    uint64_t mailId = 0;
    uint8_t flag1 = 0;  // 1 once the mail was read in full
    uint8_t flag2 = 0;  // the server's bits: 4 items attached, 2 money attached
    std::string sender;  // always the 24 received bytes, zeros included
    int32_t value = 0;
    int32_t expiryTime = 0;  // local calendar seconds
    std::string title;
    std::string text;
    uint8_t itemCount = 0;
    std::array<uint8_t, kMaxItems * kItemRecordSize> items{};  // the raw item records
    uint16_t itemSpare = 0;
    uint8_t spare = 0;
    uint32_t moneyLow = 0;
    uint32_t moneyHigh = 0;
    int32_t readMark = 0;
    int32_t lastWord = 0;
};

class CTadexSystemMgr {
public:
    static constexpr int kBoxCount = 3;
    using MailBox = std::map<uint64_t, MailRecord>;

    static CTadexSystemMgr& GetInstance();

    // The id of the low and high words; boxes order by the high word first.
    static uint64_t MailId(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(high) << 32) | low; }
    static bool IsBoxType(int type) { return type >= 0 && type < kBoxCount; }

    // Null for a box type outside 0..2.
    MailBox* Box(int type) { return IsBoxType(type) ? &boxes_[static_cast<size_t>(type)] : nullptr; }
    // Null when the box does not hold the id.
    MailRecord* Find(int type, uint64_t mailId);
    // An id already in the box keeps the stored mail; false then, and for a
    // box type outside 0..2.
    bool Insert(int type, const MailRecord& mail);
    void ClearBox(int type);
    // Every box emptied, the flags and the current mail forgotten.
    void Clear();

    bool listComplete = false;
    uint8_t currentBoxType = 0;
    uint64_t currentMailId = 0;
    int32_t noticeValue = 0;
    // The receiver the compose window shows: the checked character, or the
    // name it was opened for (character id 0).
    struct Receiver {
        uint32_t characterId = 0;
        uint16_t job = 0;
        uint16_t level = 0;
        std::string name;
    };
    Receiver receiver;

private:
    std::array<MailBox, kBoxCount> boxes_;
};
