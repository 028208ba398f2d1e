// The small windows' behaviour: the picture names refused, the note's
// wrapped label and its wheel, the translucent menu's rows, the warp list's
// rows, the mail icon's switch, the dress room's turns and choices, the
// camera information switch and the picture window's looks.
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"
#include "ui/windows/progress_events_options/utility/small/UINoteWnd.h"
#include "ui/windows/progress_events_options/utility/small/UINoteWnd_Scroll.h"
#include "ui/windows/progress_events_options/utility/small/UIOpenMailBoxWnd.h"
#include "ui/windows/progress_events_options/utility/small/UISecondCostumeWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIShowWarpWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIStaticText_LF.h"
#include "ui/windows/progress_events_options/utility/small/UITransMenuWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIViewCameraInfoWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace small_windows_test {

// A table of names exercises the static name check; the other tests use a fixture with a window
// manager sized to 1024x768. They make a window by its id, send it messages or call its mouse
// handlers, and read its public fields back, with no picture compared. Chat lines are caught by a
// recorder registered under window id 1, whose list is static and therefore emptied between tests.
// A message's number decides what its first argument means: a control id, a category, or a pointer
// to text.
TEST(IllustNameTest, OnlyRelativeNamesInsideThePictureFoldersPass) {
    // A step to the parent folder is refused with either slash and at any depth, as is a name
    // starting with a slash or a drive letter. "keeper..old.bmp" passes because its dots are part
    // of a longer name, so a plain search for ".." would be too strict. "c:x.bmp" has no slash,
    // yet Windows resolves it against the current folder of that drive.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"lantern_keeper.bmp", true},
        {"npc\\lantern_keeper.bmp", true},
        {"npc/lantern_keeper.png", true},
        {"keeper..old.bmp", true},
        {"", false},
        {"..", false},
        {"..\\..\\savedata\\keys.bmp", false},
        {"npc\\..\\..\\x.bmp", false},
        {"npc/../x.bmp", false},
        {"npc\\..", false},
        {"\\etc\\x.bmp", false},
        {"/etc/x.bmp", false},
        {"C:\\x.bmp", false},
        {"c:x.bmp", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UIIllustWnd::IsSafeName(c.name), c.safe) << c.name;
}

// Records the chat lines the window manager hands the chat window.
class ChatRecorder : public UIFrameWnd {
public:
    // The list belongs to the function and not to a window, so lines can still be read after the
    // recorder is gone. It also survives from test to test, which is why SetUp clears it.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // For message 37 the first argument points to the text. It is copied at once, since the
        // sender's buffer need not outlive the call, and a null pointer adds no line.
        if (msg == 37 && a) Lines().push_back(reinterpret_cast<const char*>(a));
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
};

class SmallWindowsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::ui::InstallControlKit();
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{212, "Random"},
                                               {218, "Cancel"},
                                               {2992, "Close the refining window first."},
                                               {3221, "Shop info"}}));
        LoadMsgStringTable(0);
        RegisterProgressWindows();
        // Window id 1 now builds the recorder. TearDown registers a null factory for the same id,
        // so later tests do not get this class.
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatRecorder; });
        ChatRecorder::Lines().clear();
        // Windows work out their starting place from the screen size, so it is set before a test
        // makes one. The expected positions below all start from 1024 or 768.
        mgr().SetScreenSize(1024, 768);
        UIViewCameraInfoWnd::SetOn(false);
    }
    void TearDown() override {
        UIViewCameraInfoWnd::SetOn(false);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        tal::ui::UninstallControlKit();
        UITest::TearDown();
    }
    tal::test::TempDir dir{true};
    template <class T>
    T* Make() {
        // The cast gives null both when no window was made and when the id belongs to another
        // class, so callers check the result before using it.
        return dynamic_cast<T*>(mgr().MakeWindow(T::kWindowId));
    }
};

TEST_F(SmallWindowsTest, TheLabelGrowsToItsLinesAndTheWheelScrollsItsPanelByTwelve) {
    auto* shortLabel = new UIStaticText_LF;
    shortLabel->Create(300, 12);
    shortLabel->SetText("The lanterns are lit.");
    EXPECT_EQ(shortLabel->height, 12);
    // This label has no parent, so the test frees it. The second label is handed to the panel by
    // AddChild, and from then on only the panel is deleted.
    delete shortLabel;

    auto* panel = new UINoteWnd_Scroll(120, 48);
    auto* label = new UIStaticText_LF;
    label->Create(panel->width - 13, 12);
    std::string longText;
    // Twelve rounds of 17 characters give 204 characters for a label 107 pixels wide, which forces
    // many line breaks.
    for (int i = 0; i < 12; ++i) longText += "lantern oil wick ";
    label->SetText(longText);
    // The panel shows 48 pixels and the wheel goes down twice by 12. With less than 24 pixels
    // hidden, the second step could not reach 24.
    ASSERT_GT(label->height, 48 + 24) << "a text of many lines";
    EXPECT_EQ((label->height) % 12, 0);
    panel->AddChild(label);
    ASSERT_TRUE(panel->vShown);
    // The wheel event goes to the label and the panel's position moves, so the label has to pass
    // it on. A delta of 120 is one notch in Windows; downwards it is negative and adds 12 to vPos.
    label->OnWheel(-120);
    EXPECT_EQ(panel->vPos, 12) << "down one step";
    label->OnWheel(-120);
    EXPECT_EQ(panel->vPos, 24);
    label->OnWheel(120);
    EXPECT_EQ(panel->vPos, 12) << "a positive delta scrolls up";
    delete panel;
}

TEST_F(SmallWindowsTest, TheNoteIsMadeOnceShowsItsTextWithoutBarsAndClosesByItsButton) {
    UINoteWnd* note = Make<UINoteWnd>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->width, 358);
    // Centred: (1024 - 358) / 2 = 333.
    EXPECT_EQ(note->x, (1024 - 358) / 2);
    ASSERT_NE(note->panel, nullptr);
    ASSERT_NE(note->panel->label, nullptr) << "message 34 with the shop text";
    EXPECT_EQ(note->panel->label->text, MsgStr(3221));
    EXPECT_EQ(note->panel->label->width, note->panel->width - 13);
    EXPECT_FALSE(note->panel->vBar->shown);
    EXPECT_FALSE(note->panel->hBar->shown);
    EXPECT_EQ(Make<UINoteWnd>(), note) << "an open note is returned unchanged";
    // Message 6 is a button press with the control's id as its first argument. The close id
    // removes the window, so the note pointer must not be used after this line.
    note->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UINoteWnd::kWindowId), nullptr);
}

TEST_F(SmallWindowsTest, TheMenuTakesShortTextsAndHoversRowsByTheirHeight) {
    UITransMenuWnd* menu = Make<UITransMenuWnd>();
    ASSERT_NE(menu, nullptr);
    // The text is refused silently: no row is added and nothing is returned to check. The 17
    // characters of the next text are accepted.
    menu->AddItem("abcdefghijklmnopqrstuvwx", 7, true);  // 24 characters
    EXPECT_TRUE(menu->items.empty());
    menu->AddItem("Light the lantern", 7, true);
    ASSERT_EQ(menu->items.size(), 1u);
    // 5 / 2 is an integer division giving 2, so one row is 14 pixels high and the menu 1 * 14 + 2
    // * 5 = 24, with a 5 pixel margin above and below the rows.
    EXPECT_EQ(menu->height, 1 * (5 / 2 + 12) + 2 * 5);
    EXPECT_EQ(menu->RowHeight(), menu->height - 10);
    UIShadeBox shade;
    ASSERT_TRUE(menu->GetShadeBox(shade));
    EXPECT_EQ(shade.width, menu->width);
    EXPECT_EQ(shade.colour, UITransMenuWnd::kShadeColour);

    menu->AddItem("Douse it", 8, false);
    // With rows of 14 pixels, y 4 is still in the top margin, 5 begins row 0 and 19 begins row 1.
    // The menu's full height is already past the last row; points outside the rows give -1.
    const struct {
        int y, row;
    } rows[] = {{4, -1}, {5, 0}, {5 + menu->RowHeight(), 1}, {menu->height, -1}};
    for (const auto& r : rows) EXPECT_EQ(menu->GetRowAt(r.y), r.row) << r.y;
    // The argument is the id given to AddItem, not the row: id 8 sits in row 1.
    menu->SetItemEnabled(8, true);
    EXPECT_EQ(menu->items[1].enabled, 1);
    // The y of 6 falls in the first row, which starts at 5. The press below uses the same point,
    // so it lands on the hovered row.
    menu->OnMouseMove(3, 6);
    EXPECT_EQ(menu->hoveredRow, 0);
    menu->OnLBtnDown(3, 6);  // message 48 is the menu's own and goes no further
    menu->ClearItems();
    EXPECT_TRUE(menu->items.empty());
}

TEST_F(SmallWindowsTest, TheWarpListNamesRandomAndCancelByMessageAndMapsByName) {
    // The two special names are matched with exact case: "Random" and "cancel" turn into message
    // texts, while "random" is looked up as a map.
    EXPECT_EQ(UIShowWarpWnd::RowTextOf("Random"), MsgStr(212));
    EXPECT_EQ(UIShowWarpWnd::RowTextOf("cancel"), MsgStr(218));
    EXPECT_EQ(UIShowWarpWnd::RowTextOf("random"), GetGameState().GetMapInfoByName(CGameState::ToRswName("random")))
        << "letter case matters: a map name";
    UIShowWarpWnd* warps = Make<UIShowWarpWnd>();
    ASSERT_NE(warps, nullptr);
    ASSERT_NE(warps->list, nullptr);
    EXPECT_EQ(warps->list->selectedRow, -1);
    for (const char* name : {"sample", "Random", "cancel"})
        warps->SendMsg(nullptr, UIShowWarpWnd::kAddDestination, reinterpret_cast<intptr_t>(name));
    // A null name is ignored, so four messages leave three rows.
    warps->SendMsg(nullptr, UIShowWarpWnd::kAddDestination, 0);
    ASSERT_EQ(warps->list->GetRowCount(), 3);
    EXPECT_EQ(warps->list->rows[1], MsgStr(212));
    warps->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(UIShowWarpWnd::kWindowId), nullptr);
}

TEST_F(SmallWindowsTest, TheMailIconOpensAndClosesTheInboxButNotBesideTheRefiner) {
    UIOpenMailBoxWnd* icon = Make<UIOpenMailBoxWnd>();
    ASSERT_NE(icon, nullptr);
    // 1024 - 234 = 790, measured from the right edge of the screen.
    EXPECT_EQ(icon->x, 1024 - 234);
    icon->SendMsg(nullptr, 6, UIOpenMailBoxWnd::kIconId);
    EXPECT_NE(mgr().GetWindow(UIOpenMailBoxWnd::kInboxWindowId), nullptr);
    icon->SendMsg(nullptr, 6, UIOpenMailBoxWnd::kIconId);
    EXPECT_EQ(mgr().GetWindow(UIOpenMailBoxWnd::kInboxWindowId), nullptr);
    icon->SendMsg(nullptr, 6, UIOpenMailBoxWnd::kIconId);
    EXPECT_NE(mgr().GetWindow(UIOpenMailBoxWnd::kInboxWindowId), nullptr) << "a second click opens it again";
    // The inbox has to be closed before the refused click. Were it still open, the click could
    // close it and the check for null would pass without testing the refusal.
    mgr().DeleteWindow(UIOpenMailBoxWnd::kInboxWindowId);

    mgr().MakeWindow(UIOpenMailBoxWnd::kRefineWindowId);
    ChatRecorder::Lines().clear();
    // The recorder's window is made after the list is cleared and before the click, so the list
    // holds nothing but the refusal.
    mgr().MakeWindow(1);
    icon->SendMsg(nullptr, 6, UIOpenMailBoxWnd::kIconId);
    EXPECT_EQ(mgr().GetWindow(UIOpenMailBoxWnd::kInboxWindowId), nullptr);
    EXPECT_EQ(ChatRecorder::Lines(), std::vector<std::string>{MsgStr(2992)});
}

TEST_F(SmallWindowsTest, TheDressRoomTurnsAroundAndKeepsEachCategorysChoice) {
    UISecondCostumeWnd* dress = Make<UISecondCostumeWnd>();
    ASSERT_NE(dress, nullptr);
    // A 640 wide area centred on the screen starts at (1024 - 640) / 2 = 192; adding 200 gives
    // 392.
    EXPECT_EQ(dress->x, (1024 - 640) / 2 + 200);
    // ChosenId has to cope with an empty list: the chosen index 0 has no row there, and the id
    // returned is 0.
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(dress->lists[static_cast<size_t>(c)].empty()) << "no list function: an empty list";
        EXPECT_EQ(dress->ChosenId(c), 0);
    }
    // Directions run from 0 to 7 and wrap at both ends. Turning right counts down, so 0 goes to 7;
    // turning left counts up, so 7 goes to 0.
    const struct {
        int control, from, to;
    } turns[] = {{UISecondCostumeWnd::kTurnRightId, 0, 7},
                 {UISecondCostumeWnd::kTurnRightId, 3, 2},
                 {UISecondCostumeWnd::kTurnLeftId, 7, 0},
                 {UISecondCostumeWnd::kTurnLeftId, 2, 3}};
    for (const auto& t : turns) {
        dress->direction = t.from;
        dress->SendMsg(nullptr, 6, t.control);
        EXPECT_EQ(dress->direction, t.to) << t.control << " from " << t.from;
    }

    dress->lists[0] = {{"Natural", 0}, {"Ember", 4}};
    dress->lists[2] = {{"Plain", 0}, {"Dusk", 9}, {"Heather", 11}};
    dress->RefillList(0);
    // A click on a row is imitated in two parts: the list's own selection, then message 6 with the
    // list's id and the row. Row 1 is "Ember", so ChosenId gives its id 4 and not the row number.
    dress->nameList->selectedRow = 1;
    dress->SendMsg(dress->nameList, 6, UISecondCostumeWnd::kListId, 1);
    EXPECT_EQ(dress->ChosenId(0), 4);
    // Message 39 switches the category. The one list control is refilled with the new rows and
    // selects that category's own choice, still row 0 here.
    dress->SendMsg(nullptr, 39, 2);
    EXPECT_EQ(dress->category, 2);
    ASSERT_EQ(dress->nameList->GetRowCount(), 3);
    EXPECT_EQ(dress->nameList->selectedRow, 0);
    dress->nameList->selectedRow = 2;
    dress->SendMsg(dress->nameList, 6, UISecondCostumeWnd::kListId, 2);
    // Going back must restore row 1 from the stored choice, because the shared control was left on
    // row 2 by the other category.
    dress->SendMsg(nullptr, 39, 0);
    EXPECT_EQ(dress->nameList->selectedRow, 1) << "the first category's choice is kept";
    EXPECT_EQ(dress->ChosenId(0), 4);
    EXPECT_EQ(dress->ChosenId(2), 11);
    // The list of category 3 is still empty, so index 5 points past its end; ChosenId answers 0
    // and does not read there.
    dress->chosen[3] = 5;
    EXPECT_EQ(dress->ChosenId(3), 0) << "an index outside the list";
}

TEST_F(SmallWindowsTest, TheCameraInformationSwitchesOnAndOffWithItsChatLine) {
    EXPECT_FALSE(UIViewCameraInfoWnd::IsOn());
    UIViewCameraInfoWnd::Toggle();
    auto* camera = dynamic_cast<UIViewCameraInfoWnd*>(mgr().GetWindow(UIViewCameraInfoWnd::kWindowId));
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(UIViewCameraInfoWnd::IsOn());
    EXPECT_EQ(camera->shown, 1);
    EXPECT_TRUE(camera->IsInputTransparent());
    EXPECT_EQ(camera->x, 1024 - 200);
    UIViewCameraInfoWnd::Toggle();
    // Switching off hides the window and keeps the same object, so the pointer taken before the
    // second Toggle is still valid.
    EXPECT_EQ(mgr().GetWindow(UIViewCameraInfoWnd::kWindowId), camera);
    EXPECT_FALSE(UIViewCameraInfoWnd::IsOn());
    EXPECT_EQ(camera->shown, 0);
    EXPECT_EQ(ChatRecorder::Lines(), (std::vector<std::string>{"Camera Info On", "Camera Info Off"}));
}

TEST_F(SmallWindowsTest, ThePictureTakesItsLooksAndRefusesNamesOutsideItsFolders) {
    auto* illust = Make<UIIllustWnd>();
    ASSERT_NE(illust, nullptr);
    EXPECT_EQ(illust->x, 200 + (1024 - 640) / 2);
    // The height is scaled from a 480 line layout: 120 * 768 / 480 = 192. Across, the layout is
    // centred and not scaled: 200 + 192 = 392.
    EXPECT_EQ(illust->y, 120 * 768 / 480);
    EXPECT_FALSE(illust->IsHitTestable()) << "a bare picture lets clicks through";
    illust->SendMsg(nullptr, UIIllustWnd::kMsgLook, UIIllustWnd::kTitled);
    EXPECT_TRUE(illust->IsHitTestable());
    // This look comes after the titled one, and the single child shows that a change of look does
    // not pile up close buttons. The bare look that follows removes the button again.
    illust->SendMsg(nullptr, UIIllustWnd::kMsgLook, 4);
    EXPECT_TRUE(illust->framed);
    EXPECT_EQ(illust->children.size(), 1u) << "the close button";
    illust->SendMsg(nullptr, UIIllustWnd::kMsgLook, UIIllustWnd::kBare);
    EXPECT_FALSE(illust->titled || illust->framed);
    EXPECT_TRUE(illust->children.empty());

    illust->SendMsg(nullptr, UIIllustWnd::kMsgPicture, reinterpret_cast<intptr_t>("nowhere.bmp"));
    EXPECT_EQ(illust->path, TAL_UI_FOLDER "cardbmp\\nowhere.bmp") << "found in neither folder";
    EXPECT_EQ(illust->width, 4);
    // The path still holds the name from the message before, so an empty path proves that a
    // refused name clears the old picture and does not merely leave it alone.
    illust->SendMsg(nullptr, UIIllustWnd::kMsgPicture, reinterpret_cast<intptr_t>("..\\..\\x.bmp"));
    EXPECT_TRUE(illust->path.empty());
    illust->SendMsg(nullptr, UIIllustWnd::kMsgPicture, 0);
    EXPECT_TRUE(illust->path.empty());
    EXPECT_EQ(Make<UIIllustWnd>(), illust) << "an open picture is made again in its bare look";
}

}  // namespace small_windows_test
