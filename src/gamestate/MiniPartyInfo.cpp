// Which party members have their own small party window: the slot records
// and "savedata\MiniPartyInfo.lua", which keeps them for the last character
// between sessions.
#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "resource/CFile.h"
#include "script/LuaQuote.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kMiniPartyFile = "savedata\\MiniPartyInfo.lua";
// Character names hold at most 63 bytes.
constexpr size_t kMaxName = 63;

std::string OwnName(const CharacterName& name) { return std::string(name.data(), strnlen(name.data(), name.size())); }

// The name as the record holds it: bare, unless a byte of it would end the
// name or the record early; such a name is quoted (a Lua string literal).
std::string RecordName(const std::string& name) {
    if (name.find_first_of(std::string(",{}\"\\\r\n\0", 8)) == std::string::npos) return name;
    return tal::lua::Quote(name);
}

// A cursor over the file text; every read stays inside it.
class Scanner {
public:
    Scanner(const char* text, size_t size) : p_(text), end_(text + size) {}

    bool AtEnd() const { return p_ >= end_; }
    char Next() { return *p_++; }
    bool Take(char c) {
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // A name as the writer quotes it (a Lua string literal), or a bare name
    // up to the next ','.
    bool Name(std::string& out) {
        out.clear();
        if (!Take('"')) {
            while (p_ < end_ && *p_ != ',' && *p_ != '}' && *p_ != '{' && out.size() <= kMaxName) out += *p_++;
            return out.size() <= kMaxName;
        }
        while (p_ < end_) {
            char c = *p_++;
            if (c == '"') return out.size() <= kMaxName;
            if (c == '\n' || out.size() > kMaxName) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (p_ >= end_) return false;
            c = *p_++;
            if (c == 'r') {
                out += '\r';
            } else if (c == 'n') {
                out += '\n';
            } else if (c >= '0' && c <= '9') {
                int value = c - '0';
                for (int k = 0; k < 2 && p_ < end_ && *p_ >= '0' && *p_ <= '9'; ++k) value = value * 10 + (*p_++ - '0');
                if (value > 255) return false;
                out += static_cast<char>(value);
            } else {
                out += c;  // '"', '\\' and an escaped line feed
            }
        }
        return false;
    }

    // A decimal number of at most ten digits with an optional '-'.
    bool Number(int32_t& out) {
        const bool negative = Take('-');
        int64_t value = 0;
        int digits = 0;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9' && digits < 10) {
            value = value * 10 + (*p_++ - '0');
            ++digits;
        }
        if (digits == 0) return false;
        if (negative) value = -value;
        if (value < INT32_MIN || value > INT32_MAX) return false;
        out = static_cast<int32_t>(value);
        return true;
    }

private:
    const char* p_;
    const char* end_;
};

}  // namespace

void CGameState::AddKeyValue(int32_t accountId, int32_t slot) { m_miniPartySlots.push_back({1, accountId, slot}); }

void CGameState::SetKeyValue(int32_t accountId, int32_t slot) {
    auto it = std::find_if(m_miniPartySlots.begin(), m_miniPartySlots.end(),
                           [&](const MiniPartySlot& s) { return s.accountId == accountId; });
    if (it != m_miniPartySlots.end()) it->slot = slot;
}

MiniPartySlot CGameState::GetKeyValue(int32_t accountId) const {
    auto it = std::find_if(m_miniPartySlots.begin(), m_miniPartySlots.end(),
                           [&](const MiniPartySlot& s) { return s.accountId == accountId; });
    return it == m_miniPartySlots.end() ? MiniPartySlot{} : *it;
}

void CGameState::RemoveKeyValue(int32_t accountId) {
    m_miniPartySlots.remove_if([&](const MiniPartySlot& s) { return s.accountId == accountId; });
}

void CGameState::ClearKeyValues() { m_miniPartySlots.clear(); }

void CGameState::SaveMiniPartyInfo() const {
    const std::string name = RecordName(OwnName(m_charName));
    std::string text;
    for (const MiniPartySlot& s : m_miniPartySlots) {
        char numbers[48];
        std::snprintf(numbers, sizeof numbers, ",%d,%d,%d}\n", s.flag, s.accountId, s.slot);
        text += "{" + name + numbers;
    }
    // A folder that is missing or cannot be written leaves the file as it was.
    tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(kMiniPartyFile), text);
}

void CGameState::LoadMiniPartyInfo() {
    CFile file;
    if (!file.Open(kMiniPartyFile, 0, false, true)) return;
    const std::string own = OwnName(m_charName);
    Scanner scan(reinterpret_cast<const char*>(file.Data()), file.Size());
    std::string name;
    while (!scan.AtEnd()) {
        if (scan.Next() != '{') continue;
        int32_t flag = 0, accountId = 0, slot = 0;
        const bool whole = scan.Name(name) && scan.Take(',') && scan.Number(flag) && scan.Take(',') &&
                           scan.Number(accountId) && scan.Take(',') && scan.Number(slot) && scan.Take('}');
        // Lines of other characters, and damaged ones, add nothing.
        if (whole && name == own) AddKeyValue(accountId, slot);
    }
}
