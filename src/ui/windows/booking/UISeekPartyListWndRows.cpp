// The list window's search requests, paging, selection and whispers.
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/PartyBookingInfo.h"
#include "ui/windows/booking/UISeekPartyListWnd.h"

#include <algorithm>
#include <iterator>

using namespace tal::booking;

namespace {

constexpr int kRowsWheelStep = 3;
// UISeekPartyWnd::TitleText shows the same span of 15 levels, so the two have to change together.
constexpr int kRowsLevelSpan = 15;

}  // namespace

int UISeekPartyListWnd::SearchedJob() const {
    if (chosenGroup <= 0 || chosenGroup >= kGroupCount) return -1;
    // jobIndex counts from 1: the fourth job of a group has jobIndex 4 and gives first + 3.
    return kJobGroups[static_cast<size_t>(chosenGroup - 1)].first + jobIndex - 1;
}

int UISeekPartyListWnd::SearchedMapCode() const {
    if (chosenRegion == 0) return 0;
    // The region row goes in the high byte and the map row in the low one: row 1 with map 3 gives
    // 259. Row 0 means no map condition.
    return static_cast<int16_t>(chosenRegion * 256 | chosenMap);
}

void UISeekPartyListWnd::Search(bool more) {
    const std::string text = levelEdit ? levelEdit->GetText() : std::string();
    if (!IsDigits(text)) {
        ShowBox(MsgStr(1770));
        return;
    }
    const int16_t level = LevelOf(text);
    const int maxLevel = CPartyBookingList::MaxBaseLevel();
    if (level < 0 || level > maxLevel) {
        ShowBox(FormatNumber(MsgStr(2601), maxLevel));
        return;
    }
    const int16_t mapCode = static_cast<int16_t>(SearchedMapCode());
    const int16_t job = static_cast<int16_t>(SearchedJob());
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    int32_t start = 0;
    if (!more) {
        // Repeating the last search sends nothing and keeps the rows. The initial -5 never equals
        // a level that passed the check above, so the first search always goes out.
        if (level == lastLevel && mapCode == lastMap && job == lastJob) return;
        board.ClearLists();
        firstRow = 0;
        selected = -1;
    } else {
        // With morePending at 0 the board's held entries are shown without a request; otherwise
        // the request continues from the last entry id.
        if (board.morePending == 0) {
            board.TransferPending();
            Invalidate();
            return;
        }
        start = board.lastEntryId;
    }
    SendRequest(BuildSearchRequest(level, mapCode, job, start));
    lastLevel = level;
    lastMap = mapCode;
    lastJob = job;
    std::string caption = MsgStr(1765);
    if (level > 0) caption += " Level: " + std::to_string(level);
    if (chosenRegion != 0) caption += " Map: " + regionCombo->GetSelectedText() + " " + mapCombo->GetSelectedText();
    if (chosenGroup != 0) caption += " Job: " + jobCombo->GetSelectedText();
    if (title) title->SetTextClipped(caption);
    board.SetSearch(level, mapCode, job);
    Invalidate();
}

// Tests an advertisement against the last conditions sent, not the current controls. A level of 50
// accepts 50 to 65, and a value of zero or less drops that condition, so before the first search
// everything matches.
bool UISeekPartyListWnd::MatchesSearch(const PartyBookingEntry& entry) {
    if (lastLevel > 0 && (entry.level < lastLevel || entry.level > lastLevel + kRowsLevelSpan)) return false;
    if (lastMap > 0 && entry.MapKey() != lastMap) return false;
    if (lastJob <= 0) return true;
    return std::find(entry.jobs.begin(), entry.jobs.end(), lastJob) != entry.jobs.end();
}

void UISeekPartyListWnd::Whisper() {
    // A selected row that has been scrolled off above the view is not acted on.
    if (selected < 0 || selected < firstRow * entriesPerRow) return;
    CPartyBookingList& board = CPartyBookingList::GetInstance();
    if (static_cast<size_t>(selected) >= board.shownRows.size()) return;
    auto it = std::next(board.shownRows.begin(), selected);
    if (it->second.isMoreRow) {
        // The message runs Search(true), which can change the board's rows, so the key is copied
        // first and the iterator is not used afterwards.
        const int32_t key = it->first;
        SendMsg(this, 6, kMoreId);
        board.EraseRows(key);
        Invalidate();
        return;
    }
    const std::string name = it->second.whisperName;
    const char* own = GetGameState().GetCharName();
    if (!name.empty() && name != (own ? own : "")) UIWindowMgr::GetInstance().SendMsg(14, name);
}

void UISeekPartyListWnd::UpdateScrollBar() {
    const int count = static_cast<int>(CPartyBookingList::GetInstance().shownRows.size());
    const int total = (count + entriesPerRow - 1) / entriesPerRow;
    // Twelve advertisements with five visible give a limit of 7, so firstRow runs from 0 to 7;
    // five or fewer switch scrolling off and put firstRow back to 0.
    const int limit = std::max(0, total - visibleRows);
    scrollActive = limit != 0;
    if (!scrollBar) return;
    if (scrollActive) {
        scrollBar->SetRange(limit, visibleRows, total);
        firstRow = std::clamp(firstRow, 0, total - visibleRows);
        scrollBar->SetPos(firstRow);
    } else {
        firstRow = 0;
        scrollBar->SetRange(0, visibleRows, total);
    }
    scrollBar->Invalidate();
}

int UISeekPartyListWnd::ScrollRows(int delta) {
    const int before = firstRow;
    firstRow += delta;
    UpdateScrollBar();
    if (firstRow != before) Invalidate();
    // The result is the change after clamping: from row 6 with a limit of 7, a delta of 4 returns
    // 1.
    return firstRow - before;
}

int UISeekPartyListWnd::HitTestRow(int px, int py) const {
    const auto& rows = CPartyBookingList::GetInstance().shownRows;
    if (px < 20 || px > width - 20 || py < kRowTop || py > height - 30 || rows.empty()) return -1;
    // With firstRow 3, a click at y 205 is 85 pixels below the top, so it hits visible row 2 and
    // index 5.
    const int index = (py - kRowTop) / kRowHeight + firstRow * entriesPerRow;
    return index < static_cast<int>(rows.size()) ? index : -1;
}

void UISeekPartyListWnd::OnLBtnDown(int px, int py) {
    if (py < kRowTop) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int hit = HitTestRow(px, py);
    // A click below the last row gives -1 and so clears the selection.
    if (hit != selected) {
        selected = hit;
        Invalidate();
    }
}

void UISeekPartyListWnd::OnLBtnDblClk(int px, int py) {
    if (py < kRowTop) return;
    // Selects the row under the pointer first, because Whisper works on the selection; on empty
    // space it finds -1 and does nothing.
    OnLBtnDown(px, py);
    SendMsg(this, 6, kWhisperId);
}

void UISeekPartyListWnd::OnWheel(int delta) {
    if (!scrollActive || delta == 0) return;
    const int step = std::min(visibleRows - 1, kRowsWheelStep);
    // Goes through message 7 like the scroll bar's own moves; a negative delta moves towards later
    // rows.
    SendMsg(scrollBar, 7, delta < 0 ? step : -step);
}
