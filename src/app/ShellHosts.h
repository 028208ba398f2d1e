#pragma once
// The application shell's side of the seams the lower layers own: the Lua
// bridge to the game state, the game state's host, the one path localiser
// and the disconnect hook. Installed once at start-up.
#include "gamestate/GameStateHost.h"
#include "script/LuaHost.h"

#include <string>

namespace tal {

// The language's folder for localised files: the whole path for service
// types 0, 2 and 20; otherwise the language folder's copy when it exists.
std::string LocalizePath(const std::string& path);
// The language folder ("english\" and the like); the user's language picks
// it at start-up.
void SetLanguageFolder(const std::string& folder);

// The user's language as a primary language id, from the locale's name
// ("de_DE.UTF-8" gives 7): 7, 16, 22, 31 or 9 (English for every other).
int UserLanguageOfLocale(const char* locale);
std::string LanguageFolderOf(int userLanguage);
// The character set of a language id, as text drawing switches to it.
int CharsetOfLanguage(int languageId);
// Multi-language mode's tag: "|" and the user language's character set in hex.
std::string CharsetTag(int userLanguage);

class ShellLuaHost : public LuaHost {
public:
    int AddChatTab(bool firstList, const std::string& name, int x, int y, int width, int height) override;
    void SetChatTabOption(bool firstList, int key, int option, bool on) override;
    void SendModeMsg(int message, int argument) override;
    void AddSkill(int tab, int skillId, const std::string& name, int value1, int value2, int value3) override;
    void AddNeedSkill(int skillId, int neededId, int neededLevel) override;
};

class ShellGameStateHost : public GameStateHost {
public:
    bool IsGameModeRunning() override;
    int GetServiceType() override;
    int GetServerType() override;
    std::string GetServerKindWord() override;
    std::string LocalizePath(const std::string& path) override;
    bool IsAdminAccount(uint32_t accountId) override;
    bool GetMainWindowPos(int& x, int& y) override;
    int GetStreamVolume() override;
    int GetStreamTargetVolume() override;
    int GetEffectVolume() override;
    void SetStreamVolume(int volume) override;
    void SetStreamTargetVolume(int volume) override;
    void SetEffectVolume(int volume) override;
    void Set3DVolume(int volume) override;
    void PlayWave(const std::string& name) override;
    void SetSkinName(const std::string& name) override;
    bool CreateUserHotkeyMgr() override;
    void DestroyUserHotkeyMgr() override;
    // This client has no tip-box windows yet, so there are no pages to load
    // and start-up must not report a failure for them.
    bool CreateTipBoxPages() override;
    void DestroyTipBoxPages() override;
    // Mode message 313 to the game mode, which sends the slot to the server.
    int AnnounceShortcutSlot(int slot, int bank) override;
    void RemoveCooldownSlot(uint32_t skillId, int slotNumber, bool onlyRunning) override;
};

// Hosts that extend the two above with what the game mode serves; from the
// next InstallShellHosts on they are installed in their place (null: the
// shell's own). The game mode gives them at start-up.
void SetHostExtensions(ShellLuaHost* luaHost, ShellGameStateHost* gameStateHost);

// Installs the hosts above, the path localiser of the table readers and the
// interface-path resolver, and the connection's disconnect hook.
void InstallShellHosts();
void UninstallShellHosts();

}  // namespace tal
