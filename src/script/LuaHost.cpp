#include "script/LuaHost.h"

namespace tal {
namespace {

LuaHost g_none;
LuaHost* g_host = nullptr;

}  // namespace

int LuaHost::AddChatTab(bool, const std::string&, int, int, int, int) { return -1; }
void LuaHost::SetChatTabOption(bool, int, int, bool) {}
void LuaHost::SendModeMsg(int, int) {}
int LuaHost::GetCmdOnOffValue(const std::string&) { return -1; }
void LuaHost::SetCmdOnOff(const std::string&, int) {}
void LuaHost::AddSkill(int, int, const std::string&, int, int, int) {}
void LuaHost::AddNeedSkill(int, int, int) {}

void SetLuaHost(LuaHost* host) { g_host = host; }

LuaHost& GetLuaHost() { return g_host ? *g_host : g_none; }

}  // namespace tal
