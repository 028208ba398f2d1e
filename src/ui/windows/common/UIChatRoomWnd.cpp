// The chat room window's members, lines, menu, layout and drawing.
#include "ui/windows/common/UIChatRoomWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CSoundMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Runs the chat room window: it lays out its children, keeps the member map and the visible list
// in step, splits and colours room lines, and turns typed text and menu choices into game mode
// messages. Nearly all input arrives through SendMsg, which hands each window message to one
// private method. The map of names to roles is the source for the list and for menu rights, with
// role 0 meaning owner and -1 meaning not in the room. The window changes no membership itself: it
// asks the game mode and waits for the messages that report the result.
constexpr int kRoomGameWhisper = 11;
constexpr int kRoomGameCommand = 42;
constexpr int kRoomGameOwner = 46;
constexpr int kRoomGameKick = 47;
constexpr int kRoomGameLeave = 48;
constexpr int kRoomPlainTalk = 50;
constexpr int kRoomSaveCommand = 51;
constexpr int kRoomSaveInRoom = 52;
constexpr int kRoomMenuWindow = 18;
constexpr int kRoomChangeWindow = 30;
constexpr int kRoomLinkRefusedMsg = 3042;
constexpr int kRoomNotAsciiMsg = 190;
constexpr int kRoomPublicMsg = 90;
constexpr int kRoomPrivateMsg = 89;
constexpr int kRoomInfoMsg = 191;
// Colours here keep red in the lowest byte.
constexpr uint32_t kRoomRed = 0x0000FF;
constexpr int kRoomDefaultX = 500, kRoomDefaultY = 180;
constexpr const char* kRoomJoinSound = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";
// The entry and exit notices (messages 179 and 180) after the name.
constexpr const char* kRoomEnteredMark = ")\xB4\xD4\xC0\xCC \xC0\xD4\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr const char* kRoomLeftMark = ")\xB4\xD4\xC0\xCC \xC5\xF0\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr int kRoomEnteredMsg = 179, kRoomLeftMsg = 180;

// What stands before and after the name in a notice. Another service words
// the notice in its own message text, so the marks are that text's parts.
struct RoomNoticeMarks {
    std::string head, tail;
};

// Splits a notice into the text before and after the name. For other services the message text is
// cut at its first "%s", and the + 2 skips that mark. Text without "%s" gives two empty parts,
// which SpeakerName passes over because of the empty tail.
RoomNoticeMarks NoticeMarks(const char* homeTail, int msg) {
    if (IsHomeServiceText()) return {"(", homeTail};
    const std::string text = MsgStr(msg);
    const size_t name = text.find("%s");
    if (name == std::string::npos) return {};
    return {text.substr(0, name), text.substr(name + 2)};
}


// The member list takes a fifth of the window, rounded down: 56 of 280, 100 of 504. OnCreate,
// LayoutChildren and OnDraw must all use this so that the divider stays between the two panes.
int MemberColumn(int w) { return w * 56 / 280; }

// Clamps first, then rounds down to low plus whole steps, so the upper bound may never be reached.
// With 280, 512 and 32, a request of 400 gives 280 + 3 * 32 = 376, and 512 or more gives 504.
int SnapSide(int value, int low, int high, int step) {
    value = std::clamp(value, low, high);
    return low + (value - low) / step * step;
}

std::string OwnName() {
    const char* name = GetGameState().GetCharName();
    return name ? name : "";
}

CMode* RoomMode() { return GetModeMgr().GetCurMode(); }

}  // namespace

void UIChatRoomWnd::OnCreate(int w, int h) {
    titleLine = new UIStaticText;
    titleLine->Create(w - 30, 15);
    titleLine->SetFont(0, 12, 0, 0);
    AddChild(titleLine);

    closeButton = MakeCloseButton("/q");

    history = new UIChatHisBox2;
    history->Create(w - MemberColumn(w) - 3, h - 38);
    AddChild(history);

    memberList = new UIMemberListBox;
    memberList->Create(MemberColumn(w), h - 38);
    memberList->selectedRow = -1;
    AddChild(memberList);

    input = new UIChatEditCtrl;
    input->Create(w - 30, 16);
    input->windowId = kInputId;
    input->maxLength = kMaxInputChars;
    input->SetTextColor(242, 242, 242, -1);
    AddChild(input);

    grip = new UIResizer;
    grip->Create(16, 16);
    grip->SetKind(UIResizer::kBottomRight);
    grip->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    AddChild(grip);

    defaultControlId = kSendId;
    // Most children get no position when they are made, so this must come after all of them exist.
    LayoutChildren();
    UIWindowMgr::GetInstance().SetFocus(input);
}

// Places the children from the current width and height. At width 280 the history covers x 1 to
// 221, the divider drawn by OnDraw stands at 222 and the member list covers 223 to 278. A change
// to one of these offsets needs the same change in OnDraw.
void UIChatRoomWnd::LayoutChildren() {
    const int column = MemberColumn(width);
    if (titleLine) {
        titleLine->Resize(width - 30, 12);
        titleLine->Move(9, 2);
    }
    if (closeButton) closeButton->Move(width - 14, 3);
    if (history) {
        history->Resize(width - column - 3, height - 38, true);
        history->Move(1, 17);
    }
    if (memberList) {
        memberList->Resize(column, height - 38);
        memberList->Move(width - column - 1, 17);
    }
    if (input) {
        input->Resize(width - 30, 16);
        input->Move(3, height - 18);
    }
    if (grip) grip->Move(width - 15, height - 15);
}

// Each move is written through to the stored layout at once, which is why ApplyLayout has to copy
// the position before it resizes.
void UIChatRoomWnd::Move(int newX, int newY) {
    UIFrameWnd::Move(newX, newY);
    StoreInfo();
}

void UIChatRoomWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x, layout->y = y, layout->width = width, layout->height = height;
}

void UIChatRoomWnd::OnDraw() {
    DrawBody(17, 0, nullptr);
    DrawTitleBar(false, nullptr);
    FillBox(width - MemberColumn(width) - 2, 17, 1, height - 38, GetColorChipGdi(20, 6));
    DrawButtonBar(0, 0, 1);
}

void UIChatRoomWnd::SnapSize(int w, int h, int& outW, int& outH) {
    outW = SnapSide(w, kMinWidth, kMaxWidth, kSizeStep);
    outH = SnapSide(h, kMinHeight, kMaxHeight, kSizeStep);
}

// Snaps the request and does the costly relayout only when the snapped size differs, so dragging
// the grip by less than a step changes nothing. The title is set again because its clipping
// depends on the new width.
void UIChatRoomWnd::ResizeTo(int w, int h) {
    int newW = 0, newH = 0;
    SnapSize(w, h, newW, newH);
    if (newW != width || newH != height) {
        Resize(newW, newH);
        LayoutChildren();
        RefreshTitle();
        StoreInfo();
    }
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
}

// Attaches the layout record that StoreInfo writes to from now on; null detaches it. A record that
// is too small or reaches off the screen is replaced by the default place and smallest size. One
// that is too large but still on the screen passes, and ResizeTo cuts it down.
void UIChatRoomWnd::ApplyLayout(UIWndInfo* info) {
    layout = info;
    if (!layout) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const bool valid = layout->width >= kMinWidth && layout->height >= kMinHeight && layout->x >= 0 && layout->y >= 0 &&
                       layout->x + layout->width <= windows.GetScreenWidth() &&
                       layout->y + layout->height <= windows.GetScreenHeight();
    if (!valid) {
        layout->x = kRoomDefaultX, layout->y = kRoomDefaultY;
        layout->width = kMinWidth, layout->height = kMinHeight;
    }
    // ResizeTo calls StoreInfo, which overwrites the record with the window's old position, so the
    // wanted one is saved here first.
    const int keepX = layout->x, keepY = layout->y;
    ResizeTo(layout->width, layout->height);
    Move(keepX, keepY);
}

void UIChatRoomWnd::SetRoom(const ChatRoomInfo& info) {
    room = info;
    // Only the part of the title before the first carriage return is kept, so it stays on one
    // line.
    const size_t cr = room.title.find('\r');
    if (cr != std::string::npos) room.title.resize(cr);
    RefreshTitle();
}

// Builds the public or private mark, the title and the count, such as "Trade (3/20)". The filter
// sees the whole text, before it is clipped to the line's width.
void UIChatRoomWnd::RefreshTitle() {
    if (!titleLine) return;
    std::string text = MsgStr(room.isPublic ? kRoomPublicMsg : kRoomPrivateMsg) + room.title + " (" +
                       std::to_string(room.memberCount) + "/" + std::to_string(room.memberLimit) + ")";
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    titleLine->SetTextClipped(text);
    Invalidate();
}

std::string UIChatRoomWnd::SpeakerName(const std::string& line, const std::string& ownName) {
    std::string name;
    bool fromNotice = false;
    for (const RoomNoticeMarks& marks :
         {NoticeMarks(kRoomEnteredMark, kRoomEnteredMsg), NoticeMarks(kRoomLeftMark, kRoomLeftMsg)}) {
        if (marks.tail.empty() || line.compare(0, marks.head.size(), marks.head) != 0) continue;
        const size_t mark = line.find(marks.tail, marks.head.size());
        // A mark right after the head would mean an empty name, so that notice does not count and
        // the next form is tried.
        if (mark == std::string::npos || mark <= marks.head.size()) continue;
        name = line.substr(marks.head.size(), mark - marks.head.size());
        fromNotice = true;
        break;
    }
    if (!fromNotice) {
        // With "Anna : hi" the mark is at byte 4 and the name is "Anna". A mark at byte 0 or
        // beyond 23 gives no speaker, so a late " :" inside ordinary text is not taken for one.
        const size_t colon = line.find(" :");
        if (colon != std::string::npos && colon >= 1 && colon <= 23) name = line.substr(0, colon);
    }
    // A name is never more than the 24 bytes a character name has.
    if (name.size() > kMaxSpeakerBytes) name.resize(kMaxSpeakerBytes);
    // This compares the name after the cut above. An empty result makes AddChatLine pass a null
    // speaker, so the player's own lines carry no name.
    if (name == ownName) name.clear();
    return name;
}

// Reads at most 4096 bytes of the text, masks it and finds the speaker before splitting, since
// only the first piece holds the name. Every piece is then inserted with that same speaker.
void UIChatRoomWnd::AddChatLine(const char* text, uint32_t colour) {
    if (!text || !history) return;
    std::string line(text, strnlen(text, 4096));
    CMannerFilter::GetInstance().MaskIfForbidden(line);
    const std::string name = SpeakerName(line, OwnName());
    const char* speaker = name.empty() ? nullptr : name.c_str();
    // A line with an item link goes in whole, because splitting it could cut through the tags.
    if (line.find("<ITEML>") != std::string::npos || line.find("</ITEML>") != std::string::npos) {
        history->InsertLine(line.c_str(), colour, speaker);
        return;
    }
    // One character is allowed for each 8 pixels of window width: 35 at 280, 63 at 504. The lower
    // bound of 1 keeps the splitter from getting zero.
    const int chars = std::max(1, width * 80 / 640);
    for (const std::string& piece : tal::SplitTextToLines(line, chars)) history->InsertLine(piece.c_str(), colour, speaker);
}

void UIChatRoomWnd::AddMember(const std::string& name, int role) {
    members[name] = role;
    if (memberList) memberList->InsertLine(name.c_str(), role == 0 ? kOwnerColour : 0, nullptr);
    if (role != 0)
        if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(kRoomJoinSound, 0, 0, 0, 250, 40, 1.0f);
}

// Refills the list from the map after a removal or role change. Rows then follow the map's name
// order, not the order of arrival, so the selection is kept by name and its row looked up again.
// If the selected member is gone, nothing stays selected.
void UIChatRoomWnd::RebuildMemberList() {
    if (!memberList) return;
    const std::string selected = SelectedMember();
    memberList->ClearStrings();
    memberList->selectedRow = -1;
    int row = 0;
    for (const auto& [name, role] : members) {
        memberList->InsertLine(name.c_str(), role == 0 ? kOwnerColour : 0, nullptr);
        if (name == selected) memberList->selectedRow = row;
        ++row;
    }
    memberList->Invalidate();
}

std::string UIChatRoomWnd::SelectedMember() const {
    if (!memberList) return {};
    const int row = memberList->selectedRow;
    // The row may be -1 for no selection, or outdated after the list shrank; both give an empty
    // name.
    if (row < 0 || row >= memberList->GetRowCount()) return {};
    return memberList->rows[static_cast<size_t>(row)];
}

int UIChatRoomWnd::RoleOf(const std::string& name) const {
    const auto it = members.find(name);
    return it == members.end() ? -1 : it->second;
}

void UIChatRoomWnd::ShowBox(const std::string& text) { UIWindowMgr::GetInstance().MessageBox(text, 0); }

// Sends the typed line as a whisper when another member is selected, otherwise as room talk or a
// command. A refused link clears the entry, while refused non-ASCII text stays there to be edited.
// Text that IsEmotionText accepts sends no game mode message from here, but the entry is still
// cleared.
void UIChatRoomWnd::SendInputLine() {
    if (!input) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const std::string raw = input->GetText();
    if (raw.empty()) return;
    const CTagMgr* tags = CTagMgr::GetInstance();
    if (tags && tags->HasLinkTag(raw)) {
        input->SetText("");
        windows.SendMsg(1, MsgStr(kRoomLinkRefusedMsg), kRoomRed, 0, 0);
        return;
    }
    // The composed text, when there is one, is what gets sent, not the plain text of the entry.
    std::string text = input->composedText.empty() ? raw : input->composedText;
    if (text.size() > kMaxSentBytes) text.resize(kMaxSentBytes);
    if (GetClientInfo().serviceType == 1 && !CGameState::IsAsciiText(text.c_str())) {
        windows.SendMsg(1, MsgStr(kRoomNotAsciiMsg), kRoomRed, 0, 0);
        return;
    }
    CMode* mode = RoomMode();
    const std::string selected = SelectedMember();
    CGameState& state = GetGameState();
    if (!selected.empty() && selected != OwnName() && text[0] != '/') {
        // The whisper message carries only the receiver's name, so the text has to be stored
        // before it is sent. A line starting with "/" skips this branch, so commands work with a
        // member selected.
        windows.m_pendingWhisperText = text;
        if (mode) mode->SendMsg(kRoomGameWhisper, reinterpret_cast<intptr_t>(selected.c_str()), 0, 0, 0);
    } else if (!state.IsEmotionText(text)) {
        int command = 0;
        std::array<std::string, 3> args;
        const int offset = state.ParseChatCommand(text.c_str(), &command, args);
        // The limit on the offset matters: substr throws when the start lies past the end. An
        // offset of -1 leaves the chat text as it was.
        if (offset != -1) windows.SetChatText(text.substr(std::min(text.size(), static_cast<size_t>(offset))));
        // Text without a command becomes plain room talk, and the general save command 51 is
        // changed to the room's own 52. The game mode gets the arguments as a pointer to a local
        // array, valid only during the call.
        if (command == 0) command = kRoomPlainTalk;
        else if (command == kRoomSaveCommand) command = kRoomSaveInRoom;
        if (mode) mode->SendMsg(kRoomGameCommand, command, reinterpret_cast<intptr_t>(&args), 0, 0);
    }
    input->HistoryForward();
    input->SetText("");
    input->composedText.clear();
    windows.SetFocus(input);
}

// Builds the entries from the player's own role and the selected member, then fills the popup in
// the same order. The popup's answer is an index into this vector, so the labels and the vector
// must stay in step. A player missing from the member map gets no menu.
void UIChatRoomWnd::BuildMenu() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    menu.clear();
    windows.DeleteWindow(kRoomMenuWindow);
    const std::string own = OwnName();
    const int ownRole = RoleOf(own);
    if (ownRole == -1) return;
    const bool owner = ownRole == 0;
    const std::string selected = SelectedMember();
    auto add = [&](int message, int action) { menu.push_back({MsgStr(message), action}); };
    // With nobody selected, everyone may save the log and the owner may also change the settings.
    // An owner who selects himself gets only the info and settings entries.
    if (selected.empty()) {
        if (owner) add(126, kChangeSettings);
        add(312, kSaveLog);
    } else if (const int role = RoleOf(selected); role != -1) {
        const bool self = selected == own;
        // Adding a friend is offered only for another member who is not a friend yet, and never on
        // server type 3.
        const bool mayBefriend = GetClientInfo().serverType != 3 && !GetGameState().IsFriendName(selected) && !self;
        if (owner) {
            if (!self) {
                add(127, kKick);
                add(128, kMakeOwner);
            }
            add(129, kShowInfo);
            if (mayBefriend) add(358, kAddFriend);
            add(126, kChangeSettings);
        } else if (ownRole == 1) {
            add(129, kShowInfo);
            if (mayBefriend) add(358, kAddFriend);
        }
    }
    if (menu.empty()) return;
    UIWindow* popup = windows.MakeWindow(kRoomMenuWindow);
    if (!popup) return;
    for (const MenuEntry& entry : menu) popup->SendMsg(this, 31, reinterpret_cast<intptr_t>(entry.label.c_str()));
    popup->SendMsg(this, 83, kWindowId);
    popup->SendMsg(this, 30);
    int mx = windows.m_lastMouseX + 1, my = windows.m_lastMouseY + 1;
    // Keeps the popup on the screen. The outer max wins, so a popup larger than the screen starts
    // at 0.
    mx = std::max(0, std::min(mx, windows.GetScreenWidth() - popup->width));
    my = std::max(0, std::min(my, windows.GetScreenHeight() - popup->height));
    popup->Move(mx, my);
}

// Maps the popup's index back to an action; an index outside the vector is ignored. The selection
// is read again here, so actions on a member do nothing if it has been cleared since the menu was
// built.
void UIChatRoomWnd::RunMenuAction(int index) {
    if (index < 0 || index >= static_cast<int>(menu.size())) return;
    const int action = menu[static_cast<size_t>(index)].action;
    const std::string selected = SelectedMember();
    CMode* mode = RoomMode();
    switch (action) {
    case kKick:
        if (!selected.empty() && mode) mode->SendMsg(kRoomGameKick, reinterpret_cast<intptr_t>(selected.c_str()), 0, 0, 0);
        break;
    case kMakeOwner:
        if (!selected.empty() && mode)
            mode->SendMsg(kRoomGameOwner, reinterpret_cast<intptr_t>(selected.c_str()), 0, 0, 0);
        break;
    case kChangeSettings:
        if (UIWindow* change = UIWindowMgr::GetInstance().MakeWindow(kRoomChangeWindow)) {
            // The game mode's current room is preferred to this window's copy as the form's
            // starting values.
            const ChatRoomInfo* current = GetCurrentChatRoom();
            change->SendMsg(this, kMsgRoom, reinterpret_cast<intptr_t>(current ? current : &room));
        }
        break;
    case kShowInfo: ShowBox(MsgStr(kRoomInfoMsg)); break;
    case kSaveLog: SaveChatLog(); break;
    case kAddFriend:
        if (!selected.empty()) UIWindowMgr::SendNameRequest(selected.c_str());
        break;
    default: break;
    }
}

// Pointer arguments are read during the call: names and the room are copied into members, while
// the layout record is kept by address and must outlive its use here.
int UIChatRoomWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 3:
    case 4:
        if (history && history->verticalActive) history->SendMsg(this, msg == 3 ? 9 : 10);
        return 0;
    case 6:
        if (a == kSendId) {
            SendInputLine();
        } else if (a == kCloseId) {
            // The close button only asks the game mode to leave the room; the window does not
            // delete itself.
            if (CMode* mode = RoomMode()) mode->SendMsg(kRoomGameLeave, 0, 0, 0, 0);
        } else if (a == kHistoryNameId && b) {
            UIWindowMgr::GetInstance().SetWhisperTarget(reinterpret_cast<const char*>(b));
        }
        return 0;
    case kMsgResize:
        if (a == UIResizer::kBottomRight) ResizeTo(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgRoom:
        if (a) SetRoom(*reinterpret_cast<const ChatRoomInfo*>(a));
        return 0;
    case kMsgLine:
        AddChatLine(reinterpret_cast<const char*>(a), static_cast<uint32_t>(b));
        return 0;
    case kMsgClearMembers:
        members.clear();
        if (memberList) {
            memberList->ClearStrings();
            memberList->selectedRow = -1;
            memberList->Invalidate();
        }
        return 0;
    case kMsgAddMember:
        if (a) AddMember(reinterpret_cast<const char*>(a), static_cast<int>(b));
        return 0;
    case kMsgRemoveMember:
        // The list is rebuilt only if the name was really in the map.
        if (a && members.erase(reinterpret_cast<const char*>(a))) RebuildMemberList();
        return 0;
    case kMsgRole:
        if (a) {
            const std::string name = reinterpret_cast<const char*>(a);
            if (auto it = members.find(name); it != members.end()) it->second = static_cast<int>(b);
            RebuildMemberList();
        }
        return 0;
    case kMsgMenuChosen:
        RunMenuAction(static_cast<int>(a));
        return 0;
    case kMsgMenu:
        BuildMenu();
        return 0;
    case kMsgLayout:
        ApplyLayout(reinterpret_cast<UIWndInfo*>(a));
        return 0;
    case kMsgRestore:
        Restore(tal::ui::StatePayload(a, b));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
