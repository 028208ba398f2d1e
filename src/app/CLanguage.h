#pragma once
// The language object: owner of the one input buffer that the focused edit
// works on (text, caret, selection anchor, the input method's composition
// and candidates, the password flag), the editing keys and the clipboard,
// the code-page stepping of multi-byte text, the charset tag of
// multi-language text and the per-language resource folder. One object is
// active (ActiveLanguage). Offsets are bytes. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

class CLanguage {
public:
    // Paste into an edit never takes more than this many bytes, whatever the
    // edit's own limit says.
    static constexpr int kMaxPasteBytes = 4096;

    CLanguage();
    virtual ~CLanguage();
    CLanguage(const CLanguage&) = delete;
    CLanguage& operator=(const CLanguage&) = delete;

    // ---- The virtual operations, in slot order ---------------------------------
    virtual const std::string& GetCompositionText();      // 1: the key-stroke window's text
    virtual int GetCompositionLength();                   // 2
    virtual void OnProcessKey(int virtualKey) {}          // 3
    // 4: every window message goes here first; handled tells whether the
    // window procedure must stop (the input-method messages). Returns 0.
    virtual int OnImeMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual const char* NextChar(const char* p, int remaining);  // 5
    virtual void ReadCompositionString();                 // 6
    virtual void StartComposition() {}                    // 7
    virtual void EndComposition() {}                      // 8
    virtual void UpdateComposition() {}                   // 9

    // ---- The window procedure's calls -----------------------------------------------
    void OnKeyDown(int virtualKey, intptr_t lParam);
    void OnChar(int code, intptr_t lParam);
    // The index-th candidate in the input code page, cut at 255 bytes; empty
    // past the count. Valid until the next call.
    const char* GetCandidateText(int index);

    // ---- The edits' calls -------------------------------------------------------------
    void ClearInput();
    void AppendText(const std::string& text);
    void SetInputFlag(uint8_t password) { m_password = password; }
    uint8_t GetInputFlag() const { return m_password; }
    void SetSelection(int anchor, int caret);
    void GetSelection(int& anchor, int& caret) const {
        anchor = m_anchor;
        caret = m_caret;
    }
    void GetSelectionRange(int& lower, int& upper) const;
    void GetTextWithComposition(std::string& out) const;
    void MoveCaretLeftBy(int n);
    void MoveCaretRightBy(int n);
    // The focused edit's byte limit (0: none); paste is cut to it.
    void SetInputLimit(int bytes) { m_inputLimit = bytes < 0 ? 0 : bytes; }
    // The focus leaves the edit that owns the buffer: a password's bytes are
    // wiped so that no copy stays in the shared buffer.
    void OnInputFocusLost();
    const std::string& GetInputText() const { return m_inputText; }
    int GetInputLength() const { return static_cast<int>(m_inputText.size()); }
    int GetCaret() const { return m_caret; }
    int GetAnchor() const { return m_anchor; }
    const std::string& GetCompositionString() const { return m_compositionString; }
    int GetCompositionCursor() const { return m_compositionCursor; }

    // ---- Candidates ---------------------------------------------------------------------
    int GetCandidateCount() const { return m_candidateCount; }
    int GetCandidateSelection() const { return m_candidateSelection; }
    int GetCandidatePageSize() const { return m_candidatePageSize; }

    // ---- Editing primitives ---------------------------------------------------------------
    void DeleteSelection();
    void MoveCaretLeft();
    void MoveCaretRight();
    void CopyToClipboard();
    void PasteFromClipboard();
    void CutToClipboard();
    void CancelComposition();

    // ---- Text services ---------------------------------------------------------------------
    // "|%02x" of the user's (other = true) or the keyboard's charset in the
    // multi-language mode; empty otherwise.
    std::string GetCharsetTag(bool other);
    std::string LocalizePath(const std::string& path);

    uint16_t GetKeyboardLanguage() const { return m_keyboardLanguage; }
    int GetInputCodePage() const { return m_inputCodePage; }
    void SetInputCodePage(int codePage) { m_inputCodePage = codePage; }
    const std::string& GetLanguageFolder() const { return m_languageFolder; }
    uint16_t GetUserLanguage() const { return m_userLanguage; }

    // Whether a paste may go into the focused edit (the window manager
    // refuses it for the macro detector's answer). Unset: always.
    static void SetPasteGuard(std::function<bool()> guard);

protected:
    void InsertAtCaret(const std::string& bytes);
    // The input method's text converted to the input code page; empty when
    // the conversion needs more than 256 bytes.
    std::string ConvertImeText(const std::string& utf8) const;

    std::vector<std::string> m_candidates;  // UTF-8, as the input method lists them
    int32_t m_candidateCount = 0;
    int32_t m_candidatePageSize = 0;
    int32_t m_candidateSelection = 0;
    std::string m_inputText;
    int32_t m_caret = 0;
    int32_t m_anchor = 0;
    std::string m_displayComposition;
    std::string m_compositionString;
    int32_t m_compositionCursor = 0;
    uint8_t m_password = 0;
    uint16_t m_keyboardLanguage = 0;
    int32_t m_inputCodePage = 0;
    std::string m_languageFolder;
    uint16_t m_userLanguage = 9;
    int m_inputLimit = 0;
    std::string m_candidateText;
    std::string m_charsetTag;
};

// Service types 3 and 4: the phonetic (Zhuyin) key strokes, up to four
// symbols shown by the key-stroke window.
class CLanguageTC : public CLanguage {
public:
    CLanguageTC();
    const std::string& GetCompositionText() override;
    int GetCompositionLength() override;
    void OnProcessKey(int virtualKey) override;
    void EndComposition() override { m_keys.clear(); }
    void UpdateComposition() override;
    const std::list<uint8_t>& Keys() const { return m_keys; }

    // Class (0 initial, 1 medial, 2 final, 3 tone, 4 not phonetic) and the
    // Big5 symbol of a virtual key.
    static int KeyClass(int virtualKey);
    static uint16_t KeySymbol(int virtualKey);

private:
    std::list<uint8_t> m_keys;
};

// Service type 5: steps like the base; its word-break lexicon loads at build.
class CLanguageTH : public CLanguage {
public:
    CLanguageTH();
    const char* NextChar(const char* p, int remaining) override { return CLanguage::NextChar(p, remaining); }
    bool HasLexicon() const { return m_hasLexicon; }

private:
    bool m_hasLexicon = false;
};

// Service type 19. The window procedure calls the base operations for it too.
class CLanguageARB : public CLanguage {
public:
    void OnCharARB(int code, intptr_t lParam);
    void OnKeyDownARB(int virtualKey, intptr_t lParam);
    bool RightToLeft() const { return m_rightToLeft; }

private:
    bool m_rightToLeft = false;
};

// The active language object, chosen by the start-up configuration's
// language class (see SelectLanguage); the default object before that.
CLanguage& ActiveLanguage();
// 0 default, 1 traditional Chinese, 2 Thai, 3 Arabic.
void SelectActiveLanguage(int languageClass);

int GetCharsetOfLanguage(uint16_t languageId);
int GetCodePageOfCharset(int charset);
int GetCodePageOfLanguage(uint16_t languageId);
