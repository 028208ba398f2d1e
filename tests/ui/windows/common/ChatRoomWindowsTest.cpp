// The chat room window (members, lines, menus, the typed line, resizing, the
// log files and the replay records), its two set-up forms and the password box.
#include "TradeTestSupport.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/ChatLogFile.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChatRoomChangeWnd.h"
#include "ui/windows/common/UIChatRoomMakeWnd.h"
#include "ui/windows/common/UIChatRoomWnd.h"
#include "ui/windows/common/UIPasswordWnd.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

namespace chat_room_test {

// What the game mode was asked, with the texts and rooms read during the call.
struct Asked {
    int msg = 0;
    // Kept as plain numbers. Where they carried a pointer, its target may be gone once SendMsg
    // returns, so afterwards only text and room may be read.
    intptr_t a = 0, b = 0;
    std::string text;
    ChatRoomInfo room;
};

// A game mode whose whole run is one call of the test's body. The windows' requests reach SendMsg
// here, which notes them in order and answers 0.
class RoomRecordingMode : public CMode {
public:
    RoomRecordingMode(std::function<void()> body, std::vector<Asked>& asked) : body_(std::move(body)), asked_(asked) {}
    int Run() override {
        body_();
        // Ends the manager's loop after a single body, so that Run in InGame comes back to the
        // test.
        GetModeMgr().Quit();
        return 0;
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        // Message and numbers are noted for every request. Which argument is a pointer, and to
        // what, depends on the message, so the lines below read only the known combinations, and a
        // null leaves the copy empty.
        Asked entry{msg, a, b, {}, {}};
        if ((msg == 11 || msg == 46 || msg == 47) && a) entry.text = reinterpret_cast<const char*>(a);
        // Here a is the room's number and b the typed password, the reverse of the messages above,
        // which carry their text in a.
        if (msg == 45 && b) entry.text = reinterpret_cast<const char*>(b);
        // The command number is in a and b points at three words, of which the first is kept.
        if (msg == 42 && b) entry.text = (*reinterpret_cast<const std::array<std::string, 3>*>(b))[0];
        // Copies the whole structure, since the sender's form may close right after asking.
        if ((msg == 43 || msg == 44) && a) entry.room = *reinterpret_cast<const ChatRoomInfo*>(a);
        asked_.push_back(entry);
        return 0;
    }

private:
    std::function<void()> body_;
    // Refers to the vector inside InGame, which has to outlive the mode.
    std::vector<Asked>& asked_;
};

// Answers its boxes itself.
class QuietRoom : public UIChatRoomWnd {
public:
    void ShowBox(const std::string& text) override { boxes.push_back(text); }
    std::vector<std::string> boxes;
};

// Collects the message numbers of refusals instead of showing them, so a test can correct the
// entries and press OK again on the same form.
class QuietMake : public UIChatRoomMakeWnd {
public:
    void Refuse(int message) override { refused.push_back(message); }
    std::vector<int> refused;
};

// Opens the chat room windows over a temporary folder, with the recording subclasses in place of
// the real room and opening form. Tests that check requests to the game mode run their steps
// through InGame, the others drive the windows directly.
class ChatRoomWindowsTest : public UITest {
protected:
    tal::test::TempDir dir{true};
    void SetUp() override {
        UITest::SetUp();
        // With this table a message shows as M and its number, which is why the tests expect texts
        // such as M90 and M191.
        trade_test::LoadNumberedMessages(dir);
        RegisterPopupWindows();
        RegisterChatRoomWindows();
        // Has to follow RegisterChatRoomWindows: the same ids are registered again, and the casts
        // to QuietRoom and QuietMake succeed only if these factories are the ones used.
        UIWindowMgr::RegisterWindowClass(UIChatRoomWnd::kWindowId, [] { return new QuietRoom; });
        UIWindowMgr::RegisterWindowClass(UIChatRoomMakeWnd::kWindowId, [] { return new QuietMake; });
        GetGameState().SetCharName("Mirelda");
        UIChatRoomWnd::LogBaseFolder() = dir.Path();
    }
    void TearDown() override {
        // The folder is shared between tests and would otherwise still name a temporary directory
        // that goes away with this fixture.
        UIChatRoomWnd::LogBaseFolder().clear();
        GetGameState().SetCharName("");
        GetClientInfo().serviceType = 0;
        UITest::TearDown();
    }
    // Makes the window and gives it a public room, number 7, with 2 of 5 places taken. The count
    // is only a figure for the title: the member list stays empty until AddMember. Returns null if
    // no QuietRoom could be made.
    QuietRoom* OpenRoom(const std::string& title = "Frost talk") {
        auto* window = dynamic_cast<QuietRoom*>(mgr().MakeWindow(UIChatRoomWnd::kWindowId));
        if (!window) return nullptr;
        ChatRoomInfo info;
        info.title = title;
        info.isPublic = 1;
        info.memberCount = 2;
        info.memberLimit = 5;
        info.roomId = 7;
        window->SendMsg(nullptr, UIChatRoomWnd::kMsgRoom, reinterpret_cast<intptr_t>(&info));
        return window;
    }
    // Role 0 is the owner and 1 an ordinary member.
    static void AddMember(UIChatRoomWnd& w, const char* name, int role) {
        w.SendMsg(nullptr, UIChatRoomWnd::kMsgAddMember, reinterpret_cast<intptr_t>(name), role);
    }
    // A name that is not in the list gives the index just past the last row, which the room treats
    // as no selection. With rows Mirelda and Bob, an empty name selects row 2.
    static void Select(UIChatRoomWnd& w, const std::string& name) {
        const auto& rows = w.memberList->rows;
        w.memberList->selectedRow = static_cast<int32_t>(std::find(rows.begin(), rows.end(), name) - rows.begin());
    }
    // Runs the body to its end inside a RoomRecordingMode and returns the requests in the order
    // they were made.
    std::vector<Asked> InGame(const std::function<void()>& body) {
        std::vector<Asked> asked;
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new RoomRecordingMode(body, asked); });
        GetModeMgr().Run(1, "mossgate");
        // The factory refers to the body and to the local vector, so it is dropped before either
        // goes out of scope.
        GetModeMgr() = CModeMgr();
        return asked;
    }
    // Keeps the menu's order, because kMsgMenuChosen picks an entry by its position.
    static std::vector<int> MenuActions(const UIChatRoomWnd& w) {
        std::vector<int> actions;
        for (const auto& entry : w.menu) actions.push_back(entry.action);
        return actions;
    }
};

TEST_F(ChatRoomWindowsTest, GripSizesSnapToTheSteps) {
    // Sizes round down to steps of 32, from 280 to 504 across and from 120 to 376 down. For 343
    // the excess of 63 holds one whole step, giving 312; for 153 the excess of 33 gives 152.
    // Anything outside the range goes to the nearest end.
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{300, 200, 280, 184}, {1000, 1000, 504, 376}, {100, 50, 280, 120}, {343, 153, 312, 152}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        UIChatRoomWnd::SnapSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.wantW) << c.w;
        EXPECT_EQ(h, c.wantH) << c.h;
    }
    QuietRoom* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgResize, 7, 300, 200);
    EXPECT_EQ(room->width, 280);
    EXPECT_EQ(room->height, 184);
    // The children follow: member column 56 wide, the history beside it, the input under both.
    EXPECT_EQ(room->memberList->width, 56);
    // One pixel stays free at the right edge, so the column starts at 223. The history is then 146
    // high, the input sits at 166 and the grip at 265.
    EXPECT_EQ(room->memberList->x, 280 - 56 - 1);
    EXPECT_EQ(room->history->height, 184 - 38);
    EXPECT_EQ(room->input->y, 184 - 18);
    EXPECT_EQ(room->grip->x, 280 - 15);
}

TEST_F(ChatRoomWindowsTest, TitleStopsAtCarriageReturnAndShowsCounts) {
    QuietRoom* room = OpenRoom("Mossgate\rhidden part");
    ASSERT_NE(room, nullptr);
    // The stored title is cut as well, not only the displayed one, so whatever later uses it never
    // sees the hidden part.
    EXPECT_EQ(room->room.title, "Mossgate");
    // Message 90 comes first, then the title, then members and limit as OpenRoom gave them.
    EXPECT_EQ(room->titleLine->fullText, "M90Mossgate (2/5)");
}

TEST_F(ChatRoomWindowsTest, SpeakerNamesComeFromNoticesAndTalk) {
    // An entry notice as the server words it when the message table supplies no pattern of its
    // own. The name stands in the brackets and the rest is fixed text that has to match.
    const std::string entered = "(Bob)\xB4\xD4\xC0\xCC \xC0\xD4\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.";
    // The player's own talk names nobody, and neither does a line with nothing before the colon.
    // In the last case substr(4) drops "(Bob" and keeps the closing bracket, so a name of 40
    // letters is put in its place and comes back cut to 24.
    struct Case {
        std::string line, want;
    } cases[] = {{entered, "Bob"},
                 {"Bob : hello", "Bob"},
                 {"Mirelda : my own line", ""},
                 {"no speaker here", ""},
                 {" : empty name", ""},
                 {"(" + std::string(40, 'x') + entered.substr(4), std::string(24, 'x')}};
    for (const Case& c : cases) EXPECT_EQ(UIChatRoomWnd::SpeakerName(c.line, "Mirelda"), c.want) << c.line;
}

// Another service words the entry and exit notices in its own message texts;
// the speaker is found between their parts.
TEST_F(ChatRoomWindowsTest, SpeakerNamesComeFromTheServicesOwnNotices) {
    dir.Write("data/msgStringTable.txt",
              tal::test::MessageTableText({{179, "(%s) came into the room."}, {180, "%s has left us."}}));
    // A service other than 0 makes SpeakerName go by messages 179 and 180, splitting each at its
    // %s.
    LoadMsgStringTable(1);
    // The notice from the test above now yields nothing, while ordinary talk is still recognised.
    // The last line ends like an entry notice but lacks the brackets around a name, so it gives an
    // empty result.
    struct Case {
        std::string line, want;
    } cases[] = {{"(Bob) came into the room.", "Bob"},
                 {"Bob has left us.", "Bob"},
                 {"(Bob)\xB4\xD4\xC0\xCC \xC0\xD4\xC0\xE5 \xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9.", ""},
                 {"Bob : hello", "Bob"},
                 {" came into the room.", ""}};
    for (const Case& c : cases) EXPECT_EQ(UIChatRoomWnd::SpeakerName(c.line, "Mirelda"), c.want) << c.line;
    // The table is shared by all tests, so service 0 is chosen again.
    LoadMsgStringTable(0);
}

TEST_F(ChatRoomWindowsTest, MenusOfOwnerAndMember) {
    QuietRoom* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    using A = UIChatRoomWnd;
    // An own role of -1 means the player is not in the list and gets an empty menu. With no row
    // selected the menu concerns the room, and saving the log is offered only then. An owner who
    // selects himself can neither kick nor promote.
    struct Case {
        int ownRole;
        std::string selected;
        std::vector<int> want;
    } cases[] = {
        {0, "", {A::kChangeSettings, A::kSaveLog}},
        {0, "Mirelda", {A::kShowInfo, A::kChangeSettings}},
        {0, "Bob", {A::kKick, A::kMakeOwner, A::kShowInfo, A::kAddFriend, A::kChangeSettings}},
        {1, "", {A::kSaveLog}},
        {1, "Bob", {A::kShowInfo, A::kAddFriend}},
        {1, "Mirelda", {A::kShowInfo}},
        {-1, "", {}},
    };
    for (const Case& c : cases) {
        // One window serves all the cases, so members of the previous case have to go first.
        room->SendMsg(nullptr, A::kMsgClearMembers);
        if (c.ownRole >= 0) AddMember(*room, "Mirelda", c.ownRole);
        // Bob takes the other role, so there is exactly one owner in each case.
        AddMember(*room, "Bob", c.ownRole == 0 ? 1 : 0);
        Select(*room, c.selected);
        room->SendMsg(nullptr, A::kMsgMenu);
        EXPECT_EQ(MenuActions(*room), c.want) << c.ownRole << " " << c.selected;
        mgr().DeleteWindow(18);
    }
}

TEST_F(ChatRoomWindowsTest, MenuChoicesAskTheGameMode) {
    std::vector<std::string> boxes;
    const auto asked = InGame([&] {
        QuietRoom* room = OpenRoom();
        AddMember(*room, "Mirelda", 0);
        AddMember(*room, "Bob", 1);
        Select(*room, "Bob");
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgMenu);
        // The number is a position in the open menu, not an action: for an owner with Bob
        // selected, 0 is kick, 1 make owner and 2 information. Kicking only asks the game mode, so
        // Bob is still selected for the choices after it.
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgMenuChosen, 0);  // kick
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgMenuChosen, 1);  // owner
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgMenuChosen, 2);  // information
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgMenuChosen, 9);  // past the menu
        // Copied while the window is certainly still there; the checks come after the mode has
        // ended.
        boxes = room->boxes;
    });
    // Information is answered by a box in the room itself and position 9 is ignored, so neither
    // reaches the game mode.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].msg, 47);
    EXPECT_EQ(asked[0].text, "Bob");
    EXPECT_EQ(asked[1].msg, 46);
    EXPECT_EQ(asked[1].text, "Bob");
    EXPECT_EQ(asked[1].b, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"M191"});
}

TEST_F(ChatRoomWindowsTest, TypedLineGoesToTheSelectedMemberOrTheRoom) {
    const auto asked = InGame([&] {
        QuietRoom* room = OpenRoom();
        AddMember(*room, "Mirelda", 0);
        AddMember(*room, "Bob", 1);
        Select(*room, "Bob");
        room->input->SetText("psst");
        room->SendMsg(nullptr, 6, UIChatRoomWnd::kSendId);
        // The request carries only the name; the text waits in the window manager for the game
        // mode to fetch.
        EXPECT_EQ(mgr().m_pendingWhisperText, "psst");
        EXPECT_EQ(room->input->GetText(), "");
        // Bob is still selected, which shows that a command is recognised before the line is
        // considered as a whisper.
        room->input->SetText("/sit");
        room->SendMsg(nullptr, 6, UIChatRoomWnd::kSendId);
        Select(*room, "");
        room->input->SetText("hello all");
        room->SendMsg(nullptr, 6, UIChatRoomWnd::kSendId);
        // The send before this one emptied the input, so there is nothing left to send.
        room->SendMsg(nullptr, 6, UIChatRoomWnd::kSendId);  // empty: nothing
        room->SendMsg(nullptr, 6, UIChatRoomWnd::kCloseId);
    });
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].msg, 11);
    EXPECT_EQ(asked[0].text, "Bob");
    // Asks the parser for the number, so the check holds whatever value the command has.
    int sitCommand = 0;
    std::array<std::string, 3> words;
    GetGameState().ParseChatCommand("/sit", &sitCommand, words);
    EXPECT_EQ(asked[1].msg, 42);
    EXPECT_EQ(asked[1].a, sitCommand) << "a command is no whisper";
    EXPECT_EQ(asked[2].msg, 42);
    // Ordinary talk uses the same message as commands, with 50 in place of a command number and
    // the text left in m_chatText.
    EXPECT_EQ(asked[2].a, 50);
    EXPECT_EQ(mgr().m_chatText, "hello all");
    EXPECT_EQ(asked[3].msg, 48);
}

TEST_F(ChatRoomWindowsTest, MemberListFollowsTheMessages) {
    QuietRoom* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    AddMember(*room, "Zed", 0);
    AddMember(*room, "Bob", 1);
    EXPECT_EQ(room->memberList->rows, (std::vector<std::string>{"Zed", "Bob"}));
    EXPECT_EQ(room->memberList->rowColours[0], UIChatRoomWnd::kOwnerColour);
    // Removing an unknown name does not rebuild the list, so the order of joining stays. The role
    // change below differs in this.
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgRemoveMember, reinterpret_cast<intptr_t>("Nobody"));
    EXPECT_EQ(room->memberList->rows, (std::vector<std::string>{"Zed", "Bob"}));
    // An unknown name's role change still rebuilds the list, in name order.
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgRole, reinterpret_cast<intptr_t>("Nobody"), 1);
    EXPECT_EQ(room->memberList->rows, (std::vector<std::string>{"Bob", "Zed"}));
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgRole, reinterpret_cast<intptr_t>("Bob"), 0);
    EXPECT_EQ(room->RoleOf("Bob"), 0);
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgRemoveMember, reinterpret_cast<intptr_t>("Zed"));
    EXPECT_EQ(room->memberList->rows, std::vector<std::string>{"Bob"});
}

TEST_F(ChatRoomWindowsTest, LogsTakeTheNextFreeNumber) {
    QuietRoom* room = OpenRoom("a/b");
    ASSERT_NE(room, nullptr);
    // Each save writes the lines held by the history, so this one line is the content expected in
    // the files.
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgLine, reinterpret_cast<intptr_t>("Bob : hello"), 0);
    const std::string first = room->SaveChatLog();
    const std::string second = room->SaveChatLog();
    const std::string third = room->SaveChatLog();
    EXPECT_EQ(first, dir.Path() + "\\Chat\\a_b.txt");
    // The first save takes the bare name, and later ones add a three-digit number from 001. The
    // slash in the title becomes an underscore, so it cannot act as a folder.
    EXPECT_EQ(second, dir.Path() + "\\Chat\\a_b001.txt");
    EXPECT_EQ(third, dir.Path() + "\\Chat\\a_b002.txt");
    // Reads the second file, which shows that a numbered copy holds the full log and that lines
    // end with a carriage return and line feed.
    EXPECT_EQ(dir.Read("Chat/a_b001.txt"), "Bob : hello\r\n");
}

TEST_F(ChatRoomWindowsTest, LogNamesChosenByOthersStayOrdinaryFiles) {
    // Windows reserves device names even with an extension, so aux.log gets a prefix, while COM10
    // has two digits and is an ordinary name. For "nul " the replaced space is enough to make it
    // ordinary. Trailing dots and spaces are all replaced, and elsewhere the second dot of a pair,
    // so a..b becomes a._b. Names stop at 64 bytes.
    struct Case {
        std::string title, want;
    } cases[] = {{"a/b", "a_b"},
                 {"q\"*:<>?\\|x", "q________x"},
                 {"CON", "_CON"},
                 {"lpt3.txt", "_lpt3.txt"},
                 {"nul ", "nul_"}, {"aux.log", "_aux.log"},
                 {"COM10", "COM10"},
                 {"room.. ", "room___"},
                 {"..", "__"},
                 {"a..b", "a._b"},
                 {"", "_"},
                 {std::string(100, 'w'), std::string(64, 'w')},
                 {"tab\there", "tab_here"}};
    for (const Case& c : cases) EXPECT_EQ(tal::ui::SafeLogName(c.title), c.want) << c.title;
}

TEST_F(ChatRoomWindowsTest, StateRecordsLeaveThePasswordOut) {
    QuietRoom* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    ChatRoomInfo secret;
    secret.title = "Quiet corner";
    secret.password = "hush1234";
    secret.isPublic = 0;
    secret.memberCount = 2;
    secret.memberLimit = 10;
    secret.roomId = 42;
    room->SendMsg(nullptr, UIChatRoomWnd::kMsgRoom, reinterpret_cast<intptr_t>(&secret));
    AddMember(*room, "Mirelda", 0);
    AddMember(*room, "Bob", 1);
    const std::vector<uint8_t> records = room->GetStateData();
    const std::string bytes(records.begin(), records.end());
    // Searches the raw bytes, so a password stored in any of the records as plain text would be
    // found.
    EXPECT_EQ(bytes.find("hush"), std::string::npos);
    mgr().DeleteWindow(UIChatRoomWnd::kWindowId);

    // Starts with another title, limit and number and without members, so the values checked below
    // can only come from the records.
    QuietRoom* again = OpenRoom("other");
    ASSERT_NE(again, nullptr);
    again->SendMsg(nullptr, UIChatRoomWnd::kMsgRestore, reinterpret_cast<intptr_t>(records.data()),
                   static_cast<intptr_t>(records.size()));
    EXPECT_EQ(again->room.title, "Quiet corner");
    EXPECT_EQ(again->room.password, "");
    EXPECT_EQ(again->room.isPublic, 0);
    EXPECT_EQ(again->room.memberLimit, 10);
    EXPECT_EQ(again->room.roomId, 42);
    EXPECT_EQ(again->RoleOf("Mirelda"), 0);
    EXPECT_EQ(again->RoleOf("Bob"), 1);
    // Damaged records change nothing and read nothing outside.
    std::vector<uint8_t> cut(records.begin(), records.begin() + 9);
    again->SendMsg(nullptr, UIChatRoomWnd::kMsgRestore, reinterpret_cast<intptr_t>(cut.data()), 9);
    std::vector<uint8_t> wrong = records;
    // A changed first byte means the data no longer starts with the expected kind of record.
    wrong[0] = 0;
    again->SendMsg(nullptr, UIChatRoomWnd::kMsgRestore, reinterpret_cast<intptr_t>(wrong.data()),
                   static_cast<intptr_t>(wrong.size()));
    std::vector<uint8_t> huge = records;
    huge[8] = 0xFF, huge[9] = 0xFF;  // the layout record claims far more than there is
    again->SendMsg(nullptr, UIChatRoomWnd::kMsgRestore, reinterpret_cast<intptr_t>(huge.data()),
                   static_cast<intptr_t>(huge.size()));
    // Checked once after all three, since each of them has to leave the room as the good records
    // set it.
    EXPECT_EQ(again->room.title, "Quiet corner");
}

TEST_F(ChatRoomWindowsTest, SavedLayoutIsCheckedAndApplied) {
    // A reference into the manager's own store, so the values written here are what the next room
    // window reads when it is made.
    UIWndInfo& info = mgr().GetWndInfo("CHATROOMWNDINFO");
    info.x = 40, info.y = 30, info.width = 344, info.height = 184;
    QuietRoom* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->width, 344);
    EXPECT_EQ(room->height, 184);
    EXPECT_EQ(room->x, 40);
    mgr().DeleteWindow(UIChatRoomWnd::kWindowId);
    info.x = 700, info.y = 30, info.width = 280, info.height = 120;  // past the screen's right edge
    room = OpenRoom();
    ASSERT_NE(room, nullptr);
    // The position is replaced as a pair: y was acceptable at 30 but becomes 180 along with x.
    EXPECT_EQ(room->x, 500);
    EXPECT_EQ(room->y, 180);
}

TEST_F(ChatRoomWindowsTest, SetupChecksRefuseInOrder) {
    const std::string hangul = "\xB4\xEB\xC8\xAD";
    // The result is the number of the message to refuse with, or 0 to accept. An empty password is
    // also too short, yet gives 15 and not 16, so emptiness is checked first. Four characters are
    // enough. Spaces count as a title, and bytes above 0x7F in a title are refused for service 1
    // but not for 0.
    struct Case {
        std::string title;
        bool isPrivate;
        std::string password;
        int service;
        int want;
    } cases[] = {{"", false, "", 0, 13},        {"   ", false, "", 0, 0},       {"Hall", true, "abc", 0, 16},
                 {"Hall", true, "", 0, 15},     {"Hall", true, "abcd", 0, 0},   {"Hall", false, "", 0, 0},
                 {hangul, false, "", 1, 190},   {hangul, false, "", 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UIChatRoomMakeWnd::CheckEntries(c.title, c.isPrivate, c.password, c.service), c.want) << c.title;
}

TEST_F(ChatRoomWindowsTest, MakeFormSendsTheChosenLimit) {
    std::vector<int> refused;
    const auto asked = InGame([&] {
        auto* form = dynamic_cast<QuietMake*>(mgr().MakeWindow(UIChatRoomMakeWnd::kWindowId));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->limitText->fullText, "20 M131");
        form->SendMsg(nullptr, 6, UIChatRoomMakeWnd::kLimitDropId);
        // Position 2 in the dropped list, its third entry, stands for a limit of 5 in place of the
        // initial 20.
        form->SendMsg(nullptr, UIChatRoomMakeWnd::kMsgChosen, 2);
        EXPECT_EQ(form->limitText->fullText, "5 M131");
        // The radio buttons share one id, so the form tells them apart by the sender. The second
        // one makes the room private, which is why a password is then required.
        form->SendMsg(form->radios[1], 6, UIChatRoomMakeWnd::kRadioId);
        form->titleEdit->SetText("Snow hall");
        form->passwordEdit->SetText("abc");
        form->SendMsg(nullptr, 6, UIChatRoomMakeWnd::kOkId);
        // Has to be taken before the second OK, which closes the form and takes its list with it.
        refused = form->refused;
        form->passwordEdit->SetText("abcd");
        form->SendMsg(nullptr, 6, UIChatRoomMakeWnd::kOkId);
        EXPECT_EQ(mgr().GetWindow(UIChatRoomMakeWnd::kWindowId), nullptr);
    });
    EXPECT_EQ(refused, std::vector<int>{16});
    // The refused attempt sent nothing, so the only request is the one with the corrected
    // password.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].msg, 43);
    EXPECT_EQ(asked[0].room.memberLimit, 5);
    EXPECT_EQ(asked[0].room.isPublic, 0);
    EXPECT_EQ(asked[0].room.title, "Snow hall");
    EXPECT_EQ(asked[0].room.password, "abcd");
    // A room that does not exist yet has no number, and -1 stands for that.
    EXPECT_EQ(asked[0].room.roomId, -1);
}

TEST_F(ChatRoomWindowsTest, ChangeFormStartsFromTheRoomAndSendsAChange) {
    const auto asked = InGame([&] {
        auto* form = dynamic_cast<UIChatRoomChangeWnd*>(mgr().MakeWindow(UIChatRoomChangeWnd::kWindowId));
        ASSERT_NE(form, nullptr);
        ChatRoomInfo room;
        room.title = "Old title";
        room.password = "pass";
        room.isPublic = 0;
        room.memberLimit = 10;
        form->SendMsg(nullptr, UIChatRoomChangeWnd::kMsgRoom, reinterpret_cast<intptr_t>(&room));
        EXPECT_EQ(form->titleEdit->GetText(), "Old title");
        EXPECT_EQ(form->privateChosen, 1);
        // OK is pressed without touching anything, so the request has to repeat the values the
        // form was given, including the limit of 10 and the password.
        form->SendMsg(nullptr, 6, UIChatRoomMakeWnd::kOkId);
        EXPECT_EQ(mgr().GetWindow(UIChatRoomChangeWnd::kWindowId), nullptr);
    });
    ASSERT_EQ(asked.size(), 1u);
    // Same structure as when opening a room, but sent as 44 instead of 43.
    EXPECT_EQ(asked[0].msg, 44);
    EXPECT_EQ(asked[0].room.memberLimit, 10);
    EXPECT_EQ(asked[0].room.password, "pass");
}

TEST_F(ChatRoomWindowsTest, PasswordBoxAsksToJoinAndCloses) {
    const auto asked = InGame([&] {
        auto* box = dynamic_cast<UIPasswordWnd*>(mgr().MakeWindow(UIPasswordWnd::kWindowId));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->passwordEdit->maskChar, '*');
        // The box is told the room before OK is pressed, because the join request has to carry
        // that number beside the password.
        box->SendMsg(nullptr, UIPasswordWnd::kMsgRoomId, 31);
        box->passwordEdit->SetText("frost");
        box->SendMsg(nullptr, 6, 170);  // not its button: nothing
        box->SendMsg(nullptr, 6, UIPasswordWnd::kOkId);
        EXPECT_EQ(mgr().GetWindow(UIPasswordWnd::kWindowId), nullptr);
    });
    // A single request also shows that the foreign button id above was ignored.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].msg, 45);
    EXPECT_EQ(asked[0].a, 31);
    EXPECT_EQ(asked[0].text, "frost");
}

}  // namespace chat_room_test
