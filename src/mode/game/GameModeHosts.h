#pragma once
// The game mode's part of the script and game-state hosts: the chat-command
// toggles, the greeting's whispers, the status display and the requests the
// game state hands up. They extend the shell's hosts, which install them.
// Main thread only.
#include "3dlib/ScreenQuads.h"
#include "app/ShellHosts.h"

#include <cstdint>

namespace tal {

class GameModeLuaHost : public ShellLuaHost {
public:
    int GetCmdOnOffValue(const std::string& command) override;
    void SetCmdOnOff(const std::string& command, int value) override;
};

class GameModeStateHost : public ShellGameStateHost {
public:
    bool IsMinEffectOn() override;
    bool IsEffectOn() override;
    bool IsSpriteMableOn() override;
    std::vector<CmdOnOffView> GetCmdOnOffList() override;
    bool IsMonsterSnapOnNoSkill() override;
    void RefreshStatusDisplay() override;
    void ReapplyBasicInfoLayout() override;
    void SetChatText(const std::string& text) override;
    void WhisperGreeting(const std::string& name) override;
    void RequestStatUp(int statCode, int amount) override;
    void RequestFriendDeletion(uint32_t accountId, uint32_t characterId) override;
    std::string GetActorName(uint32_t actorId) override;
    // The player-name dictionary's name of a character id.
    std::string GetPlayerName(uint32_t characterId) override;
    void ClearPlayerNames() override;
    void ClearGuildsAtLogin() override;

    // The current world and its actors (GameModeHostsWorld.cpp); without a
    // game mode or a world they find nothing and change nothing.
    uint32_t GetPlayerActorId() override;
    CGameActor* GetActorByAID(uint32_t accountId) override;
    int32_t GetMapKindFlag(int which) override;
    bool FindActorSecondId(uint32_t actorId, uint32_t& secondId) override;
    int32_t GetActorJob(const CGameActor* actor) override;
    int GetActorKind(const CGameActor* actor) override;
    int GetActorBaseLevel(const CGameActor* actor) override;
    void SetActorGuildId(int32_t characterId, int32_t guildId) override;
    void SetPlayerActorGuildId(int32_t guildId) override;
    void LaunchPartyMark(uint32_t accountId) override;
    void DropPartyMark(uint32_t accountId) override;
    void ApplyPlayerMount(int32_t value) override;
    void LaunchPlayerEffect(int effectId) override;
    void EndPlayerEffect(int effectId) override;
    void NotifyAmmunitionDisplay() override;
    bool IsEffectObjectId(int effectId) override;
    void LaunchEffectObject(int effectId, CGameActor* source, CGameActor* target) override;
    CGameObject* LaunchActorEffect(CGameActor* actor, int effectId) override;
    void MoveEffectToActor(CGameObject* effect, CGameActor* target) override;
    void SetEmblemVersion(int32_t guildId, int32_t version) override;
    int32_t GetEmblemVersion(int32_t guildId) override;
    // The entry-queue manager and its stand-by window (GameModeHostsEntryQueue.cpp).
    EntryQueueReplayState GetEntryQueueState() override;
    void SelectEntryQueue(int32_t entryId) override;
    void SetEntryQueueWaiting(uint8_t waiting) override;
    void SetEntryQueueName(const std::string& name) override;
    void SetEntryQueueSecondText(const std::string& text) override;
    void SetStandByInfo(const std::string& name, int32_t first, int32_t second) override;

    // The window manager (GameModeHostsWindows.cpp).
    bool IsWindowOpen(int windowId) override;
    void SendWindowMsg(int windowId, int message) override;
    void SendWindowMsgWithArg(int windowId, int message, int arg) override;
    void SendWindowText(int windowId, int message, const std::string& text) override;
    void SendManagerText(int message, const std::string& text) override;
    void InvalidateWindow(int windowId) override;
    void DeleteWindow(int windowId) override;
    void MakeWindow(int windowId) override;
    void RedrawSkillWindows() override;
    void RefreshItemWindows() override;
    void RefreshStateWindows() override;
    void RefreshGuildWindows() override;
    void InvalidateGuildTabWindow() override;
    void RebuildMiniPartyWindows() override;
    void PrintChatLine(const std::string& text, uint32_t colour, int kind) override;
    bool GetCanSetChatMode() override;
    void SetCanSetChatMode(bool on) override;
    std::string GetSkinName() override;
    void LoadMannerWords(const std::string& fileName) override;

    // The navigation tables from the scripts just loaded
    // (GameModeHostsNavigation.cpp).
    void LoadNavigationData(CLuaMgr& lua) override;
    // The world view's worlds and style (GameModeHostsNavigation.cpp).
    void LoadWorldViewData(CLuaMgr& lua) override;
    // The party booking's regions and maps (GameModeHostsBooking.cpp).
    void LoadPartyBookingMapList(CLuaMgr& lua) override;
    void ResetPartyBookingList() override;
    // GameModeHostsStoreBackup.cpp.
    void ResetMerchantStoreBackup() override;
    // The ongoing quests' replay record and reset (GameModeHostsQuest.cpp).
    std::vector<uint8_t> SaveQuestState() override;
    void ClearQuestList() override;
    void ClearMailLists() override;
    void RestoreQuestState(const std::vector<uint8_t>& bytes) override;
    // The two barter-market managers (GameModeHostsBarter.cpp).
    bool CreateBarterMarketItemMgr() override;
    bool CreateExpandedBarterMarketItemMgr() override;
    void DestroyBarterMarketItemMgrs() override;
    // The companion skill lists rebuild (GameModeHostsBarter.cpp).
    void RedrawHomunSkillWindows() override;
    void RedrawMercSkillWindows() override;
};

// The ground grid's camera and ground: the game mode's view and the
// attribute grid of its world.
class GameModeGroundGrid : public GroundGridSource {
public:
    const Matrix* ViewMatrix() const override;
    bool GroundHeight(float x, float z, float& height) const override;
};

// The texture cache's size of a ".bik" texture: the frame size of that
// movie among the current game mode's world's videos, opened on first use.
bool GameModeVideoSize(const char* name, uint32_t& width, uint32_t& height);

}  // namespace tal
