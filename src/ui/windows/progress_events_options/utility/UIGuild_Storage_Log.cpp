/*
 * Shows one page of the log at a time and fills its cells lazily while drawing. The constructor
 * notes the list sizes, the page counts and the log's generation; OnCreate makes a fixed grid of
 * cells that all pages reuse. A page or tab change goes through TurnTo, which resets the fill
 * position, empties the cells and asks for a redraw. The next OnDraw lets FillRows write the
 * texts, then draws an icon for each filled row. On destruction the shared lists are cleared only
 * if no newer log has replaced them.
 */
#include "ui/windows/progress_events_options/utility/UIGuild_Storage_Log.h"

#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITab.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/GuildStorageLog.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kBasic = TAL_UI_FOLDER "basic_interface\\";
constexpr uint32_t kRed = 0x0000FF;
constexpr int kLogTitleMsg = 2547;
constexpr int kMsgNote = 2548;
constexpr int kMsgFirstTab = 2544;

struct Column {
    int x, w;
};
constexpr Column kColumns[4] = {{50, 100}, {150, 20}, {190, 80}, {280, 130}};

// Row 0 lies at 60 and the last row, 9, at 195. Cells and icons both use this, which keeps them
// level.
int RowY(int row) { return 60 + 15 * row; }

void MakeLogButton(UIWindow& owner, const char* name, int id, int bx, int by) {
    AddBitmapButton(owner, id, bx, by, StemPictures(std::string(kBasic) + name), kPressableSize);
}

}  // namespace

UIGuild_Storage_Log::UIGuild_Storage_Log() : generation(GuildStorageLog::Generation()) {
    counts = {static_cast<int>(GuildStorageLog::all.size()), static_cast<int>(GuildStorageLog::kind1.size()),
              static_cast<int>(GuildStorageLog::other.size())};
    // Rounds up, so that a part-filled page counts: 21 entries give (21 + 9) / 10 = 3 pages, and
    // none give 0.
    for (size_t t = 0; t < counts.size(); ++t) pageCounts[t] = (counts[t] + kRowsPerPage - 1) / kRowsPerPage;
}

UIGuild_Storage_Log::~UIGuild_Storage_Log() {
    // Deletion is deferred: a log that came meanwhile belongs to the next window.
    if (generation == GuildStorageLog::Generation()) GuildStorageLog::Clear();
    counts = {};
    pageCounts = {};
}

void UIGuild_Storage_Log::OnCreate(int, int) {
    for (int row = 0; row < kRowsPerPage; ++row)
        for (int c = 0; c < 4; ++c) {
            auto* text = new UIStaticText;
            text->Create(kColumns[c].w, 15);
            text->Move(kColumns[c].x, RowY(row));
            AddChild(text);
            rows[static_cast<size_t>(row)][static_cast<size_t>(c)] = text;
        }
    MakeLogButton(*this, "stickon", kPrevId, 160, 229);
    MakeLogButton(*this, "stickoff", kNextId, 215, 229);
    MakeLogButton(*this, "btn_close", kCloseButtonId, 350, 225);
    tabs = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenDown;
    look.thickness = 20;
    look.extraLength = 50;
    look.equalLengths = true;
    tabs->Setup(look);
    tabs->Move(0, 17);
    AddChild(tabs);
    // The order of the tabs is the meaning of curTab. TabList, counts and pageCounts rely on it: 0
    // is the whole log, 1 is kind1 and 2 is other.
    for (int t = 0; t < 3; ++t) tabs->AddTab(MsgStr(kMsgFirstTab + t));
}

const std::vector<GuildStorageLogEntry>& UIGuild_Storage_Log::TabList() const {
    return curTab == 1 ? GuildStorageLog::kind1 : curTab == 2 ? GuildStorageLog::other : GuildStorageLog::all;
}

std::string UIGuild_Storage_Log::PageText() const {
    char text[32];
    const int pages = pageCounts[static_cast<size_t>(curTab)];
    // A second or third tab without entries reads "01 / 01" although its page count is 0; the
    // first tab prints its count as it is.
    if (curTab != 0 && pages == 0)
        std::snprintf(text, sizeof text, "%02d / 01", page);
    else
        std::snprintf(text, sizeof text, "%02d / %02d", page, pages);
    return text;
}

void UIGuild_Storage_Log::FillRows() {
    TextOut(175, 228, PageText().c_str(), 0, 0, 12, 0, false, false);
    const std::vector<GuildStorageLogEntry>& list = TabList();
    // The count was taken when the window was made; the list may have gone since.
    const int count = std::min(counts[static_cast<size_t>(curTab)], static_cast<int>(list.size()));
    // Both positions outlive the call, so later draws of the same page find nothing left to do. On
    // page 3 of 23 entries the loop starts at entry 20, fills three rows and stops at 23. nextRow
    // counts from 1, hence the - 1 below.
    while (nextRow <= kRowsPerPage && nextEntry < count) {
        const GuildStorageLogEntry& entry = list[static_cast<size_t>(nextEntry)];
        // Pushed once per filled row, so an index into rowKinds is also the row on screen.
        rowKinds.push_back(entry.kind);
        auto& row = rows[static_cast<size_t>(nextRow - 1)];
        const std::string texts[4] = {entry.itemName, std::to_string(entry.amount), entry.firstText,
                                      entry.secondText};
        for (int c = 0; c < 4; ++c) {
            if (entry.marked == 1)
                row[static_cast<size_t>(c)]->SetTextColor(255, 0, 0);
            else
                row[static_cast<size_t>(c)]->SetTextColor(0, 0, 0);
            row[static_cast<size_t>(c)]->SetText(texts[c], 0);
        }
        ++nextRow;
        ++nextEntry;
    }
}

void UIGuild_Storage_Log::OnDraw() {
    const int top = DrawTitleBar(false, MsgStr(kLogTitleMsg).c_str());
    DrawBody(top, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    if (tabs) {
        bool changed = false;
        for (int t = 0; t < tabs->GetTabCount(); ++t) {
            const int32_t fill = t == curTab ? static_cast<int32_t>(kCurrentTabFill) : -1;
            // Only a fill that differs is set, so a draw that changes nothing does not invalidate
            // the tabs again.
            if (tabs->fills[static_cast<size_t>(t)] != fill) {
                tabs->SetTabFill(t, fill);
                changed = true;
            }
        }
        if (changed) tabs->Invalidate();
    }
    TextOut(234, 23, MsgStr(kMsgNote).c_str(), 0, 0, 11, kRed, false, false);
    const int headingX[5] = {6, 70, 150, 200, 320};
    const int headingMsg[5] = {2542, 2538, 2539, 2540, 2541};
    for (int i = 0; i < 5; ++i) TextOut(headingX[i], 47, MsgStr(headingMsg[i]).c_str(), 0, 0, 12, 0, false, false);
    // This has to run before the icon loop, as it adds the kinds that the loop reads.
    FillRows();
    for (size_t i = 0; i < rowKinds.size(); ++i) {
        const std::string icon = std::string(kBasic) + (rowKinds[i] == 1 ? "in.bmp" : "out.bmp");
        if (CBitmapRes* bitmap = tal::ui::GetUiBitmap(icon)) DrawBitmap(6, RowY(static_cast<int>(i)), bitmap, true);
    }
}

void UIGuild_Storage_Log::TurnTo(int newPage) {
    // The page's first entry follows from the page, even when no draw came
    // between two clicks.
    page = newPage;
    nextEntry = (page - 1) * kRowsPerPage;
    nextRow = 1;
    rowKinds.clear();
    // Emptying the cells matters on a short page, where the rows FillRows does not reach would
    // still show the texts of the page before.
    SendMsg(this, 60);
}

int UIGuild_Storage_Log::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kCloseButtonId) {
                UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
                return 0;
            }
            if (a == kNextId) {
                // With no pages the test is 1 < 0, so an empty tab stays on page 1.
                if (page < pageCounts[static_cast<size_t>(curTab)]) TurnTo(page + 1);
                return 0;
            }
            if (a == kPrevId) {
                if (page > 1) TurnTo(page - 1);
                return 0;
            }
            break;
        case UITabControl::kMsgTab:
            // The tab number indexes arrays of three, so other values are dropped before they are
            // stored.
            if (a < 0 || a > 2) return 0;
            curTab = static_cast<int>(a);
            TurnTo(1);
            return 0;
        case 60:
            for (auto& row : rows)
                for (UIStaticText* text : row)
                    if (text) text->SetText("", 0);
            Invalidate();
            return 0;
        default:
            break;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
