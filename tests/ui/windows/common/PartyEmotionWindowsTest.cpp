// The party setting, forming and invitation windows and the two emotion
// windows: what they ask of the game mode, their chat lines, the paged
// emotion grid and the ten macros kept in the registry.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/EmotionMacros.h"
#include "platform/Registry.h"
#include "resource/RegistryKey.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "support/ConfigHome.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEmotionListWnd.h"
#include "ui/windows/common/UIEmotionWnd.h"
#include "ui/windows/common/UIPartyInvitationToWnd.h"
#include "ui/windows/common/UIPartySettingWnd.h"

#include "SampleEmotionAssets.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace party_emotion_test {

// A request as the game mode receives it; texts copied while they live.
struct ModeRequest {
    int msg;
    // For a request that carries a text, a stays 0 and the text field holds the content.
    intptr_t a, b, c;
    std::string text;
    // Lets a test compare a whole request in one EXPECT_EQ, so that an unexpected argument fails
    // as surely as a wrong number.
    bool operator==(const ModeRequest& o) const {
        return msg == o.msg && a == o.a && b == o.b && c == o.c && text == o.text;
    }
};

// Takes the place of the game mode while a test body runs. The mode manager makes it through the
// factory set in InGame, Run performs the body once, and SendMsg writes each request into a vector
// that belongs to the fixture, so the requests can still be read after the mode is gone.
class RequestMode : public CMode {
public:
    RequestMode(std::function<void()> body, std::function<void()> frame, std::vector<ModeRequest>* sent)
        : body_(std::move(body)), frame_(std::move(frame)), sent_(sent) {}
    int Run() override {
        static int standIn = 0;
        // Only the address matters: it gives a game mode pointer that is not null for the length
        // of the body. A body must not lead into code that reads a CGameMode through it.
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        body_();
        // The pointer is cleared before the manager is told to quit, so nothing that runs later
        // sees the address. Quit is what lets the manager's Run return to InGame.
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        // These three requests pass the address of a C string in a. The address differs from run
        // to run, so it is recorded as 0 and the characters are kept instead: forming "Lantern
        // Band" gives {285, 0, 0, 0, "Lantern Band"}.
        const bool textArg = msg == 285 || msg == 59 || msg == 6;
        // A null text is recorded as an empty string, so the two cannot be told apart in a
        // comparison. The fifth argument is not recorded.
        sent_->push_back({msg, textArg ? 0 : a, b, c, textArg && a ? reinterpret_cast<const char*>(a) : ""});
        return 0;
    }

private:
    std::function<void()> body_;
    std::function<void()> frame_;
    std::vector<ModeRequest>* sent_;
};

// The chat window: keeps the lines it is handed.
class ChatRecorder : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Message 37 brings a chat line as a C string in a. It is copied and answered here without
        // reaching the frame window; a null line is answered too, but not kept.
        if (msg == 37 && a) lines->push_back(reinterpret_cast<const char*>(a));
        return msg == 37 ? 0 : UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    // Belongs to the fixture and must be set before the first line arrives; the factory in SetUp
    // does so right after construction.
    std::vector<std::string>* lines = nullptr;
};

// Runs the party and emotion windows against the shared window manager and game state, with a
// ChatRecorder registered as window class 1 and a registry in a temporary directory. A test sets
// up the party or the scripts first and makes the window afterwards, then reads the results from
// sent, LinesTaken or the window's own fields.
class PartyEmotionWindowsTest : public tal::test::UIHarnessTest {
protected:
    PartyEmotionWindowsTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        // The macros go to a registry of this test's own.
        ::setenv("XDG_CONFIG_HOME", registryDir.Path().c_str(), 1);
        // Has to come after the environment variable is set, so that the registry is read from the
        // new directory.
        tal::platform::ReloadRegistry();
        // Every message its own text ("M294"), so that each line can be told apart.
        registryDir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(1);
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        // The factory holds this fixture's address. TearDown therefore registers null for class 1,
        // or a later test could make a chat window that writes into a destroyed vector.
        UIWindowMgr::RegisterWindowClass(1, [this] {
            auto* chat = new ChatRecorder;
            chat->lines = &chatLines;
            return static_cast<UIWindow*>(chat);
        });
        ResetParty();
        // One entry for each of the ten macro boxes, so that indices 0 to 9 exist before a window
        // or a test uses them.
        GetGameState().m_pingAndEmotions.emotionKeys.assign(10, std::string());
    }
    void TearDown() override {
        ResetParty();
        CGameState& state = GetGameState();
        state.m_pingAndEmotions.emotionKeys.clear();
        state.CloseLuaMgr();
        // The windows are destroyed while chatLines and the control kit they use still exist.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        tal::ui::UninstallControlKit();
        // The environment is put back before the reload, so that the registry read next is no
        // longer the one in this test's directory.
        tal::test::RestoreConfigHome();
        tal::platform::ReloadRegistry();
        LoadMsgStringTable(0);
        UIHarnessTest::TearDown();
    }
    // Runs in both SetUp and TearDown, so a test begins without a party even when something before
    // it left one behind.
    static void ResetParty() {
        CGameState& state = GetGameState();
        state.ClearParty();
        state.m_effectWindowWords.partyWord = 0;
        state.m_effectWindowWords.partyName.clear();
        state.m_partyLists.settings = {};
    }
    // The options follow the order of the window's radio groups, experience first, and the change
    // request 259 carries them in the same order. A leader is marked by a party word of 1.
    static void JoinParty(bool leader, std::array<int32_t, 3> options) {
        CGameState& state = GetGameState();
        PartyMemberInfo member;
        member.valid = 1;
        member.accountId = 2000001;
        member.name = "Mirelda";
        state.AddPartyMember(member);
        state.m_effectWindowWords.partyWord = leader ? 1 : 0;
        state.m_partyLists.settings = options;
    }
    // Runs the body inside the mode manager's loop, so that requests made by the windows reach
    // RequestMode. A failed ASSERT in the body ends only the body; the lines after InGame still
    // run.
    void InGame(const std::function<void()>& body) {
        GetModeMgr() = CModeMgr();
        // The factory refers to body and to this fixture, which is why the manager is replaced by
        // a new one after Run. The mode number is ignored: every mode asked for is a RequestMode.
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new RequestMode(body, [this] { Frame(); }, &sent); });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // Gives null when no window was made or when it is of another type. Both 53 and 207 lead to
    // this class.
    static UIPartySettingWnd* Party(int id) { return dynamic_cast<UIPartySettingWnd*>(Mgr().MakeWindow(id)); }
    // The lines printed since the last call, whether or not a chat window stood.
    std::vector<std::string> LinesTaken() {
        std::vector<std::string> texts;
        // Reading also empties both sources, so a test calls this and ignores the result to get
        // rid of older lines. Lines that waited in the manager come before those the recorder
        // received.
        for (const UIWindowMgr::ChatLine& line : Mgr().TakePendingChatLines()) texts.push_back(line.text);
        texts.insert(texts.end(), chatLines.begin(), chatLines.end());
        chatLines.clear();
        return texts;
    }
    // A missing radio counts as unchecked. A check for false therefore passes on null as well, so
    // test the pointer where the radio has to exist.
    static bool Checked(UIRadioBtn* radio) { return radio && radio->state == 1; }
    // Runs the sample scripts first and extra last in the same Lua state, so that extra can
    // replace a function the samples define. A failure here leaves only this helper, and the
    // calling test goes on.
    void LoadEmotionScript(const std::string& extra = {}) {
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleEmotionAssets(files);
        for (const auto& [name, bytes] : files) {
            if (name.find(".lub") == std::string::npos) continue;
            // The copy adds the terminating zero that luaL_dostring needs, since the bytes come
            // without a length.
            const std::string text(bytes.begin(), bytes.end());
            ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), text.c_str()), 0) << name;
        }
        if (!extra.empty()) ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), extra.c_str()), 0);
    }

    tal::test::TempDir registryDir{true};
    std::vector<ModeRequest> sent;
    std::vector<std::string> chatLines;
};

// ---- Party settings -------------------------------------------------------------------------

TEST_F(PartyEmotionWindowsTest, TheWindowsLayoutFollowsThePartyAndTheFormingWindow) {
    UIPartySettingWnd* alone = Party(53);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->height, 180);
    EXPECT_EQ(alone->mode, UIPartySettingWnd::kModeNoParty);
    EXPECT_EQ(alone->radios[0][0], nullptr) << "no experience group outside a party";
    EXPECT_EQ(alone->radios[1][0]->y, 5 + 37);
    EXPECT_EQ(Mgr().MakeWindow(207), alone) << "53 and 207 share one slot";
    // The saved place is never reused: the window is 130 wide, the record wants 280.
    EXPECT_EQ(std::pair(alone->x, alone->y), std::pair(280, 246));
    Mgr().DeleteWindow(53);
    // A deleted window is gone only after a frame. Without it the next MakeWindow could return the
    // old window, whose layout was chosen when there was no party.
    Frame();

    JoinParty(true, {0, 1, 0});
    UIPartySettingWnd* party = Party(53);
    ASSERT_NE(party, nullptr);
    // This is 65 more than the 180 without a party, the same 65 by which the base of the group
    // positions moves from 5 to 70: the room for the experience group above them.
    EXPECT_EQ(party->height, 245);
    EXPECT_EQ(party->mode, UIPartySettingWnd::kModeParty);
    EXPECT_TRUE(Checked(party->radios[0][0]));
    // Each setting is the index of the checked button in its group, so {0, 1, 0} checks the first,
    // the second and the first.
    EXPECT_TRUE(Checked(party->radios[1][1]));
    EXPECT_EQ(party->radios[2][1]->y, 70 + 122);
}

// The server's share 2 shows as the first choice; OK sends 0 until a refresh
// brings 2 back into the window.
TEST_F(PartyEmotionWindowsTest, ShareTwoThenOkSendsTheFirstChoiceUntilRefreshed) {
    JoinParty(true, {2, 0, 1});
    InGame([&] {
        UIPartySettingWnd* window = Party(53);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(Checked(window->radios[0][0]));
        // Message 6 carries a control's id in its first argument, so this acts as a press on OK
        // without the mouse.
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        ASSERT_EQ(sent.size(), 1u);
        // The window opened with 0 in place of the stored 2. That differs from the setting, so OK
        // sends all three values, {0, 0, 1}, although nobody touched a radio.
        EXPECT_EQ(sent[0], (ModeRequest{259, 0, 0, 1, ""}));
        Frame();
        EXPECT_EQ(Mgr().GetWindow(53), nullptr) << "OK closes the window";

        // No server answers here, so the setting is still 2 and the reopened window shows the
        // first choice once more.
        sent.clear();
        window = Party(53);
        window->SendMsg(nullptr, UIPartySettingWnd::kMsgRefresh);
        EXPECT_FALSE(Checked(window->radios[0][0]));
        EXPECT_FALSE(Checked(window->radios[0][1]));
        // The refresh copies the stored 2 as it is. There is no radio for it, so neither one is
        // checked.
        EXPECT_EQ(window->values[0], 2);
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        // The window's values now equal the settings {2, 0, 1}, so OK has nothing to send.
        EXPECT_TRUE(sent.empty());
    });
}

TEST_F(PartyEmotionWindowsTest, ALeaderSendsOnlyAChange) {
    JoinParty(true, {1, 1, 0});
    InGame([&] {
        UIPartySettingWnd* window = Party(53);
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        EXPECT_TRUE(sent.empty()) << "nothing changed";
        // Lets the closed window go, so that the next Party(53) makes a new one.
        Frame();
        window = Party(53);
        // All the radios share kRadioId; the sender pointer is what tells the window which one was
        // pressed.
        window->SendMsg(window->radios[2][1], 6, UIPartySettingWnd::kRadioId);
        EXPECT_TRUE(Checked(window->radios[2][1]));
        EXPECT_FALSE(Checked(window->radios[2][0]));
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        ASSERT_EQ(sent.size(), 1u);
        // Only the third value was changed, yet the request carries the whole set: {1, 1, 0}
        // becomes {1, 1, 1}.
        EXPECT_EQ(sent[0], (ModeRequest{259, 1, 1, 1, ""}));
    });
}

TEST_F(PartyEmotionWindowsTest, AMemberWhoDoesNotLeadIsToldSo) {
    JoinParty(false, {0, 0, 0});
    InGame([&] {
        UIPartySettingWnd* window = Party(53);
        for (const auto& group : window->radios)
            for (UIRadioBtn* radio : group) EXPECT_EQ(radio->enabled, 0);
        // Drops whatever was printed while the window opened, so that the next check sees the
        // refusal alone.
        LinesTaken();
        // A disabled radio would not send this by itself. Sending it directly shows that the
        // window refuses as well and does not rely on the disabled state.
        window->SendMsg(window->radios[1][1], 6, UIPartySettingWnd::kRadioId);
        EXPECT_EQ(LinesTaken(), std::vector<std::string>{MsgStr(294)});
        EXPECT_EQ(window->values[1], 0);
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        EXPECT_TRUE(sent.empty());
    });
}

TEST_F(PartyEmotionWindowsTest, PartyNamesAreCheckedBeforeForming) {
    // A "#" in the name gives 2839, an opening or closing ITEML tag gives 2812 and an empty name
    // gives 2073. The space in "Lantern Band" is allowed.
    const struct {
        const char* name;
        int refusal;  // 0: formed
    } cases[] = {
        {"Lan#tern", 2839}, {"#", 2839}, {"a<ITEML>b", 2812}, {"x</ITEML>", 2812}, {"", 2073}, {"Lantern Band", 0},
    };
    InGame([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            sent.clear();
            LinesTaken();
            // After a refusal this returns the window that is still open, so the name box has to
            // be filled anew on each round.
            UIPartySettingWnd* window = Party(207);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->mode, UIPartySettingWnd::kModeForm);
            window->SendMsg(window->radios[1][1], 6, UIPartySettingWnd::kRadioId);
            window->nameEdit->SetText(c.name);
            window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
            // Closing takes effect during a frame, so without this one the check that a refused
            // window stays open would prove nothing.
            Frame();
            if (c.refusal) {
                EXPECT_EQ(LinesTaken(), std::vector<std::string>{MsgStr(c.refusal)});
                EXPECT_TRUE(sent.empty());
                EXPECT_EQ(Mgr().GetWindow(207), window) << "the window stays open";
            } else {
                // Forming takes two requests, in this order: 285 with the name, then 168 with the
                // options. The radio pressed above gives the 1 in the middle of {0, 1, 0}.
                ASSERT_EQ(sent.size(), 2u);
                EXPECT_EQ(sent[0], (ModeRequest{285, 0, 0, 0, c.name}));
                EXPECT_EQ(sent[1], (ModeRequest{168, 0, 1, 0, ""}));
                EXPECT_EQ(Mgr().GetWindow(207), nullptr);
            }
        }
    });
}

TEST_F(PartyEmotionWindowsTest, OutsideAPartyOkFormsWithTheStoredNameAndARefreshCloses) {
    InGame([&] {
        UIPartySettingWnd* window = Party(53);
        window->SendMsg(window->radios[2][1], 6, UIPartySettingWnd::kRadioId);
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        ASSERT_EQ(sent.size(), 1u);
        // Window 53 has no name to send, so there is no 285 here: only the options go out, with
        // the third group's second choice as the last 1.
        EXPECT_EQ(sent[0], (ModeRequest{168, 0, 0, 1, ""}));
        Frame();
        EXPECT_EQ(Mgr().GetWindow(53), nullptr);

        window = Party(53);
        // Within a party the same message reloads the values and leaves the window open; without
        // one it closes the window.
        window->SendMsg(nullptr, UIPartySettingWnd::kMsgRefresh);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(53), nullptr) << "a change of options ends the choice";
    });
}

TEST_F(PartyEmotionWindowsTest, TheInvitationAsksByNameAndStaysOpen) {
    InGame([&] {
        auto* window = dynamic_cast<UIPartyInvitationToWnd*>(Mgr().MakeWindow(208));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->inviteEdit->maxLength, 23);
        LinesTaken();
        // The box is still empty, so this press prints 2072 and sends nothing.
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        EXPECT_EQ(LinesTaken(), std::vector<std::string>{MsgStr(2072)});
        window->inviteEdit->SetText("Mirelda");
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        window->inviteEdit->SetText("Oswin");
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kOkId);
        // Two requests from three presses: the empty one is not among them, and the window took a
        // second name without being opened again.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], (ModeRequest{59, 0, 0, 0, "Mirelda"}));
        EXPECT_EQ(sent[1], (ModeRequest{59, 0, 0, 0, "Oswin"}));
        Frame();
        EXPECT_EQ(Mgr().GetWindow(208), window);
        window->SendMsg(nullptr, 6, UIPartySettingWnd::kCancelId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(208), nullptr);
    });
}

// ---- Emotions -------------------------------------------------------------------------------

TEST_F(PartyEmotionWindowsTest, ThirtyOneEmotionsMakeTwoPages) {
    LoadEmotionScript();
    auto* list = dynamic_cast<UIEmotionListWnd*>(Mgr().MakeWindow(87));
    ASSERT_NE(list, nullptr);
    // An ASSERT, because the lines below index the buttons up to 30.
    ASSERT_EQ(list->emotionCount, 31);
    // A page holds 30 emotions, five across and six down, so the thirty-first starts a second
    // page.
    EXPECT_EQ(list->pageCount, 2);
    EXPECT_EQ(list->PageText(), "1 / 2");
    auto local = [](const UIWindow* w) { return std::pair(w->x, w->y); };
    // Cell i lies at x = 11 + 47 * (i % 5) and y = 28 + 47 * (i / 5). For 29 that is column 4 and
    // row 5: 11 + 188 = 199 and 28 + 235 = 263.
    EXPECT_EQ(local(list->buttons[0]), std::pair(11, 28));
    EXPECT_EQ(local(list->buttons[4]), std::pair(199, 28));
    EXPECT_EQ(local(list->buttons[5]), std::pair(11, 75));
    EXPECT_EQ(local(list->buttons[29]), std::pair(199, 263));
    // A control that is not shown is moved to -100, outside the window, instead of being
    // destroyed. Every emotion keeps its button on both pages.
    EXPECT_EQ(list->buttons[30]->x, -100);
    EXPECT_EQ(list->prevButton->x, -100) << "no page before the first";
    EXPECT_NE(list->nextButton->x, -100);

    list->SendMsg(list->nextButton, UIEmotionListWnd::kMsgTextButton, UIEmotionListWnd::kNextId);
    EXPECT_EQ(list->PageText(), "2 / 2");
    EXPECT_EQ(local(list->buttons[30]), std::pair(11, 28));
    EXPECT_EQ(list->buttons[0]->x, -100);
    EXPECT_EQ(list->nextButton->x, -100);
    EXPECT_NE(list->prevButton->x, -100);
    list->SendMsg(list->nextButton, UIEmotionListWnd::kMsgTextButton, UIEmotionListWnd::kNextId);
    // Pages are counted from 1, so 2 is the last one and a further press on next changes nothing.
    EXPECT_EQ(list->page, 2) << "no page past the last";

    // An empty cell after the last emotion is no choice.
    list->OnMouseMove(58 + 5, 28 + 5);
    EXPECT_EQ(list->hover, -1);
    list->OnMouseMove(11 + 5, 28 + 5);
    // The hover counts cells of the page shown, not emotions: the first cell of page 2 holds
    // emotion 30 and still gives 0.
    EXPECT_EQ(list->hover, 0);
}

// Only a drawn cell picks: a press on the page strip, in a gap between cells
// or in the margins names no emotion (it used to name one of the next page).
TEST_F(PartyEmotionWindowsTest, OnlyAPointOnACellPicksAnEmotion) {
    LoadEmotionScript();
    auto* list = dynamic_cast<UIEmotionListWnd*>(Mgr().MakeWindow(87));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->emotionCount, 31);
    struct Case {
        const char* what;
        int x, y, hover;
    };
    // The points lie just inside and just outside the cells. Dividing by the pitch alone would
    // accept the wrong ones: on the page strip (312 - 28) / 47 is 6, a seventh row whose first
    // cell would be emotion 30, and above the grid (22 - 28) / 47 rounds towards zero to row 0.
    // The gap point at 11 + 42 = 53 lies before the next column, which starts at 58.
    const Case cases[] = {
        {"first cell's centre", 11 + 20, 28 + 20, 0},
        {"last column, last row", 199 + 39, 263 + 39, 29},
        {"second row, second column", 58 + 1, 75 + 1, 6},
        {"gap right of a cell", 11 + 42, 28 + 20, -1},
        {"gap below a cell", 11 + 20, 28 + 43, -1},
        {"left margin", 5, 28 + 20, -1},
        {"strip above the first row", 11 + 20, 22, -1},
        {"page strip", 16, 312, -1},
        {"page strip, lower", 16, 325, -1},
    };
    for (const Case& c : cases) {
        list->OnMouseMove(c.x, c.y);
        EXPECT_EQ(list->hover, c.hover) << c.what;
    }
}

TEST_F(PartyEmotionWindowsTest, NoEmotionScriptGivesAnEmptyGrid) {
    auto* list = dynamic_cast<UIEmotionListWnd*>(Mgr().MakeWindow(87));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->emotionCount, 0);
    // The page stays at 1 even when there are none, so the text reads "1 / 0" and both page
    // buttons are hidden.
    EXPECT_EQ(list->PageText(), "1 / 0");
    EXPECT_EQ(list->prevButton->x, -100);
    EXPECT_EQ(list->nextButton->x, -100);
    // This point lies within the first cell, so the -1 comes from the missing emotion and not from
    // the position.
    list->OnMouseMove(20, 40);
    EXPECT_EQ(list->hover, -1);
    list->OnLBtnDown(20, 40);  // nothing to choose
}

TEST_F(PartyEmotionWindowsTest, AClickFillsTheFocusedMacroAndADoubleClickAsks) {
    // The extra script replaces the request function with one that remembers its index, and Asked
    // reads it back. The starting value -1 means that no request was made.
    LoadEmotionScript("asked = -1\nfunction ReqEmotionByIndex(i) asked = i end\nfunction Asked() return asked end\n");
    auto* macros = dynamic_cast<UIEmotionWnd*>(Mgr().MakeWindow(86));
    auto* list = dynamic_cast<UIEmotionListWnd*>(Mgr().MakeWindow(87));
    ASSERT_NE(macros, nullptr);
    ASSERT_NE(list, nullptr);
    // The list writes into whichever macro box holds the focus; box 3 is chosen to show that it is
    // not simply the first.
    Mgr().SetFocus(macros->boxes[3]);
    list->OnMouseMove(58 + 5, 75 + 5);  // the seventh emotion
    // The click acts on the cell under the pointer, so the mouse move has to come before it.
    ASSERT_EQ(list->hover, 6);
    list->OnLBtnDown(58 + 5, 75 + 5);
    EXPECT_EQ(macros->boxes[3]->GetText(), "/grr");
    EXPECT_EQ(macros->boxes[0]->GetText(), "");

    Mgr().SetFocus(nullptr);
    list->OnMouseMove(11 + 5, 28 + 5);
    list->OnLBtnDown(11 + 5, 28 + 5);
    // The click was on another emotion, the first, so an unwanted write would show as a changed
    // text.
    EXPECT_EQ(macros->boxes[3]->GetText(), "/grr") << "no box holds the focus";

    list->OnMouseMove(58 + 5, 75 + 5);
    list->OnLBtnDblClk(58 + 5, 75 + 5);
    // Starts at a value the script never returns, so a result that was not filled in differs from
    // "no request", which is -1.
    int asked = -2;
    ASSERT_TRUE(CallLuaFunction(GetGameState().GetLuaMgr(), "Asked", ">d", &asked));
    EXPECT_EQ(asked, 6);
}

TEST_F(PartyEmotionWindowsTest, TheViewButtonTogglesTheList) {
    UIWindow* macros = Mgr().MakeWindow(86);
    ASSERT_NE(macros, nullptr);
    macros->SendMsg(nullptr, 6, UIEmotionWnd::kViewId);
    EXPECT_NE(Mgr().GetWindow(87), nullptr);
    macros->SendMsg(nullptr, 6, UIEmotionWnd::kViewId);
    // The list appears at once on the first press, but after the second it is gone only once a
    // frame has run.
    Frame();
    EXPECT_EQ(Mgr().GetWindow(87), nullptr);
}

// Value "0" is the Alt+1 macro; a cleared box stores an empty value and keeps
// the game state's text; what is saved comes back at the next start.
TEST_F(PartyEmotionWindowsTest, MacrosPersistUnderTheirAltDigit) {
    // A reference to the live texts, not a copy: the checks after the window has closed read what
    // it stored.
    std::vector<std::string>& texts = GetGameState().m_pingAndEmotions.emotionKeys;
    texts = {"/!", "/?", "/cheer", "m3", "m4", "m5", "m6", "m7", "m8", "/dots"};
    auto* macros = dynamic_cast<UIEmotionWnd*>(Mgr().MakeWindow(86));
    ASSERT_NE(macros, nullptr);
    // Box i belongs to digit i + 1, and the tenth wraps round to 0. The registry values are named
    // by the index instead, from "0" to "9".
    EXPECT_EQ(macros->labels[0]->fullText, "Alt + 1");
    EXPECT_EQ(macros->labels[9]->fullText, "Alt + 0");
    EXPECT_EQ(macros->boxes[9]->GetText(), "/dots");
    EXPECT_EQ(Mgr().GetFocus(), macros->boxes[0]);
    macros->boxes[0]->SetText("hello all");
    macros->boxes[2]->SetText("");
    // The 60 characters are more than a macro may hold, so the text is cut to kEmotionMacroChars
    // on the way into the box.
    macros->SetMacroText(std::string(60, 'z'), 9);
    EXPECT_EQ(macros->boxes[9]->GetText(), std::string(tal::kEmotionMacroChars, 'z'));
    // Nothing was pressed to save: the macros are stored when the window goes away.
    Mgr().DeleteWindow(86);
    Frame();
    ASSERT_EQ(Mgr().GetWindow(86), nullptr);

    EXPECT_EQ(texts[0], "hello all");
    EXPECT_EQ(texts[2], "/cheer") << "an empty box leaves the text";
    RegistryKey key;
    ASSERT_TRUE(key.Open(tal::platform::HKEY_LOCAL_MACHINE, tal::kEmotionMacroKey));
    char value[64] = {};
    ASSERT_TRUE(key.QueryValue("0", tal::platform::REG_SZ, value, sizeof value));
    // Ten bytes are compared: the nine of the text and the terminating zero, which has to be
    // stored too.
    EXPECT_EQ(std::string(value, 10), std::string("hello all\0", 10));
    // The buffer still holds "hello all" from the query before, so a first byte of 0 shows that an
    // empty value was really read. The value exists; it is not merely missing.
    ASSERT_TRUE(key.QueryValue("2", tal::platform::REG_SZ, value, sizeof value));
    EXPECT_EQ(value[0], 0);
    uint32_t size = 0;
    ASSERT_TRUE(key.QuerySize("9", size));
    EXPECT_EQ(size, tal::kEmotionMacroBytes) << "text and terminator within the reader's bytes";

    // Does the work of the next start: the texts are built again from the registry, so what the
    // window left in memory no longer counts.
    GetGameState().BuildEmotionTexts();
    EXPECT_EQ(texts[0], "hello all");
    EXPECT_EQ(texts[9], std::string(tal::kEmotionMacroChars, 'z'));
    EXPECT_EQ(texts[2], MsgStr(546)) << "the default returns for an empty value";
}

TEST_F(PartyEmotionWindowsTest, MacroZeroGoesOutOnAltOne) {
    GetGameState().m_pingAndEmotions.emotionKeys[0] = "hello all";
    GetGameState().m_pingAndEmotions.emotionKeys[9] = "last one";
    InGame([&] {
        // Macros are addressed by box index, so 0 and 9 cover both ends of the ten.
        Mgr().SendChatMacro(0);
        Mgr().SendChatMacro(9);
    });
    ASSERT_EQ(sent.size(), 2u);
    // As a request to the mode, 6 carries a chat text; sent to a window, the same number carries a
    // control id.
    EXPECT_EQ(sent[0], (ModeRequest{6, 0, 0, 0, "hello all"}));
    EXPECT_EQ(sent[1], (ModeRequest{6, 0, 0, 0, "last one"}));
}

}  // namespace party_emotion_test
