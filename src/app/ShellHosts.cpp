/*
 * Connects the lower layers to the shell. InstallShellHosts gives the Lua bridge, the game state,
 * the path readers and the connection their hosts and callbacks, which mostly forward to the mode
 * manager, the sound manager, the client info or the game state; UninstallShellHosts takes them
 * away again. The locale chosen during installation decides the language folder that LocalizePath
 * puts in front of paths, and the character-set tag for messages. The client info must be loaded
 * before installation, because its service type is copied then.
 */
#include "app/ShellHosts.h"

#include "app/ShellHost.h"

#include "app/CUserHotkeyMgr.h"

#include "app/CModeMgr.h"
#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "app/CSoundMgr.h"
#include "app/MainWindow.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "resource/CFile.h"
#include "resource/CResMgr.h"

#include <cstdio>
#include <cstdlib>
#include "script/CCommonObject.h"
#include "script/CTipBoxMgr.h"
#include "script/MsgStr.h"
#include "script/UiPath.h"

namespace tal {
namespace {

// Empty means that paths are not localised. A folder set here must end in a backslash, because
// LocalizePath joins it to the path without adding a separator.
std::string g_languageFolder;
ShellLuaHost g_luaHost;
ShellGameStateHost g_gameStateHost;
// Null means that InstallShellHosts uses the shell's own object above. The pointers are not owned.
ShellLuaHost* g_luaExtension = nullptr;
ShellGameStateHost* g_gameStateExtension = nullptr;

void OnDisconnect() { GetGameState().SetKeyedOption(5, 0, 0); }

}  // namespace

void SetLanguageFolder(const std::string& folder) { g_languageFolder = folder; }

// Compares just the first two characters, in lower case, so "pt_BR" and "pt_PT" both give 22. A
// null, empty or unlisted name such as "C" gives 9.
int UserLanguageOfLocale(const char* locale) {
    const std::string name = locale ? std::string(locale).substr(0, 2) : std::string();
    if (name == "de") return 7;
    if (name == "it") return 16;
    if (name == "pt") return 22;
    if (name == "tr") return 31;
    return 9;
}

std::string LanguageFolderOf(int userLanguage) {
    switch (userLanguage) {
    case 7: return "german\\";
    case 16: return "italian\\";
    case 22: return "portuguese\\";
    case 31: return "turkish\\";
    default: return "english\\";
    }
}

int CharsetOfLanguage(int languageId) {
    // A language id keeps the primary language in its low ten bits and the sublanguage above them:
    // 2052 (0x0804) splits into primary 4 and sub 2.
    const int primary = languageId & 0x3FF, sub = languageId >> 10;
    switch (primary) {
    case 1: return 178;
    case 2: case 25: case 34: case 35: return 204;
    // Chinese is the one language here whose sublanguage matters: 1028 (sub 1) gives 136, 2052
    // (sub 2) gives 134, and a bare 4 gives 0.
    case 4: return sub == 1 ? 136 : sub == 2 ? 134 : 0;
    case 8: return 161;
    case 5: case 14: case 21: case 24: case 26: case 27: case 36: case 47: return 238;
    case 13: return 177;
    case 17: return 128;
    case 18: return 129;
    case 30: return 222;
    case 31: return 162;
    case 37: case 38: case 39: return 186;
    case 42: return 163;
    default: return 0;
    }
}

// For example 31 gives character set 162 and so "|a2", while 7 falls to the default 0 and gives
// "|00". The two-digit padding keeps the tag three characters long for every set CharsetOfLanguage
// answers.
std::string CharsetTag(int userLanguage) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "|%02x", CharsetOfLanguage(userLanguage));
    return tag;
}

// The copy is looked for on each call, so a language folder may be incomplete: a file without a
// copy there keeps its original path.
std::string LocalizePath(const std::string& path) {
    const int service = GetClientInfo().serviceType;
    if (service == 0 || service == 2 || service == 20 || g_languageFolder.empty()) return path;
    const std::string candidate = g_languageFolder + path;
    // Text and XML tables are looked up as files, everything else through the resource manager.
    // The test is case-sensitive and matches anywhere in the path.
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
    // Between modes there is no receiver, and the message is dropped.
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(message, argument, 0, 0, 0);
}

void ShellLuaHost::AddSkill(int tab, int skillId, const std::string& name, int value1, int value2, int value3) {
    CSkillInfo skill;
    // Runs before the assignments below, so that the script's values win over whatever it sets.
    skill.InitLevelOne();
    skill.m_id = skillId;
    skill.m_name = name;
    skill.m_treePosition = value1;
    skill.m_treeValue1 = value2;
    skill.m_treeValue2 = value3;
    GetGameState().m_skillLists.playerSkills.AddTreeSkill(tab, skill);
}

void ShellLuaHost::AddNeedSkill(int skillId, int neededId, int neededLevel) {
    CSkillInfo* skill = GetGameState().m_skillLists.playerSkills.FindSkill(skillId);
    // The skill must already be present and listed, otherwise the requirement is dropped without
    // notice. Repeated calls append again; nothing here looks for duplicates.
    if (skill && skill->m_listed) skill->m_needSkills.emplace_back(neededId, neededLevel);
}

bool ShellGameStateHost::IsGameModeRunning() { return GetGameMode() != nullptr; }
int ShellGameStateHost::GetServiceType() { return GetClientInfo().serviceType; }
int ShellGameStateHost::GetServerType() { return GetClientInfo().serverType; }
std::string ShellGameStateHost::GetServerKindWord() { return GetClientInfo().serverKindWord; }
bool ShellGameStateHost::CreateUserHotkeyMgr() { return CUserHotkeyMgr::CreateInstance(); }
void ShellGameStateHost::DestroyUserHotkeyMgr() { CUserHotkeyMgr::DestroyInstance(); }
bool ShellGameStateHost::CreateTipBoxPages() {
    CTipBoxMgr::CreateInstance();
    CTipBoxMgr* tips = CTipBoxMgr::GetInstance();
    return tips && tips->Load();
}
void ShellGameStateHost::DestroyTipBoxPages() { CTipBoxMgr::DestroyInstance(); }

int ShellGameStateHost::AnnounceShortcutSlot(int slot, int bank) {
    // While the game mode runs it is the current mode.
    CMode* mode = GetGameMode() ? GetModeMgr().GetCurMode() : nullptr;
    // The answer is the game mode's own, or 0 when it is not running.
    return mode ? mode->SendMsg(313, slot, bank, 0, 0) : 0;
}

void ShellGameStateHost::RemoveCooldownSlot(uint32_t skillId, int slotNumber, bool onlyRunning) {
    GetGameState().RemoveBarClock(static_cast<int32_t>(skillId), slotNumber, onlyRunning);
}

// The tal:: qualifier is needed: the bare name would find this member first and call itself
// without end. The :: in IsAdminAccount below is there for the same reason.
std::string ShellGameStateHost::LocalizePath(const std::string& path) { return tal::LocalizePath(path); }
bool ShellGameStateHost::IsAdminAccount(uint32_t accountId) { return ::IsAdminAccount(accountId); }

// On false with no window, x and y are left untouched, so callers must check the answer before
// using them.
bool ShellGameStateHost::GetMainWindowPos(int& x, int& y) {
    platform::Window* window = GetMainWindow();
    return window && window->Position(x, y);
}

// WinMain installs the hosts before InitSoundMgr and removes them after the sound manager is
// destroyed, so the sound calls here allow for its absence: the getters answer 0 and the setters
// do nothing.
int ShellGameStateHost::GetStreamVolume() { return CSoundMgr::GetInstance() ? CSoundMgr::GetInstance()->GetStreamVolume() : 0; }
int ShellGameStateHost::GetStreamTargetVolume() {
    return CSoundMgr::GetInstance() ? CSoundMgr::GetInstance()->GetStreamTargetVolume() : 0;
}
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

void ShellGameStateHost::SetSkinName(const std::string& name) { tal::GetShellHost().SetChosenSkin(name); }

// Only the pointers are kept, so both objects must outlive their installation. Calling this after
// InstallShellHosts changes nothing until the next installation.
void SetHostExtensions(ShellLuaHost* luaHost, ShellGameStateHost* gameStateHost) {
    g_luaExtension = luaHost;
    g_gameStateExtension = gameStateHost;
}

void InstallShellHosts() {
    SetLuaHost(g_luaExtension ? g_luaExtension : &g_luaHost);
    SetGameStateHost(g_gameStateExtension ? g_gameStateExtension : &g_gameStateHost);
    CCommonObject::SetPathLocalizer(tal::LocalizePath);
    UiPathSources sources;
    sources.localizePath = tal::LocalizePath;
    // Skins dress the game's windows, not the login screens.
    sources.skinFolder = [] {
        // Asked again on each call, so the skin folder follows mode changes without a new
        // installation.
        return GetModeMgr().GetCurrentType() == 1 ? tal::GetShellHost().SkinPictureFolder() : std::string();
    };
    sources.serviceType = GetClientInfo().serviceType;
    SetUiPathSources(std::move(sources));
    CConnection::SetDisconnectHook(OnDisconnect);
    // The usual POSIX precedence, with an empty variable counted as unset: LC_ALL="" and
    // LANG="de_DE.UTF-8" (LC_MESSAGES unset) give language 7 and the folder "german\".
    const char* locale = std::getenv("LC_ALL");
    if (!locale || !*locale) locale = std::getenv("LC_MESSAGES");
    if (!locale || !*locale) locale = std::getenv("LANG");
    const int userLanguage = UserLanguageOfLocale(locale);
    SetLanguageFolder(LanguageFolderOf(userLanguage));
    // The callback outlives this function, hence the capture by value. Outside multi-language mode
    // the source is cleared, so none remains from an earlier installation.
    if (GetClientInfo().multiLanguageMode)
        SetMsgCharsetTagSource([userLanguage] { return CharsetTag(userLanguage); },
                               GetClientInfo().serviceType == 19);
    else
        SetMsgCharsetTagSource(nullptr);
}

// Undoes the installation in reverse order. The extension pointers stay, so a later
// InstallShellHosts would use them again.
void UninstallShellHosts() {
    SetMsgCharsetTagSource(nullptr);
    SetLanguageFolder("");
    CConnection::SetDisconnectHook(nullptr);
    SetUiPathSources({});
    CCommonObject::SetPathLocalizer(nullptr);
    SetGameStateHost(nullptr);
    SetLuaHost(nullptr);
}

}  // namespace tal
