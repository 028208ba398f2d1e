#pragma once
// What the game state reaches above itself: managers of the application
// shell, the content managers and the common windows, the world's map
// properties and the running game mode. The higher subsystems derive from it
// and install it before they call InitSession; this base reaches nothing
// above (its packets go to the program's connection, below).
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class CEffect;
class CGameActor;
class CGameObject;
class CLuaMgr;

namespace tal {

// What the replay's entry-queue chunk carries of the entry-queue manager and
// its two windows (157 and 209).
struct EntryQueueReplayState {
    bool hasSelection = false;
    int32_t selectedId = 0;
    uint8_t waiting = 0;
    std::string queueName;   // 24-byte fields of the manager
    std::string secondText;
    bool queueWindowOpen = false;
    int32_t queueWindowNumber = 0;
    bool standByWindowOpen = false;
    int32_t standByFirst = 0;
    int32_t standBySecond = 0;
    std::string standByName;
};

// A chat-command toggle as the command-list window shows it; value points
// at the toggle's variable, which outlives the game mode.
struct CmdOnOffView {
    std::string text;
    int id = 0;
    const int32_t* value = nullptr;
};

class GameStateHost {
public:
    virtual ~GameStateHost() = default;

    // Manager singletons made with the game state: false when one cannot be
    // made (an instance exists already). Nothing to make here answers true.
    virtual bool CreateUserHotkeyMgr();
    virtual bool CreateBarterMarketItemMgr();
    virtual bool CreateExpandedBarterMarketItemMgr();
    virtual void DestroyUserHotkeyMgr();
    virtual void DestroyBarterMarketItemMgrs();

    // Makes and loads the tip-box pages; false when their script cannot run.
    virtual bool CreateTipBoxPages();
    virtual void DestroyTipBoxPages();

    // Forgets the properties of every map.
    virtual void ClearMapProperties();

    virtual bool IsGameModeRunning();
    // Ends the party-mark effect on the member's actor when it carries one.
    virtual void DropPartyMark(uint32_t accountId);

    // The service type read from the start-up configuration (0: home service).
    virtual int GetServiceType();

    // The client tables' neighbours above the game state; the base loads
    // nothing and keeps nothing.
    // The server type (0 main, 1 test, 2 indoor, 3 guild) and the launcher's
    // server-kind word.
    virtual int GetServerType();
    virtual std::string GetServerKindWord();
    // The language layer's folder for a localised file name.
    virtual std::string LocalizePath(const std::string& path);
    // The forbidden-word list of the chat filter.
    virtual void LoadMannerWords(const std::string& fileName);
    // One per-map property: row = map-property key, column 0..26.
    virtual void SetMapProperty(int row, int column, int value);
    // Readers of tables the data scripts left in the main Lua state: the
    // party-recruitment maps, the navigation tables, the world-view data.
    virtual void LoadPartyBookingMapList(CLuaMgr& lua);
    // Each login empties the party booking's rows and paging.
    virtual void ResetPartyBookingList();
    // The login window forgets the merchant-store backup's title and items.
    virtual void ResetMerchantStoreBackup();
    virtual void LoadNavigationData(CLuaMgr& lua);
    virtual void LoadWorldViewData(CLuaMgr& lua);
    // Another program's top-level window by its exact title (0: none), and
    // asking such a window to close. The base finds none.
    virtual uint64_t FindOtherProgramWindow(const std::string& title);
    virtual void CloseOtherProgramWindow(uint64_t window);

    // Windows by id; a window that is not open is skipped. Message 23
    // rebuilds a window's content, 60 refreshes its values.
    virtual bool IsWindowOpen(int windowId);
    virtual void SendWindowMsg(int windowId, int message);
    // Invalidates the window and its children.
    virtual void InvalidateWindow(int windowId);
    // UIWindowMgr::DeleteWindow: closes the window of that id.
    virtual void DeleteWindow(int windowId);
    // The game mode's status display and the small window of the account.
    virtual void RefreshStatusDisplay();
    // Message 23 to the player's skill windows (and window 159), to the
    // homunculus's or to the mercenary's, each with the shared skill window.
    virtual void RedrawSkillWindows();
    virtual void RedrawHomunSkillWindows();
    virtual void RedrawMercSkillWindows();
    // Plays a wave resource at the origin, distances 250 and 40, factor 1.
    virtual void PlayWave(const std::string& name);
    // The "/mineffect" chat-command toggle.
    virtual bool IsMinEffectOn();
    // The "/effect" chat-command toggle (isEffectOn): while it is off only
    // force-rendered effects are drawn.
    virtual bool IsEffectOn();
    // The "/mable" chat-command toggle: the sprite-mable spirits are drawn.
    virtual bool IsSpriteMableOn();
    // Mode message 313: the game mode sends the slot of the bank to the
    // server; its answer.
    virtual int AnnounceShortcutSlot(int slot, int bank);
    // The shortcut bar's cool-down display drops the first entry of the
    // skill with that slot number (with onlyRunning, only while its end time
    // lies ahead).
    virtual void RemoveCooldownSlot(uint32_t skillId, int slotNumber, bool onlyRunning);
    // The id the player actor reports; 0 when no game mode runs.
    virtual uint32_t GetPlayerActorId();
    // The operator list of the start-up configuration.
    virtual bool IsAdminAccount(uint32_t accountId);
    // The current world: its actor of an account id (the player's own actor
    // is not searched), null when absent; its map-kind flag 0..3.
    virtual CGameActor* GetActorByAID(uint32_t accountId);
    virtual int32_t GetMapKindFlag(int which);
    // CMapPropertyMgr::GetProperty: null when the map or the property is missing.
    virtual const int32_t* GetMapProperty(int mapKey, int propertyKey);
    // Window 0, when open, re-applies its current layout.
    virtual void ReapplyBasicInfoLayout();
    // Skill effects: an effect-object id goes to the effect manager for the
    // source (target null when it is the source); any other id is made on
    // the source actor and may then be moved onto the target.
    virtual bool IsEffectObjectId(int effectId);
    virtual void LaunchEffectObject(int effectId, CGameActor* source, CGameActor* target);
    virtual CGameObject* LaunchActorEffect(CGameActor* actor, int effectId);
    virtual void MoveEffectToActor(CGameObject* effect, CGameActor* target);
    // The item topics' windows: message 23 with a first argument; the item
    // windows (inventory, shortcut bar, quick slots, barter market) rebuilt;
    // every open window that wants it redrawn (equipment and status).
    virtual void SendWindowMsgWithArg(int windowId, int message, int arg);
    virtual void RefreshItemWindows();
    // The equipment window, when it exists, passes message 60 to its sub-view.
    virtual void RefreshEquipSubView();
    virtual void RefreshStateWindows();
    // One chat line in a 24-bit colour with a line kind (0 plain).
    virtual void PrintChatLine(const std::string& text, uint32_t colour, int kind);
    // Message 44 (1) to the player's display object: the ammunition changed.
    virtual void NotifyAmmunitionDisplay();
    // True while a replay plays back with its storage option off.
    virtual bool IsReplayHidingStorage();

    // Guild, party and friends. The world's actor of a character id, or the
    // player's actor, takes a guild id (nothing without a game mode or world).
    virtual void SetActorGuildId(int32_t characterId, int32_t guildId);
    virtual void SetPlayerActorGuildId(int32_t guildId);
    virtual void RefreshGuildWindows();
    // Invalidates the first open one of the guild tab windows.
    virtual void InvalidateGuildTabWindow();
    // Marks the member's actor unless it carries the party mark already.
    virtual void LaunchPartyMark(uint32_t accountId);
    virtual void RebuildMiniPartyWindows();
    // Game-mode message 176: the server is asked to delete the friend.
    virtual void RequestFriendDeletion(uint32_t accountId, uint32_t characterId);
    // The player-name dictionary's name of a character id.
    virtual std::string GetPlayerName(uint32_t characterId);
    // Empties the player-name dictionary (the login mode's character-server step).
    virtual void ClearPlayerNames();
    virtual void SetEmblemVersion(int32_t guildId, int32_t version);
    // The login screen again: the guild table empties and the emblem
    // service's addresses are read anew.
    virtual void ClearGuildsAtLogin();
    // The guild manager's emblem version of a guild (0 when none is known).
    virtual int32_t GetEmblemVersion(int32_t guildId);
    // Chat-ban log: the second id of the world's actor of an id (false when
    // it is not in the world) and the name on its name card.
    virtual bool FindActorSecondId(uint32_t actorId, uint32_t& secondId);
    virtual std::string GetActorName(uint32_t actorId);
    // The class id of an actor (non-null).
    virtual int32_t GetActorJob(const CGameActor* actor);
    // An actor's kind byte and base level (non-null actor; -1 unknown).
    virtual int GetActorKind(const CGameActor* actor);
    virtual int GetActorBaseLevel(const CGameActor* actor);
    // A text message to a window (skipped when it is not open), and to the
    // window manager itself.
    virtual void SendWindowText(int windowId, int message, const std::string& text);
    virtual void SendManagerText(int message, const std::string& text);
    // One request to the server on the program's connection.
    virtual void SendPacket(const std::vector<uint8_t>& packet);

    // Options and chat commands. The sound manager's volumes, 0 to 127
    // (without one the getters answer 0); the skin manager's skin name; the
    // window manager's m_bCanSetChatMode. The target volume is the player's
    // chosen one; the current volume may be a fade's or a video's level.
    virtual int GetStreamVolume();
    virtual int GetStreamTargetVolume();
    virtual int GetEffectVolume();
    virtual void SetStreamVolume(int volume);
    virtual void SetStreamTargetVolume(int volume);
    virtual void SetEffectVolume(int volume);
    virtual void Set3DVolume(int volume);
    virtual std::string GetSkinName();
    virtual void SetSkinName(const std::string& name);
    virtual bool GetCanSetChatMode();
    virtual void SetCanSetChatMode(bool on);
    // The main window's client size, and the top-left corner of its screen
    // rectangle (false when there is no window).
    virtual void SetMainWindowClientSize(int width, int height);
    virtual bool GetMainWindowPos(int& x, int& y);
    // The game mode's toggle of monster snapping without a skill.
    virtual bool IsMonsterSnapOnNoSkill();
    // UIWindowMgr::SetChatText.
    virtual void SetChatText(const std::string& text);
    // Message 11 to the current mode: the chat text goes as a whisper to the
    // name; the game mode's count of unanswered greetings rises, to 40 at most.
    virtual void WhisperGreeting(const std::string& name);
    // Game-mode message 30: the server is asked to raise a stat.
    virtual void RequestStatUp(int statCode, int amount);

    // Replay chunks. The quest manager's saved state; its quest list emptied;
    // its state restored from saved bytes.
    virtual std::vector<uint8_t> SaveQuestState();
    virtual void ClearQuestList();
    // Back at the character list: the last character's mail lists are gone.
    virtual void ClearMailLists();
    virtual void RestoreQuestState(const std::vector<uint8_t>& bytes);
    // The entry-queue manager: an entry selected by id (no match leaves the
    // selection), the waiting flag, the queue name and the second text; the
    // stand-by window (209), when it exists, takes its name and numbers.
    virtual EntryQueueReplayState GetEntryQueueState();
    virtual void SelectEntryQueue(int32_t entryId);
    virtual void SetEntryQueueWaiting(uint8_t waiting);
    virtual void SetEntryQueueName(const std::string& name);
    virtual void SetEntryQueueSecondText(const std::string& text);
    virtual void SetStandByInfo(const std::string& name, int32_t first, int32_t second);
    // UIWindowMgr::MakeWindow.
    virtual void MakeWindow(int windowId);
    // The player object, when there is one, takes the mount value (its
    // operation 53, then message 105 for a mount, 106 for none).
    virtual void ApplyPlayerMount(int32_t value);
    // An effect on the player actor: launched and kept by it, or ended (actor
    // message 109). Nothing without a player.
    virtual void LaunchPlayerEffect(int effectId);
    virtual void EndPlayerEffect(int effectId);
    // The toggles the scripts have set, in the order they were set.
    virtual std::vector<CmdOnOffView> GetCmdOnOffList();
};

// Null uninstalls.
void SetGameStateHost(GameStateHost* host);
// The installed host, or one that reaches nothing.
GameStateHost& GetGameStateHost();

}  // namespace tal
