// Whisper windows (one per partner, typed lines and commands, the grip, the
// log files, the pop-up menu, the bound on their number) and the chat
// prohibition list with its two small helpers.
#include "3dlib/renderer/ScreenScale.h"
#include "app/ClientInfo.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "support/StandInGameMode.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIResizer.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIProhibitListWnd.h"
#include "ui/windows/common/UIWhisperWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace whisper_test {

using Sent = tal::test::SentModeMsg;

// Keeps the whisper text and the commands' argument strings as they were
// when the window asked.
class WhisperCaptureMode : public tal::test::StandInGameMode {
public:
    using StandInGameMode::StandInGameMode;
    // Both strings come as raw pointers or shared manager state that may change once the call
    // returns, so they are copied before the message goes on to the base mode. For 11 the
    // partner's name is in a, while the text is read from the manager's m_pendingWhisperText; for
    // 42, b points to three argument strings, of which the first is kept, and a zero b is not
    // recorded.
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 11) whispers.push_back({reinterpret_cast<const char*>(a), UIWindowMgr::GetInstance().m_pendingWhisperText});
        if (msg == 42 && b) commands.push_back({static_cast<int>(a), (*reinterpret_cast<const std::array<std::string, 3>*>(b))[0]});
        if (msg == 101 && a) menuTarget = reinterpret_cast<const char*>(a);
        return StandInGameMode::SendMsg(msg, a, b, c, d);
    }
    // Pairs of partner and text, in the order they were sent.
    std::vector<std::pair<std::string, std::string>> whispers;
    // Pairs of command number and first argument string.
    std::vector<std::pair<int, std::string>> commands;
    std::string menuTarget;
};

// Works on process-wide objects (game state, client info, block list, window manager), so whatever
// a test changes there has to be put back, either in TearDown or at the end of the test itself.
class WhisperWindowsTest : public tal::test::UIHarnessTest {
protected:
    WhisperWindowsTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before anything builds on the harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        CGameState& state = GetGameState();
        state.m_options.m_isShowWhisperWnd = 1;
        state.m_options.m_isShowWhisperWnd_Friend = 1;
        state.m_options.m_isPlayWhisperOpenSound = 0;
        std::strcpy(state.m_charName.data(), "Brannoc");
        state.BuildChatCommandTable();
        // Position 100, 100 and size 280 x 120. The cascade and press tests count on these
        // numbers, so changing them moves their expected points.
        Mgr().GetWndInfo("WHISPERWNDINFO") = {100, 100, 280, 120, 0, {}};
    }
    void TearDown() override {
        CGameState& state = GetGameState();
        state.m_charName.fill(0);
        state.m_partyLists.friends.clear();
        state.m_chatBanLog.clear();
        CWhisperBlockMgr::Get().Clear();
        GetClientInfo().yellowList.clear();
        GetClientInfo().adminList.clear();
        // The windows go before the control kit is uninstalled, in the reverse of the order SetUp
        // relies on.
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // Runs body inside a game mode. The factory hands body to a capture mode, and Run returns once
    // that mode has ended, so capturing the local body by reference holds. Body is moved out,
    // which means one call serves one mode. Tests read mode inside body and look at files or chat
    // lines afterwards; the manager is replaced before and after so that no factory or mode
    // carries over.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            mode = new WhisperCaptureMode(std::move(body), [this] { Frame(); }, &sent);
            return mode;
        });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // Message 14 asks the manager for a window and the lookup then finds it by partner, so the
    // result is null when none was made. Tests assert on it before using it.
    static UIWhisperWnd* Open(const std::string& name) {
        Mgr().SendMsg(14, name);
        return dynamic_cast<UIWhisperWnd*>(Mgr().GetWhisperWindow(name));
    }
    // Puts the text straight into the line and sends Enter as a message, so neither key input nor
    // the focus plays a part.
    static void Type(UIWhisperWnd& window, const char* text) {
        window.edit->SetText(text);
        window.SendMsg(nullptr, 0);  // Enter
    }
    // Lines wait for the chat window, or went to the stand-in the manager made.
    bool SawLine(const std::string& text) {
        for (const auto& line : Mgr().PendingChatLines())
            if (line.text == text) return true;
        // The cast gives null both when window 1 does not exist and when it is of another type,
        // and then only the pending lines count.
        if (auto* chat = dynamic_cast<UIPlaceholderWnd*>(Mgr().GetWindow(1)))
            for (const std::string& line : chat->Lines())
                if (line == text) return true;
        return false;
    }

    std::vector<Sent> sent;
    WhisperCaptureMode* mode = nullptr;
    tal::test::TempDir dir{true};
};

TEST_F(WhisperWindowsTest, TheGripStepsTheSizeAndCarriesTheControls) {
    UIWhisperWnd* window = Open("Mirelda");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowId, 67);
    // The expected sizes fit steps of 32 above the smallest size, 280 x 120: a width of 345 falls
    // back to 344 = 280 + 2 * 32 and a height of 190 to 184 = 120 + 2 * 32, while 300 x 130 does
    // not reach the next step. Anything smaller is raised to 280 x 120, and 600 x 500 stops at 504
    // x 376.
    struct Case {
        int w, h, width, height;
    } cases[] = {{600, 500, 504, 376}, {300, 130, 280, 120}, {100, 50, 280, 120}, {345, 190, 344, 184}, {512, 384, 504, 376}};
    for (const Case& c : cases) {
        // The same window goes through all the cases, growing and shrinking, so each result must
        // follow from the requested size and not from the size before. At 504 x 376 the grip lands
        // at 489, 361, the line at 3, 358 with width 474, and the history becomes 502 x 338.
        window->SendMsg(window->grip, 14, UIResizer::kBottomRight, c.w, c.h);
        EXPECT_EQ(std::pair(window->width, window->height), std::pair(c.width, c.height)) << c.w << " x " << c.h;
        EXPECT_EQ(std::pair(window->grip->x, window->grip->y), std::pair(c.width - 15, c.height - 15));
        EXPECT_EQ(std::tuple(window->edit->x, window->edit->y, window->edit->width), std::tuple(3, c.height - 18, c.width - 30));
        EXPECT_EQ(std::pair(window->history->width, window->history->height), std::pair(c.width - 2, c.height - 38));
        EXPECT_EQ(window->closeButton->x, c.width - 14);
    }
    // Closing keeps the last geometry for the next whisper window.
    window->SendMsg(nullptr, 6, UIWhisperWnd::kCloseId);
    // Removal of a window is queued, so a frame has to pass before the lookup can come back empty.
    Frame();
    EXPECT_EQ(Mgr().GetWhisperWindow("Mirelda"), nullptr);
    const UIWndInfo& record = Mgr().GetWndInfo("WHISPERWNDINFO");
    // The last case, 512 x 384, left the window at 504 x 376, and that is what the record must
    // hold.
    EXPECT_EQ(std::pair(record.width, record.height), std::pair(504, 376));
    UIWhisperWnd* again = Open("Mirelda");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::pair(again->width, again->height), std::pair(504, 376));
}

TEST_F(WhisperWindowsTest, AnUnusableLayoutRecordTakesTheDefaults) {
    // The right edge would be 700 + 280 = 980 and the bottom 500 + 120 = 620, so the record leaves
    // the screen on both axes. The position falls back as a whole to 0, 347 instead of being
    // pushed to the nearest edge.
    Mgr().GetWndInfo("WHISPERWNDINFO") = {700, 500, 280, 120, 0, {}};  // off a 800 x 600 screen
    UIWhisperWnd* window = Open("Mirelda");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::tuple(window->x, window->y, window->width, window->height), std::tuple(0, 347, 280, 120));
}

TEST_F(WhisperWindowsTest, WindowsCascadeAndAreBounded) {
    UIWhisperWnd* first = Open("Mirelda");
    UIWhisperWnd* second = Open("Tarnwick");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::pair(first->x, first->y), std::pair(100, 100));
    // The second window opens 17 pixels further right and down than the first, so its title does
    // not cover the other's.
    EXPECT_EQ(std::pair(second->x, second->y), std::pair(117, 117));
    EXPECT_EQ(Mgr().SendMsg(14, "Mirelda"), 0) << "one window per partner";
    // Starts from the windows already open and uses a new name each time, because a repeated name
    // would not add a window and the bound would not be reached.
    for (size_t i = Mgr().WhisperWindowCount(); i < UIWindowMgr::kMaxWhisperWindows; ++i)
        Open("sender" + std::to_string(i));
    // Past the bound a new sender's line goes to the chat.
    EXPECT_EQ(Mgr().OnWhisperReceived("Latecomer", "Latecomer : hello", 0x222222, 0), 0);
    EXPECT_EQ(Mgr().GetWhisperWindow("Latecomer"), nullptr);
    // A partner with a window still gets the line.
    EXPECT_EQ(Mgr().OnWhisperReceived("Mirelda", "Mirelda : still here", 0x222222, 0), 1);
    // Fatal on purpose: back() on an empty list is undefined.
    ASSERT_FALSE(first->history->rows.empty());
    EXPECT_EQ(first->history->rows.back(), "Mirelda : still here");
    EXPECT_EQ(first->history->rowColours.back(), UIWhisperWnd::kPartnerColour);
    // Message 37 adds a line to the window. The last argument is the kind of line, and
    // kOwnLineKind selects the own colour over the partner's.
    first->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("Brannoc : coming"), UIWhisperWnd::kOwnLineKind);
    EXPECT_EQ(first->history->rowColours.back(), UIWhisperWnd::kOwnColour);
}

TEST_F(WhisperWindowsTest, TypedLinesAreWhisperedAndCommandsRun) {
    InGame([&] {
        UIWhisperWnd* window = Open("Mirelda");
        ASSERT_NE(window, nullptr);
        Type(*window, "meet at the mill");
        ASSERT_EQ(mode->whispers.size(), 1u);
        EXPECT_EQ(mode->whispers[0], std::pair(std::string("Mirelda"), std::string("meet at the mill")));
        EXPECT_TRUE(window->history->rows.empty()) << "the line waits for the server";
        EXPECT_EQ(window->edit->GetText(), "");

        // Blocking and unblocking take effect in the block list at once and are also passed to the
        // mode, as commands 18 and 19. The whisper count stays at one, so a slash command never
        // reaches the partner as text.
        Type(*window, "/ex Tarnwick");
        EXPECT_TRUE(CWhisperBlockMgr::Get().IsBlocked("Tarnwick"));
        Type(*window, "/in Tarnwick");
        EXPECT_FALSE(CWhisperBlockMgr::Get().IsBlocked("Tarnwick"));
        ASSERT_EQ(mode->commands.size(), 2u) << "the block commands go to the game mode too";
        EXPECT_EQ(mode->commands[0], std::pair(18, std::string("Tarnwick")));
        EXPECT_EQ(mode->commands[1], std::pair(19, std::string("Tarnwick")));
        EXPECT_EQ(mode->whispers.size(), 1u);

        Type(*window, "/q");
        // The removal is queued, not carried out, so the window pointer still stands while the
        // handler that asked for it is running. Closing is the window's own affair and adds no
        // command for the mode.
        EXPECT_TRUE(Mgr().IsRemovalQueued(window));
        EXPECT_EQ(mode->commands.size(), 2u);
    });
}

// A whisper window holds the keys only while it is used: a press in it (its
// title included) keeps them in its line, a press anywhere else, on the
// ground or on another window, gives them back; another window's line keeps
// the keys it takes.
TEST_F(WhisperWindowsTest, APressElsewhereTakesTheKeysFromTheWhisperLine) {
    InGame([&] {
        UIWhisperWnd* window = Open("Mirelda");
        ASSERT_NE(window, nullptr);
        UIWhisperWnd* other = Open("Tarnwick");
        ASSERT_NE(other, nullptr);
        int editX = 0, editY = 0;
        // The line's x and y are relative to its window, while the scripted mouse works in screen
        // coordinates.
        UIWindowMgr::GetAbsoluteWindowPos(window->edit, editX, editY);
        struct Case {
            const char* what;
            int x, y;
            const UIWindow* focus;
        };
        // The points are chosen so that the overlapping windows do not hide each other. The first
        // spans 100, 100 to 380, 220 and the second starts at 117, 117. The title point 160, 105
        // lies above the second window, and the point in the second one's line, 137, 227, lies
        // below the first.
        const Case cases[] = {
            {"its line", editX + 5, editY + 5, window->edit},
            {"its title", window->x + 60, window->y + 5, window->edit},
            {"the ground", 700, 560, nullptr},
            {"another whisper's line", other->x + 20, other->y + other->height - 10, other->edit},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case starts with the keys in the first window's line, so a focus left by the
            // case before cannot decide the result.
            Mgr().SetFocus(window->edit);
            Script({tal::test::FrameInput::At(c.x, c.y).Press(), tal::test::FrameInput::At(c.x, c.y).Release()});
            RunScript();
            EXPECT_EQ(Mgr().GetFocus(), c.focus);
        }
    });
}

TEST_F(WhisperWindowsTest, WithoutAPartnerEveryLineIsACommand) {
    InGame([&] {
        UIWhisperWnd* window = Open("");
        // An empty partner name is accepted and gives a window of its own.
        ASSERT_NE(window, nullptr);
        Type(*window, "hello there");
        EXPECT_TRUE(mode->whispers.empty());
        ASSERT_EQ(mode->commands.size(), 1u);
        // The text matches no command name, and it still goes to the mode, as command 0, since
        // there is nobody to whisper to.
        EXPECT_EQ(mode->commands[0].first, 0);
    });
}

TEST_F(WhisperWindowsTest, SaveChatWritesANewFileEachTime) {
    InGame([&] {
        // A colon cannot stand in a Windows file name, so the log of this partner is expected
        // under a_b.
        UIWhisperWnd* window = Open("a:b");
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("a:b : hello"), 0x222222);
        Type(*window, "/savechat");
        Type(*window, "/savechat");
        EXPECT_TRUE(mode->commands.empty()) << "the window saves, the game mode is not asked";
    });
    std::vector<std::string> names = tal::platform::ListFolder("Whisper", "*.*");
    // The folder listing promises no order. After sorting, a_b.txt comes first because the dot
    // sorts before the digit 0.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a_b.txt", "a_b001.txt"}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(tal::platform::ReadWholeFile("Whisper\\a_b.txt", bytes));
    // The file holds each row followed by CR LF. The second save takes the suffix 001 and leaves
    // this first file as it was.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a:b : hello\r\n");
    EXPECT_TRUE(SawLine(".\\Whisper\\a_b001.txt is Saved."));
}

TEST_F(WhisperWindowsTest, ThePopupOffersFriendshipOnlyToStrangers) {
    InGame([&] {
        UIWhisperWnd* window = Open("Mirelda");
        ASSERT_NE(window, nullptr);
        // The right click opens the pop-up, window 18. The partner is no friend yet, so there are
        // two entries, and the mode is told whom the menu is about.
        window->OnRBtnUp(20, 40);
        EXPECT_EQ(window->menuEntries.size(), 2u);
        EXPECT_EQ(mode->menuTarget, "Mirelda");
        EXPECT_NE(Mgr().GetWindow(18), nullptr);
        PartyMemberInfo friendRecord;
        friendRecord.valid = 1;
        friendRecord.name = "Mirelda";
        GetGameState().m_partyLists.friends.push_back(friendRecord);
        // Message 49 builds the entries again. With the partner now among the friends, the offer
        // of friendship drops out and saving the log remains.
        window->SendMsg(nullptr, 49);
        ASSERT_EQ(window->menuEntries.size(), 1u);
        EXPECT_EQ(window->menuEntries[0].second, UIWhisperWnd::kSaveLogCommand);
        // No line has arrived in this window, and saving still creates the file.
        Mgr().SaveWhisperLog("Mirelda");
    });
    EXPECT_EQ(tal::platform::ListFolder("Whisper", "*.*"), std::vector<std::string>{"Mirelda.txt"});
}

TEST_F(WhisperWindowsTest, TheCaptionIsBounded) {
    // The two extra strings land in the caption in round and in square brackets, in that order.
    Mgr().SendMsg(14, "Mirelda", reinterpret_cast<intptr_t>("Friend"), reinterpret_cast<intptr_t>("AB-CD"));
    auto* window = dynamic_cast<UIWhisperWnd*>(Mgr().GetWhisperWindow("Mirelda"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "With  Mirelda  (Friend)  *^_^* [AB-CD]");
    // With 300 characters the full caption would be longer than the bound, so its size has to come
    // out at exactly kMaxCaption.
    window->SetPartner("Mirelda", std::string(300, 'x'), "");
    EXPECT_EQ(window->Caption().size(), UIWhisperWnd::kMaxCaption);
}

// Builds one log entry. The date word holds the year above bit 16, then month and day in a byte
// each; the time word packs hour, minute and second the same way, so 9:05:07 is 0x00090507. All
// entries share one date and time, and minutes is what tells them apart in the list.
ChatBanRecord Ban(uint32_t account, const char* name, const char* giver, uint32_t minutes) {
    ChatBanRecord record;
    record.targetId = account;
    record.banTime = minutes;
    record.dateWord = 2026u << 16 | 3u << 8 | 14u;
    record.timeWord = 9u << 16 | 5u << 8 | 7u;
    tal::SetChatBanName(record.targetName, name);
    tal::SetChatBanName(record.giverName, giver);
    return record;
}

TEST_F(WhisperWindowsTest, TheProhibitionListShowsTheBansThisCharacterGaveOneAccount) {
    CGameState& state = GetGameState();
    state.m_serverName = "Fernvale";
    const std::string ownName = state.GetCharName();
    state.SetCharName("Brannoc");
    // Of the four entries two match. The second was given by another character and the third is
    // for another account, which leaves 30 and 5 minutes.
    state.m_chatBanLog = {Ban(2000001, "Mirelda", "Brannoc", 30), Ban(2000001, "Mirelda", "Osrelle", 60),
                          Ban(2000002, "Tarnwick", "Brannoc", 10), Ban(2000001, "Mirelda", "Brannoc", 5)};
    auto* list = dynamic_cast<UIProhibitListWnd*>(Mgr().MakeWindow(UIProhibitListWnd::kWindowId));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->ShownLines().empty()) << "no account chosen yet";
    // Message 34 chooses the account whose bans are listed.
    list->SendMsg(nullptr, 34, 2000001);
    const std::vector<std::string> lines = list->ShownLines();
    // Two heading lines and one line for each of the two matching bans.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "AID : 2000001        CharacterName : Mirelda");
    EXPECT_EQ(lines[1], "ServerName : Fernvale");
    EXPECT_EQ(lines[2], "ProhibitTime : 30\xBA\xD0   LogTime : 2026\xB3\xE2 3\xBF\xF9 14\xC0\xCF   9\xBD\xC3 5\xBA\xD0 7\xC3\xCA");
    // Seventeen bytes are the fifteen of the label, the digit and the first byte of the unit after
    // it, so a longer number beginning with 5 would fail.
    EXPECT_EQ(lines[3].substr(0, 17), "ProhibitTime : 5\xBA");
    // TearDown does not touch the server name, so the test clears it here.
    state.m_serverName.clear();
    state.SetCharName(ownName.c_str());
}

TEST_F(WhisperWindowsTest, ProhibitionCommandsNeedTheirRights) {
    InGame([&] {
        auto* list = dynamic_cast<UIProhibitListWnd*>(Mgr().MakeWindow(UIProhibitListWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        list->SendMsg(nullptr, 6, UIProhibitListWnd::kCommandId);
        EXPECT_NE(Mgr().GetWindow(26), nullptr) << "anyone may open the pop-up";
        // The account is in neither list at this point, so all three commands are refused although
        // the pop-up opened.
        for (int index : {0, 1, 2}) EXPECT_FALSE(list->RunCommand(index)) << index;
        const size_t windows = Mgr().WindowCount();
        GetGameState().m_identity.accountId = 7001;
        // The yellow list grants imposing a ban but not lifting one; lifting needs the admin list.
        GetClientInfo().yellowList = {7001};
        EXPECT_TRUE(list->RunCommand(UIProhibitListWnd::kImpose));
        EXPECT_EQ(Mgr().WindowCount(), windows + 1) << "a count window asks for the minutes";
        EXPECT_FALSE(list->RunCommand(UIProhibitListWnd::kLift)) << "lifting is the administrators'";
        GetClientInfo().adminList = {7001};
        // Drops what earlier steps sent, so the one message counted below comes from lifting.
        sent.clear();
        EXPECT_TRUE(list->RunCommand(UIProhibitListWnd::kLift));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], Sent(151, 30000));
        GetGameState().m_identity.accountId = 0;
    });
}

TEST_F(WhisperWindowsTest, ScaleToScreenHeightAndTrimRightChars) {
    // The harness's screen is 600 lines high.
    EXPECT_EQ(tal::ScaleToScreenHeight(100), 125);
    EXPECT_EQ(tal::ScaleToScreenHeight(120), 150);
    EXPECT_EQ(tal::ScaleToScreenHeight(-1), -1) << "toward zero, not down";
    // The set is a list of single characters, not a suffix. Characters are taken off the end until
    // one is not in the set, so inner blanks stay, a text made up wholly of set characters becomes
    // empty, and bytes above 0x7F are compared like the others.
    struct Trim {
        std::string text, set, trimmed;
    } trims[] = {{"abc \t \t", " \t", "abc"}, {"   ", " \t", ""}, {"", " \t", ""}, {"a b", " ", "a b"}, {"x\xB0\xA0", "\xA0", "x\xB0"}};
    // Taken by value because TrimRightChars changes its argument in place.
    for (Trim t : trims) {
        TrimRightChars(t.text, t.set.c_str());
        EXPECT_EQ(t.text, t.trimmed) << t.set;
    }
}

}  // namespace whisper_test
