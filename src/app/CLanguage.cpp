/*
 * Edits one text buffer through byte offsets, a caret and a selection anchor. Typed codes,
 * input-method results and pastes take the same path: the selected range is deleted, then
 * InsertAtCaret adds the bytes and collapses the selection behind them. The buffer holds bytes of
 * the input code page, while the clipboard and the input method deal in UTF-8, so text is
 * converted on its way in and out. SelectActiveLanguage chooses which of four static objects
 * ActiveLanguage returns; each has its own buffer, but the paste guard is common to them.
 */
#include "app/CLanguage.h"

#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "foundation/SecureZero.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/InputMethod.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "app/ShellHosts.h"

#include <algorithm>
#include <cstdlib>

using namespace tal::platform;

namespace {

std::function<bool()> g_pasteGuard;
CLanguage* g_active = nullptr;

bool ShiftHeld() { return IsKeyHeld(VK_SHIFT); }
bool CtrlHeld() { return IsKeyHeld(VK_CONTROL); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What a player could not type: control bytes, colour codes and bold
// switches, link tags and code-page escapes are taken out of pasted text.
std::string FilterPaste(const std::string& text, int codePage) {
    static const char* const kTags[] = {"<ITEM>", "</ITEM>", "<ITEML>", "</ITEML>", "<NAVI>", "</NAVI>",
                                        "<QUEST>", "</QUEST>", "<TIPBOX>", "</TIPBOX>", "<URL>", "</URL>",
                                        "<INFO>", "</INFO>"};
    std::string out;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            ++i;
            continue;
        }
        if (c == '^') {
            // A colour code is the caret sign plus six hex digits, seven bytes in all: "^FF0000Hi"
            // leaves "Hi". The length test keeps the six digits inside the text; a sign that
            // starts no code is kept as an ordinary character.
            if (i + 6 < n && std::all_of(text.begin() + i + 1, text.begin() + i + 7, IsHex)) {
                i += 7;
                continue;
            }
            if (text.compare(i, 2, "^b") == 0) {
                i += 2;
                continue;
            }
            if (text.compare(i, 3, "^/b") == 0) {
                i += 3;
                continue;
            }
        }
        if (c == '|' && i + 2 < n && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            i += 3;
            continue;
        }
        // Only the tag itself goes, not what it encloses: "<URL>abc</URL>" becomes "abc". The
        // match is case-sensitive.
        if (c == '<') {
            bool tag = false;
            for (const char* t : kTags) {
                const std::string s = t;
                if (text.compare(i, s.size(), s) == 0) {
                    i += static_cast<int>(s.size());
                    tag = true;
                    break;
                }
            }
            if (tag) continue;
        }
        // Whole characters are copied, because the second byte of a two-byte character can have
        // the value of '^' or '|' and must not be tested as the start of a code.
        const int step = CharBytes(codePage, text.data() + i, n - i);
        out.append(text, static_cast<size_t>(i), static_cast<size_t>(step));
        i += step;
    }
    return out;
}

// Cut to at most `bytes`, never inside a two-byte character.
void CutToBytes(std::string& text, int bytes, int codePage) {
    // A paste into an edit that is already over its limit arrives here with a negative count,
    // which leaves nothing of the text.
    if (bytes < 0) bytes = 0;
    if (static_cast<int>(text.size()) <= bytes) return;
    int taken = 0;
    while (taken < bytes) {
        const int step = CharBytes(codePage, text.data() + taken, static_cast<int>(text.size()) - taken);
        // With a limit of 3 and two two-byte characters, the first takes 2 bytes, the second would
        // reach 4, and the text is cut to 2.
        if (taken + step > bytes) break;
        taken += step;
    }
    text.resize(static_cast<size_t>(taken));
}

// The bytes are overwritten before clear(), which by itself only resets the length and may leave
// the characters in memory.
void WipeString(std::string& s) {
    if (!s.empty()) tal::SecureZero(s.data(), s.size());
    s.clear();
}

}  // namespace

// ---- Code pages ------------------------------------------------------------------------------

int GetCharsetOfLanguage(uint16_t languageId) { return tal::CharsetOfLanguage(languageId); }

int GetCodePageOfCharset(int charset) { return tal::platform::CharsetToCodePage(charset); }

int GetCodePageOfLanguage(uint16_t languageId) { return GetCodePageOfCharset(GetCharsetOfLanguage(languageId)); }

// ---- Construction ------------------------------------------------------------------------------

CLanguage::CLanguage() {
    m_keyboardLanguage = InputMethod::Get().KeyboardLanguage();
    const ClientInfo& info = GetClientInfo();
    m_inputCodePage = info.multiLanguageMode ? GetCodePageOfLanguage(m_keyboardLanguage) : info.textCodePage;
    // A code page of 0 means that none was found, and the service's own takes its place.
    if (m_inputCodePage == 0) m_inputCodePage = ServiceCodePage();
    const char* locale = std::getenv("LC_ALL");
    // An empty variable counts as unset, so the search goes on to the next one; LC_ALL wins over
    // LC_MESSAGES, and that over LANG.
    if (!locale || !*locale) locale = std::getenv("LC_MESSAGES");
    if (!locale || !*locale) locale = std::getenv("LANG");
    m_userLanguage = static_cast<uint16_t>(tal::UserLanguageOfLocale(locale));
    m_languageFolder = tal::LanguageFolderOf(m_userLanguage);
    // Stands last so that it overrides whichever code page was chosen above.
    if (info.serviceType == 15) m_inputCodePage = 1258;
}

CLanguage::~CLanguage() { WipeString(m_inputText); }

void CLanguage::SetPasteGuard(std::function<bool()> guard) { g_pasteGuard = std::move(guard); }

// ---- Slots -------------------------------------------------------------------------------------

const std::string& CLanguage::GetCompositionText() { return m_displayComposition; }

int CLanguage::GetCompositionLength() { return static_cast<int>(m_displayComposition.size()); }

const char* CLanguage::NextChar(const char* p, int) {
    // A null pointer or the terminator comes back unchanged, so a loop over the text must test for
    // the end itself.
    if (!p || !*p) return p;
    return p + CharBytes(ServiceCodePage(), p, 2);
}

std::string CLanguage::ConvertImeText(const std::string& utf8) const {
    std::string bytes = FromUtf8(m_inputCodePage, utf8);
    // Up to 255 bytes pass unchanged and more than 256 give an empty string. Exactly 256 are cut
    // to 255, or to 254 when a two-byte character would straddle the cut.
    if (bytes.size() > 256) return {};
    if (bytes.size() == 256) CutToBytes(bytes, 255, m_inputCodePage);
    return bytes;
}

void CLanguage::ReadCompositionString() {
    InputMethod& ime = InputMethod::Get();
    if (!ime.HasContext()) {
        m_compositionString.clear();
        return;
    }
    m_compositionString = ConvertImeText(ime.Composition());
}

int CLanguage::OnImeMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) {
    InputMethod& ime = InputMethod::Get();
    // Set first and taken back only in the default branch, so a message listed below counts as
    // handled even if nothing changes, such as a WM_IME_NOTIFY with another code.
    handled = true;
    switch (message) {
    case WM_INPUTLANGCHANGE:
        // The low word of the keyboard layout handle is its language identifier.
        m_keyboardLanguage = static_cast<uint16_t>(lParam & 0xFFFF);
        m_inputCodePage = GetClientInfo().multiLanguageMode ? GetCodePageOfLanguage(m_keyboardLanguage)
                                                            : ServiceCodePage();
        break;
    case WM_IME_STARTCOMPOSITION:
        StartComposition();
        // The composition replaces the selected text, so that text goes as soon as composing
        // starts, not when the result arrives.
        DeleteSelection();
        break;
    case WM_IME_ENDCOMPOSITION:
        EndComposition();
        m_compositionString.clear();
        break;
    case WM_IME_COMPOSITION:
        // One message can carry several of these flags at once, hence separate tests and no else.
        if (lParam & GCS_COMPSTR) {
            ReadCompositionString();
            UpdateComposition();
        }
        if (lParam & GCS_CURSORPOS) {
            if (ime.HasContext())
                m_compositionCursor = ime.CursorPos();
            else
                m_compositionString.clear();
        }
        if (lParam & GCS_RESULTSTR) {
            if (ime.HasContext()) {
                const std::string result = ConvertImeText(ime.Result());
                // InsertAtCaret does not replace a selection, it only collapses it, so the
                // selected bytes must be removed beforehand.
                DeleteSelection();
                InsertAtCaret(result);
            } else {
                m_compositionString.clear();
            }
        }
        break;
    case WM_IME_NOTIFY:
        if (wParam == IMN_OPENCANDIDATE || wParam == IMN_CHANGECANDIDATE) {
            const ImeCandidateList* list = ime.HasContext() ? ime.Candidates() : nullptr;
            if (list && !list->texts.empty()) {
                m_candidates = list->texts;
                m_candidateCount = static_cast<int32_t>(list->texts.size());
                // The clamp needs a count of at least 1, which the test for an empty list above
                // guarantees; with 0 its upper bound would lie below its lower one.
                m_candidateSelection = std::clamp(list->selection, 0, m_candidateCount - 1);
                m_candidatePageSize = std::min(list->pageSize, 9);
            } else {
                // Only the count is reset. The old texts stay in m_candidates, which is why
                // GetCandidateText checks the index against the count as well as the vector.
                m_candidateCount = 0;
            }
        } else if (wParam == IMN_CLOSECANDIDATE) {
            m_candidateCount = 0;
        }
        break;
    default:
        handled = false;
        break;
    }
    return 0;
}

const char* CLanguage::GetCandidateText(int index) {
    m_candidateText.clear();
    if (index < 0 || index >= m_candidateCount || index >= static_cast<int>(m_candidates.size()))
        return m_candidateText.c_str();
    m_candidateText = FromUtf8(m_inputCodePage, m_candidates[static_cast<size_t>(index)]);
    CutToBytes(m_candidateText, 255, m_inputCodePage);
    return m_candidateText.c_str();
}

// ---- Edits ---------------------------------------------------------------------------------------

void CLanguage::ClearInput() {
    CancelComposition();
    // Wiped and not just cleared, since the buffer may hold a password.
    WipeString(m_inputText);
    m_displayComposition.clear();
    m_compositionString.clear();
    m_caret = m_anchor = 0;
    m_candidateCount = 0;
}

void CLanguage::CancelComposition() {
    if (InputMethod::Get().HasContext()) InputMethod::Get().Cancel();
}

void CLanguage::OnInputFocusLost() {
    if (m_password) {
        ClearInput();
        // Reset after the wipe, so that the next text in the shared buffer is not taken for a
        // password. Ordinary text survives the loss of focus.
        m_password = 0;
    }
}

void CLanguage::InsertAtCaret(const std::string& bytes) {
    // std::string::insert throws when the position lies past the end, so a stale caret is pulled
    // into range first.
    m_caret = std::clamp(m_caret, 0, GetInputLength());
    m_inputText.insert(static_cast<size_t>(m_caret), bytes);
    m_caret += static_cast<int32_t>(bytes.size());
    m_anchor = m_caret;
}

void CLanguage::AppendText(const std::string& text) {
    DeleteSelection();
    InsertAtCaret(text);
}

// The anchor may lie on either side of the caret, and their order is kept; each is limited to
// 0..length on its own.
void CLanguage::SetSelection(int anchor, int caret) {
    const int n = GetInputLength();
    m_anchor = std::clamp(anchor, 0, n);
    m_caret = std::clamp(caret, 0, n);
}

void CLanguage::GetSelectionRange(int& lower, int& upper) const {
    lower = std::min(m_caret, m_anchor);
    upper = std::max(m_caret, m_anchor);
}

// Builds the text to show and leaves the buffer alone: "abcd" with the caret at 2 and a
// composition "XY" gives "abXYcd".
void CLanguage::GetTextWithComposition(std::string& out) const {
    if (&out != &m_inputText) out = m_inputText;
    if (!m_compositionString.empty())
        out.insert(static_cast<size_t>(std::clamp(m_caret, 0, static_cast<int>(out.size()))), m_compositionString);
}

void CLanguage::DeleteSelection() {
    if (m_caret == m_anchor) return;
    const int n = GetInputLength();
    const int lower = std::clamp(std::min(m_caret, m_anchor), 0, n);
    // Stale offsets are limited to the text: with 5 bytes, anchor 8 and caret 3, the lower end is
    // 3 and the count is min(5, 2) = 2, so 3 bytes remain.
    const int count = std::min(std::abs(m_caret - m_anchor), n - lower);
    m_inputText.erase(static_cast<size_t>(lower), static_cast<size_t>(count));
    m_caret = m_anchor = lower;
}

// Leaves the anchor where it is. OnKeyDown relies on that to extend a selection, and OnChar to
// mark the character that a backspace removes.
void CLanguage::MoveCaretLeft() {
    if (m_caret == 0) return;
    if (m_caret < 0) {
        m_caret = 0;
        return;
    }
    // The text is passed from its start because a byte alone does not tell whether it is the first
    // or second half of a character.
    m_caret = PrevCharOffset(m_inputCodePage, m_inputText.data(), std::min(m_caret, GetInputLength()));
}

void CLanguage::MoveCaretRight() {
    const int n = GetInputLength();
    if (m_caret == n) return;
    if (m_caret > n || m_caret < 0) {
        m_caret = m_caret < 0 ? 0 : n;
        return;
    }
    m_caret += CharBytes(m_inputCodePage, m_inputText.data() + m_caret, n - m_caret);
}

// Moves by bytes, not characters. A step that would pass the start is dropped, not shortened: from
// 2, a step of 3 leaves the caret at 2. With Shift held the anchor stays and the selection grows
// or shrinks.
void CLanguage::MoveCaretLeftBy(int n) {
    if (m_caret == 0) return;
    if (m_caret < 0)
        m_caret = 0;
    else if (m_caret - n >= 0)
        m_caret -= n;
    if (!ShiftHeld()) m_anchor = m_caret;
}

// Mirrors MoveCaretLeftBy at the other end: in a text of 10 bytes, a step of 3 from 8 leaves the
// caret at 8.
void CLanguage::MoveCaretRightBy(int n) {
    const int length = GetInputLength();
    if (m_caret == length) return;
    if (m_caret > length)
        m_caret = length;
    else if (m_caret + n <= length)
        m_caret += n;
    if (!ShiftHeld()) m_anchor = m_caret;
}

void CLanguage::OnChar(int code, intptr_t) {
    if (code == 8) {
        // With nothing selected, moving the caret alone turns the character on its left into a
        // selection, which the next call deletes. At offset 0 nothing is selected and nothing
        // happens.
        if (m_caret == m_anchor) MoveCaretLeft();
        DeleteSelection();
        return;
    }
    if (code < 32) return;
    DeleteSelection();
    std::string bytes;
    // One code may hold several bytes, unpacked from the lowest up: 0xC0B0 inserts B0, then C0. A
    // plain letter yields one byte.
    for (unsigned value = static_cast<unsigned>(code); value != 0 && bytes.size() < 4; value >>= 8)
        bytes.push_back(static_cast<char>(value & 0xFF));
    InsertAtCaret(bytes);
}

void CLanguage::OnKeyDown(int key, intptr_t) {
    // These moves leave the anchor alone, which is what extends the selection. Keys not listed
    // fall through to the Ctrl and plain handling.
    if (ShiftHeld()) {
        switch (key) {
        case VK_END: m_caret = GetInputLength(); return;
        case VK_HOME: m_caret = 0; return;
        case VK_LEFT: MoveCaretLeft(); return;
        case VK_RIGHT: MoveCaretRight(); return;
        case VK_INSERT: PasteFromClipboard(); return;
        case VK_DELETE: CutToClipboard(); return;
        default: break;
        }
    }
    if (CtrlHeld()) {
        switch (key) {
        case 'C': CopyToClipboard(); break;
        case 'V': PasteFromClipboard(); break;
        case 'X': CutToClipboard(); break;
        default: break;
        }
        // Ctrl swallows the key whether or not it is listed, so Ctrl with an arrow does not move
        // the caret.
        return;
    }
    switch (key) {
    case VK_END: m_caret = m_anchor = GetInputLength(); break;
    case VK_HOME: m_caret = m_anchor = 0; break;
    case VK_LEFT:
        MoveCaretLeft();
        m_anchor = m_caret;
        break;
    case VK_RIGHT:
        MoveCaretRight();
        m_anchor = m_caret;
        break;
    case VK_DELETE:
        // The backspace method turned round: the character to the right becomes the selection. At
        // the end of the text there is none to delete.
        if (m_caret == m_anchor) MoveCaretRight();
        DeleteSelection();
        break;
    default: break;
    }
}

// ---- Clipboard -----------------------------------------------------------------------------------

void CLanguage::CopyToClipboard() {
    if (m_caret == m_anchor) return;
    int lower = 0, upper = 0;
    GetSelectionRange(lower, upper);
    lower = std::clamp(lower, 0, GetInputLength());
    upper = std::clamp(upper, lower, GetInputLength());
    // A password is copied as one asterisk for each selected byte, so its text does not reach the
    // clipboard.
    std::string bytes = m_password ? std::string(static_cast<size_t>(upper - lower), '*')
                                   : m_inputText.substr(static_cast<size_t>(lower), static_cast<size_t>(upper - lower));
    SetClipboardText(ToUtf8(m_inputCodePage, bytes));
    WipeString(bytes);
}

void CLanguage::PasteFromClipboard() {
    if (g_pasteGuard && !g_pasteGuard()) return;
    std::string utf8;
    if (!GetClipboardText(utf8)) return;
    // Converted before filtering, because the filter steps through characters of the input code
    // page.
    std::string text = FilterPaste(FromUtf8(m_inputCodePage, utf8), m_inputCodePage);
    int lower = 0, upper = 0;
    GetSelectionRange(lower, upper);
    const int limit = m_inputLimit > 0 ? std::min(m_inputLimit, kMaxPasteBytes) : kMaxPasteBytes;
    // The selected bytes will be replaced and so count as free: a limit of 20 with 15 bytes held,
    // 5 of them selected, leaves room for 10.
    const int room = limit - (GetInputLength() - (upper - lower));
    CutToBytes(text, room, m_inputCodePage);
    // Returning here keeps the selection, which AppendText would delete even with nothing to
    // insert.
    if (text.empty()) return;
    AppendText(text);
}

void CLanguage::CutToClipboard() {
    // Copied first, because deleting collapses the range that the copy reads.
    CopyToClipboard();
    DeleteSelection();
}

// ---- Text services ---------------------------------------------------------------------------------

std::string CLanguage::GetCharsetTag(bool other) {
    if (!GetClientInfo().multiLanguageMode) return {};
    m_charsetTag = tal::CharsetTag(other ? m_userLanguage : m_keyboardLanguage);
    return m_charsetTag;
}

std::string CLanguage::LocalizePath(const std::string& path) { return tal::LocalizePath(path); }

// ---- Arabic ----------------------------------------------------------------------------------------

void CLanguageARB::OnCharARB(int code, intptr_t lParam) {
    if (code == 8) {
        OnChar(code, lParam);
        return;
    }
    if (code == 9 || code == 10 || code == 13 || code == 27) return;
    // The latest typed character sets the direction that OnKeyDownARB reads: 'a' (97) makes it
    // false, 0xC7 (199) makes it true.
    m_rightToLeft = code < 32 || code > 127;
    DeleteSelection();
    std::string bytes;
    for (unsigned value = static_cast<unsigned>(code); value != 0 && bytes.size() < 4; value >>= 8)
        bytes.push_back(static_cast<char>(value & 0xFF));
    if (!bytes.empty()) InsertAtCaret(bytes);
}

void CLanguageARB::OnKeyDownARB(int key, intptr_t lParam) {
    // Offsets follow the order of the bytes, so in right-to-left text Home goes to the last offset
    // and End to 0.
    if (m_rightToLeft && (key == VK_HOME || key == VK_END)) key = key == VK_HOME ? VK_END : VK_HOME;
    OnKeyDown(key, lParam);
}

// ---- The active object -------------------------------------------------------------------------------

void SelectActiveLanguage(int languageClass) {
    // The first call constructs all four objects, whose constructor reads the client info, so the
    // configuration must be loaded by then. Switching moves no text from one object to another.
    static CLanguage base;
    static CLanguageTC tc;
    static CLanguageTH th;
    static CLanguageARB arb;
    switch (languageClass) {
    case 1: g_active = &tc; break;
    case 2: g_active = &th; break;
    case 3: g_active = &arb; break;
    default: g_active = &base; break;
    }
}

CLanguage& ActiveLanguage() {
    // Asking before a choice was made selects the default object, so the reference is valid even
    // that early.
    if (!g_active) SelectActiveLanguage(0);
    return *g_active;
}
