// What each icon of the menu bar does when clicked.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMenuIconWnd.h"

namespace {

// The windows the icons open.
constexpr int kMenuActStatusWnd = 11;
// These ids need not equal the tool tip windows in the icon table. The quest icon opens 321, for
// example, but its tip names the key of window 134.
constexpr int kMenuActEquipWnd = 10;
constexpr int kMenuActItemWnd = 8;
constexpr int kMenuActSkillWnd = 37;
constexpr int kMenuActPartyWnd = 69;
constexpr int kMenuActGuildHelperWnd = 212;
constexpr int kMenuActGuildWnd = 59;
constexpr int kMenuActEntryQueueWnd = 157;
constexpr int kMenuActQuestWnd = 321;
constexpr int kMenuActMapWnd = 140;
constexpr int kMenuActNavigationWnd = 203;
constexpr int kMenuActEscWnd = 155;
constexpr int kMenuActRecWnd = 198;
constexpr int kMenuActRefiningWnd = 295;
constexpr int kMenuActInboxWnd = 263;
constexpr int kMenuActAchievementWnd = 270;
constexpr int kMenuActTipWnd = 315;
constexpr int kMenuActGuideWnd = 303;
constexpr int kMenuActAttendanceWnd = 328;
constexpr int kMenuActAgencyWnd = 324;
constexpr int kMenuActMailRefusedMsg = 2992;
constexpr intptr_t kMenuActRed = 255;
constexpr int kMenuActCashShopMsg = 323;
const char* const kMenuActCaption = kMessageBoxCaption;  // the caption of the game's boxes

}  // namespace

bool UIMenuIconWnd::ToggleWindow(int id) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Deleting doubles as the test for an open window: success means it was open and is now
    // closed, so nothing is made.
    if (mgr.DeleteWindow(id)) return false;
    // A window the factory could not make was not opened.
    return mgr.MakeWindow(id) != nullptr;
}

// Three bytes in all: two for the request number and one for the kind. OnIconClick compares that
// length with the registered packet size.
std::vector<uint8_t> UIMenuIconWnd::BuildAttendanceRequest() {
    tal::ByteWriter w;
    w.U16(kAttendanceRequest);
    w.U8(kAttendanceKind);
    return w.Bytes();
}

void UIMenuIconWnd::ToggleAndUnmark(int windowId, int iconId) {
    // The 0 in the last place clears the mark. A click that closes the window, or fails to make
    // it, leaves the mark as it is.
    if (ToggleWindow(windowId)) SendMsg(this, 6, kMarkId, iconId, 0);
}

void UIMenuIconWnd::OnIconClick(int iconId) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (iconId) {
    case kStatus: ToggleAndUnmark(kMenuActStatusWnd, iconId); break;
    case kEquip: ToggleWindow(kMenuActEquipWnd); break;
    case kItem: ToggleAndUnmark(kMenuActItemWnd, iconId); break;
    case kSkill: ToggleAndUnmark(kMenuActSkillWnd, iconId); break;
    case kParty: ToggleWindow(kMenuActPartyWnd); break;
    // A guild id below 1 is taken as having no guild and opens the helper window, 212. Accepting a
    // guild invitation deletes that same window.
    case kGuild: ToggleWindow(GetGuildRoster().guildId < 1 ? kMenuActGuildHelperWnd : kMenuActGuildWnd); break;
    // With no queue manager, or with no wait going on, this is an ordinary toggle.
    case kBattle:
        // While a queue is waited in, the icon asks the server where the wait stands.
        if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance(); queues && queues->waiting != 0)
            queues->SendCurrentQueueName();
        else
            ToggleWindow(kMenuActEntryQueueWnd);
        break;
    case kQuest: ToggleWindow(kMenuActQuestWnd); break;
    case kMap: ToggleWindow(kMenuActMapWnd); break;
    // An open navigation window is not deleted from here; it is sent a click on its close control
    // and handles that itself. Only the opening half matches ToggleWindow.
    case kNavigation:
        if (UIWindow* navigation = mgr.GetWindow(kMenuActNavigationWnd))
            navigation->SendMsg(this, 6, kCloseId);
        else
            mgr.MakeWindow(kMenuActNavigationWnd);
        break;
    case kOption: ToggleWindow(kMenuActEscWnd); break;
    case kBank: UIWindowMgr::SendBankRequest(); break;
    // The window can be toggled only while the replay manager is idle; in any other state a box
    // asks for the recording to be ended first.
    case kRec:
        if (CReplayMgr::GetInstance().GetState() == CReplayMgr::kIdle)
            ToggleWindow(kMenuActRecWnd);
        else
            mgr.MessageBox("REC End please", 0, 1, 0, 0, kMenuActCaption, 280, 120);
        break;
    // While window 295 is open the inbox is neither opened nor closed, and a message is shown
    // instead.
    case kMail:
        if (mgr.GetWindow(kMenuActRefiningWnd))
            mgr.SendMsg(1, MsgStr(kMenuActMailRefusedMsg), kMenuActRed);
        else
            ToggleWindow(kMenuActInboxWnd);
        break;
    case kAchievement: ToggleAndUnmark(kMenuActAchievementWnd, iconId); break;
    case kTip: ToggleWindow(kMenuActTipWnd); break;
    case kShop:
        // The shop has no window toggled here: the request goes to the current mode, and without a
        // mode the click does nothing.
        if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(kMenuActCashShopMsg, 0, 0, 0, 0);
        break;
    case kKeyboard: ToggleWindow(kMenuActGuideWnd); break;
    // Closing is done on the spot, while opening only sends a request, so a click may show nothing
    // until the answer comes.
    case kAttendance:
        // The server's answer opens the attendance window, not the bar.
        if (mgr.GetWindow(kMenuActAttendanceWnd)) {
            mgr.DeleteWindow(kMenuActAttendanceWnd);
        } else {
            const std::vector<uint8_t> packet = BuildAttendanceRequest();
            // Sends only if the connection's table gives this request the same length as the bytes
            // built, which is 3; otherwise the click has no effect.
            if (CConnection::GetPacketSize(kAttendanceRequest) == static_cast<int>(packet.size()))
                tal::GetGameStateHost().SendPacket(packet);
        }
        break;
    case kAgency: ToggleWindow(kMenuActAgencyWnd); break;
    // SendMsg passes on any control id it does not know itself, so ids without an icon end up here
    // and are ignored.
    default: break;
    }
}
