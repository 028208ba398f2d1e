/*
 * Draws and drives the tab row that the guild tab windows share. A click below the title strip is
 * turned into a tab number by TabAt and sent to the window itself as kMsgSwitchTab, where
 * MayOpenTab decides from the roster's rights mask. An allowed switch deletes the open guild
 * window and makes the one for the new tab. Position and tab live in the attached layout record,
 * so kMsgAttachLayout must come before StoreInfo has anywhere to write.
 */
#include "ui/windows/guild_party_mail/guild/UIGuildWnd.h"

#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"

namespace {

constexpr const char* kGuildLayoutKind = "GUILDWNDINFO";
constexpr int kTabRowTop = 17;
constexpr int kTabRowBottom = 41;
constexpr int kTotalTab = 6;
constexpr int kFirstCaption = 340;

uint32_t GuildChip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipColor(column, row, r, g, b);
    return GdiColour(r, g, b);
}

}  // namespace

// A zero in the table marks a tab that needs no right. With mask 0x11, tabs 0, 1, 3 and 4 open
// while 2 and 5 stay shut; -1 has all bits set and so passes each test.
bool UIGuildWnd::MayOpenTab(int tab, int32_t rightsMask) {
    constexpr int32_t kTabRight[kTabCount] = {0, 0x01, 0x02, 0, 0x10, 0x80};
    if (tab < 0 || tab >= kTabCount) return false;
    return kTabRight[tab] == 0 || (rightsMask & kTabRight[tab]) != 0;
}

int UIGuildWnd::TabAt(int px, int py) {
    if (py < kTabRowTop || py > kTabRowBottom || px < 0) return -1;
    // Tabs are kTabPitch wide with no gap between them: px 140 gives 140 / 66 = 2, while px 396
    // gives 6, which is past the last tab and returns -1.
    const int tab = px / kTabPitch;
    return tab < kTabCount ? tab : -1;
}

void UIGuildWnd::CreateFrame() {
    // The first caption doubles as the sign that the frame exists, so a second call adds no
    // duplicate children.
    if (tabCaptions[0]) return;
    if (GetGuildRoster().windowTabs == -1) tal::ui::GameModeMsg(kModeAskRights);
    for (int i = 0; i < kTabCount; ++i) {
        auto* caption = new UIStaticText;
        caption->Create(62, 15);
        caption->Move(3 + kTabPitch * i, 22);
        caption->SetTextClipped(MsgStr(kFirstCaption + i));
        AddChild(caption);
        tabCaptions[static_cast<size_t>(i)] = caption;
    }
    MakeCloseButton("Alt+G");
}

void UIGuildWnd::AskPage(int page) {
    GuildRoster& roster = GetGuildRoster();
    if (page >= 0 && page < static_cast<int>(roster.requested.size())) roster.requested[static_cast<size_t>(page)] = 1;
    tal::ui::GameModeMsg(kModeAskPage, page);
}

void UIGuildWnd::AskGeneralPageIfUnknown() {
    if (GetGuildRoster().masterName.empty()) AskPage(0);
}

void UIGuildWnd::DrawFrame() {
    const uint32_t border = GuildChip(14, 6);
    const uint32_t face = GuildChip(2, 2);
    FillBox(0, kTabRowTop, width, 24, GuildChip(10, 2));
    const int current = GetTabIndex();
    for (int i = 0; i < kTabCount; ++i) FillBox(1 + kTabPitch * i, 18, 64, 23, i == current ? face : border);
    DrawTitleBar(false, "");
    FillBox(0, kTabRowBottom, width, height - kTabRowBottom, border);
    // The face leaves a one pixel border at the left and right but starts at the same row as the
    // border fill. The current tab, painted in the face colour down to that row, therefore joins
    // the body without a line between.
    FillBox(1, kTabRowBottom, width - 2, height - kTabRowBottom, face);
    DrawButtonBar(2, 0, 1);
}

void UIGuildWnd::OnDraw() { DrawFrame(); }

void UIGuildWnd::OnLBtnDown(int px, int py) {
    if (py <= 16) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    const int tab = TabAt(px, py);
    if (tab >= 0 && tab != GetTabIndex()) SendMsg(this, kMsgSwitchTab, tab);
}

void UIGuildWnd::StoreInfo() {
    if (!layout) return;
    layout->x = x;
    layout->y = y;
    layout->width = width;
    layout->height = height;
    layout->extra[0] = GetTabIndex();
}

int UIGuildWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgAttachLayout: {
        layout = reinterpret_cast<UIWndInfo*>(a);
        if (!layout) return 0;
        const UIWindowMgr& windows = UIWindowMgr::GetInstance();
        layout->Validate(kGuildLayoutKind, windows.GetScreenWidth(), windows.GetScreenHeight());
        Move(layout->x, layout->y);
        return 0;
    }
    case kMsgRefresh:
        InvalidateTree();
        return 0;
    case kMsgSwitchTab: {
        const int tab = static_cast<int>(a);
        if (tab == kTotalTab || !MayOpenTab(tab, GetGuildRoster().windowTabs)) return 0;
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The old window goes before the new one is made, and only locals are used from here on,
        // since the deleted window may be this one. Tab 2 becomes window 62.
        windows.DeleteWindow(kGuildWindow);
        windows.MakeWindow(kFirstTabWindow + tab);
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
