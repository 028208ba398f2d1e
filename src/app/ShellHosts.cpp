#include "app/ShellHosts.h"

#include "app/CModeMgr.h"
#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "app/CSoundMgr.h"
#include "app/MainWindow.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "resource/CFile.h"
#include "resource/CResMgr.h"
#include "script/CCommonObject.h"
#include "script/UiPath.h"

namespace tal {
namespace {

std::string g_languageFolder;
ShellLuaHost g_luaHost;
ShellGameStateHost g_gameStateHost;

void OnDisconnect() { GetGameState().SetKeyedOption(5, 0, 0); }

}  // namespace

void SetLanguageFolder(const std::string& folder) { g_languageFolder = folder; }

std::string LocalizePath(const std::string& path) {
    const int service = GetClientInfo().serviceType;
    if (service == 0 || service == 2 || service == 20 || g_languageFolder.empty()) return path;
    const std::string candidate = g_languageFolder + path;
    const bool table = path.find(".txt") != std::string::npos || path.find(".xml") != std::string::npos;
    const bool exists = table ? FileExists(candidate, false) : CResMgr::GetInstance().Exists(candidate.c_str());
    return exists ? candidate : path;
}

int ShellLuaHost::AddChatTab(bool firstList, const std::string& name, int x, int y, int width, int height) {
    return GetGameState().m_chatTabs.Add(firstList, name, x, y, width, height);
}

void ShellLuaHost::SetChatTabOption(bool firstList, int key, int option, bool on) {
    GetGameState().m_chatTabs.SetOption(firstList, key, option, on);
}

void ShellLuaHost::SendModeMsg(int message, int argument) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(message, argument, 0, 0, 0);
}

int ShellLuaHost::GetCmdOnOffValue(const std::string& command) {
    const int id = GetGameState().FindChatCommand(command.c_str());
    if (id == kChatNoCommand) return -1;
    auto it = commandOptions_.find(id);
    return it == commandOptions_.end() ? -1 : (it->second & 0xFF);
}

void ShellLuaHost::SetCmdOnOff(const std::string& command, int value) {
    const int id = GetGameState().FindChatCommand(command.c_str());
    if (id != kChatNoCommand) commandOptions_[id] = value;
}

void ShellLuaHost::AddSkill(int tab, int skillId, const std::string& name, int value1, int value2, int value3) {
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = skillId;
    skill.m_name = name;
    skill.m_treePosition = value1;
    skill.m_treeValue1 = value2;
    skill.m_treeValue2 = value3;
    GetGameState().m_skillLists.playerSkills.AddTabSkill(tab, skill);
}

void ShellLuaHost::AddNeedSkill(int skillId, int neededId, int neededLevel) {
    CSkillInfo* skill = GetGameState().m_skillLists.playerSkills.FindSkill(skillId);
    if (skill && skill->m_listed) skill->m_needSkills.emplace_back(neededId, neededLevel);
}

bool ShellGameStateHost::IsGameModeRunning() { return GetGameMode() != nullptr; }
int ShellGameStateHost::GetServiceType() { return GetClientInfo().serviceType; }
int ShellGameStateHost::GetServerType() { return GetClientInfo().serverType; }
std::string ShellGameStateHost::GetServerKindWord() { return GetClientInfo().serverKindWord; }
std::string ShellGameStateHost::LocalizePath(const std::string& path) { return tal::LocalizePath(path); }
bool ShellGameStateHost::IsAdminAccount(uint32_t accountId) { return ::IsAdminAccount(accountId); }

bool ShellGameStateHost::GetMainWindowPos(int& x, int& y) {
    platform::Window* window = GetMainWindow();
    return window && window->Position(x, y);
}

int ShellGameStateHost::GetStreamVolume() { return CSoundMgr::GetInstance() ? CSoundMgr::GetInstance()->GetStreamVolume() : 0; }
int ShellGameStateHost::GetEffectVolume() { return CSoundMgr::GetInstance() ? CSoundMgr::GetInstance()->GetEffectVolume() : 0; }
void ShellGameStateHost::SetStreamVolume(int volume) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->SetStreamVolume(volume);
}
void ShellGameStateHost::SetStreamTargetVolume(int volume) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->SetStreamTargetVolume(volume);
}
void ShellGameStateHost::SetEffectVolume(int volume) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->SetEffectVolume(volume);
}
void ShellGameStateHost::Set3DVolume(int volume) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->Set3DVolume(volume);
}
void ShellGameStateHost::PlayWave(const std::string& name) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(name.c_str(), 0, 0, 0, 250, 40, 1.0f);
}

void InstallShellHosts() {
    SetLuaHost(&g_luaHost);
    SetGameStateHost(&g_gameStateHost);
    CCommonObject::SetPathLocalizer(tal::LocalizePath);
    UiPathSources sources;
    sources.localizePath = tal::LocalizePath;
    sources.serviceType = GetClientInfo().serviceType;
    SetUiPathSources(std::move(sources));
    CConnection::SetDisconnectHook(OnDisconnect);
}

void UninstallShellHosts() {
    CConnection::SetDisconnectHook(nullptr);
    SetUiPathSources({});
    CCommonObject::SetPathLocalizer(nullptr);
    SetGameStateHost(nullptr);
    SetLuaHost(nullptr);
}

}  // namespace tal
