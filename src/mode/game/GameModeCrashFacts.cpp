/*
 * Converts the map and job names once, on entering a map, into fixed buffers of one static object,
 * so that a later reader gets plain pointers and numbers without allocating or converting.
 */
#include "mode/game/GameModeCrashFacts.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace tal {
namespace {

// A UTF-8 text into a fixed field, never splitting a character.
void CopyText(char (&field)[GameModeCrashFacts::kTextBytes], const std::string& codePageText) {
    const std::string text = platform::ToUtf8(ServiceCodePage(), codePageText);
    // A 100-byte text starts at length 95; if byte 95 continues a character begun at byte 94,
    // length drops to 94 and that character is left out whole.
    size_t length = std::min(text.size(), sizeof field - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

bool GameModeCrashFacts::CurrentMap(const char*& mapName, int32_t& cellX, int32_t& cellY) const {
    // On false the three outputs stay untouched.
    if (!GetGameMode()) return false;
    mapName = mapName_;
    cellX = cellX_;
    cellY = cellY_;
    return true;
}

void GameModeCrashFacts::OnMapEntered(const std::string& mapName, int cellX, int cellY, const std::string& jobName) {
    CopyText(mapName_, mapName);
    CopyText(jobName_, jobName);
    cellX_ = cellX;
    cellY_ = cellY;
}

GameModeCrashFacts& GetGameModeCrashFacts() {
    static GameModeCrashFacts facts;
    return facts;
}

}  // namespace tal
