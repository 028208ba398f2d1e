#pragma once
// The one game state if something has made it, else null; never makes it
// (GetGameState makes it on first use, with start-up's side effects).
class CGameState;

CGameState* MadeGameState();
