// Navigation, map changes with the warp flag, the echo the server asks for,
// target modes, the account-limited tool window, guild-house lists and
// notices, the warp list and the cash shop opening.
#include "foundation/MessageFormat.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/NoticeSettings.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"
#include "network/NoticePackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/guild/GuildCastles.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <algorithm>
#include <string>

namespace tal::packets {
namespace {

constexpr uint32_t kNaviRed = 0x0000FF;
constexpr int kNaviMapBytes = 16;
constexpr int kNaviToolWindow = 340;
constexpr int kNaviWarpListWindow = 308;
constexpr int kNaviGuildWindow = 60;
constexpr int32_t kNaviStatus184 = 184;

UIWindowMgr& NaviWindows() { return UIWindowMgr::GetInstance(); }

void NaviLine(int message) { NaviWindows().SendMsg(1, MsgStr(message), kNaviRed, 0); }

void NaviToWindow(int windowId, int message, intptr_t a = 0, intptr_t b = 0) {
    if (UIWindow* window = NaviWindows().GetWindow(windowId)) window->SendMsg(nullptr, message, a, b);
}

// 0x0AC3: nothing to do.
bool OnNaviNothing(CGameMode&, const uint8_t*, int, int) { return true; }

// 0x08CE: one fixed line.
bool OnNaviFixedLine(CGameMode&, const uint8_t*, int, int) {
    NaviLine(1950);
    return true;
}

// 0x0A29: the server asks for its value back.
bool OnNaviEcho(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t value = r.U32();
    if (!r.Ok()) return false;
    const std::vector<uint8_t> answer = net::BuildU32Command(net::kEchoAnswer, value);
    mode.SendToServer(answer.data(), static_cast<int>(answer.size()));
    return true;
}

// 0x0A4A: the answer to an airship trip request, which its window waits for
// in its modal run.
bool OnNaviAnswer(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t kind = r.U32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = NaviWindows();
    UIWindow* waiting = windows.GetModal();
    if (!waiting || waiting != windows.GetAirshipWindow()) return true;
    static constexpr int kTexts[] = {2825, 3333, 3332, 3331, 3352};
    if (kind == 0) {
        windows.SetModalResult(UIWindowMgr::kModalShutDown);
    } else if (kind <= 5) {
        const std::string text = MsgStr(kTexts[kind - 1]);
        waiting->SendMsg(nullptr, 154, reinterpret_cast<intptr_t>(text.c_str()));
    }
    return true;
}

// The three decimal digits of the option code as option bits: hundreds the
// paid transfer services (bit 0), tens the scrolls (bit 1), ones the
// airships (bit 2).
uint8_t NaviCodeFlags(int code) {
    uint8_t flags = 0;
    if (code / 100 % 10 >= 1) flags |= 1;
    if (code / 10 % 10 >= 1) flags |= 2;
    if (code % 10 >= 1) flags |= 4;
    return flags;
}

// 0x08E2: the server starts a navigation. The 16-byte map name may fill its
// field without a zero; it ends there.
bool OnNaviStart(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    NaviRequest request;
    request.kind = r.U8();
    request.options = NaviCodeFlags(r.U8());
    request.hidden = r.U8();
    request.mapName = r.FixedString(kNaviMapBytes);
    request.x = r.I16();
    request.y = r.I16();
    request.classId = r.I16();
    if (!r.Ok()) return false;
    CNaviMgr::GetInstance().StartNavi(request);
    return true;
}

// 0x0A4B: the next map on the same server, the warp flag raised.
bool OnNaviFlaggedMapChange(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string map = r.FixedString(kNaviMapBytes);
    const int x = r.U16();
    const int y = r.U16();
    if (!r.Ok()) return false;
    GetNoticeSettings().warpFlag = 1;
    if (!map.empty()) mode.ChangeMap(map, x, y);
    return true;
}

// 0x0A4C: the next map on another server, the warp flag raised.
bool OnNaviFlaggedServerChange(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string map = r.FixedString(kNaviMapBytes);
    const int x = r.U16();
    const int y = r.U16();
    const uint32_t ip = r.U32();
    const int port = r.U16();
    if (!r.Ok()) return false;
    GetNoticeSettings().warpFlag = 1;
    if (!map.empty()) mode.ChangeMapServer(map, x, y, tal::DottedIp(ip), port, "");
    return true;
}

// 0x01E6: a name the game mode keeps.
bool OnNaviName(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    std::string name = r.FixedString(24);
    if (!r.Ok()) return false;
    mode.name01E6 = std::move(name);
    return true;
}

template <int Action, int Range>
bool OnNaviTargetMode(CGameMode& mode, const uint8_t*, int, int) {
    mode.pendingTargetAction = {2, Action, Range, 0};
    return true;
}

// 0x0ADE: a value above 0 replaces the kept one.
bool OnNaviValue(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    if (value > 0) GetNoticeSettings().value0ADE = value;
    return true;
}

// 0x096B: states other than 1 and 2 clear that value.
bool OnNaviValueState(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    const int state = packet[2];
    if (state != 1 && state != 2) GetNoticeSettings().value0ADE = 0;
    return true;
}

// 0x0AF5: status 184 on or off, without an end.
bool OnNaviStatus184(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int on = r.U8();
    if (!r.Ok()) return false;
    ActiveStatusList& statuses = GetActiveStatuses();
    if (on == 1) {
        if (statuses.size() < kMaxActiveStatuses) statuses.push_back({kNaviStatus184, kStatusNoEnd, 0, 9999, 9999});
        return true;
    }
    auto it = std::find_if(statuses.begin(), statuses.end(), [](const ActiveStatus& s) { return s.id == kNaviStatus184; });
    if (it != statuses.end()) statuses.erase(it);
    return true;
}

// 0x01A0 (window 91) and 0x08B6 (window 196): the result shown by the window.
template <int WindowId>
bool OnNaviResultFlag(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int flag = r.U8();
    if (!r.Ok()) return false;
    NaviToWindow(WindowId, 80, 1, flag != 0 ? 7 : 3);
    return true;
}

// 0x0ABF: the warp list window made afresh with the names.
bool OnNaviWarpList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kWarpListHeader = 4;
    if (length < kWarpListHeader) return false;
    UIWindowMgr& windows = NaviWindows();
    windows.DeleteWindow(kNaviWarpListWindow);
    UIWindow* window = windows.MakeWindow(kNaviWarpListWindow);
    const int count = RecordCount(length, kWarpListHeader, kNaviMapBytes);
    for (int i = 0; i < count && window; ++i) {
        ByteReader r = ReaderAt(packet, length, kWarpListHeader + static_cast<size_t>(i) * kNaviMapBytes);
        const std::string name = r.FixedString(kNaviMapBytes - 1);  // the sixteenth byte ends it
        if (!name.empty()) window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(name.c_str()));
    }
    return true;
}

// 0x0B27: the guild's houses, each once.
bool OnNaviGuildList(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kGuildListHeader = 4;
    if (length < kGuildListHeader) return false;
    GuildRoster& roster = GetGuildRoster();
    roster.ClearAgits();
    for (int at = kGuildListHeader; at < length; ++at) roster.AddAgit(packet[at]);
    NaviToWindow(kNaviGuildWindow, 60);
    return true;
}

// 0x0B2B: a house left by the player or won by another.
bool OnNaviGuildListChange(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int value = r.U8();
    const uint32_t id1 = r.U32();
    const uint32_t id2 = r.U32();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    GuildRoster& roster = GetGuildRoster();
    if (state.IsPlayerId(id1))
        roster.RemoveAgit(value);
    else if (!state.IsPlayerId(id2))
        roster.AddAgit(value);
    NaviToWindow(kNaviGuildWindow, 60);
    return true;
}

// 0x0B2D: a guild house's notice, shown while the guild window is open.
bool OnNaviGuildHouseNotice(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr size_t kNoticeBytes = 255;  // the box's 256-byte buffer with its end
    ByteReader r = ReaderAt(packet, length, 2);
    const int house = r.U8();
    const uint32_t valueB = r.U32();
    const uint32_t valueC = r.U32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = NaviWindows();
    if (!windows.GetWindow(kNaviGuildWindow)) return true;
    const std::string text =
        tal::FormatMessageText(MsgStr(3632),
                               {tal::guildinfo::CastleName(house), static_cast<int64_t>(valueC), 100,
                                static_cast<int64_t>(valueB), 100},
                               kNoticeBytes);
    windows.MessageBox(text, 0, 0, 0, 0, kMessageBoxCaption, 250, 130);
    return true;
}

// 0x0B2E: two fixed lines by kind.
bool OnNaviGuildHouseLine(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int kind = r.U16();
    if (!r.Ok()) return false;
    if (kind == 1) NaviLine(1090);
    if (kind == 2) NaviLine(3633);
    return true;
}

// 0x0B49, 0x0B4B, 0x0B50, 0x0B52, 0x0B54: the account-limited tool window.
bool OnNaviToolState(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int kind = r.U16();
    if (!r.Ok()) return false;
    if (kind == 2)
        NaviLine(2517);
    else if (kind == 0 || kind == 1 || kind == 3)
        NaviToWindow(kNaviToolWindow, 64, 1, kind);
    return true;
}

bool OnNaviToolClosed(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int kind = r.U16();
    if (!r.Ok()) return false;
    if (kind == 0) NaviToWindow(kNaviToolWindow, 64, 2);
    return true;
}

bool OnNaviToolOpen(CGameMode&, const uint8_t*, int, int) {
    UIWindowMgr& windows = NaviWindows();
    if (!windows.GetWindow(kNaviToolWindow)) windows.MakeWindow(kNaviToolWindow);
    return true;
}

bool OnNaviToolDelete(CGameMode&, const uint8_t*, int, int) {
    NaviWindows().DeleteWindow(kNaviToolWindow);
    return true;
}

bool OnNaviToolValue(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int kind = r.U16();
    const uint32_t value = r.U32();
    if (!r.Ok()) return false;
    if (kind == 0) NaviToWindow(kNaviToolWindow, 64, 0, static_cast<intptr_t>(value));
    if (kind == 1) NaviLine(2513);
    return true;
}

}  // namespace

void AddNaviPacketHandlers(PacketTable& table) {
    table.Add(0x0AC3, OnNaviNothing);
    table.Add(0x08CE, OnNaviFixedLine);
    table.Add(net::kEchoRequest, OnNaviEcho);
    table.Add(0x0A4A, OnNaviAnswer);
    table.Add(0x08E2, OnNaviStart);
    table.Add(0x0A4B, OnNaviFlaggedMapChange);
    table.Add(0x0A4C, OnNaviFlaggedServerChange);
    table.Add(0x01E6, OnNaviName);
    table.Add(0x01F8, OnNaviTargetMode<20001, 5>);
    table.Add(0x019E, OnNaviTargetMode<10000, 5>);
    table.Add(0x08B4, OnNaviTargetMode<40000, 1>);
    table.Add(0x01E4, OnNaviTargetMode<20000, 5>);
    table.Add(0x0ADE, OnNaviValue);
    table.Add(0x096B, OnNaviValueState);
    table.Add(0x0AF5, OnNaviStatus184);
    table.Add(0x01A0, OnNaviResultFlag<91>);
    table.Add(0x08B6, OnNaviResultFlag<196>);
    table.Add(0x0ABF, OnNaviWarpList);
    table.Add(0x0B27, OnNaviGuildList);
    table.Add(0x0B2B, OnNaviGuildListChange);
    table.Add(0x0B2D, OnNaviGuildHouseNotice);
    table.Add(0x0B2E, OnNaviGuildHouseLine);
    table.Add(0x0B49, OnNaviToolState);
    table.Add(0x0B4B, OnNaviToolClosed);
    table.Add(0x0B50, OnNaviToolOpen);
    table.Add(0x0B52, OnNaviToolDelete);
    table.Add(0x0B54, OnNaviToolValue);
}

}  // namespace tal::packets
