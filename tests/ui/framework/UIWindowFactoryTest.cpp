// The factory table made whole, the common protocol of MakeWindow, and
// closing by id with the per-id steps.
#include "UITestSupport.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/WindowIdTable.h"

#include <set>

namespace {

using UIWindowFactoryTest = UITest;

// A real class installed for an id, as the window pieces will.
class InventoryWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == 34) record = reinterpret_cast<const UIWndInfo*>(a);
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    const UIWndInfo* record = nullptr;
};

TEST_F(UIWindowFactoryTest, EveryIdOfTheTableIsMadeOrRefusedAsItsRowSays) {
    // Ids whose row makes nothing here: aliases that return another window's
    // tab or null, the memorial window without a dungeon, the quest display
    // (made but never returned), and the
    // script-placed ids without a script answer.
    const std::set<int> noWindow = {59, 69, 137, 204, 156, 158, 159, 165, 166, 167, 181, 182, 183, 191};
    int made = 0;
    for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id) {
        const tal::ui::WindowIdRow& row = tal::ui::GetWindowIdRow(id);
        UIWindow* window = mgr().MakeWindow(id);
        if (!row.className) {
            EXPECT_EQ(window, nullptr) << id;
            continue;
        }
        if (noWindow.count(id)) {
            if (id != 59) {
                EXPECT_EQ(window, nullptr) << id;
            }
            continue;
        }
        ASSERT_NE(window, nullptr) << id << " " << row.className;
        ++made;
        EXPECT_EQ(window->windowId, id);
        EXPECT_EQ(mgr().GetActiveRoot(), window->GetRoot()) << id;
        if (auto* placeholder = dynamic_cast<UIPlaceholderWnd*>(window)) {
            EXPECT_EQ(placeholder->ClassName(), row.className) << id;
        }
        if (row.width > 0 && !(row.notes & tal::ui::kScreenSize) && id != 1 && id != 51 && id != 277) {
            EXPECT_EQ(std::make_pair(window->width, window->height), std::make_pair(int{row.width}, int{row.height}))
                << id;
        }
        mgr().RemoveAllWindows();
    }
    EXPECT_EQ(made, 242 - 14);
    EXPECT_EQ(mgr().MakeWindow(346), nullptr);
    EXPECT_EQ(mgr().MakeWindow(-1), nullptr);
}

// Rows written out by hand, so that an edit to the table shows: the class, the
// size and the place on an 800 x 600 screen, one or more of every placement kind.
TEST_F(UIWindowFactoryTest, SizesAndPlacesFromTheTable) {
    struct Case {
        int id;
        const char* className;
        int x, y, w, h;
    } cases[] = {
        {8, "UIItemWnd", 0, 120, 280, 120},            // absolute
        {11, "UIStatusWnd", 265, 375, 280, 120},       // CX 185 = 185 + 80; SH 300 = 300 x 600 / 480
        {2, "UISelectServerWnd", 265, 295, 280, 200},  // SH 300 - 80
        {21, "UINotifyLevelUpWnd", 757, 557, 43, 43},  // W - 43, H - 43
        {7, "UILoadingWnd", 300, 460, 240, 15},        // W/2 - 100, H/2 + 160
        {4, "UIMakeCharWnd", 325, 157, 150, 286},      // centred
        {140, "UITaMapWnd", 0, 0, 800, 600},           // the screen's size
        {187, "UIReplayControlWnd", 603, 462, 197, 138},  // SW 640 - 197, SH 480 - 138
        {46, "UISkillDescribeWnd", 265, 255, 280, 120},   // CX 185, SH 300 - 120
        {47, "UICardItemIllustWnd", 80, 0, 300, 417},     // CX 0, SH 0
        {49, "UINotifyJobLevelUpWnd", 0, 557, 43, 43},    // 0, H - 43
        {55, "UISkillNameChangeWnd", 265, 240, 280, 48},  // CX 185, CY 180 = 180 + 60
        {56, "UINpcEditDialogWnd", 280, 250, 176, 46},    // CX 200, SH 200
        {58, "UINotifyItemObtainWnd", 300, 75, 180, 32},  // CX 220, 75
        {77, "UIMonsterInfoWnd", 0, 0, 400, 200},
        {79, "UIMakeTargetListWnd", 265, 315, 280, 150},  // CX 185, SH 300 - 60
        {116, "UIAutoMessageWnd", 265, 240, 280, 48},
    };
    for (const Case& c : cases) {
        UIWindow* w = mgr().MakeWindow(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(std::make_tuple(w->x, w->y, w->width, w->height), std::make_tuple(c.x, c.y, c.w, c.h)) << c.id;
        EXPECT_STREQ(UIWindowMgr::WindowClassName(c.id), c.className) << c.id;
        mgr().RemoveAllWindows();
    }
}

// The quest detail window opens beside the quest window, on the side with
// room, and stays on an 800 x 600 screen.
TEST_F(UIWindowFactoryTest, TheQuestDetailStaysOnTheScreenBesideTheQuestWindow) {
    struct Case {
        const char* name;
        int questX, questY, x, y;
    } cases[] = {
        {"room on the right", 0, 0, 381, 0},
        {"room on the left only", 419, 100, 77, 100},
        {"room on neither side", 209, 67, 458, 67},
        {"low on the screen", 0, 400, 381, 188},
    };
    for (const Case& c : cases) {
        UIWindow* quest = mgr().MakeWindow(321);
        ASSERT_NE(quest, nullptr) << c.name;
        ASSERT_EQ(quest->width, 381);
        quest->Move(c.questX, c.questY);
        UIWindow* detail = mgr().MakeWindow(322);
        ASSERT_NE(detail, nullptr) << c.name;
        EXPECT_EQ(std::make_pair(detail->x, detail->y), std::make_pair(c.x, c.y)) << c.name;
        mgr().RemoveAllWindows();
    }
}

TEST_F(UIWindowFactoryTest, OpenRulesOfTheTable) {
    EXPECT_EQ(mgr().MakeWindow(5), nullptr);
    EXPECT_EQ(mgr().m_activeIdList.front(), 5) << "the activation step runs first";

    UIWindow* inventory = mgr().MakeWindow(8);
    inventory->SetShow(0);
    mgr().GetWndInfo("ITEMWNDINFO").show = 0;
    EXPECT_EQ(mgr().MakeWindow(8), inventory) << "shown";
    EXPECT_EQ(inventory->shown, 1);
    EXPECT_EQ(mgr().GetWndInfo("ITEMWNDINFO").show, 1) << "SHOW set on both paths";

    UIWindow* wait1 = mgr().MakeWindow(6);
    UIWindow* wait2 = mgr().MakeWindow(6);
    EXPECT_NE(wait1, wait2) << "new on every call";
    EXPECT_EQ(mgr().GetWindow(6), wait2);

    ASSERT_NE(mgr().MakeWindow(168), nullptr);
    EXPECT_EQ(mgr().MakeWindow(168), nullptr) << "a toggle: the open one closes";
    EXPECT_EQ(mgr().GetWindow(168), nullptr);

    EXPECT_EQ(mgr().MakeWindow(204), nullptr);
    EXPECT_EQ(mgr().MakeWindow(204), nullptr);
    EXPECT_EQ(mgr().GetWindow(6) != nullptr, true);
    const std::vector<int> ids = mgr().GetWindowIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 204), 1) << "the quest display is built once";
    EXPECT_EQ(mgr().Windows().front()->windowId, 204) << "layer 5 is drawn beneath the others";

    UIWindow* barter = mgr().MakeWindow(342);
    EXPECT_EQ(mgr().MakeWindow(342), barter) << "returned";

    // The guild alias: the saved tab's window, entered under both ids.
    mgr().GetWndInfo("GUILDWNDINFO") = {0, 34, 400, 317, 0, {3}};
    UIWindow* tab = mgr().MakeWindow(59);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->windowId, 59);
    EXPECT_EQ(mgr().GetWindow(59), tab);
    EXPECT_EQ(mgr().GetWindow(63), tab);
    // A tab outside 0..6 fails the record's rule: the record takes its
    // default and the first tab opens.
    mgr().GetWndInfo("GUILDWNDINFO").extra[0] = 7;
    UIWindow* first = mgr().MakeWindow(59);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mgr().GetWindow(60), first);
    EXPECT_EQ(mgr().GetWndInfo("GUILDWNDINFO").extra[0], 0);

    mgr().ResetWindowPointers();
    UIWindow* again = mgr().MakeWindow(8);
    EXPECT_NE(again, inventory) << "after the pointers are reset the factory builds afresh";
}

TEST_F(UIWindowFactoryTest, InstalledClassesReplaceThePlaceholderAndGetTheirRecord) {
    UIWindowMgr::RegisterWindowClass(8, [] { return new InventoryWnd; });
    mgr().GetWndInfo("ITEMWNDINFO") = {10, 20, 300, 200, 0, {}};
    auto* inventory = dynamic_cast<InventoryWnd*>(mgr().MakeWindow(8));
    UIWindowMgr::RegisterWindowClass(8, nullptr);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->record, &mgr().GetWndInfo("ITEMWNDINFO"));
    // A placeholder takes the place and size the record holds.
    mgr().GetWndInfo("EQUIPWNDINFO") = {30, 40, 280, 187, 0, {187}};
    UIWindow* equip = mgr().MakeWindow(10);
    EXPECT_EQ(std::make_tuple(equip->x, equip->y, equip->width, equip->height), std::make_tuple(30, 40, 280, 187));
}

TEST_F(UIWindowFactoryTest, StartOfPlayOpensTheMenuIconAndTheSavedWindows) {
    mgr().GetWndInfo("ITEMWNDINFO").show = 1;
    mgr().GetWndInfo("QUESTWNDINFO").show = 1;
    UIWindow* basic = mgr().MakeWindow(0);
    ASSERT_NE(basic, nullptr);
    const std::vector<int> ids = mgr().GetWindowIds();
    const std::vector<int> firstFour(ids.begin(), ids.begin() + 4);
    EXPECT_EQ(firstFour, (std::vector<int>{0, 307, 8, 321}));
    EXPECT_EQ(mgr().GetWindow(307)->y, 55) << "below the basic information window";
    EXPECT_EQ(mgr().GetActiveRoot(), basic);
}

TEST_F(UIWindowFactoryTest, ClosingByIdWithItsCompanions) {
    EXPECT_FALSE(mgr().DeleteWindow(8)) << "not open";
    mgr().MakeWindow(12);
    mgr().MakeWindow(234);
    ASSERT_NE(mgr().GetWindow(234), nullptr);
    mgr().ActivateId(12);
    mgr().ActivateId(234);
    EXPECT_TRUE(mgr().DeleteWindow(12));
    EXPECT_EQ(mgr().GetWindow(12), nullptr);
    EXPECT_EQ(mgr().GetWindow(234), nullptr) << "12 and 234 close each other";
    EXPECT_TRUE(mgr().m_activeIdList.empty());

    mgr().MakeWindow(341);
    mgr().MakeWindow(342);
    EXPECT_TRUE(mgr().DeleteWindow(342));
    EXPECT_EQ(mgr().GetWindow(341), nullptr);

    mgr().MakeWindow(63);
    EXPECT_TRUE(mgr().DeleteWindow(59)) << "59 has no window: it closes the guild tabs";
    EXPECT_EQ(mgr().GetWindow(63), nullptr);

    mgr().MakeWindow(1);
    mgr().MakeWindow(26);
    EXPECT_TRUE(mgr().DeleteWindow(1));
    EXPECT_EQ(mgr().GetWindow(26), nullptr) << "the chat window closes its combo popup first";
    EXPECT_EQ(mgr().m_chatWndShow, 0);

    UIWindow* w = mgr().MakeWindow(8);
    w->UIWindow::Move(33, 44);
    EXPECT_TRUE(mgr().DeleteWindow(8));
    ASSERT_NE(mgr().GetLastGeometry(8), nullptr);
    EXPECT_EQ(mgr().GetLastGeometry(8)->x, 33);
    EXPECT_EQ(mgr().GetWndInfo("ITEMWNDINFO").show, 0);
    EXPECT_EQ(mgr().WindowCount(), 8u) << "still listed until the next input pass";
    MouseFrame(700, 500);
    EXPECT_EQ(mgr().WindowCount(), 0u);
}

}  // namespace
