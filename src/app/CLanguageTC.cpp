// The phonetic (Zhuyin) key strokes of the traditional-Chinese services.
#include "app/CLanguage.h"

#include <array>

namespace {

// The defaults describe a key that is not phonetic: class 4 and no symbol. The table starts out
// filled with them, so only phonetic keys need a row.
struct KeyEntry {
    uint8_t keyClass = 4;
    uint16_t symbol = 0;  // Big5
};

std::array<KeyEntry, 256> BuildKeyTable() {
    std::array<KeyEntry, 256> table{};
    struct Row {
        int key;
        uint8_t keyClass;
        uint16_t symbol;
    };
    static const Row rows[] = {
        {'1', 0, 0xA374}, {'Q', 0, 0xA375}, {'A', 0, 0xA376}, {'Z', 0, 0xA377}, {'2', 0, 0xA378}, {'W', 0, 0xA379},
        {'S', 0, 0xA37A}, {'X', 0, 0xA37B}, {'E', 0, 0xA37C}, {'D', 0, 0xA37D}, {'C', 0, 0xA37E}, {'R', 0, 0xA3A1},
        {'F', 0, 0xA3A2}, {'V', 0, 0xA3A3}, {'5', 0, 0xA3A4}, {'T', 0, 0xA3A5}, {'G', 0, 0xA3A6}, {'B', 0, 0xA3A7},
        {'Y', 0, 0xA3A8}, {'H', 0, 0xA3A9}, {'N', 0, 0xA3AA},
        {'U', 1, 0xA3B8}, {'J', 1, 0xA3B9}, {'M', 1, 0xA3BA},
        {'8', 2, 0xA3AB}, {'I', 2, 0xA3AC}, {'K', 2, 0xA3AD}, {0xBC, 2, 0xA3AE}, {'9', 2, 0xA3AF}, {'O', 2, 0xA3B0},
        {'L', 2, 0xA3B1}, {0xBE, 2, 0xA3B2}, {'0', 2, 0xA3B3}, {'P', 2, 0xA3B4}, {0xBA, 2, 0xA3B5}, {0xBF, 2, 0xA3B6},
        {0xBD, 2, 0xA3B7},
        {'6', 3, 0xA3BD}, {'3', 3, 0xA3BE}, {'4', 3, 0xA3BF}, {'7', 3, 0xA3BB},
    };
    for (const Row& r : rows) table[static_cast<size_t>(r.key)] = {r.keyClass, r.symbol};
    return table;
}

const std::array<KeyEntry, 256>& KeyTable() {
    static const std::array<KeyEntry, 256> table = BuildKeyTable();
    return table;
}

}  // namespace

// Builds the shared table now, so that the first key stroke does not have to.
CLanguageTC::CLanguageTC() { KeyTable(); }

// The mask keeps the index within the table's 256 entries for whatever value is passed.
int CLanguageTC::KeyClass(int virtualKey) { return KeyTable()[static_cast<size_t>(virtualKey & 0xFF)].keyClass; }

uint16_t CLanguageTC::KeySymbol(int virtualKey) { return KeyTable()[static_cast<size_t>(virtualKey & 0xFF)].symbol; }

void CLanguageTC::OnProcessKey(int virtualKey) {
    const auto key = static_cast<uint8_t>(virtualKey & 0xFF);
    if (key == 8) {
        if (!m_keys.empty()) m_keys.pop_back();
        return;
    }
    const int keyClass = KeyClass(key);
    // Each class holds one key at most, and a new one replaces the old: '1', 'U', 'Q' leaves U and
    // Q, since '1' and 'Q' are both class 0. The newest key is always last, as UpdateComposition
    // expects.
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
        if (KeyClass(*it) == keyClass) {
            m_keys.erase(it);
            break;
        }
    }
    m_keys.push_back(key);
}

// Places symbols by class, not by typing order, two bytes each with the high byte first. The
// result is always 8 bytes: 'U' alone fills bytes 2 and 3 with A3 B8, and the rest stay zero.
const std::string& CLanguageTC::GetCompositionText() {
    char area[8] = {};
    for (uint8_t key : m_keys) {
        const int keyClass = KeyClass(key);
        if (keyClass >= 4) continue;
        const uint16_t symbol = KeySymbol(key);
        area[2 * keyClass] = static_cast<char>(symbol >> 8);
        area[2 * keyClass + 1] = static_cast<char>(symbol & 0xFF);
    }
    m_displayComposition.assign(area, sizeof area);
    return m_displayComposition;
}

// Counts keys, not the bytes of the text; a single key that is not phonetic counts as none.
int CLanguageTC::GetCompositionLength() {
    if (m_keys.size() == 1 && KeyClass(m_keys.front()) == 4) return 0;
    return static_cast<int>(m_keys.size());
}

void CLanguageTC::UpdateComposition() {
    if (m_keys.empty()) return;
    // Only the newest key survives, and only if it is phonetic.
    const uint8_t last = m_keys.back();
    m_keys.clear();
    if (KeyClass(last) < 4) m_keys.push_back(last);
}
