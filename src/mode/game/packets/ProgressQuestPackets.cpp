// The ongoing quests: the two forms of the quest list, the two forms of one
// new quest, a quest's state and removal, and the three forms of the
// objective progress notice.
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace tal::packets {
namespace {

// Turns quest packets into OngoingQuestInfo records held by CRenewQuestMgr, then has the quest
// windows refresh and writes notices to the chat. The list and new-quest handlers first offer the
// id and state byte to SetOngoingViewFlag, and build a full record through ReadObjective only when
// it returns false. The count handlers work on a copy of a held quest, change the matching slots
// and store the copy back. Packets too short or malformed return false, while a missing manager
// counts as handled. Where a packet has two layouts, the form number picks the field widths.
constexpr int kProgressQuestListHeader = 8;
constexpr int kProgressQuestRecordHeader = 15;
constexpr int kProgressQuestProgressHeader = 6;
constexpr size_t kProgressQuestPacketNameBytes = 24;
constexpr int kQuestDisplayWindow = 204;
constexpr int kQuestDetailWindow = 322;
constexpr int kQuestRebuildMessage = 23;
constexpr int kQuestNoticeWindow = 143;
constexpr int kNewQuestMessage = 1374;
constexpr int kQuestRemovedMessage = 1611;
constexpr int kOneQuestSlots = 3;
// Indexed by form. Both lengths are a 17-byte header plus three slots: 17 + 3 x 42 = 143 and 17 +
// 3 x 46 = 155.
constexpr int kOneQuestPacketLength[2] = {143, 155};
constexpr int kQuestStatePacketLength = 7;
constexpr int kQuestRemovedPacketLength = 6;
constexpr int kTargetCountHeader = 4;
constexpr int kTargetCountRecord = 12;

// Both ranges are inclusive: 1001 and 3998 take the packet's name, while 4249 falls between the
// ranges and gets its name from the message table instead.
bool ProgressQuestTakesPacketName(uint32_t target) {
    return (target >= 1001 && target <= 3998) || (target >= 20021 && target <= 31999);
}

std::string ProgressQuestTargetName(uint32_t target, const std::string& packetName) {
    std::string name;
    if (target == 0)
        return name;  // any monster of the condition: the condition is the text
    if (ProgressQuestTakesPacketName(target))
        name = packetName;
    else if (target == 4249)
        name = MsgStr(3558);
    else if (target == 4250)
        name = MsgStr(3559);
    else
        name = GetGameState().GetJobName(static_cast<int>(target), 99);
    // The cut applies to names from all the sources above, so a long packet name or job name is
    // held to the same limit.
    tal::CutText(name, OngoingQuestInfo::kHuntNameBytes - 1);
    return name;
}

// Splits the end time into local calendar fields. A zero or negative time, or one localtime can't
// convert, leaves the quest's deadline fields as they were.
void ProgressQuestEndDate(int32_t endTime, OngoingQuestInfo& quest) {
    if (endTime <= 0) return;
    const std::time_t when = endTime;
    const std::tm* local = std::localtime(&when);
    if (!local) return;
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 become year 2025, month 1.
    quest.deadlineYear = static_cast<int16_t>(local->tm_year + 1900);
    quest.deadlineMonth = static_cast<int16_t>(local->tm_mon + 1);
    quest.deadlineDay = static_cast<int16_t>(local->tm_mday);
    quest.deadlineHour = static_cast<int16_t>(local->tm_hour);
    quest.deadlineMinute = static_cast<int16_t>(local->tm_min);
}

// One objective slot; a new quest's slots carry no hunted count.
void ReadObjective(ByteReader& r, int form, bool withHunted, size_t i, OngoingQuestInfo& quest) {
    // Each read moves the reader on, so these statements must stay in packet order. The 32-bit key
    // is sign-extended to 64 bits, the same widening OnProgressQuestObjectives uses, so the two
    // compare equal. The caller keeps i within the slots.
    quest.huntId[i] = form == 0 ? static_cast<int64_t>(r.I32()) : static_cast<int64_t>(r.U64());
    quest.huntConditionFlags[i] = r.U32();
    const uint32_t target = r.U32();
    quest.huntTargetId[i] = static_cast<int32_t>(target);
    quest.huntMinLevel[i] = r.I16();
    quest.huntMaxLevel[i] = r.I16();
    // The hunted count is read only when the layout has one; reading it for a new quest would take
    // the required count's two bytes and shift all that follows.
    quest.huntCurrent[i] = withHunted ? r.I16() : 0;
    quest.huntRequired[i] = r.I16();
    // The 24 name bytes are consumed even when the target's name comes from elsewhere, which
    // leaves the reader at the next objective.
    quest.huntName[i] = ProgressQuestTargetName(target, r.FixedString(kProgressQuestPacketNameBytes));
}

// 0x09F8 (form 0, 44-byte objectives) and 0x0AFF (form 1, 48-byte ones).
bool OnProgressQuestList(CGameMode&, const uint8_t* packet, int length, int form) {
    if (length < kProgressQuestListHeader) return false;
    const size_t objectiveSize = form == 0 ? 44 : 48;
    ByteReader r = ReaderAt(packet, length, 4);
    const int32_t questCount = r.I32();
    CRenewQuestMgr* manager = CRenewQuestMgr::GetInstance();
    if (!manager) return true;
    CRenewQuestMgr& quests = *manager;
    // The server's count is only an upper limit: the loop also stops when fewer than 15 bytes, a
    // record's fixed part, remain. A negative count reads nothing.
    for (int32_t q = 0; q < questCount && r.Remaining() >= static_cast<size_t>(kProgressQuestRecordHeader); ++q) {
        const uint32_t questId = r.U32();
        const uint8_t active = r.U8();
        r.Skip(4);
        const int32_t endTime = r.I32();
        const int count = std::max<int>(0, r.I16());
        // Objectives follow the fixed part directly, so after a failed read the start of the next
        // record can't be found.
        if (!r.Ok()) break;
        // The record holds count objectives whatever the slots keep; a count
        // beyond the packet keeps what it holds and ends the list.
        const int held = std::min<int>(count, static_cast<int>(r.Remaining() / objectiveSize));
        // With 100 bytes left in form 0 and a count of 5, held is 100 / 44 = 2, so this record is
        // kept with two objectives and the list ends after it.
        const bool last = held < count;
        // Taken before ReadObjective moves the reader. The jump to it also passes objectives
        // beyond the slots kept, which would otherwise be read as the next quest.
        const size_t next = r.Position() + static_cast<size_t>(held) * objectiveSize;
        // On true the record's end time and objectives are not used, but its bytes must still be
        // passed to reach the next quest.
        if (quests.SetOngoingViewFlag(questId, active)) {
            if (last) break;
            r.Seek(next);
            continue;
        }
        OngoingQuestInfo quest;
        quest.state = active;
        ProgressQuestEndDate(endTime, quest);
        quest.huntCount = static_cast<int8_t>(std::min<int>(held, static_cast<int>(OngoingQuestInfo::kHuntSlots)));
        for (size_t i = 0; i < static_cast<size_t>(quest.huntCount); ++i) ReadObjective(r, form, true, i, quest);
        quests.QueryOngoingQuestInfo(questId, quest);
        if (last) break;
        r.Seek(next);
    }
    quests.RefreshQuestWindows();
    return true;
}

// 0x0AFE (form 0, two key words) and 0x09FA (form 1, one).
bool OnProgressQuestObjectives(CGameMode& mode, const uint8_t* packet, int length, int form) {
    if (length < kProgressQuestProgressHeader) return false;
    // Form 0 has the 64-bit key here and form 1 the 32-bit one, the reverse of the list's forms: 4
    // + 8 + 2 + 2 = 16 bytes against 4 + 4 + 2 + 2 = 12.
    const int recordSize = form == 0 ? 16 : 12;
    const int count = RecordCount(length, kProgressQuestProgressHeader, recordSize);
    CRenewQuestMgr* manager = CRenewQuestMgr::GetInstance();
    if (!manager) return true;
    CRenewQuestMgr& quests = *manager;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, kProgressQuestProgressHeader + static_cast<size_t>(i) * recordSize);
        const uint32_t questId = r.U32();
        const int64_t key = form == 0 ? static_cast<int64_t>(r.U64()) : static_cast<int64_t>(r.I32());
        const int32_t first = r.I16();
        const int32_t second = r.I16();
        const OngoingQuestInfo* held = r.Ok() ? quests.FindOngoingQuest(questId) : nullptr;
        // A record for a quest not held, or one without objectives, is passed over and the rest
        // still apply. It also keeps the cast of huntCount below from seeing a negative value.
        if (!held || held->huntCount <= 0) continue;
        OngoingQuestInfo quest = *held;
        bool changed = false;
        const size_t slots = std::min<size_t>(static_cast<size_t>(quest.huntCount), OngoingQuestInfo::kHuntSlots);
        for (size_t s = 0; s < slots; ++s) {
            // The search doesn't stop at the first match: slots sharing a key are all updated, and
            // each gives its own line.
            if (quest.huntId[s] != key) continue;
            // The notice names the required count first.
            quest.huntRequired[s] = static_cast<int16_t>(first);
            quest.huntCurrent[s] = static_cast<int16_t>(second);
            const std::string name =
                quest.huntTargetId[s] == 0 || quest.huntName[s].empty()
                    ? CRenewQuestMgr::MakeJobLevelText(quest.huntConditionFlags[s], quest.huntMinLevel[s],
                                                            quest.huntMaxLevel[s])
                    : quest.huntName[s];
            // The text takes the hunted count before the required one, so a notice with first 10
            // and second 3 fills in 3, then 10.
            const std::string line = tal::FormatMessageText(MsgStr(1610), {quest.title, name, second, first});
            lines.push_back(line);
            UIWindowMgr::GetInstance().SendMsg(1, line, 0xFFFF, 18);
            changed = true;
        }
        if (changed) quests.StoreOngoingQuest(questId, quest);
    }
    // A notice that matched no slot leaves the mode's earlier lines in place.
    if (!lines.empty()) mode.questLines = std::move(lines);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* display = windows.GetWindow(kQuestDisplayWindow)) display->Invalidate();
    if (UIWindow* detail = windows.GetWindow(kQuestDetailWindow)) detail->SendMsg(nullptr, kQuestRebuildMessage, 0);
    return true;
}

void ProgressQuestChatLine(const std::string& line) { UIWindowMgr::GetInstance().SendMsg(1, line, 0xFFFF, 18); }

// 0x09F9 (form 0, 42-byte objectives) and 0x0B0C (form 1, 46-byte ones): one
// quest with three objective slots, of which the count are in use. A new
// quest starts with nothing hunted, so the slots carry no hunted count.
bool OnOneQuest(CGameMode&, const uint8_t* packet, int length, int form) {
    // The length is fixed because all three slots are sent even when fewer are in use. The form
    // indexes the array, so it must be 0 or 1.
    if (length != kOneQuestPacketLength[form]) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t questId = r.U32();
    const uint8_t active = r.U8();
    r.Skip(4);
    const int32_t endTime = r.I32();
    const int16_t count = r.I16();
    if (!r.Ok() || count < 0 || count > kOneQuestSlots) return false;
    CRenewQuestMgr* manager = CRenewQuestMgr::GetInstance();
    if (!manager) return true;
    CRenewQuestMgr& quests = *manager;
    // On true the handler ends here, so the notice window and the chat line appear only for a
    // quest built below.
    if (quests.SetOngoingViewFlag(questId, active)) {
        quests.RefreshQuestWindows();
        return true;
    }
    OngoingQuestInfo quest;
    quest.state = active;
    ProgressQuestEndDate(endTime, quest);
    quest.huntCount = static_cast<int8_t>(count);
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) ReadObjective(r, form, false, i, quest);
    // Checked before the quest is handed over, so a failed read stores nothing.
    if (!r.Ok()) return false;
    quests.QueryOngoingQuestInfo(questId, quest);
    quests.RefreshQuestWindows();
    UIWindowMgr::GetInstance().MakeWindow(kQuestNoticeWindow);
    ProgressQuestChatLine(MsgStr(kNewQuestMessage));
    return true;
}

// 0x02B7: a quest's state byte.
bool OnQuestState(CGameMode&, const uint8_t* packet, int length, int) {
    if (length != kQuestStatePacketLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t questId = r.U32();
    const uint8_t active = r.U8();
    if (!r.Ok()) return false;
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return true;
    // The result is ignored: the windows are refreshed whether or not the flag was taken.
    quests->SetOngoingViewFlag(questId, active);
    quests->RefreshQuestWindows();
    return true;
}

// 0x02B4: a quest was taken away.
bool OnQuestRemoved(CGameMode&, const uint8_t* packet, int length, int) {
    if (length != kQuestRemovedPacketLength) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t questId = r.U32();
    if (!r.Ok()) return false;
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return true;
    // Both the check and the title must come before the removal; the title is copied so that it
    // outlives the quest's entry.
    const bool held = quests->FindOngoingQuest(questId) != nullptr;
    const std::string title = quests->GetOngoingQuest(questId).title;
    quests->RemoveOngoingQuest(questId);
    quests->RefreshQuestWindows();
    // A quest the client never held has no title to name.
    if (held) ProgressQuestChatLine(tal::FormatMessageText(MsgStr(kQuestRemovedMessage), {title}));
    return true;
}

// 0x08FE: hunting counts of the oldest form, the slot named by its monster.
bool OnTargetCounts(CGameMode&, const uint8_t* packet, int length, int) {
    // Only whole records are accepted: 28 bytes hold two, since 4 + 2 x 12 = 28, while 30 bytes
    // are refused.
    if (length < kTargetCountHeader || (length - kTargetCountHeader) % kTargetCountRecord != 0) return false;
    const int count = RecordCount(length, kTargetCountHeader, kTargetCountRecord);
    CRenewQuestMgr* manager = CRenewQuestMgr::GetInstance();
    if (!manager) return true;
    CRenewQuestMgr& quests = *manager;
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, kTargetCountHeader + static_cast<size_t>(i) * kTargetCountRecord);
        const uint32_t questId = r.U32();
        const int32_t target = r.I32();
        const int16_t required = r.I16();
        const int16_t hunted = r.I16();
        if (!r.Ok()) return false;
        const OngoingQuestInfo& held = quests.GetOngoingQuest(questId);
        // An empty title marks a quest to pass over, since GetOngoingQuest gives a reference and
        // no null to test.
        if (held.title.empty()) continue;
        OngoingQuestInfo quest = held;
        // A negative huntCount is raised to 0 first; cast straight to size_t it would become huge
        // and the limit would let all the slots through.
        const size_t slots = std::min<size_t>(static_cast<size_t>(std::max<int>(0, quest.huntCount)),
                                              OngoingQuestInfo::kHuntSlots);
        bool changed = false;
        for (size_t s = 0; s < slots; ++s) {
            // Slots are matched by monster rather than by key, so two slots for the same monster
            // both take these counts. Unlike the keyed notices, this one writes no chat line.
            if (quest.huntTargetId[s] != target) continue;
            quest.huntRequired[s] = required;
            quest.huntCurrent[s] = hunted;
            changed = true;
        }
        if (changed) quests.StoreOngoingQuest(questId, quest);
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* display = windows.GetWindow(kQuestDisplayWindow)) display->Invalidate();
    if (UIWindow* detail = windows.GetWindow(kQuestDetailWindow)) detail->SendMsg(nullptr, kQuestRebuildMessage, 0);
    return true;
}

}  // namespace

// The third argument is the form handed to the handler. Its meaning is local to each handler, so a
// form number can't be carried from one pair of packets to another.
void AddProgressQuestHandlers(PacketTable& table) {
    table.Add(0x09F8, OnProgressQuestList, 0);
    table.Add(0x0AFF, OnProgressQuestList, 1);
    table.Add(0x0AFE, OnProgressQuestObjectives, 0);
    table.Add(0x09FA, OnProgressQuestObjectives, 1);
    table.Add(0x09F9, OnOneQuest, 0);
    table.Add(0x0B0C, OnOneQuest, 1);
    table.Add(0x02B7, OnQuestState);
    table.Add(0x02B4, OnQuestRemoved);
    table.Add(0x08FE, OnTargetCounts);
}

}  // namespace tal::packets
