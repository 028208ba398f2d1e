#include "script/MainLuaMgr.h"

namespace {

CLuaMgr* g_main = nullptr;

}  // namespace

void SetMainLuaMgr(CLuaMgr* manager) { g_main = manager; }

CLuaMgr* GetMainLuaMgr() { return g_main; }
