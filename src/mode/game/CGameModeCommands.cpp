// Chat commands as the game mode runs them, the "/hi" greeting's whispers,
// skill ranges and the status display.
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"
#include "network/NoticePackets.h"
#include "platform/Fs.h"
#include "script/AITraceFile.h"
#include "script/CClanInfoMgr.h"
#include "script/LuaCall.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "world/CView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kGreetCommand = 149;
constexpr int kTraceAICommand = 160;
constexpr int kChatSaveCommand = 51;
constexpr int kBattleModeCommand = 133;
constexpr int kQuakeCommand = 219;
constexpr int kNaviCommand = 207;
constexpr int kNaviOptionsCommand = 208;
constexpr int kNaviCommandClassId = 1002;
constexpr int kGuildSkillWithFixedRange = 10000;
constexpr int kMessengerWindow = 34;
// Yellow in the chat window's colour words (blue, green, red from the top).
constexpr uint32_t kGreetingColour = 0x00FFFF;
constexpr int8_t kMaxPendingGreetings = 40;

int8_t g_pendingGreetings = 0;

// "/navi map x/y" (paid transfers and airships) and "/navi2 map x/y a/b/c"
// (scroll/florin/plane, the help line's order). Both start hidden: the chat
// line reports the outcome and the window stays as the player left it.
void StartNaviCommand(int command, const std::array<std::string, 3>& args) {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    auto [x, y] = ParseNaviCellArg(args[1]);
    NaviRequest request;
    request.mapName = args[0];
    request.kind = 0;
    request.hidden = 1;
    request.classId = kNaviCommandClassId;
    request.options = 5;
    bool scroll = false, florin = false, plane = false;
    if (command == kNaviOptionsCommand) {
        if (!ParseNaviOptionArg(args[2], scroll, florin, plane)) x = -1;
        request.options = static_cast<uint8_t>((florin ? 1 : 0) | (scroll ? 2 : 0) | (plane ? 4 : 0));
    }
    request.x = x;
    request.y = y;
    if (x < 0 || y < 0) {
        navi.ShowResult(-100, 1);
        return;
    }
    navi.StartNavi(request);
}


// The trace starts over each time it is switched on. The file is replaced,
// not truncated in place, so a link planted under its name is not followed.
void EmptyTraceFile() {
    tal::ai::ResetTraceAI();
    if (!tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(tal::ai::kTraceAIFile), ""))
        tal::LogLine(std::string(tal::ai::kTraceAIFile) + " cannot be emptied");
}

}  // namespace

int CGameMode::ProcessCommand(int command, const std::array<std::string, 3>& args) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (command) {
        case 0: {
            // Normal chat, to the receiving group the chat window chose.
            const std::string& text = args[0];
            if (text.empty()) return 0;
            const CGameState& state = GetGameState();
            const int request = UIWindowMgr::MacroChatMessage(state.m_chatWindowMaps.sendMode,
                                                              GetGuildRoster().guildId != 0,
                                                              state.GetPartyMemberCount() > 0,
                                                              CClanInfoMgr::Get().m_inClan);
            return static_cast<int>(SendRequest(request, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0));
        }
        case kGreetCommand: {
            // The greeting replaces the chat text with each whisper it sends.
            const std::string text = args[0].empty() ? std::string() : windows.m_chatText;
            GetGameState().GreetFriends(args[0].empty() ? nullptr : text.c_str());
            const std::string line = "[ To Friends ] : (Hi) " + (args[0].empty() ? std::string("*^_^*") : text);
            windows.SendMsg(1, line, kGreetingColour, 0, 0);
            return 0;
        }
        case kChatSaveCommand:
            windows.SendMsg(6, std::string());
            return 0;
        case kBattleModeCommand:
            // With the chat mode's switch off, the input line stays open.
            windows.m_bCanSetChatMode = windows.m_bCanSetChatMode ? 0 : 1;
            if (!windows.m_bCanSetChatMode && !windows.m_chatMode)
                if (auto* chat = dynamic_cast<UINewChatWnd*>(windows.GetWindow(UINewChatWnd::kWindowId)))
                    chat->ToggleInput();
            return 0;
        case kNaviCommand:
        case kNaviOptionsCommand:
            StartNaviCommand(command, args);
            return 0;
        case kQuakeCommand:
            GetCameraOptions().shake = GetCameraOptions().shake ? 0 : 1;
            return 0;
        default:
            if (ProcessMinimapCommand(command)) return 0;
            if (ProcessChatRoomCommand(command, args)) return 0;
            if (ProcessTipCommand(command)) return 0;
            if (ProcessBrowserCommand(command, args)) return 0;
            if (ProcessSmallWindowCommand(command)) return 0;
            break;
    }
    // A toggle only switches its variable; its readers follow it.
    if (int32_t* toggle = GetCmdOnOffVariable(command)) {
        *toggle = *toggle ? 0 : 1;
        if (command == kTraceAICommand && *toggle) EmptyTraceFile();
    }
    return 0;
}

int CGameMode::GetPendingGreetings() { return g_pendingGreetings; }

void CGameMode::RaisePendingGreetings() {
    if (g_pendingGreetings < kMaxPendingGreetings) ++g_pendingGreetings;
}

void CGameMode::LowerPendingGreetings() {
    if (g_pendingGreetings > 0) --g_pendingGreetings;
}

int CGameMode::SendWhisper(const char* name) {
    const std::string& text = UIWindowMgr::GetInstance().m_pendingWhisperText;
    if (!name || !*name || text.empty() || std::strcmp(name, GetGameState().GetCharName()) == 0) return 0;
    const std::vector<uint8_t> packet =
        tal::net::BuildWhisperRequest({name, text.substr(0, std::min(text.find('\0'), tal::net::kMaxChatText))});
    connection_.Send(static_cast<int>(packet.size()), packet.data());
    RememberSentWhisper(name, text.substr(0, std::min(text.find('\0'), tal::net::kMaxChatText)));
    return 1;
}

int CGameMode::GetSkillAttackRange(int skillId, int level) {
    if (skillId == kGuildSkillWithFixedRange) return 5;
    CGameState& state = GetGameState();
    const CSkillInfo skill = state.GetSkillInfo(skillId);
    if (skill.m_listed && skill.m_attackRange > 0) return skill.m_attackRange;
    int range = 0;
    if (CallLuaFunction(state.GetLuaMgr(), "GetSkillAttackRange", "dd>d", skillId, level, &range)) return range;
    return skill.m_attackRange;
}

void CGameMode::RefreshStatusDisplay() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (statusDisplaySerial != 0)
        if (UIWindow* display = windows.FindWindowBySerial(statusDisplaySerial)) display->Invalidate();
    const CGameState& state = GetGameState();
    const uint32_t accountId = state.m_identity.accountId;
    if (UIWindow* messenger = windows.GetWindow(kMessengerWindow))
        messenger->SendMsg(nullptr, 6, kMessengerWindow, static_cast<intptr_t>(accountId));
    windows.NotifyIconWindowOfRecord(accountId, state.m_identity.statusPair[0], state.m_identity.statusPair[1]);
}
