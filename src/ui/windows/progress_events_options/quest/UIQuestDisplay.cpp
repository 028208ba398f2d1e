/*
 * Draws the watched quests as a text overlay and turns a right click on a title into a menu.
 * OnDraw and QuestRowAt walk the manager's quests with the same filter, entry heights and limit,
 * so any change to one has to be made in the other. A click stores the row in selectedRow,
 * kMsgMenu opens the menu for it, and kMsgChosen brings back the index of the chosen entry. The
 * row is a position among the manager's quests, listed or not, and is turned into a quest id when
 * the choice arrives.
 */
#include "ui/windows/progress_events_options/quest/UIQuestDisplay.h"

#include "app/CMouse.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UIMenuWnd.h"
#include "ui/windows/progress_events_options/quest/QuestUi.h"
#include "ui/windows/progress_events_options/quest/UIRenewDetailQuestInfoWnd.h"

#include <iterator>

using namespace tal::quest;

namespace {

constexpr int kDetailsMsg = 1622;
constexpr int kToggleMsg = 351;
constexpr uint32_t kDisplayTitleColour = 0x00D6E1;
constexpr uint32_t kWhite = 0xFFFFFF;
const char* const kLayoutKind = "QUESTDISPWNDINFO";

// Pixels an entry takes: no objective line (none, or more than the slots),
// one line, or two and three. The click walks the same heights as the
// drawing, so that a click never lands on a quest drawn elsewhere.
int EntryHeight(int count) {
    if (count == 0 || count > static_cast<int>(OngoingQuestInfo::kHuntSlots)) return 40;
    // Objective lines start 28 below the title and are 13 apart. A third one starts at 28 + 26 =
    // 54 and, at size 12, ends at 66, inside the 80.
    return count <= 1 ? 50 : 80;
}

// Whole characters of the code page: a lead byte never ends the cut.
size_t CharacterCut(const std::string& text, size_t limit) {
    // Returns the largest whole-character length that fits the limit. With a limit of 30 and 29
    // single bytes followed by a two-byte character, 29 + 2 exceeds 30, so the cut is at 29.
    size_t at = 0;
    while (at < text.size()) {
        // A lead byte at the very end has no partner and counts as one byte, which keeps the step
        // inside the text.
        const size_t step = static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

}  // namespace

bool UIQuestDisplay::IsListed(const OngoingQuestInfo& quest) { return quest.state == 1 && quest.simpleView == 1; }

std::string UIQuestDisplay::SummaryLine(const std::string& summary) {
    std::string text = StripColorCodes(summary);
    text = StripUrlTag(text);
    text = StripNaviTag(text);
    text = StripTipboxTag(text);
    text = StripItemTag(text);
    text = StripInfoTag(text);
    text = tal::ui::ConvertChatText(text);
    if (const CTagMgr* tags = CTagMgr::GetInstance()) text = tags->ConvertNaviLink(text);
    text = StripQuestTag(text);
    // Cutting comes last, so that markup does not use up the 30 bytes and no tag is cut in half
    // before it is stripped. With the dots, the result has at most 33 bytes.
    if (text.size() > kSummaryBytes) text = text.substr(0, CharacterCut(text, kSummaryBytes)) + "...";
    return text;
}

std::string UIQuestDisplay::ObjectiveLine(const OngoingQuestInfo& quest, size_t slot) {
    // The slot is tested first, because it indexes the array in the second test.
    if (slot >= OngoingQuestInfo::kHuntSlots || quest.huntRequired[slot] <= 0) return {};
    const std::string text = StripColorCodes(CRenewQuestMgr::MakeHuntTargetText(quest, slot));
    return CRenewQuestMgr::AppendHuntCount(text, quest.huntCurrent[slot], quest.huntRequired[slot]);
}

int UIQuestDisplay::QuestRowAt(int py) {
    const CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return -1;
    int top = 0, index = 0, shown = 0;
    for (const auto& [id, quest] : quests->Ongoing()) {
        // Counted before the filter, so that the result is a position among all ongoing quests. If
        // the first quest is unlisted and the second listed, a click at y 5 returns 1, the value
        // OnChosen needs to step through the same map.
        const int at = index++;
        if (!IsListed(quest)) continue;
        // The title's 11 pixel rows react, not the whole entry. After a first quest with one
        // objective the next title begins at 50 and takes clicks from 50 to 60.
        if (py >= top && py <= top + 10) return at;
        top += EntryHeight(quest.huntCount);
        // Quests past the fifth are not drawn, so they cannot be clicked.
        if (++shown >= kMaxEntries) break;
    }
    return -1;
}

void UIQuestDisplay::StoreInfo() {
    // Writes into the record received with kMsgAttachInfo, which therefore has to outlive its use
    // here. Without one, nothing is stored.
    if (savedInfo) savedInfo->show = shown;
}

void UIQuestDisplay::OnDraw() {
    ClearDC(kColourKey);
    const CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return;
    // This shown counts drawn entries and hides the window's own shown flag inside this method.
    int y0 = 0, shown = 0;
    for (const auto& [id, quest] : quests->Ongoing()) {
        if (!IsListed(quest)) continue;
        const std::string title =
            quest.title.empty() ? "Unknown Quest, ID = " + std::to_string(static_cast<int32_t>(id)) : quest.title;
        if (static_cast<int32_t>(id) == highlightedQuestId) FillBox(-12, y0 - 2, width - 10, 40, 0);
        DrawTextShadow(0, y0, title.c_str(), 0, kDisplayTitleColour, 0, 0, 12, false);
        const int c = quest.huntCount;
        // The summary appears just for quests with a hunt count. One above the slot limit still
        // gets its summary, at 15 below the title and within the 40 pixels, but no objective
        // lines.
        if (c != 0) {
            const std::string summary = SummaryLine(quest.summary);
            if (!summary.empty()) DrawTextShadow(0, y0 + 15, summary.c_str(), 0, kWhite, 0, 0, 12, false);
        }
        if (c > 0 && c <= static_cast<int>(OngoingQuestInfo::kHuntSlots))
            for (int i = 0; i < c; ++i) {
                const std::string line = ObjectiveLine(quest, static_cast<size_t>(i));
                // A slot with nothing required is left blank but keeps its place, since the
                // position depends on i.
                if (line.empty()) continue;
                // The black copy, one pixel right and down, forms the shadow and has to be drawn
                // before the white text.
                TextOut(11, y0 + 13 * i + 29, line.c_str(), 0, 0, 12, 0, false, false);
                TextOut(10, y0 + 13 * i + 28, line.c_str(), 0, 0, 12, kWhite, false, false);
            }
        y0 += EntryHeight(c);
        if (++shown >= kMaxEntries) break;
    }
}

void UIQuestDisplay::OnRBtnUp(int, int py) {
    const int row = QuestRowAt(py);
    if (row != selectedRow) {
        selectedRow = row;
        Invalidate();
    }
    // A click outside the titles clears the selection to -1 and opens no menu.
    if (selectedRow >= 0) SendMsg(this, kMsgMenu);
}

void UIQuestDisplay::OpenMenu() {
    menuEntries.clear();
    if (selectedRow >= 0) {
        // The order here fixes the indices OnChosen receives: 0 for the details, 1 for the toggle.
        menuEntries.emplace_back(MsgStr(kDetailsMsg), kCmdDetails);
        menuEntries.emplace_back(MsgStr(kToggleMsg), kCmdToggle);
    }
    if (menuEntries.empty()) return;
    std::vector<std::string> texts;
    for (const auto& entry : menuEntries) texts.push_back(entry.first);
    UIMenuWnd::OpenAt(texts, kWindowId, 0, GetMouse().GetXPos(), GetMouse().GetYPos());
}

void UIQuestDisplay::OnChosen(int entry) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests || selectedRow < 0 || entry < 0 || entry >= static_cast<int>(menuEntries.size())) return;
    // The quests may have changed while the menu was open, so the stored row is checked against
    // the current size before stepping to it.
    if (static_cast<size_t>(selectedRow) >= quests->Ongoing().size()) return;
    const auto it = std::next(quests->Ongoing().begin(), selectedRow);
    const uint32_t questId = it->first;
    // The command ids share their numbers with kMsgChosen and kMsgMenu but are compared just with
    // menu entries, never with messages.
    if (menuEntries[static_cast<size_t>(entry)].second == kCmdToggle) {
        // Asks for the opposite of the current state. The manager's record is not changed here, so
        // the overlay goes on showing what the manager holds.
        SendQuestActivation(questId, it->second.state == 0);
        Invalidate();
        return;
    }
    auto* detail =
        dynamic_cast<UIRenewDetailQuestInfoWnd*>(UIWindowMgr::GetInstance().MakeWindow(kQuestDetailWindowId));
    if (detail) detail->SetQuest(questId, false);
}

int UIQuestDisplay::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgAttachInfo: {
        savedInfo = reinterpret_cast<UIWndInfo*>(a);
        // A null record detaches the window from its saved layout and leaves its visibility alone.
        if (!savedInfo) return 0;
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // Validated against the current screen before the show flag is read from it.
        savedInfo->Validate(kLayoutKind, windows.GetScreenWidth(), windows.GetScreenHeight());
        SetShow(savedInfo->show);
        return 0;
    }
    case kMsgMenu:
        OpenMenu();
        return 0;
    case kMsgChosen:
        OnChosen(static_cast<int>(a));
        return 0;
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}
