/*
 * Lays out an ongoing quest as child widgets from top to bottom. Build empties the window and
 * walks a running y through the description, hunt lines and rewards, then adds the scroll bars.
 * The hunt labels are also kept in huntLines, so that RefreshHunts can rewrite the counts in place
 * when kMsgQuestRefresh arrives, without a new layout. Both read the quest manager by questId,
 * which Build has to set first.
 */
#include "ui/windows/progress_events_options/quest/UIOngoingQuestScrollWnd.h"

#include "contents/quest/CRenewQuestMgr.h"
#include "resource/CBitmapRes.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/windows/items/equipment/UINpcSprWnd.h"
#include "ui/windows/progress_events_options/quest/QuestContentParts.h"
#include "ui/windows/progress_events_options/quest/QuestUi.h"
#include "ui/windows/progress_events_options/quest/UIRenewQuestScrollBar.h"

#include <algorithm>

using namespace tal::quest;

namespace {

constexpr int kDescriptionMsg = 3401;
constexpr int kHuntMsg = 3402;
constexpr int kRewardMsg = 3403;
constexpr int kExpMsg = 3404;
constexpr int kJobExpMsg = 3405;
constexpr int kItemsMsg = 3406;
constexpr int kItemCountMsg = 182;
constexpr int kRewardR = 29, kRewardG = 85, kRewardB = 160;
const char* const kSection = "img_section.bmp";
const char* const kSeparator = "img_line.bmp";
const char* const kItemFrame = "img_questIocn.bmp";
// "사과": the icon of an item without a resource name of its own.
const char* const kFallbackItem = "\xBB\xE7\xB0\xFA";

std::string ItemCountText(int count) {
    // The message is data: only its first number field takes the count.
    const std::string pattern = MsgStr(kItemCountMsg);
    // With a count of 5, "x%d ea" becomes "x5 ea", the + 2 skipping the field itself. A message
    // without the field, such as "Count", becomes "Count 5". The text is never used as a format
    // string, so other percent signs stay as they are.
    const size_t at = pattern.find("%d");
    if (at == std::string::npos) return pattern + " " + std::to_string(count);
    return pattern.substr(0, at) + std::to_string(count) + pattern.substr(at + 2);
}

}  // namespace

UIOngoingQuestScrollWnd::UIOngoingQuestScrollWnd(int w, int h) : UIScrollWnd(w, h) {}

void UIOngoingQuestScrollWnd::OnCreate(int w, int h) {
    // Set ahead of the base OnCreate, so that it already finds the thin bars' sizes.
    vBarWidth = hBarHeight = kBarThickness;
    UIScrollWnd::OnCreate(w, h);
}

void UIOngoingQuestScrollWnd::OnDraw() {
    ClearDC(kColourKey);
    // The parent's picture lies behind the key-coloured areas, so it has to be redrawn along with
    // this window.
    if (parent) parent->Invalidate();
}

void UIOngoingQuestScrollWnd::OnWheel(int delta) {
    // Each call scrolls a fixed 15 pixels, forward for a negative delta, however large delta is.
    // The message names the bar as its sender, and nothing happens while there is no visible
    // vertical bar.
    if (vShown && vBar) SendMsg(vBar, 7, delta < 0 ? kWheelPixels : -kWheelPixels);
}

int UIOngoingQuestScrollWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgQuestRefresh) RefreshHunts();
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIOngoingQuestScrollWnd::Build(uint32_t id) {
    ClearContent();
    // These pointers refer to labels of the content just cleared. Left in place, they would let
    // RefreshHunts write to the previous quest's lines.
    huntLines.clear();
    questId = id;
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return;
    const OngoingQuestInfo& record = quests->GetOngoingQuest(id);

    AddPicture(*this, kSection, 9, 9);
    AddLabel(*this, MsgStr(kDescriptionMsg), 24, 9);
    auto* description = new UITagTextViewer;
    description->Create(290, 200);
    description->Move(32, 30);
    description->style.colour = 0x38302E;
    description->style.size = 12;
    description->style.bold = 0;
    description->background = kColourKey;
    AddChild(description);
    for (const std::string& line : record.descriptions)
        description->SendMsg(this, UITagTextViewer::kMsgAddText, reinterpret_cast<intptr_t>(line.c_str()));
    // The last line's descenders lie below the content's measured bottom.
    description->Resize(290, record.descriptions.empty() ? 18 : std::max(18, description->GetContentHeight() + 4));
    SetChildPos(description, 32, 30);
    // 30 is the top of the description and 18 the gap below it. A quest without description lines
    // has a viewer 18 high, so y starts at 66.
    int y = description->height + 18 + 30;

    // The separator is drawn at the old y, then y moves past its height and 8 pixels more.
    y += AddPicture(*this, kSeparator, -1, y) + 8;
    AddPicture(*this, kSection, 9, y);
    AddLabel(*this, MsgStr(kHuntMsg), 24, y);
    y += 22;
    // The count comes from quest data and later indexes the hunt arrays: a negative one gives no
    // lines, one above kHuntSlots is cut to it.
    const int hunts = std::clamp<int>(record.huntCount, 0, static_cast<int>(OngoingQuestInfo::kHuntSlots));
    for (int i = 0; i < hunts; ++i) {
        auto* line = new UIStaticText;
        // The width of 10 is provisional. RefreshHunts below sizes each label to its text.
        line->Create(10, 12);
        line->Move(32, y);
        line->SetFont(0, 12, 1, 0);
        AddChild(line);
        huntLines.push_back(line);
        y += 17;
    }
    RefreshHunts();
    y += AddPicture(*this, kSeparator, -1, y) + 8;

    // The NPC stands at the right, 30 pixels from the edge, and does not advance y: the reward
    // section starts beside it at the same height.
    if (UINpcSprWnd* npc = MakeNpc(record)) {
        npc->Move(width - npc->width - 30, y);
        AddChild(npc);
    }
    AddPicture(*this, kSection, 9, y);
    AddLabel(*this, MsgStr(kRewardMsg), 24, y);
    y += 22;
    AddLabel(*this, MsgStr(kExpMsg), 32, y);
    AddLabel(*this, record.expRewardText, 109, y, kRewardR, kRewardG, kRewardB);
    y += 20;
    AddLabel(*this, MsgStr(kJobExpMsg), 32, y);
    AddLabel(*this, record.jobExpRewardText, 109, y, kRewardR, kRewardG, kRewardB);
    y += 20;
    // y stays put here, since the first item frame shares this row, further right at x 109.
    AddLabel(*this, MsgStr(kItemsMsg), 32, y);

    for (const OngoingRewardItem& item : record.rewardItems) {
        const int frameHeight = AddPicture(*this, kItemFrame, 109, y);
        if (item.itemId == 0) continue;
        // An item without a table entry, or with a null or empty resource name, gets the fallback
        // icon. Its name label is left empty if the name is absent, but the count is still shown.
        const ITEM_DESC* entry = GetItemTableEntry(item.itemId);
        const std::string resource =
            entry && entry->identifiedResName && *entry->identifiedResName ? entry->identifiedResName : kFallbackItem;
        const std::string icon = TAL_UI_FOLDER "item\\" + resource + ".bmp";
        // A missing icon leaves the frame empty and does not disturb the texts or the row height.
        if (const CBitmapRes* bitmap = tal::ui::GetUiBitmap(icon)) {
            auto* picture = new UIStaticBitmap;
            picture->Create(bitmap->width, bitmap->height);
            picture->SetBitmap(icon);
            picture->Move(116, y + 7);
            AddChild(picture);
        }
        AddLabel(*this, entry && entry->identifiedName ? entry->identifiedName : "", 154, y + 5);
        AddLabel(*this, ItemCountText(item.count), 154, y + 20, kRewardR, kRewardG, kRewardB);
        y += frameHeight + 3;
    }

    hBar = new UIScrollBar;
    // The bars leave the corner free where they would meet: in a window of 342 by 322, the
    // horizontal one sits at y 313 with length 333, the vertical one at x 333 with length 313.
    hBar->Create(0, height - hBarHeight, 0, width - kBarThickness);
    // The qualified call adds the bar to the window itself instead of through the scroll window's
    // content handling.
    UIWindow::AddChild(hBar);
    vBar = new UIRenewQuestScrollBar;
    vBar->Create(width - kBarThickness, 0, 1, height - hBarHeight);
    UIWindow::AddChild(vBar);
    UpdateScrollBars();
    Invalidate();
}

void UIOngoingQuestScrollWnd::RefreshHunts() {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return;
    const OngoingQuestInfo& record = quests->GetOngoingQuest(questId);
    // The number of lines is fixed by the last Build; a quest whose hunt count has grown since
    // needs another Build to show more. The second bound keeps i inside the hunt arrays.
    const size_t lines = std::min(huntLines.size(), OngoingQuestInfo::kHuntSlots);
    for (size_t i = 0; i < lines; ++i) {
        const std::string text = CRenewQuestMgr::AppendHuntCount(CRenewQuestMgr::MakeHuntTargetText(record, i),
                                                                  record.huntCurrent[i], record.huntRequired[i]);
        UIStaticText* line = huntLines[i];
        // The width follows the text on each refresh, as a count going from 9 to 10 needs more
        // room.
        line->Resize(GetTextWidth(text.c_str(), 0, 0, 12, true, false) + 4, 12);
        line->SetText(text, 0);
    }
    Invalidate();
}
