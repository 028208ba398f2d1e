/*
 * Turns text-editing, text-input, candidate and keyboard-language events into lists of window
 * messages, and keeps the state those messages refer to in one shared object. Handlers change the
 * fields before they return, so whoever delivers the messages finds the getters already at the
 * final state. A composition opens with the first non-empty edit and closes with a text input or
 * an empty edit; composing_ decides whether start and end messages are due.
 */
#include "platform/InputMethod.h"

#include <cstdlib>
#include <cstring>

namespace tal::platform {

InputMethod& InputMethod::Get() {
    static InputMethod instance;
    return instance;
}

void InputMethod::Cancel() {
    composition_.clear();
    cursor_ = 0;
    composing_ = false;
}

// Assigning a fresh object brings back the member defaults from the header; no messages come out
// of it.
void InputMethod::Reset() { *this = InputMethod(); }

std::vector<WindowMessage> InputMethod::OnTextEditing(const std::string& utf8, int cursor) {
    std::vector<WindowMessage> out;
    if (utf8.empty()) {
        // An empty edit after the composition has already closed gives no messages, so the end is
        // not announced twice.
        if (composing_) {
            Cancel();
            out.push_back({WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS});
            out.push_back({WM_IME_ENDCOMPOSITION, 0, 0});
        }
        return out;
    }
    if (!composing_) {
        composing_ = true;
        out.push_back({WM_IME_STARTCOMPOSITION, 0, 0});
    }
    composition_ = utf8;
    cursor_ = cursor < 0 ? 0 : cursor;
    out.push_back({WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS});
    return out;
}

std::vector<WindowMessage> InputMethod::OnTextInput(const std::string& utf8, int codePage) {
    if (!composing_) return CharMessages(codePage, utf8);
    std::vector<WindowMessage> out;
    // The result outlives the composition, since it is read when the message below is handled.
    result_ = utf8;
    composition_.clear();
    cursor_ = 0;
    out.push_back({WM_IME_COMPOSITION, 0, GCS_RESULTSTR});
    composing_ = false;
    out.push_back({WM_IME_ENDCOMPOSITION, 0, 0});
    if (candidatesOpen_) {
        candidatesOpen_ = false;
        out.push_back({WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1});
    }
    return out;
}

std::vector<WindowMessage> InputMethod::SetCandidates(const ImeCandidateList& list) {
    const bool wasOpen = candidatesOpen_;
    candidates_ = list;
    candidatesOpen_ = true;
    return {{WM_IME_NOTIFY, wasOpen ? IMN_CHANGECANDIDATE : IMN_OPENCANDIDATE, 1}};
}

std::vector<WindowMessage> InputMethod::CloseCandidates() {
    if (!candidatesOpen_) return {};
    candidatesOpen_ = false;
    candidates_ = {};
    return {{WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1}};
}

std::vector<WindowMessage> InputMethod::ChangeLanguage(uint16_t languageId) {
    keyboardLanguage_ = languageId;
    return {{WM_INPUTLANGCHANGE, 0, static_cast<intptr_t>(languageId)}};
}

uint16_t UserDefaultLanguage() {
    const char* lang = std::getenv("LC_ALL");
    if (!lang || !*lang) lang = std::getenv("LANG");
    if (!lang) return 0x0409;
    struct Entry {
        const char* prefix;
        uint16_t id;
    };
    // The first matching prefix wins, so zh_TW must stand before zh: "zh_TW.UTF-8" gives 0x0404,
    // "zh_CN.UTF-8" falls through to 0x0804.
    static const Entry table[] = {{"de", 0x0407}, {"it", 0x0410}, {"pt", 0x0416}, {"tr", 0x041F},
                                  {"ko", 0x0412}, {"ja", 0x0411}, {"th", 0x041E}, {"vi", 0x042A},
                                  {"ru", 0x0419}, {"zh_TW", 0x0404}, {"zh", 0x0804}};
    for (const Entry& e : table)
        if (std::strncmp(lang, e.prefix, std::strlen(e.prefix)) == 0) return e.id;
    return 0x0409;
}

}  // namespace tal::platform
