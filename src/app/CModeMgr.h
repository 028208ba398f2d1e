#pragma once
// The mode manager. Least seam for the application shell: only the query of
// the current game mode exists yet; the mode loop fills it in.
class CGameMode;

// The current mode while it is the in-map game mode (mode type 1), else null.
CGameMode* GetGameMode();

// The mode loop records the game mode when it becomes current and null when
// it ends.
void SetGameMode(CGameMode* mode);
