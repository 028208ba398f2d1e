#pragma once
// The opening chunks of a replay that the game state and the window manager
// own: written when a recording starts, read back when one plays (the
// identity chunk when the login mode starts the replay, the rest at the game
// mode's set-up). A damaged chunk is refused whole and logged; a chunk the
// file lacks leaves the state as it is.
class CGameState;
class CReplayMgr;
class UIWindowMgr;

namespace tal {

// Chunks 3, 4, 6 .. 13 from the game state, then 19, 18, 20 from the
// window manager, each appended in that order.
void WriteReplaySnapshot(CReplayMgr& replay, const CGameState& state, const UIWindowMgr& windows);

// Chunk 3: identity, levels, status values, looks.
void ReadReplayIdentity(const CReplayMgr& replay, CGameState& state);

// The game state's other chunks in their reading order, then 19, 18, 20.
void ReadReplaySetUp(const CReplayMgr& replay, CGameState& state, UIWindowMgr& windows);

}  // namespace tal
