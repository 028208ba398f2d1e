/*
 * Collects players into a list and sends one report request for each account once the user
 * confirms. Two lists run side by side: entries holds the data that is reported and stored, rows
 * holds the pair of controls shown for each account. AddUser and AttachRecord fill both, and
 * UpdateScroll must follow a change in the number of rows. Controls taken out of rows wait in
 * doomed until OnProcess detaches them. Position, active state and entries outlive the window
 * through StoreInfo and come back through AttachRecord.
 */
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"

#include "actor/CGameActor.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"
#include "ui/windows/progress_events_options/events/UIMacroUserInfoWnd.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char kReporterRecord[] = "MACROREPORTERWNDINFO";
constexpr uint32_t kReporterRowBox = 0xE6E6E6;
constexpr uint32_t kReporterName = 0x2D2D2D;
constexpr int kReporterNameWidth = 142;

}  // namespace

std::vector<UIMacroReporterWnd::Entry>& UIMacroReporterWnd::StoredEntries() {
    // One list for the whole program run, so it survives the window. StoreInfo overwrites it
    // through the returned reference and AttachRecord reads it back.
    static std::vector<Entry> stored;
    return stored;
}

void UIMacroReporterWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton(nullptr);

    scrollBar = new UIScrollBar;
    scrollBar->Create(186, 56, 1, 216);
    AddChild(scrollBar);

    activeBox = new UICheckBox;
    activeBox->Create(42, 20);
    activeBox->Move(157, 27);
    activeBox->windowId = kActiveId;
    activeBox->SetBitmaps(TAL_UI_FOLDER "btn_q_active_a.bmp", TAL_UI_FOLDER "btn_q_active.bmp");
    AddChild(activeBox);
    activeBox->SetCheckQuiet(0);

    ButtonPictures ok = StemPictures(TAL_UI_FOLDER "btn_ok");
    ok.disabled = TAL_UI_FOLDER "btn_ok_c.bmp";
    okButton = AddBitmapButton(*this, kOkId, 157, 285, ok, kPressableSize);

    const int radioX[2] = {14, 69};
    for (int kind = 0; kind < 2; ++kind) {
        auto* radio = new UIRadioBtn;
        radio->Create(50, 12);
        radio->Move(radioX[kind], 31);
        radio->windowId = kKindId;
        radio->value = kind;
        radio->SetText(MsgStr(2887 + kind).c_str());
        radio->toolTip = MsgStr(2889 + kind);
        AddChild(radio);
        // Only the button matching reportKind starts selected, so the radios agree with the range
        // edit's state set below.
        radio->SendMsg(this, UIRadioBtn::kMsgSetState, kind == reportKind ? 1 : 0);
        kindButtons[kind] = radio;
    }

    rangeEdit = new UIEditCtrl;
    rangeEdit->Create(15, 14);
    // Placed by the measured width of the second radio's label, so the edit follows that text
    // however long the message is.
    rangeEdit->Move(GetTextWidth(MsgStr(2888).c_str(), 0, 0, 12, false, false) + 83, 30);
    rangeEdit->maxLength = 1;
    rangeEdit->borderless = 0;
    rangeEdit->SetFrameColor(125, 125, 125);
    rangeEdit->toolTip = MsgStr(2891);
    // The range can be typed only while the second kind is selected; SetKind applies the same rule
    // on later changes.
    rangeEdit->disabled = reportKind == 1 ? 0 : 1;
    AddChild(rangeEdit);
    rangeEdit->SetText(std::to_string(range).c_str());

    entries.clear();
}

void UIMacroReporterWnd::OnDraw() {
    // The OK state is worked out at each draw, so code that changes entries has to cause a
    // repaint; UpdateScroll does.
    if (okButton) okButton->disabled = entries.empty();
    DrawRoundBox(0, 0, width, height, 0xFFFFFF);
    DrawTitleBar(false, "");
    DrawButtonBar(0, width, 1);
    for (int i = 0; i < kVisibleRows; ++i) FillBox(14, 56 + kRowStep * i, 169, 18, kReporterRowBox);
    // Everything is hidden first, then the rows in view are placed and shown; otherwise rows
    // scrolled out of view would stay at their old positions.
    for (auto& [remove, name] : rows) {
        remove->SetShow(0);
        name->SetShow(0);
    }
    const int count = static_cast<int>(rows.size());
    for (int k = 0; k < kVisibleRows && firstRow + k < count; ++k) {
        // With firstRow at 2, the third row of the list lands in the top slot.
        auto& [remove, name] = rows[static_cast<size_t>(firstRow + k)];
        remove->Move(15, 59 + kRowStep * k);
        name->Move(36, 57 + kRowStep * k);
        remove->SetShow(1);
        name->SetShow(1);
    }
}

void UIMacroReporterWnd::OnProcess() {
    // The rows are laid out in the draw; nothing else changes between frames.
    if (doomed.empty()) return;
    // A remove button is itself the sender of the message that dooms it, so it is detached here
    // and not inside that message's handling.
    for (UIWindow* control : doomed) RemoveChild(control, 1);
    doomed.clear();
    Invalidate();
}

void UIMacroReporterWnd::OnLBtnDown(int px, int py) {
    // While it reports, the window's body takes no press: only the title bar drags.
    if (active && py >= 17) return;
    UIFrameWnd::OnLBtnDown(px, py);
}

void UIMacroReporterWnd::OnWheel(int delta) {
    if (!scrolling || !scrollBar) return;
    // Goes through the window's own scroll message, which clamps the position: a negative delta
    // moves three rows towards the end, any other three back.
    SendMsg(scrollBar, UIScrollBar::kMsgScrollV, delta < 0 ? 3 : -3);
}

void UIMacroReporterWnd::AddActor(CGameActor* actor) {
    if (actor) AddUser(actor->gid);
}

void UIMacroReporterWnd::AddUser(uint32_t accountId) {
    CWorld* world = tal::CurrentWorld();
    CGameActor* actor = world ? world->GetActorByAID(accountId) : nullptr;
    // An account with no actor in the current world, or whose job is not a player's, is ignored
    // without a message.
    if (!actor || !CGameState::IsPlayerJobId(actor->job)) return;
    Entry entry;
    if (tal::WorldHost* host = tal::GetWorldHost()) {
        entry.name = host->GetActorNameCard(accountId).name;
        // A card not filled yet: the name the game mode knows.
        if (entry.name.empty()) entry.name = host->GetActorName(accountId);
    }
    entry.accountId = accountId;
    entry.job = static_cast<int16_t>(actor->job);
    const auto same = [&](const Entry& e) { return e.accountId == accountId; };
    // Entries and rows are tested separately, so adding a listed account again duplicates neither.
    // The existing entry keeps the name it was first given.
    if (std::none_of(entries.begin(), entries.end(), same)) entries.push_back(entry);
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [&](const auto& row) { return row.first->value == static_cast<intptr_t>(accountId); });
    if (!listed) AddRow(entry);
    UpdateScroll();
}

void UIMacroReporterWnd::AddRow(const Entry& entry) {
    UIBitmapButton* remove = AddBitmapButton(*this, kRemoveId, 0, 0,
                                             {TAL_UI_FOLDER "basic_interface\\que_close_on.bmp",
                                              TAL_UI_FOLDER "basic_interface\\que_close_off.bmp",
                                              TAL_UI_FOLDER "basic_interface\\que_close_off.bmp"},
                                             kPressableSize);
    // The account id travels in value: the remove case of SendMsg looks up the entry by it, and
    // AddUser finds listed accounts through it.
    remove->value = static_cast<intptr_t>(entry.accountId);
    // Both controls start hidden with no real position; OnDraw places and shows them when their
    // row is in view.
    remove->SetShow(0);

    auto* name = new UITextButton;
    name->SetCaption(entry.name, kReporterName, 0, 13, false, false);
    name->FitCaption(kReporterNameWidth, 16);
    name->toolTip = entry.name;
    name->windowId = static_cast<int32_t>(entry.accountId);
    name->value = static_cast<intptr_t>(entry.accountId);
    name->SetShow(0);
    AddChild(name);
    rows.emplace_back(remove, name);
}

void UIMacroReporterWnd::UpdateScroll() {
    // The number of rows that do not fit is also the largest firstRow. With three too many,
    // firstRow may run from 0 to 3, and removing a row pulls a position past the new end back.
    const int hidden = static_cast<int>(rows.size()) - kVisibleRows;
    if (hidden <= 0) {
        scrolling = false;
        firstRow = 0;
        if (scrollBar) scrollBar->SetRange(0, kVisibleRows, 0);
    } else {
        scrolling = true;
        firstRow = std::clamp(firstRow, 0, hidden);
        if (scrollBar) {
            scrollBar->SetRange(hidden, kVisibleRows, static_cast<int>(rows.size()));
            scrollBar->SetPos(firstRow);
        }
    }
    if (scrollBar) scrollBar->Invalidate();
    Invalidate();
}

void UIMacroReporterWnd::ClearRows() {
    for (auto& [remove, name] : rows) {
        doomed.push_back(remove);
        doomed.push_back(name);
    }
    // Emptied at once so that OnDraw no longer touches these controls, while doomed keeps their
    // pointers for OnProcess.
    rows.clear();
}

void UIMacroReporterWnd::Report() {
    // Gathered before the question, so the number the user confirms equals the number of requests
    // sent. Answering no leaves the list as it was.
    std::vector<uint32_t> ids;
    for (const Entry& entry : entries)
        if (std::find(ids.begin(), ids.end(), entry.accountId) == ids.end()) ids.push_back(entry.accountId);
    const std::string question = tal::FormatMessageText(MsgStr(kAskReportMsg), {static_cast<int>(ids.size())});
    if (UIWindowMgr::GetInstance().MessageBox(question, 2, 0, 0, 0, kMessageBoxCaption, 280, 120) ==
        UIMessageBox::kAnswerNo)
        return;
    for (uint32_t id : ids) tal::antibot::Send(tal::antibot::BuildReport(id));
    entries.clear();
    ClearRows();
    UpdateScroll();
}

void UIMacroReporterWnd::EnterRange() {
    if (!rangeEdit) return;
    const std::string text = rangeEdit->GetText();
    // Anything but a single digit keeps the former range, and a digit above kMaxRange is lowered
    // to it. The cast is needed because isdigit is undefined for negative char values.
    if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0])))
        range = std::min(text[0] - '0', kMaxRange);
    // Written back even when the input was rejected, so the edit shows the range really in use.
    rangeEdit->SetText(std::to_string(range).c_str());
}

void UIMacroReporterWnd::SetActive(bool on) {
    active = on;
    // Active fades the window to kDragAlpha, inactive back to 255. The check box is not touched
    // here, so callers other than the box must update it themselves.
    StartFade(on ? kDragAlpha : 255);
}

void UIMacroReporterWnd::SetKind(int kind, UIWindow* sender) {
    reportKind = kind;
    // The selection follows the sender pointer, not kind: the radio that sent the message is set
    // and the other cleared.
    for (UIRadioBtn* radio : kindButtons)
        if (radio) radio->SendMsg(this, UIRadioBtn::kMsgSetState, radio == sender ? 1 : 0);
    if (rangeEdit) {
        rangeEdit->disabled = sender == kindButtons[1] ? 0 : 1;
        rangeEdit->Invalidate();
    }
    Invalidate();
}

void UIMacroReporterWnd::StoreInfo() {
    // With no record attached nothing is kept, not even the entries.
    if (!record) return;
    record->width = width;
    record->height = height;
    record->x = x;
    record->y = y;
    record->extra[0] = active ? 1 : 0;
    StoredEntries() = entries;
}

void UIMacroReporterWnd::AttachRecord(UIWndInfo* info) {
    if (!info) return;
    // Kept as a raw pointer and written by StoreInfo, so the record must stay valid until then.
    record = info;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Defaults are filled in before the size, position and active flag are read, so a record that
    // fails the check never places the window.
    if (!info->IsValid(kReporterRecord, windows.GetScreenWidth(), windows.GetScreenHeight()))
        info->SetDefault(kReporterRecord, windows.GetScreenWidth(), windows.GetScreenHeight());
    Resize(info->width, info->height);
    Move(info->x, info->y);
    SetActive(info->extra[0] != 0);
    if (activeBox) activeBox->SetCheckQuiet(active ? 1 : 0);
    entries.clear();
    // Old rows go to doomed before new ones are built, so rows again matches entries one to one
    // after the loop.
    ClearRows();
    for (const Entry& entry : StoredEntries()) {
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const Entry& e) { return e.accountId == entry.accountId; })) {
            entries.push_back(entry);
            AddRow(entry);
        }
    }
    UpdateScroll();
}

void UIMacroReporterWnd::ShowUserInfo(uint32_t accountId) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The panel toggles: while it is open, a click on a name only closes it, even if the name is
    // another player's.
    if (windows.GetWindow(kUserInfoWindow)) {
        windows.DeleteWindow(kUserInfoWindow);
        return;
    }
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.accountId == accountId; });
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& r) { return r.first->value == static_cast<intptr_t>(accountId); });
    if (entry == entries.end() || row == rows.end()) return;
    auto* panel = dynamic_cast<UIMacroUserInfoWnd*>(windows.MakeWindow(kUserInfoWindow));
    if (!panel) return;
    const int index = static_cast<int>(row - rows.begin());
    panel->Move(x + 15, y + 78 + kRowStep * index);
    panel->name = entry->name;
    const char* job = GetGameState().GetJobName(entry->job, 0);
    // A null job name becomes an empty text, since assigning a null pointer to a string is
    // undefined.
    panel->jobName = job ? job : "";
    panel->Invalidate();
}

int UIMacroReporterWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 0:
            if (sender == rangeEdit) EnterRange();
            return 0;
        case 6:
            switch (a) {
                case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kWindowId); return 0;
                case kRemoveId: {
                    const auto entry = std::find_if(entries.begin(), entries.end(),
                                                    [&](const Entry& e) { return e.accountId == static_cast<uint32_t>(b); });
                    if (entry != entries.end()) entries.erase(entry);
                    // The entry is found by account id but the row by the button that sent the
                    // message, which is the control to be taken away.
                    const auto row = std::find_if(rows.begin(), rows.end(),
                                                  [&](const auto& r) { return r.first == sender; });
                    if (row != rows.end()) {
                        // The button lives on until the next OnProcess; disabling it and erasing
                        // its row now keeps a second press from dooming the same controls twice.
                        row->first->disabled = true;
                        doomed.push_back(row->first);
                        doomed.push_back(row->second);
                        rows.erase(row);
                    }
                    UpdateScroll();
                    return 0;
                }
                case kActiveId: SetActive(b != 0); return 0;
                case kKindId: SetKind(static_cast<int>(b), sender); return 0;
                case kOkId:
                    if (!entries.empty()) Report();
                    return 0;
                default: break;
            }
            break;
        case UIScrollBar::kMsgScrollV:
        case UIScrollBar::kMsgPageUp:
        case UIScrollBar::kMsgPageDown: {
            // Page messages move nine rows, and a plain scroll carries its signed step in a.
            const int step = msg == UIScrollBar::kMsgPageUp ? -9 : msg == UIScrollBar::kMsgPageDown ? 9 : static_cast<int>(a);
            const int before = firstRow;
            firstRow += step;
            const int hidden = std::max(0, static_cast<int>(rows.size()) - kVisibleRows);
            // With firstRow at 5 and seven rows hidden, a page down reaches 14 and is held at 7.
            // The return value is still the requested 9; it is 0 only if the position did not
            // change or the step was 0.
            firstRow = std::clamp(firstRow, 0, hidden);
            if (firstRow == before) return 0;
            UpdateScroll();
            return step;
        }
        // Here a carries the address of the window's stored record.
        case 34: AttachRecord(reinterpret_cast<UIWndInfo*>(a)); return 0;
        case UITextButton::kMsgLinkClick: ShowUserInfo(static_cast<uint32_t>(b)); return 0;
        default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
