// Checks the chat and name windows make before they take a text.
#include "gamestate/CGameState.h"

#include <cstring>

bool CGameState::IsAsciiText(const char* text) {
    if (!text) return true;
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

bool CGameState::HasEdgeBlank(const char* text) {
    // Null and empty texts count as failing, which also keeps the length minus one below from
    // wrapping.
    if (!text || !*text) return true;
    return text[0] == ' ' || text[std::strlen(text) - 1] == ' ';
}

bool CGameState::HasControlChar(const char* text) {
    if (!text) return false;
    for (const char* p = text; *p; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127) return true;
    }
    return false;
}
