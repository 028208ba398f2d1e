// The one input buffer: editing keys over two-byte text, the clipboard with
// its password mask and paste filter, the input method's messages, the
// phonetic key strokes and the code-page helpers.
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "platform/Clipboard.h"
#include "platform/InputMethod.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tal::platform;

namespace {

// Takes the place of the system clipboard and holds UTF-8, while the text in the input buffer is
// in code page 949.
std::string g_clipboard;
bool g_clipboardWorks = true;
bool PutClip(const std::string& utf8) {
    if (!g_clipboardWorks) return false;
    g_clipboard = utf8;
    return true;
}
bool GetClip(std::string& utf8) {
    if (!g_clipboardWorks) return false;
    utf8 = g_clipboard;
    return true;
}

const std::string kGa = "\xB0\xA1";  // a Hangul syllable, two bytes in code page 949
const std::string kNa = "\xB3\xAA";

// Each test has its own input buffer. The service code page, the held keys, the input method, the
// clipboard handlers and the paste guard are global, so they are set afresh before a test, and the
// last four are reset after it.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetServiceCodePage(949);
        lang.SetInputCodePage(949);
        ReleaseAllKeys();
        InputMethod::Get().Reset();
        SetClipboardHandler(PutClip);
        SetClipboardReader(GetClip);
        g_clipboard.clear();
        g_clipboardWorks = true;
        CLanguage::SetPasteGuard(nullptr);
    }
    void TearDown() override {
        ReleaseAllKeys();
        SetClipboardHandler(nullptr);
        SetClipboardReader(nullptr);
        CLanguage::SetPasteGuard(nullptr);
        InputMethod::Get().Reset();
    }
    // Positions are byte offsets. The anchor is the fixed end of a selection and the caret the
    // moving one, so the anchor may be the greater; equal values select nothing.
    void Load(const std::string& text, int anchor, int caret) {
        lang.ClearInput();
        lang.AppendText(text);
        lang.SetSelection(anchor, caret);
    }
    // The input method answers one event with a list of window messages. They are passed on in
    // order, and the flag starts false each time so that the buffer itself has to report the
    // message as handled.
    void Ime(const std::vector<WindowMessage>& messages) {
        for (const WindowMessage& m : messages) {
            bool handled = false;
            lang.OnImeMessage(m.message, m.wParam, m.lParam, handled);
            EXPECT_TRUE(handled) << std::hex << m.message;
        }
    }
    CLanguage lang;
};

struct EditCase {
    const char* name;
    std::string text;
    int anchor, caret;
    int modifier;  // 0, VK_SHIFT or VK_CONTROL
    int key;       // a virtual key, or a character with char true
    bool isChar;
    std::string expect;
    int expectAnchor, expectCaret;
};

TEST_F(LanguageTest, EditingKeysOverTwoByteText) {
    const std::string ab = "a" + kGa + "b";  // a, a two-byte character, b: offsets 0 1 3 4
    // The two-byte character takes offsets 1 and 2, so Left from 3 goes to 1 and not to 2. Left
    // with 0 to 4 selected steps from the caret at 4 to 3 and drops the selection. The code 0xA1B0
    // goes in as B0 and then A1, the byte order of kGa.
    const EditCase cases[] = {
        {"left over a two-byte character", ab, 3, 3, 0, VK_LEFT, false, ab, 1, 1},
        {"right over a two-byte character", ab, 1, 1, 0, VK_RIGHT, false, ab, 3, 3},
        {"left at the start stays", ab, 0, 0, 0, VK_LEFT, false, ab, 0, 0},
        {"right at the end stays", ab, 4, 4, 0, VK_RIGHT, false, ab, 4, 4},
        {"left with a selection moves from the caret", ab, 0, 4, 0, VK_LEFT, false, ab, 3, 3},
        {"shift+left grows the selection by a character", ab, 4, 3, VK_SHIFT, VK_LEFT, false, ab, 4, 1},
        {"shift+right keeps the anchor", ab, 0, 0, VK_SHIFT, VK_RIGHT, false, ab, 0, 1},
        {"shift+home selects to the start", ab, 3, 3, VK_SHIFT, VK_HOME, false, ab, 3, 0},
        {"shift+end selects to the end", ab, 1, 1, VK_SHIFT, VK_END, false, ab, 1, 4},
        {"home", ab, 2, 3, 0, VK_HOME, false, ab, 0, 0},
        {"end", ab, 0, 1, 0, VK_END, false, ab, 4, 4},
        {"delete takes a whole two-byte character", ab, 1, 1, 0, VK_DELETE, false, "ab", 1, 1},
        {"delete at the end deletes nothing", ab, 4, 4, 0, VK_DELETE, false, ab, 4, 4},
        {"delete with a selection takes only it", ab, 0, 1, 0, VK_DELETE, false, kGa + "b", 0, 0},
        {"backspace takes a whole two-byte character", ab, 3, 3, 0, 8, true, "ab", 1, 1},
        {"backspace at the start deletes nothing", ab, 0, 0, 0, 8, true, ab, 0, 0},
        {"backspace with a selection takes only it", ab, 4, 3, 0, 8, true, "a" + kGa, 3, 3},
        {"typing replaces the selection", ab, 3, 0, 0, 'x', true, "xb", 1, 1},
        {"a two-byte character code inserts low byte first", "", 0, 0, 0, 0xA1B0, true, kGa, 2, 2},
        {"control characters are ignored", ab, 1, 1, 0, 13, true, ab, 1, 1},
        {"escape is ignored", ab, 1, 1, 0, 27, true, ab, 1, 1},
        {"ctrl with another key changes nothing", ab, 1, 1, VK_CONTROL, VK_LEFT, false, ab, 1, 1},
        {"an unknown key changes nothing", ab, 1, 1, 0, VK_F1, false, ab, 1, 1},
    };
    for (const EditCase& c : cases) {
        Load(c.text, c.anchor, c.caret);
        if (c.modifier) SetKeyHeld(c.modifier, true);
        if (c.isChar)
            lang.OnChar(c.key, 0);
        else
            lang.OnKeyDown(c.key, 0);
        // The modifier is released before the next case, where a key still held would turn a plain
        // arrow into a selection.
        ReleaseAllKeys();
        EXPECT_EQ(lang.GetInputText(), c.expect) << c.name;
        EXPECT_EQ(lang.GetAnchor(), c.expectAnchor) << c.name;
        EXPECT_EQ(lang.GetCaret(), c.expectCaret) << c.name;
    }
}

TEST_F(LanguageTest, ShiftHomeThenTypingReplacesEverythingBeforeTheCaret) {
    Load("abc" + kGa + "d", 5, 5);
    SetKeyHeld(VK_SHIFT, true);
    lang.OnKeyDown(VK_HOME, 0);
    // The selection made with Shift, from 5 back to 0, outlives the key. Typing then replaces
    // bytes 0 to 4, which leaves only the d behind the z.
    SetKeyHeld(VK_SHIFT, false);
    lang.OnChar('z', 0);
    EXPECT_EQ(lang.GetInputText(), "zd");
}

TEST_F(LanguageTest, CaretMovesByBytesAndClampsSelections) {
    Load(kGa + kNa, 4, 4);
    lang.MoveCaretLeftBy(1);  // byte steps: the multi-line edits count their own
    // Offset 3 lies inside the second character: unlike the Left key, this method does not keep to
    // character bounds.
    EXPECT_EQ(lang.GetCaret(), 3);
    EXPECT_EQ(lang.GetAnchor(), 3);
    lang.MoveCaretLeftBy(9);  // would pass the start: stays
    EXPECT_EQ(lang.GetCaret(), 3);
    SetKeyHeld(VK_SHIFT, true);
    lang.MoveCaretRightBy(1);
    EXPECT_EQ(lang.GetCaret(), 4);
    EXPECT_EQ(lang.GetAnchor(), 3) << "Shift keeps the anchor";
    // A caret step that is too long is dropped whole, but a selection out of range is drawn in to
    // the ends: -5 becomes 0 and 99 becomes 4.
    lang.SetSelection(-5, 99);
    int anchor = 0, caret = 0;
    lang.GetSelection(anchor, caret);
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(caret, 4);
}

TEST_F(LanguageTest, CopyCutAndPasteThroughTheClipboard) {
    Load("hello world", 0, 5);
    SetKeyHeld(VK_CONTROL, true);
    lang.OnKeyDown('C', 0);
    EXPECT_EQ(g_clipboard, "hello");
    lang.OnKeyDown('X', 0);
    EXPECT_EQ(lang.GetInputText(), " world");
    lang.SetSelection(6, 6);
    lang.OnKeyDown('V', 0);
    EXPECT_EQ(lang.GetInputText(), " worldhello");
    ReleaseAllKeys();

    g_clipboard = "\xEA\xB0\x80";  // the same syllable in UTF-8 comes back in the code page
    Load("", 0, 0);
    // Shift+Insert pastes as Ctrl+V does. Three bytes of UTF-8 become two in code page 949.
    SetKeyHeld(VK_SHIFT, true);
    lang.OnKeyDown(VK_INSERT, 0);
    EXPECT_EQ(lang.GetInputText(), kGa);

    g_clipboardWorks = false;
    // All of abc is selected, so a paste that deleted the selection before it had read the
    // clipboard would lose the text.
    Load("abc", 0, 3);
    SetKeyHeld(VK_SHIFT, false);
    lang.CopyToClipboard();
    lang.PasteFromClipboard();
    EXPECT_EQ(lang.GetInputText(), "abc") << "an unavailable clipboard changes nothing";
}

TEST_F(LanguageTest, PasswordTextNeverReachesTheClipboardNorOutlivesTheFocus) {
    Load("xsecretx", 1, 4);
    // Flag 1 makes the text a password. It stays set through copy and cut until the focus is lost,
    // which clears the text and the flag together, so the next text counts as plain.
    lang.SetInputFlag(1);
    lang.CopyToClipboard();
    EXPECT_EQ(g_clipboard, "***") << "three selected bytes give three asterisks";
    lang.CutToClipboard();
    EXPECT_EQ(g_clipboard, "***");
    lang.OnInputFocusLost();
    EXPECT_TRUE(lang.GetInputText().empty());
    EXPECT_EQ(lang.GetInputFlag(), 0);

    Load("plain", 0, 5);
    lang.OnInputFocusLost();
    EXPECT_EQ(lang.GetInputText(), "plain") << "only a password is wiped";
}

TEST_F(LanguageTest, PasteTakesOutWhatAPlayerCannotTypeAndKeepsToTheLimit) {
    struct Case {
        const char* clip;
        int limit;
        const char* existing;
        const char* expect;
    };
    // A caret with six hex digits is taken out, as are ^b and ^/b; of an item link only the tags
    // go, so 501 stays. A limit of 0 is no limit. Otherwise the text already there counts towards
    // it: with a limit of 5 and xyz present there is room for two bytes, ab.
    const Case cases[] = {
        {"a\tb\r\nc\x01", 0, "", "abc"},
        {"^ff0000red^000000", 0, "", "red"},
        {"^bbold^/b", 0, "", "bold"},
        {"<ITEM>Frostblade<INFO>501</INFO></ITEM>", 0, "", "Frostblade501"},
        {"|81hi", 0, "", "hi"},
        {"^zz", 0, "", "^zz"},        // not a code: typed as is
        {"abcdef", 4, "", "abcd"},
        {"abcdef", 5, "xyz", "xyzab"},
        {"abc", 3, "xyz", "xyz"},      // no room at all
    };
    for (const Case& c : cases) {
        Load(c.existing, 0, 0);
        lang.SetSelection(static_cast<int>(std::string(c.existing).size()), static_cast<int>(std::string(c.existing).size()));
        lang.SetInputLimit(c.limit);
        g_clipboard = c.clip;
        lang.PasteFromClipboard();
        EXPECT_EQ(lang.GetInputText(), c.expect) << c.clip;
    }
    // A two-byte character is never cut in half by the limit.
    lang.SetInputLimit(3);
    Load("", 0, 0);
    // The limit counts bytes of the code page, not of UTF-8: the letter and one syllable make 3,
    // though the clipboard holds 7 bytes. The second syllable finds no room.
    g_clipboard = "a\xEA\xB0\x80\xEA\xB0\x80";
    lang.PasteFromClipboard();
    EXPECT_EQ(lang.GetInputText(), "a" + kGa);

    lang.SetInputLimit(0);
    g_clipboard = std::string(10000, 'q');
    Load("", 0, 0);
    lang.PasteFromClipboard();
    EXPECT_EQ(lang.GetInputLength(), CLanguage::kMaxPasteBytes);
}

TEST_F(LanguageTest, PasteIsRefusedWhereTheGuardSaysSo) {
    // A guard that returns false stops the paste; a null guard, as in SetUp, lets it through.
    CLanguage::SetPasteGuard([] { return false; });
    Load("keep", 4, 4);
    g_clipboard = "more";
    lang.PasteFromClipboard();
    EXPECT_EQ(lang.GetInputText(), "keep");
}

TEST_F(LanguageTest, CompositionResultAndCandidatesFromTheInputMethod) {
    InputMethod& ime = InputMethod::Get();
    Load("ab", 0, 2);
    // The text being composed is kept apart from the input text, and GetTextWithComposition joins
    // the two for display. The cursor stays 1 as given, though the jamo has two bytes in the code
    // page.
    Ime(ime.OnTextEditing("\xE3\x84\xB1", 1));  // a jamo being composed
    EXPECT_TRUE(lang.GetInputText().empty()) << "the start of a composition deletes the selection";
    EXPECT_EQ(lang.GetCompositionString(), "\xA4\xA1");
    EXPECT_EQ(lang.GetCompositionCursor(), 1);
    std::string shown;
    lang.GetTextWithComposition(shown);
    EXPECT_EQ(shown, "\xA4\xA1");

    // The selection counts from 0, so 1 is the second candidate. A page size of 20 comes back as
    // 9, and an index past the last candidate gives an empty string.
    Ime(ime.SetCandidates({{"\xEA\xB0\x80", "\xEB\x82\x98", "x"}, 1, 20}));
    EXPECT_EQ(lang.GetCandidateCount(), 3);
    EXPECT_EQ(lang.GetCandidateSelection(), 1);
    EXPECT_EQ(lang.GetCandidatePageSize(), 9);
    EXPECT_EQ(std::string(lang.GetCandidateText(1)), kNa);
    EXPECT_EQ(std::string(lang.GetCandidateText(3)), "");

    // The finished syllable goes into the input text and moves the caret past its two bytes, and
    // the composition is emptied with it.
    Ime(ime.OnTextInput("\xEA\xB0\x80", 949));
    EXPECT_EQ(lang.GetInputText(), kGa);
    EXPECT_EQ(lang.GetCaret(), 2);
    EXPECT_TRUE(lang.GetCompositionString().empty());
    EXPECT_EQ(lang.GetCandidateCount(), 0) << "the result closes the candidates";

    bool handled = false;
    lang.OnImeMessage(WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0, handled);
    EXPECT_TRUE(handled);
    // The flag is still true from the call above, so the buffer has to set it to false for a
    // message that is not the input method's.
    lang.OnImeMessage(WM_KEYDOWN, 'A', 0, handled);
    EXPECT_FALSE(handled);

    Ime(ime.ChangeLanguage(0x0412));
    EXPECT_EQ(lang.GetKeyboardLanguage(), 0x0412);
}

TEST_F(LanguageTest, ImeTextTooLongForTheBufferConvertsToNothing) {
    InputMethod& ime = InputMethod::Get();
    Ime(ime.OnTextEditing("x", 1));
    // A result that does not fit is dropped whole, not cut to length.
    Ime(ime.OnTextInput(std::string(300, 'y'), 949));
    EXPECT_TRUE(lang.GetInputText().empty());

    ime.SetContext(false);
    Ime(ime.OnTextEditing("z", 1));
    EXPECT_TRUE(lang.GetCompositionString().empty()) << "without a context every read is empty";
}

TEST_F(LanguageTest, CodePageHelpers) {
    EXPECT_EQ(GetCharsetOfLanguage(0x0412), 129);
    EXPECT_EQ(GetCodePageOfLanguage(0x0412), 949);
    // 0x0404 and 0x0804 have the same primary language and differ in the sublanguage, so the whole
    // id decides between 950 and 936.
    EXPECT_EQ(GetCodePageOfLanguage(0x0404), 950);
    EXPECT_EQ(GetCodePageOfLanguage(0x0804), 936);
    EXPECT_EQ(GetCodePageOfLanguage(0x041E), 874);
    EXPECT_EQ(GetCodePageOfLanguage(0x0409), 1252);
    EXPECT_EQ(GetCodePageOfCharset(163), 1258);
    EXPECT_EQ(lang.GetCharsetTag(false), "") << "outside the multi-language mode";
}

TEST(LanguageTC, PhoneticKeysFillTheFourPositions) {
    CLanguageTC tc;
    for (int key : {'1', 'U', '3'}) tc.OnProcessKey(key);
    // Each of the four positions takes two bytes, and one without a key is two zero bytes, so the
    // text is 8 bytes long while the length counts the three keys.
    const std::string text = tc.GetCompositionText();
    ASSERT_EQ(text.size(), 8u);
    EXPECT_EQ(text.substr(0, 2), "\xA3\x74");
    EXPECT_EQ(text.substr(2, 2), "\xA3\xB8");
    EXPECT_EQ(text.substr(4, 2), std::string(2, '\0'));
    EXPECT_EQ(text.substr(6, 2), "\xA3\xBE");
    EXPECT_EQ(tc.GetCompositionLength(), 3);

    struct Case {
        std::vector<int> keys;
        bool update;
        std::vector<uint8_t> expect;
        int length;
    };
    // The keys 1 and Q fill the same position, so Q replaces 1, while U has another and stands
    // beside it. A lone F1 is kept among the keys but gives length 0; after 1 it counts and the
    // length is 2.
    const Case cases[] = {
        {{'1', 'Q'}, false, {'Q'}, 1},                 // same class replaces
        {{'1', 'U'}, true, {'U'}, 1},                  // an update keeps the last key
        {{8}, false, {}, 0},                           // backspace on nothing
        {{'1', 'U', 8}, false, {'1'}, 1},              // backspace drops the last
        {{VK_F1}, false, {VK_F1}, 0},                  // one non-phonetic key: no window
        {{'1', VK_F1}, false, {'1', VK_F1}, 2},        // next to a phonetic one it counts
        {{VK_F1, 0x71}, false, {0x71}, 0},               // a second non-phonetic key replaces the first
        {{'1', VK_F1}, true, {}, 0},                   // an update after a non-phonetic key empties
    };
    for (const Case& c : cases) {
        CLanguageTC t;
        for (int key : c.keys) t.OnProcessKey(key);
        // The update comes after all the keys, since its result depends on the last one: U stays
        // alone, and F1 leaves nothing.
        if (c.update) t.UpdateComposition();
        EXPECT_EQ(std::vector<uint8_t>(t.Keys().begin(), t.Keys().end()), c.expect);
        EXPECT_EQ(t.GetCompositionLength(), c.length);
    }
    tc.EndComposition();
    EXPECT_EQ(tc.GetCompositionLength(), 0);
}

TEST(LanguageARB, RightToLeftFlagFollowsTheLastCharacterAndSwapsHomeEnd) {
    SetServiceCodePage(1256);
    CLanguageARB arb;
    arb.SetInputCodePage(1256);
    arb.OnCharARB('a', 0);
    EXPECT_FALSE(arb.RightToLeft());
    // 0xC7 is an Arabic letter in code page 1256, so the direction turns. The Enter after it adds
    // nothing to the text.
    arb.OnCharARB(0xC7, 0);
    EXPECT_TRUE(arb.RightToLeft());
    arb.OnCharARB(13, 0);
    EXPECT_EQ(arb.GetInputText(), "a\xC7");
    arb.OnKeyDownARB(VK_HOME, 0);
    EXPECT_EQ(arb.GetCaret(), 2) << "Home goes to the end while the text runs right to left";
    arb.OnKeyDownARB(VK_END, 0);
    EXPECT_EQ(arb.GetCaret(), 0);
    SetServiceCodePage(949);
}

}  // namespace
