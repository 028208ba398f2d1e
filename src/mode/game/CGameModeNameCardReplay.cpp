// The name cards in replays: a recording stores the cards of the map as one
// record of the game mode's state chunk, and a replay's set-up hands that
// record back to the holder (which refuses a damaged one whole).
#include "foundation/Log.h"
#include "mode/game/CGameMode.h"
#include "network/CReplayMgr.h"
#include "network/ReplayChunkRecords.h"

namespace {

constexpr int kGameModeStateChunk = 15;
constexpr uint16_t kStateBegin = 13000;
constexpr uint16_t kNameCards = 13003;

}  // namespace

std::vector<uint8_t> CGameMode::MakeGameModeStateChunk() const {
    tal::ChunkRecordWriter out;
    out.Empty(kStateBegin);
    std::vector<uint8_t> cards;
    if (actorNameCards.Save(cards) > 0) out.Bytes(kNameCards, cards);
    out.Empty(kStateBegin + 1);
    return out.Take();
}

void CGameMode::WriteGameModeStateChunk() {
    CReplayMgr::GetInstance().WriteChunk(kGameModeStateChunk, MakeGameModeStateChunk(), CReplayMgr::kChunkAppend);
}

void CGameMode::RestoreGameModeStateChunk() {
    const std::vector<uint8_t> bytes = CReplayMgr::GetInstance().ReadChunk(kGameModeStateChunk);
    if (bytes.empty()) return;
    tal::ChunkGroupReader group(bytes, kStateBegin);
    if (!group.Valid()) {
        tal::Logf("replay: chunk %d is damaged and was not read", kGameModeStateChunk);
        return;
    }
    tal::ChunkRecord record;
    while (group.Next(record))
        if (record.key == kNameCards) actorNameCards.Load(record.value);
}
