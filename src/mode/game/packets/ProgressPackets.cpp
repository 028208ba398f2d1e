// The player's progress and settings: 64-bit experience values, a single
// skill cooldown, gain lines, a formatted message, the skill choice and the
// equipment-display settings.
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace tal::packets {
namespace {

constexpr uint32_t kProgressNoticeColour = 0x0064FFFF;

void ProgressLine(const std::string& text, uint32_t colour, int kind = 0) {
    UIWindowMgr::GetInstance().SendMsg(1, text, colour, kind);
}

// 0x0ACB: one experience value or the money, by kind.
bool OnProgressValue(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int kind = r.U16();
    const uint64_t value = r.U64();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    IdentityState& identity = state.m_identity;
    bool stored = true;
    switch (kind) {
        case 1: identity.baseExp = static_cast<int64_t>(value); break;
        case 2: identity.jobExp = static_cast<int64_t>(value); break;
        case 20:
            identity.money = static_cast<int32_t>(static_cast<uint32_t>(value));
            // The pending items come back with the money that settles them.
            if (mode.pendingItems) {
                mode.pendingItems = 0;
                state.ReturnPendingItems();
            }
            break;
        case 22: identity.baseExpNext = static_cast<int64_t>(value); break;
        case 23: identity.jobExpNext = static_cast<int64_t>(value); break;
        default: stored = false; break;
    }
    if (stored) state.RefreshEquipWindows();
    mode.ApplyExperienceBars();
    return true;
}

// 0x0ACC: what the player gained.
bool OnProgressGain(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const int32_t value1 = r.I32();
    const int32_t value2 = r.I32();
    const int kind = r.U16();
    const int colourKind = r.U16();
    if (!r.Ok()) return false;
    if (accountId != GetGameState().m_identity.accountId || (value1 == 0 && value2 == 0)) return true;
    std::string text;
    if (kind == 1 || kind == 2) text = tal::FormatMessageText(MsgStr(kind == 1 ? 3220 : 3227), {value1, value2});
    text += MsgStr(value2 < 0 ? 1616 : 1615);
    ProgressLine(text, colourKind == 1 ? 0x00BE58BE : 0x0000FFFF, 17);
    return true;
}

// 0x0A6F: a message-table text filled with the packet's text.
bool OnProgressFormatted(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kFormattedHeader = 10;
    ByteReader r = ReaderAt(packet, length, 4);
    const int message = r.U16();
    const uint32_t colour = r.U32();
    if (!r.Ok() || length < kFormattedHeader) return false;
    const char* begin = reinterpret_cast<const char*>(packet + kFormattedHeader);
    const char* end = reinterpret_cast<const char*>(packet + length);
    const std::string argument(begin, std::find(begin, end, '\0'));
    const std::string text = tal::FormatMessageText(MsgStr(message), {argument});
    if (!text.empty()) ProgressLine(text, colour, message == 2962 ? 21 : 0);
    return true;
}

// 0x0AFB: the skills to choose from.
bool OnProgressSkillChoice(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kSkillChoiceHeader = 4;
    constexpr int kSpellListWindow = 99;
    if (length < kSkillChoiceHeader) return false;
    const int count = RecordCount(length, kSkillChoiceHeader, 4);
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, kSkillChoiceHeader + static_cast<size_t>(i) * 4);
        const int32_t id = r.I32();
        if (id > 0) ids.push_back(id);
    }
    if (ids.empty()) return true;
    UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kSpellListWindow);
    if (!window) return true;
    for (int32_t id : ids) window->SendMsg(nullptr, 31, id);
    return true;
}

// 0x0A95 (two settings), 0x0AA8 (three), 0x0ADC (four).
template <int Settings>
bool OnProgressSettings(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 2 + Settings) return false;
    CGameState& state = GetGameState();
    const uint8_t first = packet[2];
    const uint8_t second = packet[3];
    // The setting picks the message (its off and on texts follow each other);
    // a value past 1 is on, never some other message of the table.
    GetNoticeSettings().equipDisplay1 = first;
    ProgressLine(MsgStr(1358 + (first != 0 ? 1 : 0)), kProgressNoticeColour);
    if (UIWindow* equip = UIWindowMgr::GetInstance().GetWindow(10)) equip->SendMsg(nullptr, 60);
    GetNoticeSettings().equipDisplay2 = second;
    ProgressLine(MsgStr(2978 + (second != 0 ? 1 : 0)), kProgressNoticeColour);
    if (Settings >= 3) state.SetToggleFlag(packet[4] == 1);
    if (Settings >= 4) state.SetSetting4(packet[5]);
    return true;
}

}  // namespace

void AddProgressPacketHandlers(PacketTable& table) {
    table.Add(0x0ACB, OnProgressValue);
    table.Add(0x0ACC, OnProgressGain);
    table.Add(0x0A6F, OnProgressFormatted);
    table.Add(0x0AFB, OnProgressSkillChoice);
    table.Add(0x0A95, OnProgressSettings<2>);
    table.Add(0x0AA8, OnProgressSettings<3>);
    table.Add(0x0ADC, OnProgressSettings<4>);
}

}  // namespace tal::packets
