// The party booking board: display rows from advertisements, the region and
// map walks over the scripts (which must end), paging of the pending rows,
// and a new advertisement's filter and alarm with the list window open or closed.
#include "contents/partybooking/CPartyBookingList.h"

#include "SampleBookingScripts.h"
#include "foundation/ByteReader.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "foundation/UserNotice.h"
#include "ui/framework/UIWindowMgr.h"
#include "app/CMode.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace booking_list_test {

// Drives the booking board from Lua scripts and advertisement records through to the rows, alarms
// and chat lines it produces. The fixture loads sample regions and maps into the board first,
// because an advertisement becomes a row only when its place is found there. Rows then sit in a
// shown or a pending map keyed by advertisement id, and paging moves them from one to the other.
// FilterView plays an open list window, while WaveHost records the sounds made when none is
// attached. Host, notice handler and window manager are global state, so they are set and reset
// around their use.
class WaveHost : public tal::GameStateHost {
public:
    // The host registers itself globally for its own lifetime; clearing the pointer in the
    // destructor keeps later code from calling a destroyed object.
    WaveHost() { tal::SetGameStateHost(this); }
    ~WaveHost() override { tal::SetGameStateHost(nullptr); }
    void PlayWave(const std::string& name) override { waves.push_back(name); }
    std::vector<std::string> waves;
};

// Stands in for the list window: the board asks it whether an advertisement passes the search and
// tells it to sound the alarm. An entry exactly at minLevel passes.
class FilterView : public PartyBookingListView {
public:
    bool MatchesSearch(const PartyBookingEntry& entry) override { return entry.level >= minLevel; }
    void PlayAlarm() override { ++alarms; }
    int minLevel = 0;
    int alarms = 0;
};

class CPartyBookingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        // This 99 is the upper limit in the level texts: level 95 would reach 110 with the 15
        // added, but its row reads 95~99.
        GetGameState().m_clientTables.external.baseLevel = 99;
        // The handler captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed. Captions are kept so that a test can count the script error boxes.
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string&, int) {
            boxes.push_back(caption);
            return 1;
        });
        lua.Init();
    }
    void TearDown() override {
        tal::SetNoticeBoxHandler(nullptr);
        UIWindowMgr::ResetInstance();
    }
    void Run(const std::string& source) {
        // A failed assertion here returns from Run alone, not from the test that called it. The
        // message is read from the top of the Lua stack, which is why the stack is cleared only
        // afterwards.
        ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0) << lua_tostring(lua.GetState(), -1);
        lua_settop(lua.GetState(), 0);
    }
    // The sample's regions: 2 "Valdris Reach" (2 maps), 3 "Southern Wilds" (3 maps).
    void LoadSample() {
        Run(tal::tools::kSampleBookingConfig);
        Run(tal::tools::kSampleBookingFunctions);
        board.LoadMapList(lua);
    }
    // Builds a valid advertisement that tests then bend one field at a time. Job slots holding -1
    // are empty, so this one wants job 11 alone.
    static PartyBookingEntry Entry(int32_t id, int16_t level, int8_t region, uint8_t map) {
        PartyBookingEntry entry;
        entry.id = id;
        entry.leaderName = "Mirelda";
        entry.level = level;
        entry.region = region;
        entry.mapIndex = map;
        entry.jobs = {11, -1, -1, -1, -1, -1};
        return entry;
    }

    CLuaMgr lua;
    CPartyBookingList board;
    std::vector<std::string> boxes;
};

TEST_F(CPartyBookingListTest, TheSampleScriptsGiveRegionsAndMaps) {
    LoadSample();
    // Names are stored from index 0, but map lists are keyed by the script's region number, which
    // starts at 2.
    EXPECT_EQ(board.regionNames, (std::vector<std::string>{"Valdris Reach", "Southern Wilds"}));
    ASSERT_EQ(board.mapLists.size(), 2u);
    EXPECT_EQ(board.mapLists[2], (std::vector<std::string>{"valdris", "valdris_in"}));
    EXPECT_EQ(board.mapLists[3], (std::vector<std::string>{"sample", "sample_vale", "thornmere"}));
}

// The walks stop at the first failed call or missing name, and a script
// that never stops answering cannot hold start-up.
TEST_F(CPartyBookingListTest, TheRegionAndMapWalksEnd) {
    struct Case {
        const char* name;
        const char* script;
        size_t regions;
        size_t firstRegionMaps;
    };
    // Expected counts follow from where the walks start: regions at 2, maps at 1. A query failing
    // at 3 thus leaves one region, one that answers up to 4 leaves three, and an endless one is
    // stopped after region kMaxLuaRegion, giving kMaxLuaRegion - 1.
    const Case cases[] = {
        {"no functions", "", 0, 0},
        {"a region query that fails at 3",
         "function queryRegionInfo(r) if r == 3 then error('broken') end return r, 'Region ' .. r end\n"
         "function queryMapInfo(r, m) if m > 2 then return 0, 0, nil end return r, m, 'm' .. m, 0, 0, 0 end",
         1, 2},
        {"a map query that always fails",
         "function queryRegionInfo(r) if r > 4 then return 0, nil end return r, 'Region ' .. r end\n"
         "function queryMapInfo(r, m) error('broken') end",
         3, 0},
        {"answers without end",
         "function queryRegionInfo(r) return r, 'Region ' .. r end\n"
         "function queryMapInfo(r, m) return r, m, 'm', 0, 0, 0 end",
         static_cast<size_t>(CPartyBookingList::kMaxLuaRegion - 1), CPartyBookingList::kMaxMapsPerRegion},
    };
    for (const Case& c : cases) {
        // Each case needs its own Lua state, or functions defined by an earlier script would still
        // answer in a later one.
        CLuaMgr fresh;
        fresh.Init();
        ASSERT_EQ(luaL_dostring(fresh.GetState(), c.script), 0) << c.name;
        CPartyBookingList walked;
        walked.LoadMapList(fresh);
        EXPECT_EQ(walked.regionNames.size(), c.regions) << c.name;
        EXPECT_EQ(walked.mapLists.size(), c.regions) << c.name;
        if (c.regions > 0) EXPECT_EQ(walked.mapLists[2].size(), c.firstRegionMaps) << c.name;
    }
    // The five are one for the missing region function, one for the region query failing at 3, and
    // one for the map walk of each of the three regions in the third case.
    EXPECT_LE(boxes.size(), 5u) << "one box per failed walk at most";
}

TEST_F(CPartyBookingListTest, RowsOfAdvertisements) {
    LoadSample();
    struct Case {
        const char* name;
        PartyBookingEntry entry;
        bool ok;
        std::string level, place;
    };
    // A record's region r takes the r-th name and the maps under key r + 1, while its map index
    // counts from 0. Region 2 with map 2 therefore gives Southern Wilds and mapLists[3][2],
    // thornmere.
    PartyBookingEntry top = Entry(1, 95, 1, 1);
    PartyBookingEntry low = Entry(2, 5, 2, 2);
    const Case cases[] = {
        {"level near the top", top, true, "95~99", "Valdris Reach valdris_in"},
        {"a low level", low, true, "05~20", "Southern Wilds thornmere"},
        {"region 0 names the first region but has no maps", Entry(3, 10, 0, 0), false, "", ""},
        {"a map index equal to the map count", Entry(4, 10, 1, 2), false, "", ""},
        {"a region past the names", Entry(5, 10, 3, 0), false, "", ""},
        {"a negative region", Entry(6, 10, -1, 0), false, "", ""},
    };
    for (const Case& c : cases) {
        PartyBookingRow row;
        ASSERT_EQ(board.BuildRow(c.entry, row), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(row.levelText, c.level) << c.name;
        EXPECT_EQ(row.placeText, c.place) << c.name;
        EXPECT_EQ(row.leaderName, "Mirelda");
        EXPECT_EQ(row.whisperName, "Mirelda");
        // Nine characters are two digits each for hour and minute, the colon and four spaces, as
        // in " 13 : 07 ".
        EXPECT_EQ(row.timeText.size(), 9u) << c.name;
        EXPECT_EQ(row.isMoreRow, 0);
    }
    EXPECT_EQ(CPartyBookingList::JobText({5, -1, 2, -1, -1, -1}), MsgStr(1629) + "," + MsgStr(1713));
    EXPECT_EQ(CPartyBookingList::JobText({-1, -1, -1, -1, -1, -1}), "");
    // Only 4 and 63 have words here; the others are skipped without leaving an empty place between
    // commas.
    EXPECT_EQ(CPartyBookingList::JobText({0, 64, 32767, -5, 4, 63}), MsgStr(1715) + "," + MsgStr(1687))
        << "codes that name nothing are left out";
}

TEST_F(CPartyBookingListTest, PendingRowsMoveElevenAtATime) {
    PartyBookingRow row;
    for (int32_t id = 1; id <= 12; ++id) board.pendingRows[id] = row;
    // The result says whether rows still wait after the move. Of twelve, the eleven lowest ids go
    // first and id 12 remains, so the first call gives true and the second, which empties the map,
    // false.
    EXPECT_TRUE(board.TransferPending());
    EXPECT_EQ(board.shownRows.size(), 11u);
    EXPECT_EQ(board.pendingRows.size(), 1u);
    EXPECT_EQ(board.pendingRows.begin()->first, 12);
    EXPECT_FALSE(board.TransferPending());
    EXPECT_EQ(board.shownRows.size(), 12u);
    EXPECT_FALSE(board.TransferPending()) << "nothing waits";
}

TEST_F(CPartyBookingListTest, AReplyWithoutMorePagesShowsWaitingRowsAndAMoreRowWhileSomeWait) {
    LoadSample();
    PartyBookingRow waiting;
    // Of these 25 rows, ids 100 to 110 move to the shown map and 14 stay behind, which is what
    // forces the more row although the reply itself reports no further page.
    for (int32_t id = 100; id < 125; ++id) board.pendingRows[id] = waiting;
    const std::vector<PartyBookingEntry> page = {Entry(7, 30, 1, 0), Entry(9, 30, 2, 1)};
    board.AddEntries(page, 0);
    EXPECT_EQ(board.morePending, 0);
    EXPECT_EQ(board.lastEntryId, 9);
    // The first added advertisement moves eleven waiting rows; with rows
    // still waiting the reply counts as having more.
    EXPECT_EQ(board.pendingRows.size(), 14u);
    EXPECT_EQ(board.shownRows.count(110), 1u);
    ASSERT_TRUE(board.shownRows.count(10));
    EXPECT_EQ(board.shownRows[10].isMoreRow, 1) << "the more row under the last id + 1";

    CPartyBookingList last;
    last.regionNames = board.regionNames;
    last.mapLists = board.mapLists;
    last.AddEntries(page, 1);
    EXPECT_EQ(last.shownRows.size(), 3u);
    // The more row sits at key 10, one above the last id 9, so it sorts behind the rows of this
    // page.
    EXPECT_EQ(last.shownRows.rbegin()->second.isMoreRow, 1) << "the server has more";
    // Clearing drops the rows but keeps region names and maps, since the same page makes rows
    // again right after.
    last.ClearLists();
    last.AddEntries(page, 0);
    EXPECT_EQ(last.shownRows.size(), 2u) << "no more row when nothing is left";
}

TEST_F(CPartyBookingListTest, ANewAdvertisementWithTheListOpen) {
    LoadSample();
    FilterView view;
    view.minLevel = 20;
    board.SetListView(&view);
    // While a search is still paging, a new advertisement goes to the pending map instead of the
    // shown one, yet the alarm sounds at once.
    board.morePending = 1;
    board.OnEntryAdded(Entry(5, 30, 1, 0));
    EXPECT_EQ(board.pendingRows.size(), 1u) << "waits while the search pages";
    EXPECT_EQ(view.alarms, 1);
    board.morePending = 0;
    board.OnEntryAdded(Entry(6, 30, 1, 0));
    EXPECT_EQ(board.shownRows.count(6), 1u);
    EXPECT_EQ(view.alarms, 2);
    board.OnEntryAdded(Entry(8, 10, 1, 0));
    EXPECT_EQ(board.shownRows.count(8), 0u) << "refused by the window's filter";
    EXPECT_EQ(view.alarms, 2);
    // The view is a local object and the board outlives it, so it must be detached before the test
    // ends.
    board.SetListView(nullptr);
}

TEST_F(CPartyBookingListTest, TheAlarmWithTheListClosedSoundsOnlyWhenOnAndMatching) {
    LoadSample();
    WaveHost host;
    struct Case {
        const char* name;
        uint8_t alarm, received;
        int level, map, job;
        PartyBookingEntry entry;
        bool sounds;
    };
    PartyBookingEntry knight = Entry(1, 30, 1, 1);  // map key 0x0101, job 11
    // A search value of 0 matches anything. A level L takes advertisements from L to L + 15, so 16
    // reaches 31 and takes level 30, but 14 stops at 29. Before any list was received the search
    // is not applied, which is why level 60 still sounds.
    const Case cases[] = {
        {"alarm off", 0, 1, 0, 0, 0, knight, false},
        {"no search yet: everything", 1, 0, 60, 0, 0, knight, true},
        {"level 30 takes 30", 1, 1, 30, 0, 0, knight, true},
        {"level 16 takes up to 31", 1, 1, 16, 0, 0, knight, true},
        {"level 14 stops at 29", 1, 1, 14, 0, 0, knight, false},
        {"level 31 starts above", 1, 1, 31, 0, 0, knight, false},
        {"the same map", 1, 1, 0, 0x0101, 0, knight, true},
        {"another map", 1, 1, 0, 0x0102, 0, knight, false},
        {"a wanted job", 1, 1, 0, 0, 11, knight, true},
        {"a job not wanted", 1, 1, 0, 0, 12, knight, false},
    };
    for (const Case& c : cases) {
        host.waves.clear();
        // Taking the lines empties the queue, so the count after the call belongs to this case
        // alone.
        UIWindowMgr::GetInstance().TakePendingChatLines();
        board.alarmOn = c.alarm;
        board.listReceived = c.received;
        board.SetSearch(c.level, c.map, c.job);
        board.OnEntryAdded(c.entry);
        EXPECT_EQ(host.waves.size(), c.sounds ? 1u : 0u) << c.name;
        const auto lines = UIWindowMgr::GetInstance().TakePendingChatLines();
        ASSERT_EQ(lines.size(), c.sounds ? 1u : 0u) << c.name;
        if (c.sounds) {
            EXPECT_EQ(host.waves[0], "party_alarm.wav");
            EXPECT_EQ(lines[0].text, MsgStr(1753));
            EXPECT_EQ(lines[0].colour, 0xFFFF00u);
        }
        EXPECT_TRUE(board.shownRows.empty()) << "a closed list files nothing";
    }
}

TEST_F(CPartyBookingListTest, ChangedAndWithdrawnAdvertisements) {
    LoadSample();
    board.AddEntries(std::vector<PartyBookingEntry>{Entry(3, 30, 1, 0)}, 0);
    board.pendingRows[8] = PartyBookingRow{};
    // Id 3 is shown and id 8 still waits; changes and removals have to find a row in either map.
    board.UpdateEntryJobs(3, {1, 2, -1, -1, -1, -1});
    EXPECT_EQ(board.shownRows[3].jobText, MsgStr(1712) + "," + MsgStr(1713));
    board.UpdateEntryJobs(8, {5, -1, -1, -1, -1, -1});
    EXPECT_EQ(board.pendingRows[8].jobText, MsgStr(1629));
    // An unknown id must not create a row, as plain indexing into the map would do.
    board.UpdateEntryJobs(99, {5, -1, -1, -1, -1, -1});
    EXPECT_EQ(board.shownRows.size() + board.pendingRows.size(), 2u) << "an unknown id changes nothing";
    board.RemoveEntry(3);
    board.RemoveEntry(8);
    EXPECT_TRUE(board.shownRows.empty());
    EXPECT_TRUE(board.pendingRows.empty());
}

TEST_F(CPartyBookingListTest, AdvertisementRecordsReadWholeOrNotAtAll) {
    PartyBookingEntry entry = Entry(42, 77, 2, 1);
    entry.leaderName = std::string(24, 'x');  // fills its field without a zero
    entry.registeredAt = 1700000000;
    entry.jobs = {1, 11, 63, -1, -1, -1};
    const std::vector<uint8_t> bytes = entry.Bytes();
    ASSERT_EQ(bytes.size(), PartyBookingEntry::kBytes);
    // Each shortened length must make the read fail as a whole, including cuts that fall inside a
    // field.
    for (size_t cut = 0; cut < bytes.size(); cut += 5) {
        tal::ByteReader reader(bytes.data(), cut);
        PartyBookingEntry read;
        EXPECT_FALSE(PartyBookingEntry::Read(reader, read)) << cut;
    }
    tal::ByteReader reader(bytes.data(), bytes.size());
    PartyBookingEntry read;
    ASSERT_TRUE(PartyBookingEntry::Read(reader, read));
    EXPECT_EQ(read.id, 42);
    EXPECT_EQ(read.leaderName, std::string(24, 'x'));
    EXPECT_EQ(read.registeredAt, 1700000000);
    EXPECT_EQ(read.level, 77);
    // The key holds the region in the high byte and the map index in the low one: region 2, map 1
    // is 0x0201.
    EXPECT_EQ(read.MapKey(), 0x0201);
    EXPECT_EQ(read.jobs, entry.jobs);
}

// Records as a hostile server may send them: places no script named make no
// row, extreme numbers make whole rows, and the highest id leaves no key for
// the more row without wrapping to the lowest.
TEST_F(CPartyBookingListTest, HostileAdvertisementsMakeWholeRowsOrNone) {
    LoadSample();
    struct Case {
        const char* name;
        int32_t id;
        int16_t level;
        int8_t region;
        uint8_t map;
        int32_t registeredAt;
        std::string leader;
        std::array<int16_t, 6> jobs;
        bool shown;
        std::string levelText;
    };
    const std::array<int16_t, 6> knight{11, -1, -1, -1, -1, -1};
    // The level range has to be worked out wider than 16 bits: -32768 + 15 gives -32753, and 32767
    // + 15 must not wrap before it is limited to 99. Three of the ten cases name an unknown place
    // and give no row.
    const Case cases[] = {
        {"the highest region", 1, 30, 127, 0, 0, "Mirelda", knight, false, ""},
        {"the lowest region", 2, 30, -128, 0, 0, "Mirelda", knight, false, ""},
        {"the highest map index", 3, 30, 1, 255, 0, "Mirelda", knight, false, ""},
        {"the lowest level", 4, -32768, 1, 0, 0, "Mirelda", knight, true, "-32768~-32753"},
        {"the highest level", 5, 32767, 1, 0, 0, "Mirelda", knight, true, "32767~99"},
        {"the earliest time", 6, 30, 1, 0, INT32_MIN, "Mirelda", knight, true, "30~45"},
        {"a name filling its field", 7, 30, 2, 2, INT32_MAX, std::string(24, '\xB0'), knight, true, "30~45"},
        {"codes that name nothing", 8, 30, 2, 0, 0, "Mirelda", {0, 64, 32767, -32768, -1, 0}, true, "30~45"},
        {"the lowest id", INT32_MIN, 30, 1, 1, 0, "Mirelda", knight, true, "30~45"},
        {"the highest id", INT32_MAX, 30, 1, 1, 0, "Mirelda", knight, true, "30~45"},
    };
    std::vector<PartyBookingEntry> entries;
    for (const Case& c : cases) {
        PartyBookingEntry entry = Entry(c.id, c.level, c.region, c.map);
        entry.registeredAt = c.registeredAt;
        entry.leaderName = c.leader;
        entry.jobs = c.jobs;
        // Through the bytes, as the packets bring them.
        const std::vector<uint8_t> bytes = entry.Bytes();
        tal::ByteReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(PartyBookingEntry::Read(reader, entries.emplace_back())) << c.name;
    }
    // The duplicate makes no new row, but as the last record it still sets lastEntryId to 4, and
    // so decides that the more row would want key 5.
    entries.push_back(Entry(4, 60, 2, 0));  // a repeated id keeps the first row
    board.AddEntries(entries, 1);
    for (const Case& c : cases) {
        ASSERT_EQ(board.shownRows.count(c.id), c.shown ? 1u : 0u) << c.name;
        if (!c.shown) continue;
        const PartyBookingRow& row = board.shownRows[c.id];
        EXPECT_EQ(row.levelText, c.levelText) << c.name;
        EXPECT_EQ(row.leaderName, c.leader) << c.name;
        EXPECT_EQ(row.timeText.size(), 9u) << c.name;
        EXPECT_FALSE(row.placeText.empty()) << c.name;
    }
    EXPECT_EQ(board.shownRows[8].jobText, "");
    EXPECT_EQ(board.shownRows[4].placeText, "Valdris Reach valdris");
    EXPECT_EQ(board.lastEntryId, 4);
    EXPECT_EQ(board.shownRows.size(), 7u) << "the more row's key, 5, is taken: no more row";
    EXPECT_EQ(board.shownRows[5].isMoreRow, 0);

    // With INT32_MAX as the last id, last id + 1 does not exist in 32 bits, so the more row is
    // left out even though the server reports more.
    CPartyBookingList top;
    top.regionNames = board.regionNames;
    top.mapLists = board.mapLists;
    top.AddEntries(std::vector<PartyBookingEntry>{Entry(INT32_MAX, 30, 1, 1)}, 1);
    EXPECT_EQ(top.shownRows.size(), 1u) << "no key above the highest id";
    EXPECT_EQ(top.shownRows.begin()->second.isMoreRow, 0);
    EXPECT_EQ(top.lastEntryId, INT32_MAX);
}

// Job words too long for the window's 254 bytes are cut between characters.
TEST_F(CPartyBookingListTest, ALongJobTextKeepsWholeCharacters) {
    SetServiceCodePage(949);
    // Reads the bare word before a tag source is set; its length of 6 is what the byte counts
    // below rest on.
    const std::string word = GetMsgStringEntry(1629);
    ASSERT_EQ(word.size(), 6u) << "three double-byte characters";
    // Six tagged words of 42 bytes and five commas: 257 bytes, with byte 253
    // the lead byte of the last word's first character.
    const std::string tag(36, 't');
    // With this source set, each job word comes out with the 36-byte tag in front, which brings
    // the text over the limit.
    SetMsgCharsetTagSource([tag] { return tag; });
    const std::string text = CPartyBookingList::JobText({5, 5, 5, 5, 5, 5});
    SetMsgCharsetTagSource(nullptr);
    std::string want;
    for (int i = 0; i < 5; ++i) want += tag + word + ",";
    // Five words with commas fill 215 bytes and the last tag ends at 251. One double-byte
    // character fits up to 253; the next would need byte 255, so the text stops one byte short of
    // 254.
    want += tag + word.substr(0, 2);
    EXPECT_EQ(text, want);
    EXPECT_EQ(text.size(), 253u);
}

// The registration time shows as the local hour and minute.
TEST_F(CPartyBookingListTest, TheTimeTextIsTheLocalHourAndMinute) {
    LoadSample();
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may change or free the storage that getenv pointed into.
    const std::string before = saved ? saved : "";
    setenv("TZ", "UTC0", 1);  // POSIX forms: no zone files needed
    tzset();
    const struct {
        int32_t registeredAt;
        const char* text;
    } cases[] = {
        {0, " 00 : 00 "},
        {13 * 3600 + 7 * 60 + 59, " 13 : 07 "},
        {86400 - 60, " 23 : 59 "},
    };
    for (const auto& c : cases) {
        PartyBookingEntry entry = Entry(1, 30, 1, 0);
        entry.registeredAt = c.registeredAt;
        PartyBookingRow row;
        ASSERT_TRUE(board.BuildRow(entry, row));
        EXPECT_EQ(row.timeText, c.text) << c.registeredAt;
    }
    // POSIX zone strings count hours west of UTC as positive, so -9 lies east and time 0 reads 09
    // : 00.
    setenv("TZ", "XST-9", 1);  // nine hours east of UTC
    tzset();
    PartyBookingRow row;
    ASSERT_TRUE(board.BuildRow(Entry(1, 30, 1, 0), row));
    EXPECT_EQ(row.timeText, " 09 : 00 ");
    // An unset variable is restored as unset, because an empty TZ is a setting of its own.
    if (saved) setenv("TZ", before.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace booking_list_test
