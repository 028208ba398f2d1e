/*
 * Lists replay files, shows the header of the selected one and starts it. Messages that change the
 * row go to the list box first, and RefreshFileInfo then reads the header through the shared
 * CReplayFileList and CReplayMgr. StartSelected opens the file again, compares its server type
 * with the client's and leaves it open for the mode to play. Closing the list or quitting is also
 * reported to the current mode.
 */
#include "ui/windows/common/UISelectReplayDataWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CSoundMgr.h"
#include "app/ClientInfo.h"
#include "foundation/MessageFormat.h"
#include "network/CReplayFileList.h"
#include "network/CReplayMgr.h"
#include "script/CMapInfoMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIReplayListBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kReplayListTitleMsg = 2084;
constexpr int kReplayListCaptionMsg = 2085;
constexpr int kReplayFilesCaptionMsg = 2086;
constexpr int kReplayServerMsg = 1964;
constexpr int kReplayCharacterMsg = 1965;
constexpr int kReplayMapMsg = 1966;
constexpr int kReplayDateMsg = 1967;
constexpr int kReplayLengthMsg = 1968;
constexpr int kReplayUnreadableMsg = 1969;
constexpr int kReplayOtherServerMsg = 1970;
constexpr int kReplayQuitQuestionMsg = 17;
constexpr int kReplayListYes = 172;
constexpr uint32_t kReplayInfoBox = 0xE7E7E7;
const char* const kReplayListSound = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";  // 버튼소리.wav

CMode* ReplayListMode() { return GetModeMgr().GetCurMode(); }

}  // namespace

// Falls back to the file name in three cases: no map table, no entry for the map, or an entry with
// an empty display name.
std::string UISelectReplayDataWnd::MapNameShown(const std::string& mapFile) {
    if (const CMapInfoMgr* maps = CMapInfoMgr::GetInstance())
        if (const CMapInfoMgr::lcMapInfo* info = maps->FindMapInfo(mapFile); info && !info->displayName.empty())
            return info->displayName;
    return mapFile;
}

std::string UISelectReplayDataWnd::ServerKindName(int kind) {
    static const char* const kNames[] = {"Primary", "Quarin", "Local", "InstantEvent", "PVP", "PK"};
    // The bounds must match the table above. RefreshFileInfo takes the empty result as the sign of
    // a header it cannot show.
    return kind >= 0 && kind <= 5 ? kNames[kind] : "";
}

void UISelectReplayDataWnd::OnCreate(int w, int h) {
    list = new UIReplayListBox;
    // Starting at y 127 with height h - 170, the list ends 43 pixels above the bottom and leaves
    // room for the buttons.
    list->Create(w - 12, h - 170);
    list->Move(6, 127);
    list->backRed = list->backGreen = list->backBlue = 240;
    // The list has the same id as OK, 169, so a message 6 carrying the list's id also starts the
    // selected replay.
    list->windowId = kListId;
    AddChild(list);
    defaultControlId = kOkId;
    AddBitmapButton(*this, kOkId, 189, h - 25, StemPictures(TAL_UI_FOLDER "btn_ok"), kPressableSize);
    // Cancel and the server button below are placed outside the window, so they cannot be seen,
    // yet SendMsg still answers their ids.
    AddBitmapButton(*this, kCancelId, -100, -100, StemPictures(TAL_UI_FOLDER "btn_cancel"), kPressableSize);
    exitButton = AddBitmapButton(*this, kExitId, 234, h - 25, StemPictures(TAL_UI_FOLDER "login_interface\\btn_exit"),
                                 kPressableSize);
    AddBitmapButton(*this, kSelectServerId, -100, -100,
                    StemPictures(TAL_UI_FOLDER "replay_interface\\btn_selectserver"), kPressableSize);
    for (size_t i = 0; i < infoLines.size(); ++i) {
        auto* line = new UIStaticText;
        line->Create(w - 12, 15);
        // The lines lie at y 35, 50, 65, 80 and 95, over the box that OnDraw fills from y 32.
        line->Move(12, 35 + 15 * static_cast<int>(i));
        line->SetTextColor(100, 100, 200);
        AddChild(line);
        infoLines[i] = line;
    }
}

void UISelectReplayDataWnd::OnDraw() {
    ClearToColorKey();
    const std::string title = MsgStr(kReplayListTitleMsg);
    const int top = DrawTitleBar(false, title.c_str());
    DrawBody(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    FillBox(6, 32, 268, 77, kReplayInfoBox);
    const std::string listCaption = MsgStr(kReplayListCaptionMsg);
    const std::string filesCaption = MsgStr(kReplayFilesCaptionMsg);
    TextOut(6, 19, listCaption.c_str(), 0, 0, 12, 0, false, false);
    TextOut(6, 112, filesCaption.c_str(), 0, 0, 12, 0, false, false);
}

void UISelectReplayDataWnd::RefreshFileInfo() {
    // All five texts start empty, so a failed selection or an unreadable file also wipes what the
    // previous row showed.
    std::array<std::string, 5> lines;
    CReplayFileList& files = CReplayFileList::GetInstance();
    CReplayMgr& replay = CReplayMgr::GetInstance();
    files.SetReplay(&replay);
    // Select also sets which file OpenReplay will open, so it has to come first.
    if (list && files.Select(list->selectedRow)) {
        if (files.OpenReplay(CReplayMgr::kModeRead) != 1) {
            lines[1] = MsgStr(kReplayUnreadableMsg);
        } else {
            // Only the header is wanted here, and it is read from the manager after closing.
            // Browsing the list thus leaves no file open.
            replay.CloseFile();
            const tal::ReplayHeader& header = replay.GetHeader();
            const std::string kind = ServerKindName(header.serverType);
            if (kind.empty()) {
                lines[1] = MsgStr(kReplayUnreadableMsg);
            } else {
                // The date word holds a 16-bit number below two single bytes: 0x0F0307E8 gives
                // 2024, 3 and 15. The play time is packed alike, so 0x1E050001 gives 1, 5 and 30.
                // The time word instead uses its three upper bytes and skips the lowest.
                const uint32_t date = header.dateWord, time = header.timeWord, hms = replay.GetPlayTimeHMS();
                lines[0] = tal::FormatMessageText(MsgStr(kReplayServerMsg), {kind});
                lines[1] = tal::FormatMessageText(MsgStr(kReplayCharacterMsg), {header.CharNameText()});
                lines[2] = tal::FormatMessageText(MsgStr(kReplayMapMsg), {MapNameShown(header.MapNameText())});
                lines[3] = tal::FormatMessageText(
                    MsgStr(kReplayDateMsg), {static_cast<int>(date & 0xFFFF), static_cast<int>(date >> 16 & 0xFF),
                                       static_cast<int>(date >> 24), static_cast<int>(time >> 8 & 0xFF),
                                       static_cast<int>(time >> 16 & 0xFF), static_cast<int>(time >> 24)});
                lines[4] = tal::FormatMessageText(MsgStr(kReplayLengthMsg), {static_cast<int>(hms & 0xFFFF),
                                                                       static_cast<int>(hms >> 16 & 0xFF),
                                                                       static_cast<int>(hms >> 24)});
            }
        }
    }
    for (size_t i = 0; i < infoLines.size(); ++i)
        if (infoLines[i]) infoLines[i]->SetText(lines[i], 0);
    Invalidate();
}

void UISelectReplayDataWnd::StartSelected() {
    if (!list || list->selectedRow < 0) return;
    // Selects the row's file again, so the open below acts on the row now chosen. It closes the
    // file after reading the header, which is why a second open is needed.
    RefreshFileInfo();
    CReplayMgr& replay = CReplayMgr::GetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (CReplayFileList::GetInstance().OpenReplay(CReplayMgr::kModeRead) != 1) {
        windows.MessageBox(MsgStr(kReplayUnreadableMsg), 0);
        return;
    }
    if (!replay.MatchesServerType(GetClientInfo().serverType)) {
        // A refused replay is closed before the message appears; an accepted one stays open for
        // the mode that receives kModeStartReplay.
        replay.CloseFile();
        windows.MessageBox(MsgStr(kReplayOtherServerMsg), 0);
        return;
    }
    if (CMode* mode = ReplayListMode()) mode->SendMsg(kModeStartReplay, 0, 0, 0, 0);
    windows.RemoveWindow(this);
    // The window has already been removed here, so only the sound manager and a constant are used.
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(kReplayListSound, 0, 0, 0, 250, 40, 1.0f);
}

void UISelectReplayDataWnd::AskToQuit() {
    const UIWindowHandle self(this);
    const int answer = UIWindowMgr::GetInstance().MessageBox(MsgStr(kReplayQuitQuestionMsg), 2, 1);
    if (answer != kReplayListYes) return;
    // The mode is told to quit even if this window went away during the question. Only the removal
    // depends on the handle, which is tested after the mode has run.
    if (CMode* mode = ReplayListMode()) mode->SendMsg(2, 0, 0, 0, 0);
    if (self) UIWindowMgr::GetInstance().RemoveWindow(this);
}

int UISelectReplayDataWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        switch (a) {
        case kOkId: StartSelected(); return 0;
        case kCancelId:
        case kSelectServerId:
            // The replay manager goes back to idle and the window is removed before the mode hears
            // that the list is closed. After the removal no member is used.
            CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);
            UIWindowMgr::GetInstance().RemoveWindow(this);
            if (CMode* mode = ReplayListMode()) mode->SendMsg(kModeListClosed, 0, 0, 0, 0);
            return 0;
        case kExitId: AskToQuit(); return 0;
        default: return 0;
        }
    case kMsgPrevRow:
    case kMsgNextRow:
        // The list has to move its selection before the refresh, or the header of the former row
        // would be shown.
        if (list) list->SendMsg(this, msg, a, b, c, d);
        RefreshFileInfo();
        return 0;
    case kMsgSelectRow:
        if (list) list->SendMsg(this, msg, a, b, c, d);
        RefreshFileInfo();
        return 0;
    case kMsgRowPressed: RefreshFileInfo(); return 0;
    case kMsgMoveExit:
        // Puts the exit button back at x 234 and keeps its height in the window.
        if (exitButton) exitButton->Move(234, exitButton->y);
        return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
