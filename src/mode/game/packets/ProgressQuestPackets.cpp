// The ongoing quests: the two forms of the quest list and the two forms of
// the objective progress notice.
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

constexpr int kProgressQuestListHeader = 8;
constexpr int kProgressQuestRecordHeader = 15;
constexpr int kProgressQuestProgressHeader = 6;
constexpr size_t kProgressQuestPacketNameBytes = 24;
constexpr int kQuestDisplayWindow = 204;
constexpr int kQuestDetailWindow = 322;
constexpr int kQuestRebuildMessage = 23;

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
    tal::CutText(name, OngoingQuestInfo::kHuntNameBytes - 1);
    return name;
}

void ProgressQuestEndDate(int32_t endTime, OngoingQuestInfo& quest) {
    if (endTime <= 0) return;
    const std::time_t when = endTime;
    const std::tm* local = std::localtime(&when);
    if (!local) return;
    quest.deadlineYear = static_cast<int16_t>(local->tm_year + 1900);
    quest.deadlineMonth = static_cast<int16_t>(local->tm_mon + 1);
    quest.deadlineDay = static_cast<int16_t>(local->tm_mday);
    quest.deadlineHour = static_cast<int16_t>(local->tm_hour);
    quest.deadlineMinute = static_cast<int16_t>(local->tm_min);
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
    for (int32_t q = 0; q < questCount && r.Remaining() >= static_cast<size_t>(kProgressQuestRecordHeader); ++q) {
        const uint32_t questId = r.U32();
        const uint8_t active = r.U8();
        r.Skip(4);
        const int32_t endTime = r.I32();
        const int count = std::max<int>(0, r.I16());
        if (!r.Ok()) break;
        // The record holds count objectives whatever the slots keep; a count
        // beyond the packet keeps what it holds and ends the list.
        const int held = std::min<int>(count, static_cast<int>(r.Remaining() / objectiveSize));
        const bool last = held < count;
        const size_t next = r.Position() + static_cast<size_t>(held) * objectiveSize;
        if (quests.SetOngoingViewFlag(questId, active)) {
            if (last) break;
            r.Seek(next);
            continue;
        }
        OngoingQuestInfo quest;
        quest.state = active;
        ProgressQuestEndDate(endTime, quest);
        quest.huntCount = static_cast<int8_t>(std::min<int>(held, static_cast<int>(OngoingQuestInfo::kHuntSlots)));
        for (size_t i = 0; i < static_cast<size_t>(quest.huntCount); ++i) {
            quest.huntId[i] = form == 0 ? static_cast<int64_t>(r.I32()) : static_cast<int64_t>(r.U64());
            quest.huntConditionFlags[i] = r.U32();
            const uint32_t target = r.U32();
            quest.huntTargetId[i] = static_cast<int32_t>(target);
            quest.huntMinLevel[i] = r.I16();
            quest.huntMaxLevel[i] = r.I16();
            quest.huntCurrent[i] = r.I16();
            quest.huntRequired[i] = r.I16();
            quest.huntName[i] = ProgressQuestTargetName(target, r.FixedString(kProgressQuestPacketNameBytes));
        }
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
        if (!held || held->huntCount <= 0) continue;
        OngoingQuestInfo quest = *held;
        bool changed = false;
        const size_t slots = std::min<size_t>(static_cast<size_t>(quest.huntCount), OngoingQuestInfo::kHuntSlots);
        for (size_t s = 0; s < slots; ++s) {
            if (quest.huntId[s] != key) continue;
            // The notice names the required count first.
            quest.huntRequired[s] = static_cast<int16_t>(first);
            quest.huntCurrent[s] = static_cast<int16_t>(second);
            const std::string name =
                quest.huntTargetId[s] == 0 || quest.huntName[s].empty()
                    ? CRenewQuestMgr::MakeHuntConditionText(quest.huntConditionFlags[s], quest.huntMinLevel[s],
                                                            quest.huntMaxLevel[s])
                    : quest.huntName[s];
            const std::string line = tal::FormatMessageText(MsgStr(1610), {quest.title, name, second, first});
            lines.push_back(line);
            UIWindowMgr::GetInstance().SendMsg(1, line, 0xFFFF, 18);
            changed = true;
        }
        if (changed) quests.StoreOngoingQuest(questId, quest);
    }
    if (!lines.empty()) mode.questLines = std::move(lines);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindow* display = windows.GetWindow(kQuestDisplayWindow)) display->Invalidate();
    if (UIWindow* detail = windows.GetWindow(kQuestDetailWindow)) detail->SendMsg(nullptr, kQuestRebuildMessage, 0);
    return true;
}

}  // namespace

void AddProgressQuestHandlers(PacketTable& table) {
    table.Add(0x09F8, OnProgressQuestList, 0);
    table.Add(0x0AFF, OnProgressQuestList, 1);
    table.Add(0x0AFE, OnProgressQuestObjectives, 0);
    table.Add(0x09FA, OnProgressQuestObjectives, 1);
}

}  // namespace tal::packets
