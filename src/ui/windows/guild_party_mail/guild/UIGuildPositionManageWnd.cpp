/*
 * Shows the guild's positions as a scrolling table and lets the master edit them in place. The
 * window works on its own copy of the roster's positions: OnDraw writes that copy into a fixed set
 * of row controls, and a changed control reports back through SendMsg to Edited, which updates the
 * copy and notes the position in the pending map. Apply moves the pending entries into the roster
 * and then posts the request. The same row controls serve different positions as the list scrolls,
 * so drawing and editing must both map a screen row to a position through the scroll offset.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildPositionManageWnd.h"

#include "foundation/MessageFormat.h"
#include "gamestate/GuildRoster.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPositionsMode = 104;
constexpr int kTaxRangeMsg = 3486;
constexpr int kPositionApplyPause = 400;
// These must agree with the column widths in OnDraw. Headers start at 8 and advance by width plus
// 1, which gives 8, 59, 160, 221, 282 and 343; the three rights are the middle columns.
constexpr int kRightX[3] = {160, 221, 282};
constexpr int kPositionHeaderMsgs[6] = {510, 511, 512, 513, 2499, 514};

}  // namespace

// Text without leading digits parses as 0, so an empty box is accepted as a tax of 0. "12" gives
// 12 and true, while "75" gives 50 and false, so the caller gets a usable number either way.
bool UIGuildPositionManageWnd::ParseTax(const std::string& text, int& tax) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    tax = static_cast<int>(std::clamp<long>(value, 0, kMaxTax));
    return value >= 0 && value <= kMaxTax;
}

void UIGuildPositionManageWnd::OnCreate(int w, int h) {
    CreateFrame();
    positions = GetGuildRoster().positions;
    AskGeneralPageIfUnknown();
    AskPage(2);
    scroll = {};
    scroll.selected = 0;
    scroll.page = kRows;
    scrollBar = new UIScrollBar;
    scrollBar->Create(w - 15, 41, 1, h - 70);
    AddChild(scrollBar);
    // Read once, because it decides which controls exist: edits and check boxes for the master,
    // static texts for others. The unused arrays stay null, which is why OnDraw tests each
    // pointer. A later change of master does not swap the controls in an open window.
    master = GetGuildRoster().isMaster != 0;
    const std::string folder = TAL_UI_FOLDER;
    for (int i = 0; i < kRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int ry = 66 + 19 * i;
        if (master) {
            const int boxX[3] = {w - 148, w - 48, w - 124};
            for (int set = 0; set < 3; ++set) {
                auto* box = static_cast<UICheckBox*>(MakeCheckBox(kRightBoxId, 12, 12, "", boxX[set], ry, false, nullptr, 12,
                                                                  nullptr, (folder + "checkbox_1.bmp").c_str(),
                                                                  (folder + "checkbox_0.bmp").c_str()));
                // Numbers the boxes from 0 to 32, so set 2 in row 3 gets 25. Edited does not use
                // this number; it finds the box by its pointer.
                if (box) box->extraArg = set * kRows + i;
                rightBoxes[static_cast<size_t>(set)][k] = box;
            }
            auto makeEdit = [&](int ew, int maxLength, int id, int ex) {
                auto* edit = new UIEditCtrlVarId;
                edit->Create(ew, 16);
                edit->UIWindow::Move(ex, ry);
                edit->maxLength = maxLength;
                edit->SetBackColor(242, 242, 242);
                edit->windowId = id;
                AddChild(edit);
                return edit;
            };
            titleEdits[k] = makeEdit(96, 30, kTitleEditId, 59);
            // Two characters still allow a value such as 99, so the upper limit has to be enforced
            // by ParseTax.
            taxEdits[k] = makeEdit(26, 2, kTaxEditId, 282);
        } else {
            auto makeText = [&](int tw, int tx) {
                auto* text = new UIStaticText;
                text->Create(tw, 15);
                text->Move(tx, ry);
                AddChild(text);
                return text;
            };
            titleTexts[k] = makeText(96, 59);
            taxTexts[k] = makeText(40, 282);
        }
    }
    ButtonPictures apply = StemPictures(folder + "btn_ok");
    apply.disabled = folder + "btn_ok_dis.bmp";
    applyButton = AddBitmapButton(*this, kApplyId, 0, 0, apply, kPressableSize);
    defaultControlId = kApplyId;
    PlaceApplyButton();
    scroll.Update(static_cast<int>(positions.size()), scrollBar);
}

// The button is hidden by parking it outside the window. It has to be placed again whenever
// pending changes, as Edited does after recording a change.
void UIGuildPositionManageWnd::PlaceApplyButton() {
    if (!applyButton) return;
    if (master && !pending.empty())
        applyButton->Move(width - 61, height - 23);
    else
        applyButton->Move(-200, -200);
}

void UIGuildPositionManageWnd::Invalidate() {
    // Whatever is being typed commits before the table is drawn again.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // OnDraw overwrites the edit boxes from positions, so text that has not reached the copy yet
    // would be lost. Taking the focus away makes the box hand it over first.
    for (auto* list : {&titleEdits, &taxEdits})
        for (UIEditCtrlVarId* edit : *list)
            if (edit && windows.GetFocus() == edit) windows.SetFocus(nullptr);
    UIGuildWnd::Invalidate();
}

void UIGuildPositionManageWnd::OnDraw() {
    DrawFrame();
    auto away = [](UIWindow* control) {
        if (control) control->UIWindow::Move(-200, -200);
    };
    // All row controls go off the window first, and the loop below brings back those with a
    // position to show. Without this, rows past the end of a shorter list would keep their old
    // controls.
    for (int i = 0; i < kRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        for (auto& set : rightBoxes) away(set[k]);
        away(taxEdits[k]);
        away(titleEdits[k]);
        away(taxTexts[k]);
        away(titleTexts[k]);
    }
    tal::ui::DrawGuildGrid(*this, {50, 100, 60, 60, 60, 60}, 12, height - 88);
    int hx = 0;
    const int widths[6] = {50, 100, 60, 60, 60, 60};
    for (int c = 0; c < 6; ++c) {
        const std::string header = MsgStr(kPositionHeaderMsgs[c]);
        TextOut(8 + hx, 49, header.c_str(), 0, 0, 12, 0, false, false);
        hx += widths[c] + 1;
    }
    // The first visible position. Edited repeats this formula to get from a row back to its
    // position, so the two must change together.
    const int first = scroll.firstRow * scroll.step;
    for (int r = 0; r < kRows; ++r) {
        const int index = first + r;
        if (index >= static_cast<int>(positions.size())) break;
        const GuildPositionInfo& p = positions[static_cast<size_t>(index)];
        const size_t k = static_cast<size_t>(r);
        const int ry = 68 + 19 * r;
        if (index == scroll.selected) FillBox(5, ry - 3, width - 24, 18, tal::ui::GuildChipColour(6, 2));
        char number[32];
        std::snprintf(number, sizeof number, "%d", p.order);
        TextOut(8, ry, number, 0, 0, 12, 0, false, false);
        const int rights[3] = {p.mayInvite, p.mayBanish, p.mayUseStorage};
        if (master) {
            if (titleEdits[k]) {
                titleEdits[k]->SetText(p.name.c_str());
                titleEdits[k]->UIWindow::Move(59, ry - 2);
            }
            for (int set = 0; set < 3; ++set)
                if (UICheckBox* box = rightBoxes[static_cast<size_t>(set)][k]) {
                    box->SetCheckQuiet(rights[set] ? 1 : 0);
                    box->UIWindow::Move(kRightX[set], ry);
                }
            if (taxEdits[k]) {
                std::snprintf(number, sizeof number, "%d", p.tributePercent);
                taxEdits[k]->SetText(number);
                taxEdits[k]->UIWindow::Move(343, ry - 2);
            }
            TextOut(373, ry, "%", 0, 0, 12, 0, false, false);
        } else {
            if (titleTexts[k]) {
                titleTexts[k]->SetTextClipped(p.name);
                titleTexts[k]->Move(59, ry - 2);
            }
            for (int set = 0; set < 3; ++set) {
                char bitmap[64];
                std::snprintf(bitmap, sizeof bitmap, "checkbox_%d.bmp", rights[set] ? 1 : 0);
                DrawBitmap(kRightX[set], ry, tal::ui::GetUiBitmap(std::string(TAL_UI_FOLDER) + bitmap), true);
            }
            if (taxTexts[k]) {
                std::snprintf(number, sizeof number, "%d %s", p.tributePercent, "%");
                taxTexts[k]->SetText(number, 0);
                taxTexts[k]->Move(343, ry - 2);
            }
        }
    }
}

void UIGuildPositionManageWnd::OnProcess() {
    // Zero means that no pause is running. Once more than 400 ms have passed since Apply, the
    // button can be pressed again.
    if (applyTime != 0 && applyButton && tal::platform::TimeGetTime() - applyTime > kPositionApplyPause) {
        applyButton->disabled = false;
        applyTime = 0;
    }
}

void UIGuildPositionManageWnd::OnLBtnDown(int px, int py) {
    UIGuildWnd::OnLBtnDown(px, py);
    // A left press below the top strip also selects a row, using the right button's handler.
    if (py > 41) OnRBtnDown(px, py);
}

void UIGuildPositionManageWnd::OnRBtnDown(int px, int py) {
    const int record = scroll.RecordAt(px, py, width, kRows, static_cast<int>(positions.size()));
    if (record != scroll.selected) {
        scroll.selected = record;
        Invalidate();
    }
}

void UIGuildPositionManageWnd::OnWheel(int delta) {
    // Turning the wheel down gives a negative delta and moves three rows forward; a list that fits
    // does not scroll.
    if (scroll.scrollable) SendMsg(this, 7, delta < 0 ? 3 : -3);
}

// The sender is matched by pointer to find its row, and for a check box also its set of rights;
// set stays -1 for an edit. With the list scrolled by 4, a control in row 2 changes position 6. An
// unknown sender or a row past the end is ignored.
void UIGuildPositionManageWnd::Edited(UIWindow* control, int id, intptr_t value) {
    int row = -1, set = -1;
    for (int i = 0; i < kRows && row < 0; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (control == titleEdits[k] || control == taxEdits[k]) row = i;
        for (int s = 0; s < 3; ++s)
            if (control == rightBoxes[static_cast<size_t>(s)][k]) row = i, set = s;
    }
    const int index = scroll.firstRow * scroll.step + row;
    if (row < 0 || index >= static_cast<int>(positions.size())) return;
    GuildPositionInfo& p = positions[static_cast<size_t>(index)];
    if (id == kRightBoxId) {
        int* rights[3] = {&p.mayInvite, &p.mayBanish, &p.mayUseStorage};
        if (set >= 0) *rights[set] = value != 0 ? 1 : 0;
    } else if (id == kTitleEditId) {
        p.name = titleEdits[static_cast<size_t>(row)]->GetText();
    } else if (id == kTaxEditId) {
        int tax = 0;
        // An out-of-range tax is reported but not rejected: the clamped value is stored, so typing
        // 75 shows the message and leaves 50 in the table.
        if (!ParseTax(taxEdits[static_cast<size_t>(row)]->GetText(), tax))
            UIWindowMgr::GetInstance().SendMsg(1, tal::FormatMessageText(MsgStr(kTaxRangeMsg), {"50"}), 0x0000FF);
        p.tributePercent = tax;
    }
    // The whole position is kept under its id, so several edits to one position make one entry
    // that holds the latest values of all its fields.
    pending[p.positionId] = p;
    PlaceApplyButton();
    InvalidateTree();
}

void UIGuildPositionManageWnd::Apply() {
    if (pending.empty()) return;
    GuildRoster& roster = GetGuildRoster();
    // The message below carries no data, so the changes have to be in the roster before it is
    // posted. Clearing first keeps entries of an earlier batch out of this one.
    roster.pendingPositions.clear();
    for (const auto& [id, p] : pending) {
        GuildPendingPosition change;
        change.positionId = p.positionId;
        change.order = p.order;
        // Each right has its own hexadecimal digit: inviting and storage without banishing give
        // 0x101.
        change.rights = (p.mayInvite ? 0x01 : 0) | (p.mayBanish ? 0x10 : 0) | (p.mayUseStorage ? 0x100 : 0);
        change.tributePercent = p.tributePercent;
        change.name = p.name;
        roster.pendingPositions[id] = change;
    }
    tal::ui::GameModeMsg(kPositionsMode);
    pending.clear();
    if (applyButton) {
        applyButton->Move(-200, -200);
        // An edit made during the pause brings the button back into view, but it stays disabled
        // until OnProcess ends the pause.
        applyButton->disabled = true;
    }
    // A clock reading of 0 would look like no pause and leave the button disabled, so it is raised
    // to 1.
    applyTime = std::max<uint32_t>(tal::platform::TimeGetTime(), 1);
    InvalidateTree();
}

int UIGuildPositionManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        switch (a) {
        case kApplyId: Apply(); return 0;
        case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(kGuildWindow); return 0;
        case kRightBoxId:
        case kTitleEditId:
        case kTaxEditId: Edited(sender, static_cast<int>(a), b); return 0;
        default: break;
        }
        break;
    case 7:
    case 9:
    case 10: {
        // Message 7 brings its own row count, while 9 and 10 page by ten of the eleven rows, so
        // one row stays in view. The rows really moved are returned to the sender.
        const int rows = msg == 7 ? static_cast<int>(a) : msg == 9 ? -10 : 10;
        const int change = scroll.ScrollBy(rows, static_cast<int>(positions.size()), scrollBar);
        if (change) Invalidate();
        return change;
    }
    case kMsgRefresh:
        positions = GetGuildRoster().positions;
        InvalidateTree();
        PlaceApplyButton();
        scroll.Update(static_cast<int>(positions.size()), scrollBar);
        return 0;
    default: break;
    }
    return UIGuildWnd::SendMsg(sender, msg, a, b, c, d);
}
