#pragma once
// Whether a game mode ends for the next map (its chat window and kin stay)
// or leaves the game (every window goes).
class CGameMode;

namespace tal {

void NoteMapChangeExit(const CGameMode* mode);
// True once for the mode that noted it; forgets the note.
bool TakeMapChangeExit(const CGameMode* mode);

}  // namespace tal
