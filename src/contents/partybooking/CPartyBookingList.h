#pragma once
// The party booking board as the client keeps it: the region and map names
// the data scripts define, the display rows of the advertisements the server
// sent (the current search's, and those announced while it was still paging),
// the last search and the alarm for new advertisements. One object for the
// whole run; main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class CLuaMgr;

namespace tal {
class ByteReader;
}

// One advertisement as the server sends it (48 bytes).
struct PartyBookingEntry {
    static constexpr size_t kBytes = 48;
    static constexpr int kJobSlots = 6;

    int32_t id = 0;
    std::string leaderName;  // at most 24 bytes, ends at the first zero
    int32_t registeredAt = 0;  // seconds since 1970 (UTC)
    int16_t level = 0;
    uint8_t mapIndex = 0;
    int8_t region = 0;
    std::array<int16_t, kJobSlots> jobs{-1, -1, -1, -1, -1, -1};

    // The two bytes of map index and region as one signed 16-bit value.
    int16_t MapKey() const { return static_cast<int16_t>(mapIndex | (static_cast<uint8_t>(region) << 8)); }
    // False (the reader failed) when fewer than 48 bytes remain.
    static bool Read(tal::ByteReader& reader, PartyBookingEntry& entry);
    std::vector<uint8_t> Bytes() const;
};

struct PartyBookingRow {
    std::string timeText;
    std::string leaderName;
    std::string levelText;
    std::string placeText;
    std::string jobText;
    std::string whisperName;
    uint8_t isMoreRow = 0;
};

// What the open list window lends the board: its filter and its alarm.
class PartyBookingListView {
public:
    virtual ~PartyBookingListView() = default;
    virtual bool MatchesSearch(const PartyBookingEntry& entry) = 0;
    virtual void PlayAlarm() = 0;
};

class CPartyBookingList {
public:
    static constexpr const char* kAlarmWave = "party_alarm.wav";
    static constexpr uint32_t kAlarmColour = 0xFFFF00;
    static constexpr int kAlarmMessage = 1753;
    static constexpr int kAlarmChatKind = 14;
    // A script that never says "no more" cannot hold start-up: region
    // numbers fit the advertisement's signed byte, map indices its unsigned one.
    static constexpr int kMaxLuaRegion = 128;
    static constexpr int kMaxMapsPerRegion = 256;
    static constexpr int kPendingStep = 11;
    static constexpr size_t kJobTextLimit = 254;

    static CPartyBookingList& GetInstance();

    CPartyBookingList() = default;
    void Reset();
    // Region names and map lists from the scripts' query functions; the
    // first call that fails ends its walk.
    void LoadMapList(CLuaMgr& lua);
    bool BuildRow(const PartyBookingEntry& entry, PartyBookingRow& row) const;
    void AddEntries(std::span<const PartyBookingEntry> entries, uint8_t more);
    bool TransferPending();
    void OnEntryAdded(const PartyBookingEntry& entry);
    void UpdateEntryJobs(int32_t id, const std::array<int16_t, PartyBookingEntry::kJobSlots>& jobs);
    void RemoveEntry(int32_t id);
    void EraseRows(int32_t key);
    void ClearLists();
    void SetSearch(int level, int mapKey, int job);
    // The stored criteria (a criterion of 0 or less takes everything).
    bool PassesStoredSearch(const PartyBookingEntry& entry) const;
    // The open list window, or null while it is closed.
    void SetListView(PartyBookingListView* view) { listView_ = view; }
    PartyBookingListView* GetListView() const { return listView_; }
    // The chat line and the sound of a new advertisement.
    static void SoundAlarm();
    // The highest base level of the player's job: the top of every level range.
    static int MaxBaseLevel();
    static std::string JobWord(int code);
    // The words of the six codes joined by commas, at most 254 bytes.
    static std::string JobText(const std::array<int16_t, PartyBookingEntry::kJobSlots>& jobs);

    int32_t seekWindowOpen = 0;
    uint8_t alarmOn = 0;
    uint8_t listReceived = 0;
    std::vector<std::string> regionNames;
    std::map<int, std::vector<std::string>> mapLists;  // by Lua region number
    std::map<int32_t, PartyBookingRow> shownRows;
    std::map<int32_t, PartyBookingRow> pendingRows;
    uint8_t morePending = 1;
    int32_t lastEntryId = -1;
    int32_t searchLevel = -1;
    int32_t searchMap = -1;
    int32_t searchJob = -1;
    // The level the registration window last accepted (the recruiting
    // window's title) and the time its registration was accepted.
    int32_t bookingLevel = 0;
    uint32_t registeredTick = 0;

private:
    PartyBookingListView* listView_ = nullptr;
};
