/*
 * Collects an emblem that arrives in pieces, tied to one guild and version from start to clear,
 * and passes finished emblems to the game state for storage.
 */
#include "contents/CGuildMgr.h"

#include "gamestate/CGameState.h"

void CGuildMgr::StartEmblemChunks(int32_t guildId, int32_t version) {
    assembling_ = true;
    emblemGuildId_ = guildId;
    emblemVersion_ = version;
    emblemBytes_.clear();
}

bool CGuildMgr::AppendEmblemChunk(int32_t guildId, int32_t version, const uint8_t* data, size_t size) {
    if (!IsAssemblingEmblem(guildId, version)) return false;
    // The buffer never exceeds the cap, so this subtraction cannot wrap; with 65000 bytes held,
    // 535 more still fit.
    if (size > kMaxEmblemChunkBytes - emblemBytes_.size()) {
        ClearEmblemChunks();
        return false;
    }
    if (data) emblemBytes_.insert(emblemBytes_.end(), data, data + size);
    return true;
}

void CGuildMgr::ClearEmblemChunks() {
    assembling_ = false;
    emblemGuildId_ = 0;
    emblemVersion_ = 0;
    emblemBytes_.clear();
    emblemBytes_.shrink_to_fit();
}

void CGuildMgr::WriteEmblemFile(const uint8_t* data, size_t size, int32_t guildId, int32_t version) {
    GetGameState().SaveEmblemFile(data, size, guildId, version);
}
