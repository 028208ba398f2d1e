/*
 * Turns Latin key presses into Vietnamese letters by keeping the current letter as a number and
 * letting a typing mode rewrite that number. A vowel's index is form * 6 + tone, with tone 5
 * meaning no mark; 72 and 73 are the two forms of d. IsComposeKey must run before ProcessKey,
 * because it moves the state that ProcessKey acts on. CVietInputTarget makes the two calls in that
 * order and passes the resulting bytes to its sink.
 */
#include "app/CVietComposer.h"

#include <cctype>
#include <cstring>

namespace {

// The plain letter index of each base key (either case).
int BaseIndex(int key) {
    // Each vowel starts at tone 5 of its plain form: 'o' is 6 * 6 + 5 = 41. Forms that share a
    // base key lie next to each other, so adding 6 or 12 changes the shape and keeps the tone.
    switch (std::tolower(key)) {
    case 'a': return 5;
    case 'd': return 72;
    case 'e': return 23;
    case 'i': return 35;
    case 'o': return 41;
    case 'u': return 59;
    case 'y': return 71;
    default: return -1;
    }
}

// Code page 1258 base letters of the twelve vowel forms (lower case).
const uint8_t kFormLower[12] = {'a', 0xE2, 0xE3, 'e', 0xEA, 'i', 'o', 0xF4, 0xF5, 'u', 0xFD, 'y'};
const uint8_t kFormUpper[12] = {'A', 0xC2, 0xC3, 'E', 0xCA, 'I', 'O', 0xD4, 0xD5, 'U', 0xDD, 'Y'};
const uint8_t kToneMark[5] = {0xEC, 0xCC, 0xD2, 0xDE, 0xF2};

}  // namespace

void CInputMode::Reset() {
    lastModifier = 127;
    toneState = -1;
    shapeState = -1;
}

// Example: 'a' is 5, and tone 0 makes it 0 with toneState 1. If tone 2 follows, 0 first goes back
// to 5 and then becomes 2.
int CInputMode::SetTone(int x, int t) {
    if (toneState > 0) x = x - (toneState - 1) + 5;  // back to the plain letter
    toneState = t + 1;
    return x - 5 + t;
}

bool TELEXInputMode::IsModifierKey(int key, int, int baseKey) {
    const int k = std::tolower(key);
    // The test of k matters because strchr would match a zero key with the string's end.
    return k == std::tolower(baseKey) || k == 'w' || (k && std::strchr("sfrxj", k));
}

int TELEXInputMode::Apply(int key, int baseKey, int x) {
    const int k = std::tolower(key), b = std::tolower(baseKey);
    if (k == lastModifier) {
        Reset();
        return 1000;
    }
    lastModifier = k;
    if (const char* tone = k ? std::strchr("sfrxj", k) : nullptr) {
        if (b == 'd') return -1;
        return SetTone(x, static_cast<int>(tone - "sfrxj"));
    }
    if (k == b) {
        if (b == 'd') return 73;
        if (b != 'a' && b != 'e' && b != 'o') return -1;
        // Takes off the 'w' shape before the doubled-letter shape goes on: 'a' with 'w' is 17, and
        // a further 'a' gives 17 - 12 + 6 = 11.
        if (shapeState == 'w') x -= 12;
        shapeState = k;
        return x + 6;
    }
    if (k == 'w') {
        if (b != 'a' && b != 'o' && b != 'u') return -1;
        if (shapeState == b) x -= 6;
        shapeState = 'w';
        return b == 'u' ? x + 6 : x + 12;
    }
    return -1;
}

bool VNIInputMode::IsModifierKey(int key, int, int) { return key >= '1' && key <= '9'; }

int VNIInputMode::Apply(int key, int baseKey, int x) {
    const int b = std::tolower(baseKey);
    if (key < '1' || key > '9') return x;
    if (key == lastModifier) {
        Reset();
        return 1000;
    }
    lastModifier = key;
    if (key <= '5') {
        if (b == 'd') return -1;
        return SetTone(x, key - '1');
    }
    // Removes the previous shape before adding the new one. For 'o', 6 gives 41 + 6 = 47, and a 7
    // after it gives 47 - 6 + 12 = 53.
    auto reshape = [&](int add) {
        if (shapeState == '6') x -= 6;
        else if (shapeState == '7') x -= (b == 'u' ? 6 : 12);
        else if (shapeState == '8') x -= 12;
        shapeState = key;
        return x + add;
    };
    switch (key) {
    case '6': return (b == 'a' || b == 'e' || b == 'o') ? reshape(6) : -1;
    case '7': return b == 'o' ? reshape(12) : b == 'u' ? reshape(6) : -1;
    case '8': return b == 'a' ? reshape(12) : -1;
    // On a base other than d, 9 leaves the index as it is, while 6, 7 and 8 on a wrong base answer
    // -1.
    case '9': return b == 'd' ? 73 : x;
    default: return -1;
    }
}

void CVietComposer::SetMode(int kind) {
    if (kind == m_kind && m_mode) return;
    m_kind = kind;
    m_mode.reset();
    if (kind == 0) m_mode = std::make_unique<VNIInputMode>();
    else if (kind == 1) m_mode = std::make_unique<TELEXInputMode>();
    ResetToIdle();
}

void CVietComposer::ResetToIdle() {
    m_state = kIdle;
    m_baseKey = 0;
    m_index = 0;
    if (m_mode) m_mode->Reset();
}

bool CVietComposer::IsComposeKey(int key) {
    if (!m_mode) return false;
    if (m_state == kComposing) {
        if (m_mode->IsModifierKey(key, static_cast<int>(m_history.size()), m_baseKey)) return true;
        // A key that is no modifier ends the current letter, but it may itself be the base of the
        // next one, so the test below still runs.
        ResetToIdle();
    }
    if (BaseIndex(key) >= 0) {
        m_state = kWaitingBase;
        return true;
    }
    return false;
}

// Index 14 is form 2 with tone 2 and gives two bytes; index 17 is form 2 with tone 5 and gives the
// base byte alone. An index outside 0 to 73 gives an empty string.
std::string CVietComposer::LetterBytes(int index, int baseKey) {
    const bool lower = baseKey >= 'a';
    std::string out;
    if (index == 72) return std::string(1, lower ? 'd' : 'D');
    if (index == 73) return std::string(1, static_cast<char>(lower ? 0xF0 : 0xD0));
    if (index < 0 || index >= 72) return out;
    const int form = index / 6, tone = index % 6;
    out.push_back(static_cast<char>(lower ? kFormLower[form] : kFormUpper[form]));
    if (tone < 5) out.push_back(static_cast<char>(kToneMark[tone]));
    return out;
}

int CVietComposer::ProcessKey(int key, std::string& out, bool& firstChange) {
    out.clear();
    firstChange = false;
    if (!m_mode) return m_state;
    m_history.push_back(key);
    // The three keys kept are enough for the look back at the previous key further down.
    if (m_history.size() > 10) m_history.erase(m_history.begin(), m_history.end() - 3);
    if (m_state == kWaitingBase) {
        const int index = BaseIndex(key);
        if (index < 0) {
            ResetToIdle();
            return m_state;
        }
        m_baseKey = key;
        m_index = index;
        m_state = kComposing;
        out = LetterBytes(index, key);
        return m_state;
    }
    if (m_state != kComposing) return m_state;
    const int typedBefore = m_history.size() >= 2 ? m_history[m_history.size() - 2] : key;
    const int result = m_mode->Apply(key, m_baseKey, m_index);
    // 1000 and -1 are answers, not letters, so they must be caught before the result is stored as
    // the index.
    if (result == 1000 || result == -1) {
        out = std::string(1, static_cast<char>(result == 1000 ? typedBefore : key));
        ResetToIdle();
        return m_state;
    }
    firstChange = result != m_index && m_history.size() == 2;
    m_index = result;
    out = LetterBytes(result, m_baseKey);
    return m_state;
}

bool CVietInputTarget::OnKey(int key, bool down) {
    if (key == 17 || key == 18) {
        bool& flag = key == 17 ? m_ctrlDown : m_altDown;
        if (down) {
            flag = true;
        } else {
            // The toggle happens on the first release, while both flags are still set. Clearing
            // the flag right after keeps the second release from toggling back.
            if (m_ctrlDown && m_altDown) m_enabled = !m_enabled;
            flag = false;
        }
        return false;
    }
    if (!down || !m_enabled) return false;
    const int before = m_composer.State();
    if (!m_composer.IsComposeKey(key)) return false;
    std::string out;
    bool first = false;
    m_composer.ProcessKey(key, out, first);
    if (before == CVietComposer::kComposing && !m_lastSent.empty()) {
        for (size_t i = 0; i < m_lastSent.size(); ++i) Send(8);
    }
    for (char c : out) Send(static_cast<uint8_t>(c));
    m_lastSent = out;
    return true;
}

void CVietInputTarget::Send(uintptr_t character) {
    if (m_sink) m_sink(m_context, 0x464, character, 1);
}
