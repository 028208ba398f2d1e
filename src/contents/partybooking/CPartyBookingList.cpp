/*
 * Turns party booking entries into text rows for a list that arrives in pages. LoadMapList must
 * run first, because BuildRow takes region and map names from its tables and refuses an entry it
 * cannot place. AddEntries puts a page into shownRows, while OnEntryAdded parks new entries in
 * pendingRows as long as more pages are due; TransferPending moves them over in steps after that.
 * With no list view attached, a new entry can only sound the alarm.
 */
#include "contents/partybooking/CPartyBookingList.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr size_t kBookingNameBytes = 24;
// Used both for the top of the level range in a row and for the reach of a level search.
constexpr int kBookingLevelSpan = 15;
constexpr int kBookingFirstLuaRegion = 2;
constexpr int kBookingRoleMessage = 1711;
constexpr int kBookingJobMessage = 1624;
constexpr int kBookingLastJob = 63;

}  // namespace

// The field order must stay the same as in Bytes. Success is checked once at the end, so after
// false the entry must not be used.
bool PartyBookingEntry::Read(tal::ByteReader& reader, PartyBookingEntry& entry) {
    entry.id = reader.I32();
    entry.leaderName = reader.FixedString(kBookingNameBytes);
    entry.registeredAt = reader.I32();
    entry.level = reader.I16();
    entry.mapIndex = reader.U8();
    entry.region = reader.I8();
    for (int16_t& job : entry.jobs) job = reader.I16();
    return reader.Ok();
}

// The name is cut or padded with zeros to its fixed 24 bytes, since Read expects the next field
// right behind them. A record is 36 bytes plus two for each job slot.
std::vector<uint8_t> PartyBookingEntry::Bytes() const {
    tal::ByteWriter w;
    w.I32(id);
    std::string name = leaderName.substr(0, kBookingNameBytes);
    w.Raw(name);
    w.Zeros(kBookingNameBytes - name.size());
    w.I32(registeredAt);
    w.I16(level);
    w.U8(mapIndex);
    w.I8(region);
    for (int16_t job : jobs) w.I16(job);
    return w.Bytes();
}

CPartyBookingList& CPartyBookingList::GetInstance() {
    static CPartyBookingList list;
    return list;
}

// Back to the state before the first page: morePending at 1 makes OnEntryAdded hold new entries
// until a page has come. The search, the alarm setting and the map names are kept.
void CPartyBookingList::Reset() {
    morePending = 1;
    lastEntryId = -1;
    seekWindowOpen = 0;
    shownRows.clear();
    pendingRows.clear();
}

// Asks for regions from 2 upward until a call fails or gives an empty name. Lua regions 2, 3 and 4
// become regionNames 0 to 2 and mapLists keys 2 to 4. Call it once, as regionNames is appended to
// and not rebuilt.
void CPartyBookingList::LoadMapList(CLuaMgr& lua) {
    int end = kBookingFirstLuaRegion;
    for (; end <= kMaxLuaRegion; ++end) {
        int unused = 0;
        std::string name;
        if (!CallLuaFunction(&lua, "queryRegionInfo", "d>ds", end, &unused, &name) || name.empty()) break;
        regionNames.push_back(name);
    }
    for (int region = kBookingFirstLuaRegion; region < end; ++region) {
        std::vector<std::string> maps;
        // Lua counts maps from 1 and the vector from 0, so an entry's mapIndex 0 is Lua's map 1.
        for (int m = 1; m <= kMaxMapsPerRegion; ++m) {
            int a = 0, b = 0, c1 = 0, c2 = 0, c3 = 0;
            std::string name;
            if (!CallLuaFunction(&lua, "queryMapInfo", "dd>ddsddd", region, m, &a, &b, &name, &c1, &c2, &c3) ||
                name.empty())
                break;
            maps.push_back(name);
        }
        mapLists.emplace(region, std::move(maps));
    }
}

// The limit belongs to the player's own displayed job, so a row's level range is capped for the
// viewer and not for the leader.
int CPartyBookingList::MaxBaseLevel() {
    const CGameState& state = GetGameState();
    return state.GetBaseLevelLimit(state.GetDisplayJob());
}

std::string CPartyBookingList::JobWord(int code) {
    // Code 0 names no role, and no job lies past the last one.
    if (code >= 1 && code <= 4) return MsgStr(kBookingRoleMessage + code);
    // Code 5 gives message 1629 and code 63 gives 1687; the role codes 1 to 4 above give 1712 to
    // 1715.
    if (code >= 5 && code <= kBookingLastJob) return MsgStr(kBookingJobMessage + code);
    return {};
}

// A code without a word adds neither text nor comma, so empty slots leave no gap.
std::string CPartyBookingList::JobText(const std::array<int16_t, PartyBookingEntry::kJobSlots>& jobs) {
    std::string text;
    for (int16_t code : jobs) {
        const std::string word = JobWord(code);
        if (!word.empty()) text += word + ",";
    }
    if (text.size() > 2) text.pop_back();
    // The window's text area holds 254 bytes; a word cut there keeps no half character.
    return tal::CutToBytes(text, kJobTextLimit);
}

// Region 1 takes regionNames[0] and the maps under key 2, region 2 takes regionNames[1] and key 3.
// All checks come before the first write, so on false the row is unchanged.
bool CPartyBookingList::BuildRow(const PartyBookingEntry& entry, PartyBookingRow& row) const {
    const int r = entry.region;
    const size_t nameIndex = r == 0 ? 0 : static_cast<size_t>(r - 1);
    if (r < 0 || nameIndex >= regionNames.size()) return false;
    auto maps = mapLists.find(r + 1);
    if (maps == mapLists.end() || entry.mapIndex >= maps->second.size()) return false;

    char buffer[64];
    const std::time_t when = entry.registeredAt;
    // localtime gives null for a time it cannot convert; the row then shows 00 : 00.
    const std::tm* local = std::localtime(&when);
    std::snprintf(buffer, sizeof buffer, " %02d : %02d ", local ? local->tm_hour : 0, local ? local->tm_min : 0);
    row.timeText = buffer;
    row.leaderName = row.whisperName = entry.leaderName;
    // Level 50 reads "50~65", or "50~60" where the limit is 60.
    std::snprintf(buffer, sizeof buffer, "%02d~%02d", entry.level,
                  std::min(entry.level + kBookingLevelSpan, MaxBaseLevel()));
    row.levelText = buffer;
    row.placeText = regionNames[nameIndex] + " " + maps->second[entry.mapIndex];
    row.jobText = JobText(entry.jobs);
    row.isMoreRow = 0;
    return true;
}

void CPartyBookingList::AddEntries(std::span<const PartyBookingEntry> entries, uint8_t more) {
    morePending = more;
    bool stillMore = more != 0;
    for (const PartyBookingEntry& entry : entries) {
        PartyBookingRow row;
        if (!BuildRow(entry, row)) continue;
        // emplace leaves a row already shown under this id as it is.
        shownRows.emplace(entry.id, std::move(row));
        lastEntryId = entry.id;
        // On the last page the parked rows follow. Once a step stops with rows left over,
        // stillMore turns true, which ends the moving and brings the more row below.
        if (!stillMore) stillMore = TransferPending();
    }
    // The highest id leaves no key above it for the more row; the next-page
    // button still pages.
    if (stillMore && lastEntryId != std::numeric_limits<int32_t>::max()) {
        PartyBookingRow moreRow;
        moreRow.isMoreRow = 1;
        // After a last id of 120 the more row sits at key 121.
        shownRows.emplace(lastEntryId + 1, std::move(moreRow));
    }
}

// True only when the step limit stopped the move with rows still parked. The test for empty comes
// before the count, so a step that moves exactly the last row returns false.
bool CPartyBookingList::TransferPending() {
    int moved = 0;
    while (!pendingRows.empty()) {
        auto first = pendingRows.begin();
        shownRows.emplace(first->first, std::move(first->second));
        pendingRows.erase(first);
        if (pendingRows.empty()) return false;
        if (++moved >= kPendingStep) return true;
    }
    return false;
}

bool CPartyBookingList::PassesStoredSearch(const PartyBookingEntry& entry) const {
    // A criterion of zero or below is not applied. A search for level 50 takes entries from 50 to
    // 65; the sum is 64-bit so that a huge search level cannot overflow.
    if (searchLevel > 0 && (entry.level < searchLevel || entry.level > int64_t{searchLevel} + kBookingLevelSpan))
        return false;
    if (searchMap > 0 && entry.MapKey() != searchMap) return false;
    if (searchJob > 0 && std::find(entry.jobs.begin(), entry.jobs.end(), searchJob) == entry.jobs.end()) return false;
    return true;
}

void CPartyBookingList::OnEntryAdded(const PartyBookingEntry& entry) {
    if (listView_) {
        if (!listView_->MatchesSearch(entry)) return;
        // AddEntries would set morePending to 0 and move lastEntryId to the new entry while pages
        // are still due, so the row is parked instead.
        if (morePending == 1) {
            PartyBookingRow row;
            if (BuildRow(entry, row)) pendingRows.emplace(entry.id, std::move(row));
        } else {
            AddEntries(std::span(&entry, 1), 0);
        }
        listView_->PlayAlarm();
        return;
    }
    // The stored search filters only after a list has been received; before that any entry may
    // sound the alarm.
    if (listReceived == 1 && !PassesStoredSearch(entry)) return;
    if (alarmOn == 1) SoundAlarm();
}

void CPartyBookingList::SoundAlarm() {
    tal::GetGameStateHost().PlayWave(kAlarmWave);
    UIWindowMgr::GetInstance().SendMsg(1, MsgStr(kAlarmMessage), kAlarmColour, kAlarmChatKind);
}

// The entry may be shown or still parked; an id found in neither is ignored.
void CPartyBookingList::UpdateEntryJobs(int32_t id, const std::array<int16_t, PartyBookingEntry::kJobSlots>& jobs) {
    auto shown = shownRows.find(id);
    if (shown != shownRows.end()) {
        shown->second.jobText = JobText(jobs);
        return;
    }
    auto pending = pendingRows.find(id);
    if (pending != pendingRows.end()) pending->second.jobText = JobText(jobs);
}

void CPartyBookingList::RemoveEntry(int32_t id) {
    shownRows.erase(id);
    pendingRows.erase(id);
}

// Takes a row key, so it can also remove the more row, which has no entry id of its own. Parked
// rows stay.
void CPartyBookingList::EraseRows(int32_t key) { shownRows.erase(key); }

// Unlike Reset, this keeps morePending and lastEntryId, so the place in the paging is not lost.
void CPartyBookingList::ClearLists() {
    shownRows.clear();
    pendingRows.clear();
}

void CPartyBookingList::SetSearch(int level, int mapKey, int job) {
    searchLevel = level;
    searchMap = mapKey;
    searchJob = job;
}
