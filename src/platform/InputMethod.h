#pragma once
// The input-method stand-in. The system's input method (fcitx, ibus, ...)
// reaches the program through SDL's text-editing and text-input events; this
// turns them into the window messages the game knows (start, composition,
// result, end, candidates, input-language change) and keeps the state the
// game reads back, as the IME context of the main window would. SDL hands no
// candidate lists to programs, so the system shows its own; SetCandidates is
// the way in for a source that has them (tests feed it). Texts are UTF-8 here
// and converted to a code page by the reader. Main thread only.
#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::platform {

enum : uint32_t {
    WM_INPUTLANGCHANGE = 0x0051,
    WM_IME_STARTCOMPOSITION = 0x010D,
    WM_IME_ENDCOMPOSITION = 0x010E,
    WM_IME_COMPOSITION = 0x010F,
    WM_IME_NOTIFY = 0x0282,
};
// WM_IME_COMPOSITION's lParam bits; WM_IME_NOTIFY's wParam values.
enum : uint32_t { GCS_COMPSTR = 0x0008, GCS_CURSORPOS = 0x0080, GCS_RESULTSTR = 0x0800 };
enum : uint32_t { IMN_OPENCANDIDATE = 3, IMN_CLOSECANDIDATE = 4, IMN_CHANGECANDIDATE = 5, IMN_SETCONVERSIONMODE = 6 };

struct ImeCandidateList {
    std::vector<std::string> texts;  // UTF-8
    int selection = 0;
    int pageSize = 9;
};

class InputMethod {
public:
    static InputMethod& Get();

    // Without a context every read answers empty (text input is off).
    bool HasContext() const { return context_; }
    void SetContext(bool on) { context_ = on; }
    bool Composing() const { return composing_; }
    const std::string& Composition() const { return composition_; }
    int CursorPos() const { return cursor_; }
    const std::string& Result() const { return result_; }
    // Null while no candidate list is open.
    const ImeCandidateList* Candidates() const { return candidatesOpen_ ? &candidates_ : nullptr; }
    // The keyboard layout's language id (Windows numbering, 0x0412 Korean).
    uint16_t KeyboardLanguage() const { return keyboardLanguage_; }
    // Drops the composition (the game cancels it when an edit is loaded).
    void Cancel();

    // Event side. Each answers the messages to hand to the window procedure.
    std::vector<WindowMessage> OnTextEditing(const std::string& utf8, int cursor);
    // Text input ends a composition with its result; without one it is typed
    // text, one WM_CHAR per byte of the code page.
    std::vector<WindowMessage> OnTextInput(const std::string& utf8, int codePage);
    std::vector<WindowMessage> SetCandidates(const ImeCandidateList& list);
    std::vector<WindowMessage> CloseCandidates();
    std::vector<WindowMessage> ChangeLanguage(uint16_t languageId);

    // Back to no composition, no candidates, a context, the start language.
    void Reset();

private:
    bool context_ = true;
    bool composing_ = false;
    bool candidatesOpen_ = false;
    std::string composition_;
    std::string result_;
    int cursor_ = 0;
    ImeCandidateList candidates_;
    uint16_t keyboardLanguage_ = 0x0412;
};

// The language id of the user's locale (LANG), as GetUserDefaultLangID.
uint16_t UserDefaultLanguage();

}  // namespace tal::platform
