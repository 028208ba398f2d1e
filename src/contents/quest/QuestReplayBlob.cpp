// The ongoing quests as the replay recorder keeps them: a count, then per
// quest a 24-byte header and its hunting entries of 44 bytes.
#include "contents/quest/CRenewQuestMgr.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kCountBytes = 4;
// Id 4, state 1, filler 1, hunting count 2, five deadline fields 10 and six zero bytes make 24.
constexpr size_t kHeaderBytes = 24;
// Id, flags and target take 12 bytes, four 16-bit values 8 and the name 24, together 44.
constexpr size_t kEntryBytes = 44;
constexpr size_t kEntryNameBytes = 24;

// Clamps the count to the slots that exist, so 5 counts as 3 and -1 as 0. The size and the writer
// both use it, which keeps them in step and the array reads in range.
size_t HuntEntries(const OngoingQuestInfo& q) {
    return static_cast<size_t>(std::clamp<int>(q.huntCount, 0, static_cast<int>(OngoingQuestInfo::kHuntSlots)));
}

}  // namespace

// Has to follow the layout of WriteReplayQuestList: a single quest with two hunting entries takes
// 4 + 24 + 88 = 116 bytes.
size_t CRenewQuestMgr::GetReplayQuestListSize() const {
    size_t size = kCountBytes;
    for (const auto& [id, quest] : ongoing_) size += kHeaderBytes + kEntryBytes * HuntEntries(quest);
    return size;
}

// Field order and widths must match ParseReplayQuestList, which reads them back one by one.
// Titles, descriptions and rewards are not recorded; the scripts supply them again on reading.
std::vector<uint8_t> CRenewQuestMgr::WriteReplayQuestList() const {
    tal::ByteWriter w;
    w.U32(static_cast<uint32_t>(ongoing_.size()));
    for (const auto& [id, q] : ongoing_) {
        const size_t entries = HuntEntries(q);
        w.U32(id);
        w.U8(q.state);
        w.U8(0);
        w.I16(static_cast<int16_t>(entries));
        w.I16(q.deadlineYear);
        w.I16(q.deadlineMonth);
        w.I16(q.deadlineDay);
        w.I16(q.deadlineHour);
        w.I16(q.deadlineMinute);
        w.Zeros(6);
        for (size_t i = 0; i < entries; ++i) {
            w.U32(static_cast<uint32_t>(q.huntId[i]));
            w.U32(q.huntConditionFlags[i]);
            w.I32(q.huntTargetId[i]);
            w.I16(q.huntMinLevel[i]);
            w.I16(q.huntMaxLevel[i]);
            w.I16(q.huntCurrent[i]);
            w.I16(q.huntRequired[i]);
            std::string name = q.huntName[i];
            // Names are cut to 23 bytes, so the 24-byte field keeps room for a closing zero.
            tal::CutText(name, kEntryNameBytes - 1);
            w.FixedString(name, kEntryNameBytes);
        }
    }
    return std::move(w.Bytes());
}

// Copies no more than the span holds: a short span gets the blob cut off, a longer one keeps its
// remaining bytes unchanged. GetReplayQuestListSize gives the size for a whole blob.
void CRenewQuestMgr::WriteReplayQuestList(std::span<uint8_t> out) const {
    const std::vector<uint8_t> blob = WriteReplayQuestList();
    std::memcpy(out.data(), blob.data(), std::min(out.size(), blob.size()));
}

namespace tal::quest {

std::optional<std::vector<ReplayQuestEntry>> ParseReplayQuestList(std::span<const uint8_t> blob) {
    ByteReader r(blob.data(), blob.size());
    const uint32_t count = r.U32();
    // The count is checked against the bytes left before memory is reserved for it. With 100 bytes
    // remaining at most 4 headers fit, so a count of 5 is refused at once.
    if (!r.Ok() || count > CRenewQuestMgr::kMaxQuests || count > r.Remaining() / kHeaderBytes) return std::nullopt;
    std::vector<ReplayQuestEntry> quests;
    quests.reserve(count);
    for (uint32_t n = 0; n < count; ++n) {
        ReplayQuestEntry entry;
        OngoingQuestInfo& q = entry.record;
        entry.questId = r.U32();
        q.state = r.U8();
        r.Skip(1);
        const int16_t hunts = r.I16();
        q.deadlineYear = r.I16();
        q.deadlineMonth = r.I16();
        q.deadlineDay = r.I16();
        q.deadlineHour = r.I16();
        q.deadlineMinute = r.I16();
        r.Skip(6);
        // A quest has three hunting slots; a count outside them is not ours.
        if (!r.Ok() || hunts < 0 || hunts > static_cast<int16_t>(OngoingQuestInfo::kHuntSlots)) return std::nullopt;
        // The range check above makes both this narrowing and the array indexes of the loop below
        // valid.
        q.huntCount = static_cast<int8_t>(hunts);
        for (int i = 0; i < hunts; ++i) {
            q.huntId[i] = r.I32();
            q.huntConditionFlags[i] = r.U32();
            q.huntTargetId[i] = r.I32();
            q.huntMinLevel[i] = r.I16();
            q.huntMaxLevel[i] = r.I16();
            q.huntCurrent[i] = r.I16();
            q.huntRequired[i] = r.I16();
            q.huntName[i] = r.FixedString(kEntryNameBytes);
        }
        // One check covers all the entry reads of this quest, so a blob that ends inside an entry
        // is refused before the quest is kept.
        if (!r.Ok()) return std::nullopt;
        quests.push_back(std::move(entry));
    }
    // Bytes left after the last quest mean that the count and the contents disagree, and the whole
    // blob is refused.
    if (r.Remaining() != 0) return std::nullopt;
    return quests;
}

}  // namespace tal::quest

// Parsing finishes before the first record is touched, so a refused blob leaves the map as it was.
// Stored quests that the blob does not name stay in place.
bool CRenewQuestMgr::ReadReplayQuestList(std::span<const uint8_t> blob) {
    auto quests = tal::quest::ParseReplayQuestList(blob);
    if (!quests) return false;
    for (const tal::quest::ReplayQuestEntry& entry : *quests) {
        // A quest that is already stored takes over only the recorded state; its deadline and
        // hunting entries stay. An unknown one is built from the recorded fields and the script's
        // texts.
        if (SetOngoingViewFlag(entry.questId, entry.record.state)) continue;
        QueryOngoingQuestInfo(entry.questId, entry.record);
    }
    // Runs once after the loop, so the windows see the finished list and not each step.
    RefreshQuestWindows();
    return true;
}
