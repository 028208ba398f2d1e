#pragma once
// The main Lua state as the lookups below the game state reach it: the game
// state installs its state here when it makes it and null when it closes it.
// Lookups made while none is installed answer their defaults.
class CLuaMgr;

void SetMainLuaMgr(CLuaMgr* manager);
CLuaMgr* GetMainLuaMgr();
