/*
 * Moves the game state and the window manager's records into replay chunks and back. The game
 * state's part is driven by a table whose entries pair a chunk id with the member functions that
 * write and read it; the window manager's three chunks are handled one by one. Reading happens in
 * two steps, identity first and set-up later, and both go through ReadChunk, which deals with
 * missing and damaged chunks.
 */
#include "mode/login/ReplaySnapshot.h"

#include "foundation/Log.h"
#include "gamestate/ReplayStateChunks.h"
#include "network/CReplayMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace {

constexpr int kIdentityChunk = 3;
constexpr int kDragAllChunk = 19;
constexpr int kWindowStateChunk = 18;
constexpr int kEmptyUiChunk = 20;

using ChunkReader = std::function<int(std::span<const uint8_t>)>;

// A file without the chunk leaves the state as it is; a damaged one is
// refused whole by its reader (nothing applied) and said once.
void ReadChunk(const CReplayMgr& replay, int id, const ChunkReader& read) {
    const std::vector<uint8_t> bytes = replay.ReadChunk(id);
    if (bytes.empty()) return;
    // A negative result means the reader refused the bytes; zero and above count as read. The
    // caller is not told, so it goes on to its next chunk either way.
    if (read(bytes) < 0) tal::Logf("replay: chunk %d is damaged and was not read", id);
}

void ReadStateChunk(const CReplayMgr& replay, CGameState& state, int id) {
    // The id must have an entry in the table: the entry found here supplies the member function
    // called below.
    const auto kind = std::find_if(std::begin(kReplayStateChunks), std::end(kReplayStateChunks),
                                   [id](const ReplayStateChunk& k) { return k.id == id; });
    ReadChunk(replay, id, [&](std::span<const uint8_t> bytes) { return (state.*kind->read)(bytes); });
}

}  // namespace

namespace tal {

void WriteReplaySnapshot(CReplayMgr& replay, const CGameState& state, const UIWindowMgr& windows) {
    // The empty chunk 11 is refused by the recorder and reads back as missing.
    for (const ReplayStateChunk& kind : kReplayStateChunks)
        replay.WriteChunk(kind.id, (state.*kind.write)(), CReplayMgr::kChunkAppend);
    replay.WriteChunk(kDragAllChunk, windows.MakeDragAllRecords(), CReplayMgr::kChunkAppend);
    replay.WriteChunk(kWindowStateChunk, windows.MakeUIStateRecords(), CReplayMgr::kChunkAppend);
    replay.WriteChunk(kEmptyUiChunk, windows.MakeEmptyUIRecords(), CReplayMgr::kChunkAppend);
}

void ReadReplayIdentity(const CReplayMgr& replay, CGameState& state) { ReadStateChunk(replay, state, kIdentityChunk); }

void ReadReplaySetUp(const CReplayMgr& replay, CGameState& state, UIWindowMgr& windows) {
    // The order comes from its own list, not from the table that WriteReplaySnapshot walks. Chunk
    // 3 is passed over because ReadReplayIdentity applies it separately.
    for (int id : kReplayStateReadOrder)
        if (id != kIdentityChunk) ReadStateChunk(replay, state, id);
    ReadChunk(replay, kDragAllChunk, [&](std::span<const uint8_t> b) { return windows.ReadDragAllRecords(b); });
    ReadChunk(replay, kWindowStateChunk, [&](std::span<const uint8_t> b) { return windows.ReadUIStateRecords(b); });
    ReadChunk(replay, kEmptyUiChunk, [&](std::span<const uint8_t> b) { return windows.ReadEmptyUIRecords(b); });
}

}  // namespace tal
