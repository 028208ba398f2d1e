// The keyboard through the real window procedure and passes: typing,
// selection, clipboard and composition into a window that owns the input
// buffer's focus; candidates fed through the input-method stand-in; Tab,
// Enter and Esc; hot-key capture and behaviours from a Lua key table.
#include "3dlib/CDCBitmap.h"
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "platform/Clipboard.h"
#include "platform/InputMethod.h"
#include "platform/KeyState.h"
#include "script/CLuaMgr.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIImeWindows.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace tal::platform;
using tal::test::FrameInput;

UIWindowMgr& WindowMgr() { return UIWindowMgr::GetInstance(); }

// Stands in for the system clipboard. Put and Get are installed as its handlers in
// KeysTest::SetUp, so a copy can be read here directly and a paste takes its text from here.
std::string g_clip;
bool Put(const std::string& s) {
    g_clip = s;
    return true;
}
bool Get(std::string& s) {
    s = g_clip;
    return true;
}

// The least edit: owns the buffer while focused, shows text and composition.
class KeyEdit : public UIWindow {
public:
    explicit KeyEdit(uint8_t password = 0) : password_(password) {}
    bool CanGetFocus() override { return true; }
    // The input buffer is shared by the edits, so it is emptied before this edit's own text goes
    // in. The selection then covers that text from 0 to its end. A password edit never saves its
    // text, so it starts from an empty buffer.
    int OnSetFocus() override {
        CLanguage& lang = ActiveLanguage();
        lang.ClearInput();
        lang.AppendText(text);
        lang.SetInputFlag(password_);
        lang.SetSelection(0, static_cast<int>(text.size()));
        return 0;
    }
    int OnKillFocus() override {
        // Brings the typed text back from the shared buffer before the next edit clears it. A
        // password edit skips this, which is why its text is gone once the focus has left.
        if (!password_) text = ActiveLanguage().GetInputText();
        return 0;
    }
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Message 0 is what the focused window gets for Enter; the count shows which edit received
        // it.
        if (msg == 0) ++enters;
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    // Typing and composition change the language's buffer and not this window, so it asks to be
    // redrawn on every process pass.
    void OnProcess() override { Invalidate(); }
    void OnDraw() override {
        ClearDC(0xFFFFFF);
        std::string shown = text;
        // While the edit has the focus, its text member is out of date and the live text is in the
        // language's buffer, together with any unfinished composition.
        if (UIWindowMgr::GetInstance().GetFocus() == this) ActiveLanguage().GetTextWithComposition(shown);
        // One star for each byte, so a two-byte character would show as two.
        if (password_) shown.assign(shown.size(), '*');
        TextOut(2, 2, shown.c_str(), 0, 0, 12, 0, false, false);
    }
    std::string text;
    int enters = 0;

private:
    uint8_t password_;
};

// A plain edit above a password edit, the least that Tab needs to move between. The test keeps
// pointers to both, which are good only while the panel lives.
class EditPanel : public UIFrameWnd {
public:
    void OnCreate(int, int) override {
        first = new KeyEdit;
        second = new KeyEdit(1);
        first->Create(120, 18);
        second->Create(120, 18);
        first->UIWindow::Move(10, 10);
        second->UIWindow::Move(10, 40);
        AddChild(first);
        AddChild(second);
    }
    void OnDraw() override { ClearDC(0xC0C0C0); }
    KeyEdit* first = nullptr;
    KeyEdit* second = nullptr;
};

// The shortcut bar's messages, as the hot keys send them.
class RecordingBar : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // Only message 41 is kept, but every message still goes on to the base class, so the
        // window otherwise behaves as a frame window.
        if (msg == 41) got.push_back({msg, static_cast<int>(a), static_cast<int>(b)});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    struct Got {
        int msg, a, b;
        bool operator==(const Got&) const = default;
    };
    std::vector<Got> got;
};

// A window's own close, as its close button presses it.
class ClosingWindow : public UIFrameWnd {
public:
    // Message 6 with 186 as its first argument is the close request. It is answered here in full
    // and isn't passed to the base class, so closes counts one for each request.
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 6 && a == 186) {
            ++closes;
            UIWindowMgr::GetInstance().DeleteWindow(windowId);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    // Static, because the window is already gone when the test reads the count. It carries over
    // between windows, so a test has to zero it first.
    static inline int closes = 0;
};

class KeysTest : public tal::test::UIHarnessTest {
protected:
    KeysTest() : UIHarnessTest(640, 480) {}
    // The language, input method, key state and clipboard handlers are shared by the whole
    // process, so each test sets them anew. Language 0 has to be selected before its code page is
    // set, since ActiveLanguage() returns whichever one is selected.
    void SetUp() override {
        UIHarnessTest::SetUp();
        SetServiceCodePage(949);
        SelectActiveLanguage(0);
        ActiveLanguage().SetInputCodePage(949);
        ActiveLanguage().ClearInput();
        InputMethod::Get().Reset();
        ReleaseAllKeys();
        SetClipboardHandler(Put);
        SetClipboardReader(Get);
        UIWindowMgr::RegisterWindowClass(8, [] { return new EditPanel; });
        UIWindowMgr::RegisterWindowClass(36, [] { return new RecordingBar; });
    }
    // Also clears the game mode and the Lua manager that HotKeysTest sets up, as that class has no
    // TearDown of its own.
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(8, nullptr);
        UIWindowMgr::RegisterWindowClass(36, nullptr);
        SetClipboardHandler(nullptr);
        SetClipboardReader(nullptr);
        ReleaseAllKeys();
        SetGameMode(nullptr);
        GetGameState().CloseLuaMgr();
        UIHarnessTest::TearDown();
    }
    // The keys arrive in one frame, in the order given. Modifiers aren't part of it: a test holds
    // them with SetKeyHeld around the Frame call that handles the keys.
    static FrameInput Keys(std::initializer_list<int> keys) {
        FrameInput in;
        for (int k : keys) in.Key(k);
        return in;
    }
    static FrameInput Chars(const std::string& text) {
        FrameInput in;
        // Each character follows its key's key-down, as the keyboard sends them.
        for (unsigned char c : text) {
            // Letter keys have the codes of the capitals, so 'h' (104) is sent as key 72, while
            // the WM_CHAR that follows keeps the 104. Digits have the same value as key and as
            // character.
            const int key = c == '\b' ? VK_BACK : (c >= 'a' && c <= 'z' ? c - 32 : c);
            in.Send(WM_KEYDOWN, static_cast<uintptr_t>(key), 1);
            in.Send(WM_CHAR, c, 1);
        }
        return in;
    }
    static FrameInput Messages(const std::vector<WindowMessage>& messages) {
        FrameInput in;
        for (const WindowMessage& m : messages) in.Send(m.message, m.wParam, m.lParam);
        return in;
    }
};

TEST_F(KeysTest, TypingSelectionClipboardAndCompositionThroughTheWindowPasses) {
    Play([&] {
        auto* panel = dynamic_cast<EditPanel*>(WindowMgr().MakeWindow(8));
        ASSERT_NE(panel, nullptr);
        // Gives the edit the input buffer; its OnSetFocus loads the edit's text, still empty here.
        WindowMgr().SetFocus(panel->first);
        CLanguage& lang = ActiveLanguage();

        Script({Chars("hello")});
        Frame();
        EXPECT_EQ(lang.GetInputText(), "hello");

        // Shift+Home selects, Ctrl+C copies, End and Ctrl+V paste it back.
        SetKeyHeld(VK_SHIFT, true);
        // Two steps left with Shift held take the caret from 5 to 3 while the anchor stays at 5,
        // which selects "lo".
        Script({Keys({VK_LEFT, VK_LEFT})});
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        EXPECT_EQ(lang.GetAnchor(), 5);
        EXPECT_EQ(lang.GetCaret(), 3);
        SetKeyHeld(VK_CONTROL, true);
        Script({Keys({'C'})});
        Frame();
        EXPECT_EQ(g_clip, "lo");
        SetKeyHeld(VK_CONTROL, false);
        // End is pressed without Ctrl or Shift, so the selection is dropped and the caret goes
        // behind "hello". Without this step the paste would replace the selected "lo" and leave
        // the text as it was.
        Script({Keys({VK_END})});
        Frame();
        SetKeyHeld(VK_CONTROL, true);
        Script({Keys({'V'})});
        Frame();
        SetKeyHeld(VK_CONTROL, false);
        EXPECT_EQ(lang.GetInputText(), "hellolo");

        // A composition shows in window 52 and in the edit; its result is typed.
        InputMethod& ime = InputMethod::Get();
        // The text goes in as three UTF-8 bytes and is expected back as two bytes of code page
        // 949, the input code page chosen in SetUp.
        Script({Messages(ime.OnTextEditing("\xEA\xB0\x80", 1))});
        Frame(true);
        UIWindow* compose = WindowMgr().GetWindow(52);
        ASSERT_NE(compose, nullptr);
        EXPECT_EQ(dynamic_cast<UICompositionWnd*>(compose)->text, "\xB0\xA1");
        EXPECT_EQ(compose->width, 56) << "the text's width plus 20, in steps of 28";
        std::string shown;
        // The composition is only joined on for display; it enters the input text when the result
        // arrives.
        lang.GetTextWithComposition(shown);
        EXPECT_EQ(shown, "hellolo\xB0\xA1");

        // Candidates fed through the stand-in appear in window 51, page by page.
        std::vector<std::string> candidates;
        for (int i = 0; i < 20; ++i) candidates.push_back("c" + std::to_string(i));
        // Entry 10 of 20 is selected with nine to a page. 10 / 9 gives page 1, which starts at
        // entry 9 ("c9"), the selection is 10 - 9 = 1 within it, and the last page is 19 / 9 = 2.
        Script({Messages(ime.SetCandidates({candidates, 10, 9}))});
        Frame(true);
        // Setting TAL_KEYS_SHOT to a path saves the frame as a picture to look at; the checks
        // don't depend on it.
        if (const char* shot = std::getenv("TAL_KEYS_SHOT")) {
            std::string error;
            tal::test::SavePng(shot, lastFrame, error);
        }
        auto* list = dynamic_cast<UICandidateWnd*>(WindowMgr().GetWindow(51));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count, 9);
        EXPECT_EQ(list->texts[0], "c9");
        EXPECT_EQ(list->selected, 1);
        EXPECT_EQ(list->page, 1);
        EXPECT_EQ(list->lastPage, 2);
        EXPECT_EQ(list->x + list->width, 640) << "a wider list keeps to the screen";

        // The result takes the place of the composition, so the character is in the text once and
        // not twice.
        Script({Messages(ime.OnTextInput("\xEA\xB0\x80", 949))});
        Frame();
        EXPECT_EQ(lang.GetInputText(), "hellolo\xB0\xA1");
        EXPECT_EQ(WindowMgr().GetWindow(51), nullptr) << "the result closes the candidates";
        EXPECT_EQ(WindowMgr().GetWindow(52), nullptr) << "and the composition window";

        // Backspace takes the whole two-byte character.
        Script({Chars("\b")});
        Frame();
        EXPECT_EQ(lang.GetInputText(), "hellolo");

        // Tab moves to the password edit; its text never reaches the clipboard
        // and is wiped when the focus leaves it.
        Script({Keys({VK_TAB})});
        Frame();
        EXPECT_EQ(WindowMgr().GetFocus(), panel->second);
        // The plain edit's text member is filled only now, by its OnKillFocus.
        EXPECT_EQ(panel->first->text, "hellolo");
        Script({Chars("pw1")});
        Frame();
        SetKeyHeld(VK_SHIFT, true);
        // Selects all three characters, so that Ctrl+C has something to copy.
        Script({Keys({VK_HOME})});
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        SetKeyHeld(VK_CONTROL, true);
        Script({Keys({'C'})});
        Frame();
        SetKeyHeld(VK_CONTROL, false);
        // The clipboard held "lo" until now, so the stars show that the copy did take place and
        // put one star for each character of "pw1".
        EXPECT_EQ(g_clip, "***");
        Script({Keys({VK_TAB})});
        Frame();
        EXPECT_EQ(WindowMgr().GetFocus(), panel->first) << "Tab on the last edit goes to the first";
        // The first edit saved its text when it lost the focus, and OnSetFocus has loaded it
        // again.
        EXPECT_EQ(lang.GetInputText(), "hellolo");
        SetKeyHeld(VK_SHIFT, true);
        Script({Keys({VK_TAB})});
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        EXPECT_EQ(WindowMgr().GetFocus(), panel->second) << "Shift+Tab on the first goes to the last";
        // "pw1" was not saved when the focus left, so coming back loads nothing.
        EXPECT_TRUE(lang.GetInputText().empty());

        // Enter goes to the focus; Esc closes the most recent window.
        Script({Keys({VK_RETURN})});
        Frame();
        EXPECT_EQ(panel->second->enters, 1);
        Script({Keys({VK_ESCAPE})});
        Frame();
        EXPECT_EQ(WindowMgr().GetWindow(8), nullptr);
    });
}

// Window 85 depends on the keys pending in the phonetic input: RefreshImeWindows opens it after a
// key has been processed and removes it once the composition has ended.
TEST_F(KeysTest, KeyStrokeWindowFollowsThePhoneticKeys) {
    Play([&] {
        SelectActiveLanguage(1);
        // The cast to a reference throws if language 1 is of another type, so the test fails here
        // and not on a bad object.
        auto& tc = dynamic_cast<CLanguageTC&>(ActiveLanguage());
        tc.EndComposition();
        tc.OnProcessKey('1');
        tal::ui::RefreshImeWindows();
        ASSERT_NE(WindowMgr().GetWindow(85), nullptr);
        Frame();
        tc.EndComposition();
        tal::ui::RefreshImeWindows();
        EXPECT_EQ(WindowMgr().GetWindow(85), nullptr);
        SelectActiveLanguage(0);
    });
}

class HotKeysTest : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        dir_ = std::make_unique<tal::test::TempDir>(true);
        // Keys not named in the script get -1, which sends the window manager on to the hot-key
        // list. List 1 has three entries with the keys 70, 71 and 72, and none of them has a
        // modifier of its own.
        dir_->Write("hotkeys.lua",
                    "function GetBehaviorOfHotKey(option, key, modifier)\n"
                    "  if key == 73 and modifier == 0 then return 5 end\n"      // I: shortcut slot 5
                    "  if key == 75 and modifier == 17 then return 44 end\n"    // Ctrl+K: the last slot
                    "  if key == 76 and modifier == 0 then return 149 end\n"    // L: toggle 270
                    "  return -1 end\n"
                    "function GetOriginalHotKeyListSize(list) if list == 1 then return 3 end return 0 end\n"
                    "function GetHotKey(list, index) return 70 + index, 0, 'k', 'k' end\n");
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("hotkeys", false, true));
        // One enable byte for each hot key of the list: key 70 is off, 71 and 72 are on.
        state.m_hotKeyEnabled = {0, 1, 1};
        // Option 5 must not be positive, or no hot key does anything.
        state.SetKeyedOption(5, 0, 0);
        static int gameModeStandIn = 0;
        // The pointer leads to a plain int, so it may be compared with null but never used to call
        // or read a game mode. The int is static to keep the address valid after SetUp returns.
        SetGameMode(reinterpret_cast<CGameMode*>(&gameModeStandIn));  // only its presence is asked
    }
    // Kept as a member so that the directory with the script lasts as long as the test.
    std::unique_ptr<tal::test::TempDir> dir_;
};

// In these rows Esc gives 0, Tab or Shift alone gives 2, Shift+Tab and Alt with Tab held give 3,
// and the rest give 4. For a VK_PROCESSKEY the key is found from the scan code in bits 16 to 23 of
// lParam: 0x00120001 holds 0x12, the E key. With bit 30 also set, as in 0x40120001, it isn't
// translated.
TEST_F(HotKeysTest, CaptureTable) {
    struct Case {
        const char* name;
        std::vector<int> held;
        int key;
        intptr_t lParam;
        int result, key2, modifier;
    };
    const Case cases[] = {
        {"Esc whatever is held", {VK_SHIFT}, VK_ESCAPE, 1, 0, VK_ESCAPE, 0},
        {"a plain letter", {}, 'A', 1, 4, 'A', 0},
        {"Tab alone", {}, VK_TAB, 1, 2, VK_TAB, 0},
        {"Shift alone", {VK_SHIFT}, VK_SHIFT, 1, 2, VK_SHIFT, 0},
        {"Shift+Tab", {VK_SHIFT}, VK_TAB, 1, 3, VK_TAB, VK_SHIFT},
        {"Ctrl+Tab is allowed", {VK_CONTROL}, VK_TAB, 1, 4, VK_TAB, VK_CONTROL},
        {"Alt with Tab held", {VK_TAB}, VK_MENU, 1, 3, VK_MENU, VK_TAB},
        {"Ctrl held, Alt pressed: stored as Ctrl with Alt", {VK_CONTROL}, VK_MENU, 1, 4, VK_CONTROL, VK_MENU},
        {"Alt wins over Shift", {VK_SHIFT, VK_MENU}, 'Q', 1, 4, 'Q', VK_MENU},
        {"Shift held, Ctrl pressed", {VK_SHIFT}, VK_CONTROL, 1, 4, VK_SHIFT, VK_CONTROL},
        {"an input-method key maps back to its letter", {}, VK_PROCESSKEY, 0x00120001, 4, 'E', 0},
        {"comma by scan code", {}, VK_PROCESSKEY, 0x00330001, 4, VK_OEM_COMMA, 0},
        {"other key data keeps 229", {}, VK_PROCESSKEY, 0x40120001, 4, VK_PROCESSKEY, 0},
    };
    for (const Case& c : cases) {
        // Held keys stay held until released, so those of the row before would otherwise count as
        // modifiers here.
        ReleaseAllKeys();
        for (int k : c.held) SetKeyHeld(k, true);
        EXPECT_EQ(WindowMgr().CaptureHotKey(c.key, c.lParam), c.result) << c.name;
        // The return value only grades the key; the key and modifier to be stored are left in
        // these two members, which may differ from what was pressed.
        EXPECT_EQ(WindowMgr().m_capturedKey, c.key2) << c.name;
        EXPECT_EQ(WindowMgr().m_capturedModifier, c.modifier) << c.name;
    }
    ReleaseAllKeys();
}

TEST_F(HotKeysTest, BehavioursReachTheirTargets) {
    Play([&] {
        auto* bar = dynamic_cast<RecordingBar*>(WindowMgr().MakeWindow(36));
        ASSERT_NE(bar, nullptr);
        // 'I' is 73, for which the script answers 5: sixth column of the first row, so the bar
        // gets 5 and 0.
        Script({Keys({'I'})});
        Frame();
        ASSERT_EQ(bar->got.size(), 1u);
        EXPECT_EQ(bar->got[0], (RecordingBar::Got{41, 5, 0}));

        SetKeyHeld(VK_CONTROL, true);
        Script({Keys({'K'})});
        Frame();
        SetKeyHeld(VK_CONTROL, false);
        EXPECT_EQ(bar->got.back(), (RecordingBar::Got{41, 8, 4})) << "44: ninth column of the fifth row";

        // Lua answers -1: a Shift key of tab 0 with its enable byte set.
        SetKeyHeld(VK_SHIFT, true);
        Script({Keys({71})});  // hot key 1 of tab 0
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        EXPECT_EQ(bar->got.back(), (RecordingBar::Got{41, 1, 0}));
        // The count is the measure for two later checks, a disabled hot key and option 5, which
        // both must send the bar nothing.
        const size_t before = bar->got.size();
        SetKeyHeld(VK_SHIFT, true);
        Script({Keys({70})});  // hot key 0: not enabled
        Frame();
        SetKeyHeld(VK_SHIFT, false);
        EXPECT_EQ(bar->got.size(), before);

        Script({Keys({'L'})});
        Frame();
        EXPECT_NE(WindowMgr().GetWindow(270), nullptr) << "toggle 270 opens it";
        Script({Keys({'L'})});
        Frame();
        EXPECT_EQ(WindowMgr().GetWindow(270), nullptr) << "and closes it";

        GetGameState().SetKeyedOption(5, 1, 0);
        Script({Keys({'I'})});
        Frame();
        EXPECT_EQ(bar->got.size(), before) << "no behaviour while option 5 is positive";
        GetGameState().SetKeyedOption(5, 0, 0);

        // Esc on the auto-reply box only switches the reply off: the box
        // and the most recent window stay.
        WindowMgr().MakeWindow(8);
        // Makes window 8 the one that Esc would close next, so finding it open afterwards shows
        // that the reply box used up the key.
        WindowMgr().ActivateId(8);
        ASSERT_NE(WindowMgr().MakeWindow(116), nullptr);
        GetGameState().m_autoReplyOn = 1;
        Script({Keys({VK_ESCAPE})});
        Frame();
        EXPECT_EQ(GetGameState().m_autoReplyOn, 0);
        EXPECT_NE(WindowMgr().GetWindow(116), nullptr);
        EXPECT_NE(WindowMgr().GetWindow(8), nullptr);
        WindowMgr().DeleteWindow(116);
        WindowMgr().DeleteWindow(8);

        // Esc with nothing to close in the game mode opens the escape menu,
        // a second one closes it.
        WindowMgr().m_activeIdList.clear();
        Script({Keys({VK_ESCAPE})});
        Frame();
        EXPECT_NE(WindowMgr().GetWindow(155), nullptr);
        Script({Keys({VK_ESCAPE})});
        Frame();
        EXPECT_EQ(WindowMgr().GetWindow(155), nullptr);
    });
}

// The navigation (203) and storage (33) windows never become the last active
// window: Esc closes them by their own close before it opens the menu.
TEST_F(HotKeysTest, EscClosesUnlistedWindowsBeforeOpeningTheEscapeMenu) {
    for (const int id : {203, 33}) {
        UIWindowMgr::RegisterWindowClass(id, [] { return new ClosingWindow; });
        ClosingWindow::closes = 0;
        Play([&] {
            ASSERT_NE(WindowMgr().MakeWindow(id), nullptr);
            // Leaves Esc no tracked window, so that closing this one can't come from the usual
            // path.
            WindowMgr().m_activeIdList.clear();
            Script({Keys({VK_ESCAPE})});
            Frame();
            EXPECT_EQ(ClosingWindow::closes, 1) << id << ": its own close, as the button would";
            EXPECT_EQ(WindowMgr().GetWindow(id), nullptr);
            EXPECT_EQ(WindowMgr().GetWindow(155), nullptr) << id << ": no escape menu over it";
            Script({Keys({VK_ESCAPE})});
            Frame();
            EXPECT_NE(WindowMgr().GetWindow(155), nullptr) << id << ": with it gone the menu opens";

            // A tracked window opened after it still goes first.
            WindowMgr().DeleteWindow(155);
            ASSERT_NE(WindowMgr().MakeWindow(id), nullptr);
            // Window 8 does enter the list of active windows, so this Esc closes it alone, and the
            // count of closes stays at 1.
            ASSERT_NE(WindowMgr().MakeWindow(8), nullptr);
            Script({Keys({VK_ESCAPE})});
            Frame();
            EXPECT_EQ(WindowMgr().GetWindow(8), nullptr);
            EXPECT_NE(WindowMgr().GetWindow(id), nullptr);
            EXPECT_EQ(ClosingWindow::closes, 1);
            // Deletes the window directly and not by its own close, so closes doesn't change.
            WindowMgr().DeleteWindow(id);
        });
        // The fixture's TearDown only knows ids 8 and 36, so these have to be unregistered here.
        UIWindowMgr::RegisterWindowClass(id, nullptr);
    }
}

TEST_F(HotKeysTest, TextFocusKeepsLettersForTyping) {
    Play([&] {
        auto* bar = dynamic_cast<RecordingBar*>(WindowMgr().MakeWindow(36));
        auto* panel = dynamic_cast<EditPanel*>(WindowMgr().MakeWindow(8));
        ASSERT_TRUE(bar && panel);
        WindowMgr().SetFocus(panel->first);
        // This is the key that reaches the bar as slot 5 when no edit has the focus. Here
        // OnKeyDown returns false and sets m_passKeyToText, leaving the key to be typed.
        EXPECT_FALSE(WindowMgr().OnKeyDown('I', 1, 1)) << "a letter in an edit is no hot key";
        EXPECT_TRUE(bar->got.empty());
        EXPECT_EQ(WindowMgr().m_passKeyToText, 1);
    });
}

}  // namespace

namespace {

// The page is the selection divided by nine, and the last page is the count less one divided by
// nine. Nine entries therefore have last page 0, with no empty page after it, while ten entries
// with the last one selected give page 1 holding only "c9".
TEST(CandidatePage, PagesOfNineFromTheSelection) {
    struct Case {
        int count, selection;
        std::string first;
        std::array<int32_t, 4> numbers;  // selected entry, page, last page, entries
    };
    const Case cases[] = {
        {20, 10, "c9", {1, 1, 2, 9}},
        {9, 0, "c0", {0, 0, 0, 9}},
        {10, 9, "c9", {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        tal::platform::InputMethod::Get().Reset();
        // A language object of the test's own gets the messages directly, so neither the active
        // language nor a window is needed.
        CLanguage lang;
        lang.SetInputCodePage(949);
        std::vector<std::string> texts;
        for (int i = 0; i < c.count; ++i) texts.push_back("c" + std::to_string(i));
        for (const auto& m : tal::platform::InputMethod::Get().SetCandidates({texts, c.selection, 9})) {
            bool handled = false;
            lang.OnImeMessage(m.message, m.wParam, m.lParam, handled);
        }
        const tal::ui::CandidatePage page = tal::ui::BuildCandidatePage(lang);
        EXPECT_EQ(page.texts[0], c.first) << c.count;
        EXPECT_EQ(page.numbers, c.numbers) << c.count;
    }
    // This test has no fixture to clean up after it, and the candidates would otherwise stay in
    // the shared input method.
    tal::platform::InputMethod::Get().Reset();
}

TEST_F(KeysTest, CompositionWindowWidthRoundsToStepsOf28) {
    Play([&] {
        auto* compose = dynamic_cast<UICompositionWnd*>(WindowMgr().MakeWindow(52));
        ASSERT_NE(compose, nullptr);
        for (const char* text : {"", "i", "Mirelda", "Mirelda went north"}) {
            compose->SendMsg(nullptr, UICompositionWnd::kMsgText, reinterpret_cast<intptr_t>(text));
            const int raw = compose->GetTextWidth(text, 0, 0, 12, false, false) + 20;
            // Adding 27 before the division rounds up: 29 becomes 56, and 28 stays 28. The floor
            // of 34 then applies, so the empty text, at 20, gives 28 and ends up as 34.
            const int expect = std::max(34, (raw + 27) / 28 * 28);
            EXPECT_EQ(compose->width, expect) << text;
            EXPECT_EQ(compose->height, 34);
        }
        EXPECT_EQ(compose->SendMsg(nullptr, UICompositionWnd::kMsgText, 0), 0) << "a null text is ignored";
    });
}

}  // namespace
