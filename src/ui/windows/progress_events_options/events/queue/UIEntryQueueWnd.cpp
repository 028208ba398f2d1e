/*
 * Lists the known queues, shows the details of the chosen one and sends applications for it. The
 * choice lives in the manager's current record, not in this window: a row click looks up the
 * record by id and ShowRecord stores it there, and drawing, checking, confirming and sending read
 * it back. An apply button runs through ApplyRefusal, then ConfirmApply, then the join request,
 * and stops at the first that fails. The control ids 0 to 2 also index the tables of modes,
 * questions and pictures, so their orders must agree.
 */
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueWnd.h"

#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/progress_events_options/events/queue/EntryQueueUi.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueListBox.h"

#include <algorithm>

namespace {

constexpr const char* kQueueLayoutKind = "BATTLEFIELDWNDINFO";
constexpr int kQueueTitleMsg = 1539;
constexpr int kQueueHeadingMsg = 2149;
// Entry i labels the value that DetailText returns for line i, so both must be reordered together.
constexpr int kQueueLabelMsgs[UIEntryQueueWnd::kLines] = {2139, 2140, 2141, 2142, 2143, 2144, 2145};
constexpr int kQueueConfirmMsgs[3] = {2146, 2147, 2148};
// Indexed by the apply button's id: 0 alone, 1 party, 2 guild.
constexpr uint16_t kQueueModes[3] = {CEntryQueueMgr::kJoinAlone, CEntryQueueMgr::kJoinParty, CEntryQueueMgr::kJoinGuild};
constexpr const char* kQueueApplyStems[3] = {"apply_individual", "apply_party", "apply_guild"};
constexpr int kQueueLabelX = 157;
constexpr int kQueueLabelTop = 165;
constexpr int kQueueLabelStep = 20;
constexpr int kQueueTextHeight = 25;
constexpr int kQueueRightMargin = 8;
constexpr int kQueueNoBattleProperty = 1;
constexpr int kQueueBusyStatus = 668;

// The refusals every application shares: a map without battles, a status that forbids them.
enum : int {
    // The values are the numbers of the messages shown to the player. None may be 0, which
    // ApplyRefusal returns when nothing stands in the way.
    kRefuseMap = 2155,
    kRefuseStatus = 2156,
    kRefuseNoParty = 2157,
    kRefuseNotLeader = 2158,
    kRefusePartySize = 2159,
    kRefuseNoGuild = 2160,
    kRefuseNotMaster = 2161,
    kRefuseGuildSize = 2162,
};

EntryQueueInfo* CurrentRecord() {
    const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    return queues ? queues->current : nullptr;
}

}  // namespace

void UIEntryQueueWnd::StoreInfo() {
    // The layout arrives with message 34; until then there is no place to store to.
    if (!layout) return;
    layout->x = x;
    layout->y = y;
    layout->width = width;
    layout->height = height;
}

void UIEntryQueueWnd::OnCreate(int, int) {
    Resize(350, 350);
    const int w = width, h = height;
    MakeBaseButton();
    MakeCloseButton("");
    list = new UIEntryQueueListBox;
    list->Create(130, 270);
    list->Move(10, 40);
    list->backRed = list->backGreen = list->backBlue = 240;
    // The list sends this id along when a row is clicked.
    list->windowId = kListId;
    AddChild(list);
    EntryQueueInfo* first = nullptr;
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) {
        // Queues sharing a display name get one row, which stands for the first of them in map
        // order.
        for (const auto& [id, record] : CEntryQueueMgr::GetMap()) list->AddRow(record->displayName, record->id);
        first = queues->First();
        queues->current = first;
    }
    for (int i = 0; i < kLines; ++i) {
        const std::string text = MsgStr(kQueueLabelMsgs[i]);
        auto* label = new UIStaticText;
        // The label is as wide as its text, at least 1 pixel even for an empty message, and
        // ShowRecord places the value right behind it.
        label->Create(std::max(GetTextWidth(text.c_str(), 0, 0, 12, false, false), 1), kQueueTextHeight);
        label->Move(kQueueLabelX, kQueueLabelTop + kQueueLabelStep * i);
        label->SetText(text, 0);
        AddChild(label);
        labels[static_cast<size_t>(i)] = label;
        auto* value = new UIStaticText;
        value->Create(157, kQueueTextHeight);
        // Left without a position here: ShowRecord sizes and moves it for each record.
        AddChild(value);
        values[static_cast<size_t>(i)] = value;
    }
    // Has to follow the loop, because ShowRecord skips lines whose label or value is not made yet.
    ShowRecord(first);
    for (int i = 0; i < 3; ++i)
        applyButtons[static_cast<size_t>(i)] =
            tal::entryqueue::MakeButton(*this, i, std::string("battle_field\\") + kQueueApplyStems[i], 8 + 93 * i, h - 24);
    // The apply buttons stand at x 8, 101 and 194; this one is measured from the right edge, at
    // 350 - 62 = 288.
    helpButton = tal::entryqueue::MakeButton(*this, kHelpId, "battle_field\\btn_help", w - 62, h - 24);
}

std::string UIEntryQueueWnd::DetailText(const EntryQueueInfo& r, int line) {
    constexpr size_t kMax = 259;
    switch (line) {
    case 0: return tal::FormatMessageText("%s", {r.displayName}, kMax);
    case 1: return tal::FormatMessageText("%s", {r.objective}, kMax);
    case 2: return tal::FormatMessageText(MsgStr(2150), {r.teamSize, r.opponentSize}, kMax);
    case 3:
        // Rules 1 and 2 name one level, rule 3 a range from baseLevel to baseLevelMax; other
        // values take a message without a number.
        switch (r.levelRule) {
        case 1: return tal::FormatMessageText(MsgStr(2151), {r.baseLevel}, kMax);
        case 2: return tal::FormatMessageText(MsgStr(2152), {r.baseLevel}, kMax);
        case 3: return tal::FormatMessageText(MsgStr(2153), {r.baseLevel, r.baseLevelMax}, kMax);
        default: return tal::FormatMessageText(MsgStr(2154), {}, kMax);
        }
    case 4: return tal::FormatMessageText("%s", {r.winReward}, kMax);
    case 5: return tal::FormatMessageText("%s", {r.drawReward}, kMax);
    case 6: return tal::FormatMessageText("%s", {r.lossReward}, kMax);
    default: return {};
    }
}

void UIEntryQueueWnd::ShowRecord(EntryQueueInfo* record) {
    // Stored before the texts are set, so that OnDraw picks the picture of the same record and a
    // later application goes to the queue on show.
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) queues->current = record;
    for (int i = 0; i < kLines; ++i) {
        UIStaticText* label = labels[static_cast<size_t>(i)];
        UIStaticText* value = values[static_cast<size_t>(i)];
        if (!label || !value) continue;
        const std::string text = record ? DetailText(*record, i) : std::string();
        const int vx = label->x + label->width + 5;
        // A long text stops at the window's edge; hovering shows it whole.
        const int room = std::max(width - kQueueRightMargin - vx, 1);
        // With a label 60 wide at x 157, the value starts at 222 and has 350 - 8 - 222 = 120
        // pixels of room: a text of 200 is cut to 120, one of 80 gets 80. The room is at least 1,
        // since clamp needs its upper bound not to be below the lower.
        value->Resize(std::clamp(GetTextWidth(text.c_str(), 0, 0, 12, false, false), 1, room), kQueueTextHeight);
        value->Move(vx, label->y);
        value->SetTextClipped(text);
    }
    Invalidate();
}

bool UIEntryQueueWnd::ConfirmApply(const std::string& text) {
    const EntryQueueInfo* record = CurrentRecord();
    if (!record) return false;
    const std::string question = tal::FormatMessageText("%s %s", {record->displayName, text}, 259);
    return UIWindowMgr::GetInstance().MessageBox(question, 2, 0, 0, 0, kMessageBoxCaption, 280, 120) ==
           kOkId;
}

int UIEntryQueueWnd::GetSelectedRow() const { return list ? list->selectedRow : -1; }

// Checks run from general to particular and the first that fails decides the message. Map and
// status count for all three buttons, the rest only for party or guild; an application alone needs
// nothing more.
int UIEntryQueueWnd::ApplyRefusal(int control) {
    CGameState& state = GetGameState();
    if (const int32_t* property = state.GetMapProperty19(); property && *property == kQueueNoBattleProperty)
        return kRefuseMap;
    if (HasActiveStatus(kQueueBusyStatus)) return kRefuseStatus;
    // May be null, in which case the size checks are skipped and ConfirmApply stops the
    // application instead.
    const EntryQueueInfo* record = CurrentRecord();
    if (control == kApplyPartyId) {
        if (state.GetPartyMemberCount() == 0) return kRefuseNoParty;
        if (state.m_effectWindowWords.partyWord != 1) return kRefuseNotLeader;
        // Only members online count here. With a team size of 5, five online may apply and six are
        // refused.
        if (record && record->teamSize < state.GetOnlinePartyMemberCount()) return kRefusePartySize;
    }
    if (control == kApplyGuildId) {
        const GuildRoster& guild = GetGuildRoster();
        if (guild.guildId < 1) return kRefuseNoGuild;
        if (!guild.isMaster) return kRefuseNotMaster;
        // The guild is measured by the roster's memberCount, not by an online count as the party
        // is; a number equal to the team size still passes.
        if (record && record->teamSize < guild.memberCount) return kRefuseGuildSize;
    }
    return 0;
}

void UIEntryQueueWnd::Apply(int control) {
    if (const int refusal = ApplyRefusal(control)) {
        tal::entryqueue::Notice(refusal);
        return;
    }
    // The control id indexes the questions, so only 0, 1 and 2 may reach this point; SendMsg lets
    // no others through.
    if (!ConfirmApply(MsgStr(kQueueConfirmMsgs[control]))) return;
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    // Looks up the current record again after the box, as it may have changed while the question
    // was open. The request carries the record's name, while the player was shown its displayName.
    if (queues && queues->current) queues->SendJoinRequest(kQueueModes[control], queues->current->name);
}

void UIEntryQueueWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(kQueueTitleMsg).c_str());
    DrawBody(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    // A record with an empty picture name draws no picture.
    if (const EntryQueueInfo* record = CurrentRecord(); record && record->imageFile[0])
        DrawBitmap(157, 25, tal::ui::GetUiBitmap(std::string(TAL_UI_FOLDER "battle_field\\") + record->imageFile), true);
    const std::string heading = MsgStr(kQueueHeadingMsg);
    DrawTextShadow(10, 23, heading.c_str(), 0, 0x000000, 0xC0C0C0, 0, 12, 0);
}

// Handles three messages: 6 for a pressed button, 135 for a chosen row and 34 for the saved
// layout. Others are ignored, and the result is 0 in each case.
int UIEntryQueueWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    switch (msg) {
    case 6:
        switch (a) {
        case kApplyAloneId:
        case kApplyPartyId:
        case kApplyGuildId: Apply(static_cast<int>(a)); break;
        case kHelpId: {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            // A successful delete means the help was open, so this press closes it; otherwise the
            // press opens it.
            if (windows.DeleteWindow(CEntryQueueMgr::kHelpWnd)) break;
            // The manager gives the help no place of its own: it opens beside this window.
            if (UIWindow* help = windows.MakeWindow(CEntryQueueMgr::kHelpWnd)) help->Move(x + width, y);
            break;
        }
        case kCloseAltId:
        case kCloseId:
            RecordWindowEvent(6, static_cast<int32_t>(a), 0, 0);
            UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            break;
        default: break;
        }
        return 0;
    case UIEntryQueueListBox::kMsgRowChosen: {
        // The list names its row second; a replay being played names it alone.
        const intptr_t row = sender && sender == list ? b : a;
        // The row may come from a sender other than the list, so it is checked before it is
        // selected.
        if (!list || row < 0 || row >= list->GetRowCount()) return 0;
        list->selectedRow = static_cast<int32_t>(row);
        const int32_t id = list->GetRowValue(static_cast<int>(row));
        const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
        // GetRowValue gives -1 for a row it cannot resolve. The details change only when a record
        // is found and carries the very id asked for; otherwise the former ones stay.
        if (EntryQueueInfo* record = queues ? queues->Find(id) : nullptr; record && record->id == id) ShowRecord(record);
        return 0;
    }
    case 34: {
        layout = reinterpret_cast<UIWndInfo*>(a);
        if (!layout) return 0;
        const UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The stored layout is checked against the present screen size before its position is
        // used. The pointer is kept, so StoreInfo later writes into the same object.
        layout->Validate(kQueueLayoutKind, windows.GetScreenWidth(), windows.GetScreenHeight());
        Move(layout->x, layout->y);
        return 0;
    }
    default: return 0;
    }
}
