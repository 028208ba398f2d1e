// The menu bar: its grid, the remembered fold, new marks, the replay's
// limits, each icon's window, requests and refusals, one background quad,
// tool tips with keys, and what a press hits.
#include "MenuBarTestSupport.h"
#include "gamestate/GuildRoster.h"
#include "ui/windows/common/UIMenuIconWnd.h"

#include <array>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace menubar_test {

using Bar = UIMenuIconWnd;

class UIMenuIconWndTest : public MenuBarTest {
protected:
    Bar* Open() { return dynamic_cast<Bar*>(Mgr().MakeWindow(Bar::kWindowId)); }
    // A missing control counts as hidden, so a wrong id fails an EXPECT_TRUE instead of crashing.
    static bool Shown(const UIWindow* w) { return w && w->shown == 1; }
    // Returns a copy in the order of marking, so a whole list can be compared at once.
    static std::list<int> Marks(const Bar& bar) { return bar.newMarks; }
};

// The fold is kept in the static Bar::expanded and not in the window, which is why a new bar comes
// up as the last one was left.
TEST_F(UIMenuIconWndTest, TwentyIconsInAGridAndTheFoldOutlivesTheBar) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(std::pair(bar->x, bar->y), std::pair(0, 225 - 4)) << "tucked 4 pixels up";
        EXPECT_EQ(bar->icons.size(), 20u);
        EXPECT_EQ(bar->icons.count(364) + bar->icons.count(503), 0u) << "booking and sns get no button";
        // Five columns 42 pixels apart from x 9 and four rows 43 apart from y 23. The fifth column
        // is 9 + 4 * 42 = 177 and the fourth row 23 + 3 * 43 = 152, so these places cover all
        // corners of the grid.
        const struct {
            int id, x, y;
        } places[] = {{Bar::kStatus, 9, 23},      {Bar::kEquip, 51, 23},        {Bar::kParty, 177, 23},
                      {Bar::kGuild, 9, 66},       {Bar::kNavigation, 177, 66},  {Bar::kOption, 9, 109},
                      {Bar::kAchievement, 177, 109}, {Bar::kTip, 9, 152},       {Bar::kAttendance, 135, 152},
                      {Bar::kAgency, 177, 152}};
        for (const auto& p : places) {
            ASSERT_EQ(bar->icons.count(p.id), 1u) << p.id;
            EXPECT_EQ(std::pair(bar->icons[p.id]->x, bar->icons[p.id]->y), std::pair(p.x, p.y)) << p.id;
        }
        EXPECT_EQ(bar->newVariants.size(), 5u);
        // A new face sits 6 pixels higher than the plain icon it replaces: mail at 109 - 6 = 103,
        // status at 23 - 6 = 17.
        EXPECT_EQ(std::pair(bar->newVariants[Bar::kMail]->x, bar->newVariants[Bar::kMail]->y), std::pair(135, 103));
        EXPECT_EQ(bar->newVariants[Bar::kStatus]->y, 17);

        // The shown flags are read after a frame here and after each change below.
        Frame();
        EXPECT_TRUE(Shown(bar->menuButton)) << "the first bar is folded";
        EXPECT_FALSE(Shown(bar->closeButton));
        EXPECT_FALSE(Shown(bar->icons[Bar::kStatus]));
        // The toggle message unfolds the bar here; further down the close button's id, sent with
        // message 6, folds it. Both ways must end in the same static.
        bar->SendMsg(nullptr, Bar::kMsgToggle);
        Frame();
        EXPECT_EQ(Bar::expanded, 1);
        EXPECT_TRUE(Shown(bar->closeButton));
        EXPECT_FALSE(Shown(bar->menuButton));
        for (const auto& [id, icon] : bar->icons) EXPECT_TRUE(Shown(icon)) << id;
        // Nothing is marked yet, so only the plain faces may show, also for the five icons that
        // have a second one.
        for (const auto& [id, icon] : bar->newVariants) EXPECT_FALSE(Shown(icon)) << id;

        // The old pointer is not to be used from here on; the checks go on with the bar that is
        // made again.
        EXPECT_TRUE(Mgr().DeleteWindow(Bar::kWindowId));
        Frame();
        Bar* again = Open();
        ASSERT_NE(again, nullptr);
        Frame();
        EXPECT_TRUE(Shown(again->closeButton)) << "made again as it was left";
        EXPECT_TRUE(Shown(again->icons[Bar::kAgency]));
        again->SendMsg(nullptr, 6, Bar::kCloseId);
        Frame();
        EXPECT_EQ(Bar::expanded, 0);
        EXPECT_TRUE(Shown(again->menuButton));
    });
}

// Jobs 4217 to 4221 take the felyn picture. The cases are both ends of that range and the
// neighbours just outside it.
TEST_F(UIMenuIconWndTest, TheStatusIconOfTheFelynJobs) {
    const struct {
        int job;
        // The stem keeps its dot, so that "bt_status." does not also match "bt_status_felyn." in
        // the search.
        const char* stem;
    } cases[] = {{4216, "bt_status."}, {4217, "bt_status_felyn."}, {4221, "bt_status_felyn."}, {4222, "bt_status."}};
    for (const auto& c : cases) {
        // The job is set before the bar is made, so the bar is built for it from the start.
        GetGameState().m_identity.job = c.job;
        InGame([&] {
            Bar* bar = Open();
            ASSERT_NE(bar, nullptr);
            EXPECT_NE(bar->icons[Bar::kStatus]->bitmapNames[0].find(c.stem), std::string::npos) << c.job;
            // Dropping the stem's last character, the dot, gives the name of the new face:
            // "bt_status." becomes "bt_status_new".
            EXPECT_NE(bar->newVariants[Bar::kStatus]->bitmapNames[0].find(std::string(c.stem, strlen(c.stem) - 1) + "_new"),
                      std::string::npos)
                << c.job;
            EXPECT_EQ(bar->icons[Bar::kStatus]->width, 36) << "the sample picture was found";
        });
        // The window manager is thrown away with its bar, so that the next job gets one built from
        // scratch.
        UIWindowMgr::ResetInstance();
    }
}

TEST_F(UIMenuIconWndTest, NewMarksSwapTheFacesUntilTheWindowOpens) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        Frame();
        // The steps build on one another: marks is the whole list expected after the step, in the
        // order the marks were set, and not just what the step changed.
        const struct {
            int icon, on;
            std::list<int> marks;
        } steps[] = {
            {Bar::kItem, 1, {Bar::kItem}},
            {Bar::kItem, 1, {Bar::kItem}},  // twice: one entry
            {Bar::kMail, 1, {Bar::kItem, Bar::kMail}},
            {Bar::kSkill, 0, {Bar::kItem, Bar::kMail}},  // not marked: nothing to remove
            {Bar::kMail, 0, {Bar::kItem}},
        };
        for (const auto& step : steps) {
            // Cleared by hand, so that a 1 afterwards can only come from this message.
            bar->dirty = 0;
            bar->SendMsg(nullptr, 6, Bar::kMarkId, step.icon, step.on);
            EXPECT_EQ(Marks(*bar), step.marks) << step.icon << " " << step.on;
            EXPECT_EQ(bar->dirty, 1) << "redrawn even when nothing changed";
        }
        Frame();
        EXPECT_TRUE(Shown(bar->menuNewButton)) << "folded with a mark";
        EXPECT_FALSE(Shown(bar->menuButton));

        // Unfolding moves the hint from the menu button to the icon itself: the marked icon swaps
        // its face, and the unmarked status icon keeps its plain one.
        bar->SendMsg(nullptr, 6, Bar::kMenuId);
        Frame();
        EXPECT_FALSE(Shown(bar->icons[Bar::kItem]));
        EXPECT_TRUE(Shown(bar->newVariants[Bar::kItem]));
        EXPECT_FALSE(Shown(bar->newVariants[Bar::kStatus]));

        bar->SendMsg(nullptr, 6, Bar::kItem);  // opens the inventory, which clears the mark
        EXPECT_NE(Mgr().GetWindow(8), nullptr);
        EXPECT_TRUE(Marks(*bar).empty());
        Frame();
        EXPECT_TRUE(Shown(bar->icons[Bar::kItem]));
        EXPECT_FALSE(Shown(bar->newVariants[Bar::kItem]));

        // Closing a window by its icon keeps the mark.
        Mgr().MakeWindow(11);
        // Window 11 is already open when the mark is set, so the press below takes the closing
        // path and not the opening one that clears marks.
        bar->SendMsg(nullptr, 6, Bar::kMarkId, Bar::kStatus, 1);
        bar->SendMsg(nullptr, 6, Bar::kStatus);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(11), nullptr);
        EXPECT_EQ(Marks(*bar), std::list<int>{Bar::kStatus});
    });
}

TEST_F(UIMenuIconWndTest, DuringAReplayOnlyTheAllowedControlsWork) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        g_replayPlaying = 1;
        // One byte for each replay option, all zero but the one for equipment. That byte lets the
        // equipment icon through, while the other presses open nothing.
        std::array<uint8_t, 10> options{};
        options[CReplayMgr::kOptionEquip] = 1;
        CReplayMgr::GetInstance().SetExtraData(options.data(), options.size());
        const struct {
            int control, window;
            bool opens;
        } cases[] = {{Bar::kEquip, 10, true},       {Bar::kItem, 8, false},     {Bar::kStatus, 11, false},
                     {Bar::kKeyboard, 303, false},  {Bar::kQuest, 321, false}};
        for (const auto& c : cases) {
            bar->SendMsg(nullptr, 6, c.control);
            EXPECT_EQ(Mgr().GetWindow(c.window) != nullptr, c.opens) << c.control;
        }
        // Marks and unfolding use the same message 6 as the icons, so a replay has to refuse by
        // control and not by message.
        bar->SendMsg(nullptr, 6, Bar::kMarkId, Bar::kItem, 1);
        EXPECT_EQ(Marks(*bar), std::list<int>{Bar::kItem}) << "marks still come through";
        bar->SendMsg(nullptr, 6, Bar::kMenuId);
        EXPECT_EQ(Bar::expanded, 1) << "and so does unfolding";
    });
}

TEST_F(UIMenuIconWndTest, IconsOpenAndCloseTheirWindows) {
    // Without a guild, the guild icon is expected to open window 212.
    GetGuildRoster().guildId = 0;
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        const struct {
            int icon, window;
        } cases[] = {{Bar::kStatus, 11},   {Bar::kEquip, 10},    {Bar::kItem, 8},        {Bar::kSkill, 37},
                     {Bar::kGuild, 212},   {Bar::kQuest, 321},   {Bar::kOption, 155},    {Bar::kAchievement, 270},
                     {Bar::kTip, 315},     {Bar::kKeyboard, 303}, {Bar::kAgency, 324},   {Bar::kBattle, 157},
                     {Bar::kMail, 263},    {Bar::kRec, 198}};
        // The same message is sent twice: the first press opens the window at once, the second
        // closes it. The closing is checked only after a frame has run.
        for (const auto& c : cases) {
            bar->SendMsg(nullptr, 6, c.icon);
            EXPECT_NE(Mgr().GetWindow(c.window), nullptr) << c.icon << " opens " << c.window;
            Frame();
            bar->SendMsg(nullptr, 6, c.icon);
            Frame();
            EXPECT_EQ(Mgr().GetWindow(c.window), nullptr) << c.icon << " closes " << c.window;
        }
        bar->SendMsg(nullptr, 6, Bar::kShop);
        // Checked with ASSERT because back() on an empty list is undefined.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().msg, 323) << "the cash shop is the game mode's to ask for";
        // Navigation is tested only for opening, outside the table that also expects a second
        // press to close.
        bar->SendMsg(nullptr, 6, Bar::kNavigation);
        EXPECT_NE(Mgr().GetWindow(203), nullptr);
    });
}

// ToggleWindow returns true only when a window has come up. A refusal and a closing both give
// false, so a caller can't tell those two apart by the result alone.
TEST_F(UIMenuIconWndTest, AWindowThatCannotBeMadeIsNotCountedAsOpened) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        // While window 285 is open the option window is refused.
        ASSERT_NE(Mgr().MakeWindow(285), nullptr);
        EXPECT_FALSE(Bar::ToggleWindow(155));
        EXPECT_EQ(Mgr().GetWindow(155), nullptr);
        // With 285 gone and a frame run, the same call succeeds, which shows that the refusal came
        // from that window and left nothing behind.
        ASSERT_TRUE(Mgr().DeleteWindow(285));
        Frame();
        EXPECT_TRUE(Bar::ToggleWindow(155));
        EXPECT_FALSE(Bar::ToggleWindow(155)) << "the second toggle closes it";
    });
}

TEST_F(UIMenuIconWndTest, RefusalsWhileRecordingOrRefining) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        // While recording, the icon brings up a message box instead of window 198.
        CReplayMgr::GetInstance().SetState(CReplayMgr::kRecording);
        bar->SendMsg(nullptr, 6, Bar::kRec);
        EXPECT_EQ(boxText, "REC End please");
        EXPECT_EQ(Mgr().GetWindow(198), nullptr);
        // The replay manager is a single shared object, so it goes back to idle before the second
        // refusal is tried.
        CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);

        // An open window 295 is what makes the mail icon refuse.
        ASSERT_NE(Mgr().MakeWindow(295), nullptr);
        // Empties the chat lines queued so far, so that the single line expected below must come
        // from the mail press.
        Mgr().TakePendingChatLines();
        bar->SendMsg(nullptr, 6, Bar::kMail);
        EXPECT_EQ(Mgr().GetWindow(263), nullptr) << "no mail while refining";
        const std::vector<UIWindowMgr::ChatLine> lines = Mgr().TakePendingChatLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "M2992");
        EXPECT_EQ(lines[0].colour, 0x0000FFu);
    });
}

TEST_F(UIMenuIconWndTest, TheBankAndAttendanceIconsSendTheirRequests) {
    GetGameState().m_identity.accountId = 0x01020304u;
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        bar->SendMsg(nullptr, 6, Bar::kBank);
        bar->SendMsg(nullptr, 6, Bar::kAttendance);
        ASSERT_EQ(host.packets.size(), 2u);
        // Numbers go out with the low byte first: AB 09 is the packet number 0x09AB, and the
        // account id 0x01020304 follows as 04 03 02 01.
        EXPECT_EQ(host.packets[0], (std::vector<uint8_t>{0xAB, 0x09, 0x04, 0x03, 0x02, 0x01}));
        EXPECT_EQ(host.packets[1], (std::vector<uint8_t>{0x68, 0x0A, 0x05}));
        // With the attendance window open the icon closes it and asks nothing.
        ASSERT_NE(Mgr().MakeWindow(328), nullptr);
        // The count stays at the two packets from before, so this press has sent none.
        bar->SendMsg(nullptr, 6, Bar::kAttendance);
        EXPECT_EQ(host.packets.size(), 2u);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(328), nullptr);
    });
}

TEST_F(UIMenuIconWndTest, TheExpandedBarQueuesOneBackground) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        // OnDraw is called directly, without a frame, so the queue can be looked at after each
        // single draw.
        bar->OnDraw();
        EXPECT_TRUE(bar->quadQueue.empty()) << "folded: no background";
        bar->SendMsg(nullptr, 6, Bar::kMenuId);
        bar->OnDraw();
        EXPECT_EQ(bar->quadQueue.size(), 1u);
        bar->OnDraw();
        EXPECT_EQ(bar->quadQueue.size(), 1u) << "each draw starts a new queue";
    });
}

TEST_F(UIMenuIconWndTest, ToolTipsNameTheWindowAndItsKey) {
    // The script answers by window id: 10 has a key, 11 an empty one, 346 has F9, and any other id
    // is an error. Without a usable key the tip is the name alone, with no brackets. The keyboard
    // icon opens 303 but shows the key of 346.
    Scripts("function GetBeHaviorOfWindow(id)\n"
            "  if id == 10 then return 'Alt+E' end\n"
            "  if id == 11 then return '' end\n"
            "  if id == 346 then return 'F9' end\n"
            "  error('no key') end\n");
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        const struct {
            int icon;
            const char* tip;
        } cases[] = {{Bar::kEquip, "M104 (Alt+E)"},
                     {Bar::kStatus, "M105"},          // an empty key
                     {Bar::kItem, "M106"},            // a failed call
                     {Bar::kOption, "M265 (Esc)"},    // always Esc
                     {Bar::kKeyboard, "M3128 (F9)"}};
        for (const auto& c : cases) {
            UIMenuIcon* icon = bar->icons[c.icon];
            // Emptied first, so the text compared below must have been set by this very mouse
            // move.
            icon->toolTip.clear();
            icon->OnMouseMove(1, 1);
            EXPECT_EQ(icon->toolTip, c.tip) << c.icon;
        }
        UIMenuIcon* variant = bar->newVariants[Bar::kMail];
        variant->OnMouseMove(1, 1);
        EXPECT_EQ(variant->toolTip, "M3136") << "the new face tells the same";
    });
}

TEST_F(UIMenuIconWndTest, WhatAPressHits) {
    InGame([&] {
        Bar* bar = Open();
        ASSERT_NE(bar, nullptr);
        Frame();
        // Hit tests take screen positions, so the bar's own y is added to each place in the grid.
        const int top = bar->y;
        const int newHeight = bar->menuNewButton->height;
        EXPECT_TRUE(bar->IsInputTransparent());
        EXPECT_EQ(bar->HitTest(5, top + 2), bar->menuButton);
        EXPECT_EQ(bar->HitTest(5, top + newHeight), nullptr) << "below the menu button's height";
        // The point lies inside the status icon's place at 9, 23, but the bar is folded, so
        // neither the icon nor the panel may catch the press.
        EXPECT_EQ(bar->HitTest(10, top + 30), nullptr) << "a hidden icon's place";
        bar->SendMsg(nullptr, 6, Bar::kMarkId, Bar::kItem, 1);
        // No frame has run since the mark was set: what a press hits follows the marks at once.
        EXPECT_EQ(bar->HitTest(5, top + 2), bar->menuNewButton);

        bar->SendMsg(nullptr, 6, Bar::kMenuId);
        Frame();
        EXPECT_EQ(bar->HitTest(9 + 2, top + 23 + 2), bar->icons[Bar::kStatus]);
        // The third column starts at 9 + 2 * 42 = 93. The plain item icon has its place there too,
        // but the marked face has to win.
        EXPECT_EQ(bar->HitTest(93 + 2, top + 23 + 2), bar->newVariants[Bar::kItem]) << "the marked face";
        // The first icon is 36 wide and ends at 45, the second starts at 51, and the last row ends
        // at 152 + 36 = 188. The point at 47, 190 is clear of them all.
        EXPECT_EQ(bar->HitTest(45 + 2, top + 190), bar) << "an empty part of the panel";
        EXPECT_EQ(bar->HitTest(bar->width + 1, top + 30), nullptr);
    });
}

}  // namespace menubar_test
