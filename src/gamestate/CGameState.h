#pragma once
// The client's one game-state object: the account and character identity,
// the lists and tables kept across maps, and the client tables loaded at
// start-up. The one instance is reached through GetGameState(); it is made
// on first use (start-up touches it before anything else) and ends at exit,
// after the higher subsystems have uninstalled their GameStateHost.
// Main thread only.
#include "gamestate/AchievementState.h"
#include "gamestate/CInstantVar.h"
#include "gamestate/ChatBanLog.h"
#include "gamestate/ChatCommandState.h"
#include "gamestate/ChatTabState.h"
#include "gamestate/ClientTables.h"
#include "gamestate/GameStateWords.h"
#include "gamestate/HotkeyState.h"
#include "gamestate/IdentityState.h"
#include "gamestate/InventoryState.h"
#include "gamestate/InventoryWindowFlags.h"
#include "gamestate/LookState.h"
#include "gamestate/MCStoreBackupSlot.h"
#include "gamestate/StorageFlags.h"
#include "gamestate/WorldStateWords.h"
#include "gamestate/OptionState.h"
#include "gamestate/PartyState.h"
#include "gamestate/PetState.h"
#include "gamestate/ServerClockState.h"
#include "gamestate/SkillState.h"
#include "gamestate/StatusNoticeState.h"
#include "gamestate/VendingState.h"
#include "script/CCommonObject.h"

#include <atomic>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CActRes;
struct CActMotion;
class CGameActor;
class CLuaMgr;
namespace tal {
class ByteReader;
class ChunkRecordWriter;
class SkillEffectStage;
}
namespace tal {
struct CompactItemEntry;
}

class CGameState {
public:
    CGameState();
    ~CGameState();
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // Early start-up: the install path in the registry, the start clock
    // stamp and the start values.
    void InitSession();
    // Main start-up: item information, tip boxes, client tables, map
    // information, options and, for the home service, the embedded fonts.
    void Init();

    void ResetCharacterValues();
    void ClearSessionLists();
    void PreloadCommonSprites();
    void FillStateTable();
    void ClearStatusBonuses();
    void ResetStoreSearch();
    // The dungeon the memorial window showed is forgotten with the window.
    void ResetMemorialDungeon();
    void ResetFirstShortcutNames();

    // The client tables' loader; true when its last table was read.
    bool LoadClientTables();
    // Hands the item tables and the animation bank what they look up through
    // the game state; the destructor takes it back.
    void OfferLookupSources();
    void WithdrawLookupSources();
    // Makes the main Lua state on first use (and offers it to the lookups
    // below the game state) and runs the data files in it.
    void LoadLuaDataFiles();
    // Options: read through the data scripts' queries at start-up, written at
    // exit into "SaveData\\OptionInfo.lua" after the scripts' own section.
    void LoadOptions();
    void SaveOptions();
    int GetOptionValue(const char* key, int defaultValue);
    float GetOptionFloat(const char* key, float defaultValue);
    std::string GetOptionString(const char* key, const char* defaultValue);
    int GetDefaultOptionValue(const char* key, int fallback);
    // One option line appended to the file's contents.
    static void WriteOptionInt(std::string& file, const std::string& key, int value);
    static void WriteOptionFloat(std::string& file, const std::string& key, float value);
    static void WriteOptionString(std::string& file, const std::string& key, const std::string& text);

    // Chat commands: the table is built once at start-up, after the message
    // table; the parser turns a chat line into a command number and up to
    // three argument strings.
    void BuildChatCommandTable();
    int FindChatCommand(const char* word) const;
    int ParseChatCommand(const char* line, int* command, std::array<std::string, 3>& args);
    // The "/hi" greeting: a whisper to every friend.
    void GreetFriends(const char* text);
    static bool IsAsciiText(const char* text);
    static bool HasEdgeBlank(const char* text);
    static bool HasControlChar(const char* text);

    // Client text tables. Each loader empties its table first and answers
    // whether its file was read.
    bool LoadMp3NameTable();
    bool LoadIndoorRswTable();
    bool LoadViewPointTable();
    bool LoadFogTable();
    bool LoadMapNameTable();
    bool LoadBuyingStoreItemList();
    bool LoadMapPosTable();
    bool LoadExceptionMinimapTable();
    bool LoadMapObjLightTable();
    void LoadShadowFactorTable();
    void BuildWeaponHitSoundTable();
    // A running setup program is told to close, after an error box.
    void CloseSetupProgram();
    // The fixed hot keys, after the saved user keys ran.
    void ResetFixedHotKeys();
    static bool LoadIdListFile(std::vector<IdListRecord>& out, const std::string& fileName);
    // Again at the login mode's request: messages, forbidden words, XML
    // tables, map display names, item text tables.
    void ReloadMapTables();
    // Scales the world-map positions from 1280 x 1024 to the screen; the
    // caller keeps them from being scaled twice.
    bool ScaleMapPosTable(int screenWidth, int screenHeight);

    // Lookups by map name, the instance fold applied.
    const char* GetMapMusicName(const std::string& map) const;
    bool IsIndoorMap(const std::string& map) const;
    const std::vector<std::string>& GetFogParameters(const std::string& map, int* found) const;
    const std::vector<std::string>& GetViewPoint(const std::string& map, int* found) const;
    bool HasMinimap() const;
    bool IsBuyingStoreItem(int32_t itemId) const;
    // Exact name, no fold.
    uint8_t IsMapObjLightOn(const std::string& map) const;
    std::string GetMapInfoByName(const std::string& map) const;

    // Pet act numbers: -1 where the pet shows nothing.
    int GetTableValue(int hungerGrade, int intimacyGrade, int situation) const;
    int MakePetActNumber(int petJob, int situation, int hungerGrade);

    // Lua data files and service settings.
    void LoadExternalSettings();
    void LoadNavigationFiles();
    void LoadTransparentItemInfo();
    // The layer's alpha (0..255) at this moment; 255 for an id without a
    // pulsing entry.
    int GetPulseAlpha(int id) const;
    int GetPulseAlpha(int id, uint32_t now) const;
    void LoadXmlTables();
    void LoadMapInfoTableScp();
    bool LoadProhibitionLog();
    void RefreshStatusWindow();
    void ClearReservedItemCounts();

    // Inventory: merged by index, in arrival order (Inventory.cpp).
    bool AddInventoryItem(const ItemInfo& item, bool refresh);
    void UpdateInventoryItem(const ItemInfo& item, bool refresh);
    void RemoveInventoryCount(int32_t index, int32_t n);
    void ClearInventory();
    void RemoveEquipKindItems();
    void RemoveOtherKindItems();
    void ClearInventoryAndEquip();
    void ClearInventoryNewFlags();
    int GetInventoryCount() const;
    bool HasInventoryIndex(int32_t index) const;
    void GetInventoryItemByIndex(ItemInfo& out, int32_t index) const;
    void GetInventoryItemAt(ItemInfo& out, int pos) const;
    void GetInventoryItemByItemId(ItemInfo& out, int32_t itemId, bool identifiedOnly) const;
    uint16_t GetInventoryIndexByItemId(int32_t itemId) const;  // 0xFFFF when none
    std::vector<int32_t> GetInventoryIndexesByItemId(int32_t itemId, bool identifiedOnly) const;

    // Equipment and costume sets, slots 0..9; slot 15 stands for the
    // ammunition (Equipment.cpp).
    static void GetSlotsOfLocation(int32_t location, std::array<int, 3>& slots);
    static bool IsCostumeLocation(int32_t location);
    bool EquipItem(const ItemInfo& item);
    // The packet handlers know these two as SetEquipItem and FindEquipItemByIndex.
    void SetEquipSlot(int slot, const ItemInfo& item);
    void FindEquipSlotByIndex(ItemInfo& out, int32_t index, int& outSlot) const;
    void GetEquipItem(ItemInfo& out, int slot) const;
    // The record worn where the item would go; valid until the next change.
    const ItemInfo* GetEquipItemByLocation(const ItemInfo& item) const;
    void ClearEquipItems();
    void RefreshEquipWindows();
    bool SetCostumeItem(const ItemInfo& item);
    // The second slot set; SetSecondSetItem and FindSecondSetItemByIndex to the packet handlers.
    void SetCostumeSlot(int slot, const ItemInfo& item);
    void FindCostumeSlotByIndex(ItemInfo& out, int32_t index, int& outSlot) const;
    void GetCostumeEquipItem(ItemInfo& out, int slot) const;
    void ClearCostumeEquipItems();
    void SetViewedEquipItem(const ItemInfo& item);
    void GetViewedEquipItem(ItemInfo& out, int slot) const;
    void ClearViewedEquipItems();
    void SetViewedCostumeItem(const ItemInfo& item);
    void GetViewedCostumeItem(ItemInfo& out, int slot) const;
    void ClearViewedCostumeItems();
    // The server's equip and unequip confirmations; the first marks a bound
    // item in the argument.
    bool OnItemEquipped(ItemInfo& item);
    bool OnItemUnequipped(int32_t location, int32_t index);
    void SetAmmoIndex(int32_t index);
    bool IsItemEquipped(int32_t itemId) const;
    bool IsItemEquippedRefined(int32_t itemId, int32_t minRefine) const;
    bool IsIndexEquippedOrAmmo(int32_t index) const;
    bool IsEquippedInSet5Or6(int32_t index) const;

    // The fifth and sixth equipment sets, the fifth's ammunition, the item
    // worn at a location, counts of worn items and the merchant mirror list
    // (ExtraEquipSets.cpp). Slot 15 of the fifth set is its ammunition.
    ItemInfo GetEquipSet5Item(int slot) const;
    ItemInfo GetEquipSet6Item(int slot) const;
    void SetEquipSet5Item(const ItemInfo& item);
    void SetEquipSet6Item(const ItemInfo& item);
    void UnequipSet5Location(int32_t index, int32_t location);
    void UnequipSet6Location(int32_t index, int32_t location);
    void ClearEquipSet5();
    void ClearEquipSet6();
    void SetSet5AmmoIndex(int32_t index);
    ItemInfo BuildEquipItem(int32_t index, int32_t location) const;
    int CountEquipItems() const;
    int CountCostumeItems() const;
    // Indexes the inventory does not hold are skipped.
    void FillMirrorList(int count, const uint16_t* indexes);

    // Item kinds, names and images (ItemHelpers.cpp).
    static bool IsKind4To15(int32_t type);
    static bool IsKind18(int32_t type);
    static bool IsKind0To2Or18(int32_t type);
    static bool IsOtherKind3To19(int32_t type);
    static bool IsId9001To9499(int32_t itemId);
    static int32_t GetItemClassNum(int32_t itemId);
    static uint32_t GetItemNameColor(const ItemInfo& item);
    static size_t GetItemBmpPath(const std::string& idText, std::string& path, bool identified);
    static size_t MakeItemBmpPath(const std::string& resourceName, std::string& path);
    static std::string GetItemSprPath(const std::string& idText, bool identified);
    // Drops the commas (padding the end with blanks); true when only digits
    // and blanks remain.
    static bool IsDigitText(std::string& text);

    // Cart and storage, and the move-pending marks (CartStorageLists.cpp).
    bool AddCartItem(const ItemInfo& item);
    bool RemoveCartCount(const ItemInfo& item);
    void ClearCartList();
    void GetCartItemByIndex(ItemInfo& out, int32_t index) const;
    void GetCartItemAt(ItemInfo& out, int pos) const;
    int32_t GetCartCountByIndex(int32_t index) const;
    int GetCartCount() const;
    void RefreshWindowB();
    bool IsCartItemId(int32_t itemId) const;
    bool AddStorageItem(const ItemInfo& item, bool notify);
    bool RemoveStorageCount(const ItemInfo& item);
    void ClearStorageList();
    void RefreshWindowA();
    void GetStorageItemByIndex(ItemInfo& out, int32_t index) const;
    void GetStorageItemAt(ItemInfo& out, int pos) const;
    int32_t GetStorageCountByIndex(int32_t index) const;
    int GetStorageCount() const;
    void MarkInventoryItem(int32_t index);
    void MarkCartItem(int32_t index);
    void MarkStorageItem(int32_t index);
    void UnmarkInventoryItem(int32_t index);
    void UnmarkCartItem(int32_t index);
    void UnmarkStorageItem(int32_t index);

    // One NPC shop visit: goods, picks to buy, picks to sell (NpcShopLists.cpp).
    void AddShopItem(const ItemInfo& item);
    void AddShopItemById(const ItemInfo& item);
    void AppendShopItem(const ItemInfo& item);
    void AddShopItemFromInventory(const tal::CompactItemEntry& entry, bool fromInventory);
    void AddShopItemFromEntry(const tal::CompactItemEntry& entry, int32_t count, int16_t barter);
    void RemoveShopItemCountByIndex(const ItemInfo& item);
    void RemoveShopItemCountById(const ItemInfo& item);
    void RemoveShopCount(const ItemInfo& item);
    bool HasShopItemIndex(int32_t index) const;
    void GetShopItemAt(ItemInfo& out, int pos) const;
    int GetShopItemCount() const;
    // Also known as GetShopItemCountByIndex.
    int32_t GetShopCountByIndex(int32_t index) const;
    int32_t GetShopCountByItemId(int32_t itemId) const;
    uint16_t GetShopPointsByIndex(int32_t index) const;
    uint16_t GetShopPointsByItemId(int32_t itemId) const;
    void AddPurchaseItem(const ItemInfo& item);
    void AddPurchaseItemByIndex(const ItemInfo& item);
    void RemovePurchaseCount(const ItemInfo& item);
    void RemovePurchaseCountByIndex(const ItemInfo& item);
    void GetPurchaseItemAt(ItemInfo& out, int pos) const;
    void GetPurchaseItemByIdText(ItemInfo& out, const std::string& text) const;
    int GetPurchaseListCount() const;
    int32_t GetPurchaseCountByName(const std::string& text) const;
    int32_t GetPurchaseCountByIndex(int32_t index) const;
    // Totals in 64 bits: no server reads them, so they need not wrap.
    int64_t GetPurchaseTotal() const;
    int64_t GetPurchasePointsById() const;
    int64_t GetPurchasePointsByIndex() const;
    void AddSellItem(const ItemInfo& item);
    void RemoveSellCount(const ItemInfo& item);
    bool CanSellAll() const;
    void GetSellItemAt(ItemInfo& out, int pos) const;
    void GetSellItemByIndex(ItemInfo& out, int32_t index) const;
    int GetSellListCount() const;
    int32_t GetSellCountByIndex(int32_t index) const;
    void ClearShopLists();
    void ClearPurchaseList();
    // An entry of a shop that takes another currency, appended to the shop list.
    void AddParaShopItem(const ItemInfo& item);

    // Cash-shop tabs 0..10 (CashShopTabs.cpp).
    void GetCashTabItemAt(ItemInfo& out, int tab, int pos) const;
    int GetCashTabCount(int tab) const;
    void ClearCashTab(int tab);
    // Appended to the tab's list; nothing for a tab outside 0..10.
    void AddCashTabItem(int tab, const ItemInfo& item);
    void ClearAllCashTabs();
    bool AreCashTabsEmpty() const;
    bool IsInItemIdList(int32_t itemId) const;

    // Vending: viewed shop and mirror (VendingMirror.cpp), own shop and
    // purchase picks (VendingShopLists.cpp), shop set-up (ShopMakeList.cpp).
    void AddViewedVendingItem(const ItemInfo& item);
    void ClearViewedVendingList();
    void GetViewedVendingItemAt(ItemInfo& out, int pos) const;
    int GetViewedVendingCount() const;
    bool AddMirrorItem(const ItemInfo& item, int kind, int notify);
    bool RemoveVendingItem(const ItemInfo& item, int kind, int notify);
    void FillMirrorFromCart();
    void FillMirrorFromInventory();
    void FillMirrorFromInventoryPriced();
    void ClearMirrorList();
    void GetMirrorItemByIndex(ItemInfo& out, int32_t index) const;
    void GetMirrorItemAt(ItemInfo& out, int pos) const;
    int32_t GetMirrorCountByIndex(int32_t index) const;
    int GetMirrorCount() const;
    std::pair<bool, ItemInfo> FindMirrorMatch(const ItemInfo& item) const;
    void NotifyMirrorWindow(int kind);
    void AddMyVendingItem(const ItemInfo& item);
    // Both name what was sold: the entry's item id goes into the argument.
    void SellMyVendingItemByIndex(ItemInfo& item);
    void SellMyVendingItemById(ItemInfo& item);
    void ClearMyVendingList();
    void GetMyVendingItemByIndex(ItemInfo& out, int32_t index) const;
    void GetMyVendingItemByItemId(ItemInfo& out, int32_t itemId) const;
    void GetMyVendingItemAt(ItemInfo& out, int pos) const;
    int GetMyVendingCount() const;
    void AddVendingBuyItem(const ItemInfo& item);
    void RemoveVendingBuyCount(const ItemInfo& item);
    void ClearVendingBuyLists();
    void GetVendingBuyItemByIndex(ItemInfo& out, int32_t index) const;
    void GetVendingBuyItemByIdText(ItemInfo& out, const std::string& text) const;
    void GetVendingBuyItemAt(ItemInfo& out, int pos) const;
    int32_t GetVendingBuyCountByIndex(int32_t index) const;
    int32_t GetVendingBuyCountByIdText(const std::string& text) const;
    int GetVendingBuyCount() const;
    int64_t GetVendingBuyTotal() const;
    void CopyVendingBuyToPending();
    void ClearPendingPurchaseList();
    void GetPendingPurchaseItemByIndex(ItemInfo& out, int32_t index) const;
    bool AddShopMakeItem(const ItemInfo& item, bool buying, int notify);
    bool RemoveShopMakeCount(const ItemInfo& item, bool whole);
    void SetShopMakeCountAt(int pos, int32_t count);
    void SetShopMakePriceAt(int pos, int32_t price);
    void ClearShopMakeList();
    void GetShopMakeItemByIndex(ItemInfo& out, int32_t index) const;
    void GetShopMakeItemAt(ItemInfo& out, int pos) const;
    int32_t GetShopMakeCountByIndex(int32_t index) const;
    int GetShopMakeCount() const;
    void NotifyShopMakeWindow(bool buying, int arg);

    // Exchange offers, slots 0..9 (ExchangeOffer.cpp), and mail
    // attachments, slots 0..4 (MailAttachments.cpp).
    bool AddExchangeItem(const ItemInfo& item);
    void SetExchangeMoney(int32_t amount);
    // The partner's offer; AddHeldItem and SetHeldState to the trade handlers.
    void AddPartnerExchangeItem(const ItemInfo& item);
    void SetPartnerExchangeMoney(int32_t amount);
    void GetExchangeItem(ItemInfo& out, int slot) const;
    void GetPartnerExchangeItem(ItemInfo& out, int slot) const;
    // Also known as ResetExchangeOffer and ResetExchangeOffer2: the same effect.
    void ClearExchangeOffer();
    void ClearPartnerExchangeOffer();
    bool IsExchangeOfferFull() const;
    bool IsIndexInExchangeOffer(int32_t index) const;
    bool IsPartnerExchangeOfferFull() const;
    // After a cancelled or failed trade: my offered items back into the
    // inventory, my offered money back to my florin, the offer cleared.
    void ReturnPendingItems2();
    // The money that settles them has come: my offered items go back into
    // the inventory and the offer is cleared; the money stays as it came.
    void ReturnPendingItems();
    void AddReservedItem(const ItemInfo& item);
    void AddReservedItemNoMerge(const ItemInfo& item);
    void GetReservedItem(ItemInfo& out, int slot) const;
    int CountReservedItems() const;
    void ReturnReservedItems();
    // The reserved slot of that inventory index gives up to count back to the
    // inventory; the item windows and the compose window are told.
    void ReturnReservedItem(int32_t index, int32_t count);
    // The items of the mail being read, five at most.
    void AddMailItem(const ItemInfo& item);
    void ClearMailItems() { m_mailAttachments.readItems.clear(); }
    const std::vector<ItemInfo>& GetMailItems() const { return m_mailAttachments.readItems; }

    // Party list.
    void AddPartyMember(PartyMemberInfo member);
    void RemovePartyMember(const std::string& name);
    void ClearParty();
    PartyMemberInfo GetPartyMemberByAID(uint32_t accountId) const;
    PartyMemberInfo GetPartyMemberByName(const std::string& name) const;
    PartyMemberInfo GetPartyMemberAt(int position) const;
    uint32_t GetPartyMemberAIDByName(const std::string& name) const;
    int GetPartyMemberCount() const;
    int GetOnlinePartyMemberCount() const;
    bool IsPartyMember(uint32_t accountId, bool onlineOnly) const;
    void SetPartyMemberRole(uint32_t accountId, int32_t role);
    void SetPartyMemberJobLevel(uint32_t accountId, uint16_t job, uint16_t baseLevel);
    void SetPartyMemberDead(uint32_t accountId, int32_t dead);
    void SetPartyMemberStateByte(uint32_t accountId, uint8_t value);
    static uint32_t GetPartyColor(int position);
    // Message 23 to the messenger group window (34) when it is open.
    void RefreshMessengerGroupWnd();

    // Friend list.
    void AddFriend(PartyMemberInfo member);
    bool RemoveFriend(uint32_t characterId);
    void ClearFriends();
    PartyMemberInfo GetFriendAt(int position) const;
    int GetFriendCount() const;
    bool IsFriendName(const std::string& name) const;
    bool IsFriendNameCI(const std::string& name) const;
    void UpdateFriendState(uint32_t characterId, const std::string& name);
    bool SetFriendOnline(uint32_t accountId, uint32_t characterId, int32_t state);
    void RefreshCartWindow();
    void RefreshCartWindow2();
    // The cart's value and two words of its change notice.
    void SetCartValues(uint32_t value, uint16_t word1, uint16_t word2);

    // Small party window slots and their file.
    void AddKeyValue(int32_t accountId, int32_t slot);
    void SetKeyValue(int32_t accountId, int32_t slot);
    MiniPartySlot GetKeyValue(int32_t accountId) const;
    void RemoveKeyValue(int32_t accountId);
    void ClearKeyValues();
    void LoadMiniPartyInfo();
    void SaveMiniPartyInfo() const;

    // Names and ids of the guild roster's members.
    bool IsInGuildMemberList(int32_t accountId) const;
    bool IsInGuildMemberListByChar(int32_t characterId) const;
    bool IsGuildMemberName(const std::string& name) const;
    bool IsGuildMemberOrMasterName(const std::string& name) const;

    // 0 when the tested name is the listed one or looks like it, else 1.
    static int IsSimilarName(const std::string& name, const std::string& listedName);
    void SaveEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version);
    // The same for an emblem a packet brought: its file is written by a later
    // WriteQueuedEmblems, a few a frame.
    void QueueEmblemFile(const uint8_t* data, size_t length, int32_t guildId, int32_t version);
    void WriteQueuedEmblems();
    static std::string NumberToDigitCode(uint32_t number);

    // Emotion shortcut texts and the chat-ban log.
    void BuildEmotionTexts();
    int IsEmotionText(const std::string& chatText) const;
    void AppendProhibitionLog(uint32_t targetId, uint32_t banTime);
    void RemoveProhibitionEntry(uint32_t targetId, uint32_t liftedTime);
    int CountProhibitionsOfActor(uint32_t targetId);
    // Both chat-ban logs ("ProhibitionLog.gd" and ".txt") written beside the
    // client, where the binary one is read back; nothing for an empty list.
    void WriteChatBanLog() const;

    void SetKeyedOption(int id, int value, int extra) { m_instantVar.Set(id, value, extra); }
    int GetKeyedOption(int id) const { return m_instantVar.Get(id); }

    CLuaMgr* GetLuaMgr() const { return m_luaMgr.get(); }
    // Ends the Lua state and withdraws it from the program's main-state lookups.
    void CloseLuaMgr();

    // Server clock (ServerClock.cpp): milliseconds of the platform clock,
    // unsigned and wrapping.
    void SetServerTick(uint32_t tick);
    uint32_t GetServerTick() const;
    // The server tick at a clock reading already taken.
    uint32_t ServerTickAt(uint32_t now) const;
    void SyncServerTick(uint32_t tick);
    int AddPingSample(uint32_t ms);

    // Helpers of the running game (GameHelpers.cpp, StatusRefresh.cpp).
    void SetStartPos(int x, int y, int dir);
    void SetShiftState(int useFirst);
    int FindPairValue(int id) const;
    void AddPendingRequestId(int id);
    void RemovePendingRequestId(int id);
    void ClearPendingRequestIds();
    int IsInIdList(int id) const;
    void ResetSelections(int c, int b, int a);
    int GetEffectiveId() const;
    void ResetTargets();
    int IsPlayerId(uint32_t id) const;
    int IsListedIdKind7(int kind) const;
    // The current world's actor of an account id; null without a game mode.
    CGameActor* FindActor(uint32_t id) const;
    // The current map's property of that key; null when it has none.
    const int32_t* GetMapProperty7() const;
    const int32_t* GetMapProperty8() const;
    const int32_t* GetMapProperty9() const;
    const int32_t* GetMapProperty15() const;
    const int32_t* GetMapProperty16() const;
    const int32_t* GetMapProperty17() const;
    const int32_t* GetMapProperty18() const;
    const int32_t* GetMapProperty19() const;
    int32_t GetWorldMapFlag2() const;
    int32_t GetWorldMapFlag3() const;
    // The mirrored screen mode.
    static bool IsGlobalMode2();
    void RefreshWindowC();
    void RefreshMerInfoWindow();
    void RefreshBasicInfo();
    // The value that packet 0x0983 carries.
    void SetNotifiedValue(int32_t value);
    // The name with its last three characters made "rsw" when it is longer
    // than 4 characters.
    static std::string ToRswName(const std::string& mapName);
    static int& DefaultFromKind(int& value, int kind);
    static bool IsId1285To1287(int id);
    static bool IsId2039Or2464(int id);
    static bool IsId291To303(int id);
    static bool IsZeroOrFour(int value);
    static bool ReturnFalse();

    // Hot keys and shortcut slots (Hotkeys.cpp, ShortcutSlots.cpp). Lists
    // count from 0 here and from 1 in the scripts.
    HotKeyDefinition GetHotKey(int list, int index);
    int GetHotKeyListSizeDiff(int list);
    int GetHotKeySlot(int list, int index);
    static int CountSkippedHotKeySlots(int list, int count);
    void ClearSkillSlots2();
    void ClearSkillSlots();
    void ClearBar0ExtraSlots();
    void ClearShortcutSkillLevels();
    int GetShortcutSkillLevel(int slot) const;
    std::string GetShortcutItemName(int index) const;
    void SetShortcutItemName(const std::string& text, int index);
    int GetShortcutSlotIndex(int visible, int bar) const;
    // The slot setters (ShortcutSlots.cpp): slot 0..35 as seen in the bar's
    // row of bank 0 or 1, the extra slots 0 and 1 (shown as 36 and 37), a
    // slot's name and key. Each changed slot goes to the server (mode
    // message 313); the setters answer the message's result.
    int SetShortcutSlot(int kind, uint32_t id, int amount, int slot, int bank);
    int SetExtraShortcutSlot(int kind, uint32_t id, int amount, int index);
    void SetShortcutSlotName(const std::string& name, int32_t key, int slot);
    void SetShortcutSlotKey(int32_t key, int slot);
    void ClearShortcutKeys();
    void RefreshSkillSlots();
    // Slot n of bar 0 (0..37, 36 and 37 being the extra slots) or of bar 1
    // (0..35); an empty slot for any other.
    ShortcutSlot GetShortcutSlot(int bar, int n) const;
    // A bar's slots as the server's hot key list carries them (36 slots, for
    // bar 0 followed by its two extra slots); false, and nothing changed,
    // when the bytes do not hold them all.
    bool ReadShortcutBar(int bar, tal::ByteReader& reader);
    // How far set 0 or 1 is turned, 0..3 rows; 0 for any other set.
    int GetShortcutPageOffset(int set) const;
    void SetShortcutPageOffset(int set, int offset);
    // Drops the first shortcut-bar clock over the slot from the skill's
    // cool-down (the shared one, 9999, for homunculus and mercenary skills
    // without their own); with onlyRunning, only from a cool-down still
    // running. False when no clock went.
    bool RemoveBarClock(int32_t skillId, int slot, bool onlyRunning);

    // Skill lists and values (SkillLists.cpp, SkillValues.cpp,
    // SkillListPacket.cpp).
    CSkillInfo GetSkillInfo(int skillId);
    CSkillInfo GetHomunSkillInfo(int skillId) const;
    CSkillInfo GetMercenarySkillInfo(int skillId) const;
    CSkillInfo GetGuildSkillInfo(int skillId) const;
    CSkillInfo GetHomunSkillAt(int position) const;
    CSkillInfo GetMercenarySkillAt(int position) const;
    CSkillInfo GetGuildSkillAt(int position) const;
    CSkillInfo* FindSkill(int skillId);
    bool UpdateSkill(const CSkillInfo& skill, bool refresh, bool takeType);
    bool UpdateSkillRefresh(const CSkillInfo& skill, bool refresh);
    bool UpdateGuildSkill(const CSkillInfo& skill);
    bool UpdateHomunSkill(const CSkillInfo& skill, bool refresh);
    bool UpdateMercenarySkill(const CSkillInfo& skill, bool refresh);
    void RefreshSkillLevel(int skillId);
    void InitSkillValueTables();
    int GetSkillValue(int skillId) const;
    int GetHomunSkillValue(int skillId) const;
    void SetHomunSkillValue(int skillId, int value);
    int GetMercenarySkillValue(int skillId) const;
    void SetMercenarySkillValue(int skillId, int value);
    int GetAnySkillValue(int skillId) const;
    static bool IsHomunSkill(int skillId);
    static bool IsMercenarySkill(int skillId);
    static bool IsGuildSkill(int skillId);
    bool IsOwnHomun(int id) const;
    bool IsOwnMercenary(int id) const;
    bool IsCompanionId(int id) const;
    bool IsCompanionId3(int id) const;
    static bool IsId6001To6052(int job);
    static bool IsId6018To6052(int job);
    static bool IsId6001To6016Or6048To6052(int job);
    static bool IsId6048To6052(int job);
    void ClearHomunStatus();
    void ClearMercenaryStatus();
    // The player's (0x010F), homunculus's (0x0235) or mercenary's (0x029D)
    // skill list as the server sends it; empty for any other id and for a
    // list longer than the packet's 16-bit length can hold (1,771 skills).
    std::vector<uint8_t> BuildSkillListPacket(uint16_t packetId) const;
    // Packet 0x0983 that turns status icon 673 on with its value, and
    // packet 470 with a map property value (ReplayStartPackets.cpp).
    std::vector<uint8_t> BuildStatusIconPacket() const;
    static std::vector<uint8_t> BuildMapPropertyPacket(uint16_t value);
    // The value of status icon 673 (it lets window 40 open while positive).
    int32_t GetNotifiedValue() const;
    // One 37-byte entry of those packets into a listed record; false when
    // the bytes end inside it.
    static bool ReadSkillListEntry(tal::ByteReader& reader, CSkillInfo& skill);

    // Skill effect lookups (SkillEffects.cpp). Effects: -1 none; motions: -1
    // unchanged. Both tables and the chosen-level tables are made here.
    void InitSkillTables();
    int GetSkillCasterEffect(int skillId) const;
    int GetSkillTargetEffect(int skillId) const;
    int GetBeginEffectId(int skillId);
    // {effect id, motion}
    std::pair<int, int> GetSkillEffectKind(int skillId);
    std::pair<int, int> GetCastEffectKind(int skillId, int elementKind);
    // The skill handlers' PlayLuaSkillEffect.
    bool PlaySkillEffectInfo(int skillId, CGameActor* source, CGameActor* target);
    // Lua "HaveSkillEffectInfo": false when the call fails.
    bool HasSkillEffectInfo(int skillId);

    // The impact of a skill's hit or of a ground skill, shown on the stage
    // (SkillHitEffects.cpp). A hit plays the Lua skill-effect data when it
    // describes the skill (true), else the skill's built-in row (false);
    // nothing without a source or a target. The Lua parts answer false when
    // the data does not describe the skill.
    bool PlaySkillHitEffect(tal::SkillEffectStage& stage, int skillId, int level, CGameActor* source,
                            CGameActor* target);
    bool PlayLuaSkillHitEffect(tal::SkillEffectStage& stage, int skillId, int level, CGameActor* source,
                               CGameActor* target);
    bool PlayLuaGroundSkillEffect(tal::SkillEffectStage& stage, int skillId, const float position[3]);

    // Character looks: the own name and sex, the sprite words by job slot
    // and the file names made from them (LookTables.cpp, JobRules.cpp,
    // LookQueries.cpp, LookPaths.cpp, LookChange.cpp).
    void SetCharName(const char* name);
    const char* GetCharName() const;
    void SetSex(int sex);
    int GetSex();
    // Stores the own job and refreshes what shows it.
    void SetJob(int job);
    void BuildJobNameTableKR();
    std::string GetJobSprName(int slot) const;
    std::string GetSexSprName(int sex) const;
    std::string GetWeaponSprName(int item);
    std::string GetImfJobWord(int slot) const;
    std::string GetAccessoryWord(int headgear) const;
    std::string GetShieldSuffix(int kind) const;
    std::string GetPaletteJobWord(int slot) const;
    std::string GetWeaponPair(int slot) const;
    static int GetShieldViewClass(int item);
    static int GetPaletteJob(int job);
    int GetDisplayJob() const;
    static int GetVariantJob(int job);
    // Also known as IsPlayerJob: the same test.
    static bool IsPlayerJobId(int job);
    static bool IsNpcClass(int id);
    static bool IsJob4217To4221(int job);
    static bool IsJob4190To4193(int job);
    static bool IsJobGroupA(int job);
    static bool IsJobGroupB(int job);
    static bool IsJobGroupC(int job);
    static bool IsJobGroupD(int job);
    static bool IsSexLockedJob(int job, bool female);
    static bool IsSpriteNameChar(int ch);
    static int* FillPaletteKind(int* palette, int kind);
    static bool IsScaledJob(int job);
    static float GetJobSizeFactor(int job);
    static int GetDefaultHair(int job);
    static bool IsShieldKindForJob(int job, int kind);
    bool GetWeaponViewKind(int job, int motionSet, int weapon, int leftHand);
    static bool WeaponClassUsesSecondAttack(int job, int motionSet, int weaponClass);
    static bool HasModelWeaponMotion(int job, int64_t weaponClass);
    static float GetModelMotionRate(int job, int state, int weaponClass, int mode);
    // Script-backed: each answers its default when the call fails.
    int GetRealWeaponId(int item);
    std::string GetWeaponNameByClassNum(int item);
    bool IsRobeDrawnOnTop(int action, int motion, int useRidingForm);
    float GetNpcLocationRadius(int job, int useRidingForm);
    // Also GetJobAtInheritLevel: a level of the chain is a key of the same tables.
    int GetJobInheritValue(int job);
    static std::string GetCheckedItemSprPath(const std::string& name);
    std::string GetMonsterActName(int index);
    std::string GetMonsterSprName(int index);
    // The motion of b to draw while a is shown, or null; -1 from the index
    // when the frame counts do not pair up.
    static const CActMotion* GetActionFrame(CActRes* a, CActRes* b, int action, int row, uint32_t start, int* frame);
    static int ActionFrameIndex(int countA, int countB, float delayB, int row, uint32_t elapsedMs);
    // Layer file names; empty when the layer has no file.
    std::string GetBodyActName(int job, int sex, int costume, int mode);
    std::string GetBodySprName(int job, int sex, int costume, int mode);
    std::string GetBodyPalName(int job, int sex, int palette, int costume, int mode);
    std::string GetPlainBodyName(int selector, int unused, int slot, int sex, int costume);
    std::string GetHeadActName(int job, int sex, int* hair);
    std::string GetHeadSprName(int job, int sex, int* hair);
    std::string GetHeadPalName(int hair, int job, int sex, int palette);
    std::string GetOwnHeadActName();
    std::string GetOwnHeadSprName();
    std::string GetOwnHeadPalName();
    std::string GetImfName(int job, int sex, int unused);
    std::string GetAccessoryActName(int job, int sex, int hair, int headgear);
    std::string GetAccessorySprName(int job, int sex, int hair, int headgear);
    std::string GetRobeActName(int job, int sex, int robe, int useRidingForm);
    std::string GetRobeSprName(int job, int sex, int robe, int useRidingForm);
    std::string GetShieldActName(int job, int sex, int shield);
    std::string GetShieldSprName(int job, int sex, int shield);
    // The job as it is: the race folder is its own, the name table folds it.
    std::string GetWeaponActPath(int job, int sex, int weapon, int item);
    std::string GetWeaponSprPath(int job, int sex, int weapon, int item);
    std::string GetWeaponGlowActPath(int job, int sex, int weapon, int item, int glow);
    std::string GetWeaponGlowSprPath(int job, int sex, int weapon, int item, int glow);
    // The look-change notices (0x01D7, 0x00C3); other accounts are ignored.
    void ChangeOwnLook(uint16_t packetId, uint32_t accountId, int type, int32_t value, int32_t value2);
    // Job display names (JobNames.cpp); sex 0, 1, -1 (own) or 99.
    void BuildJobNameTable();
    const char* GetJobName(int job, int sex);
    // Hit sounds (HitSounds.cpp); null plays nothing.
    void BuildBodyHitSoundTable();
    const char* GetHitSoundNameByJob(int job);
    const char* GetHitSoundNameByWeapon(int item);
    static const char* GetEnemyHitSoundName(int kind);

    // Monsters and pets (MonsterTalk.cpp, PetQueries.cpp). A motion of -1
    // leaves the loop type as it was; a talk output left empty shows nothing.
    int GetMonsterAction(const std::string& monsterName, int action, int& loopType);
    // The cast effect kind and the caster's state of a skill cast; no skill
    // has its own yet, so every cast takes the defaults 16 and 8.
    void GetSkillCastMotion(int skillId, int& effectKind, int& actorState, int property, int job) const;
    void MakeMonsterTalk(int monsterJob, int situation, int skillId, std::string& out, uint32_t speakerId);
    void MakePetTalk(int petJob, int hungerGrade, int situation, std::string& out);
    // Substitute: the forms of address become those for a female owner.
    void FormatMonsterTalk(const std::string& line, std::string& out, uint32_t speakerId, bool substitute);
    static int PercentToGrade(int value);
    static int PermilleToGrade(int value);
    static const char* GetHungerText(int value);
    static const char* GetIntimacyText(int value);
    // Script-backed: each answers its default when the call fails; an empty
    // pet string means none.
    std::string GetPetAccActName(int accessoryId);
    int GetPetFood(int petJob);
    void GetPetIllustPath(int petJob, std::string& path);
    int GetPetJobByEggItem(int eggItemId);
    std::string GetPetString(int petJob);
    int IsMonsterActor(const CGameActor* actor) const;
    // Status icons (StatusQueries.cpp): the image of a status in a draw
    // group, empty when neither the scripts nor the built-in table name one.
    std::string GetEFSTImgFileName(int statusId, int group);
    int HasStatus(int statusId) const;
    int HasStatus107() const;
    int HasStatus29() const;

    // Replay chunks (ReplayStatusChunks.cpp, ReplayListChunks.cpp,
    // ReplayCompanionChunks.cpp, ReplayManagerChunks.cpp). Each writer gives one
    // whole chunk and changes nothing. Each reader answers the offset after
    // its group's end record, or the end of the bytes when the group has none
    // (every record up to there applied); -1 when the bytes are empty, hold
    // another group or are damaged (a header or a value that runs past the
    // end, also inside a list): such a chunk changes nothing. Lists are
    // appended to, never emptied first.
    std::vector<uint8_t> WriteReplayStatus() const;  // chunk 3
    int ReadReplayStatus(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayGroup2000() const;  // chunk 4
    int ReadReplayGroup2000(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayGroup3500() const;  // chunk 6
    int ReadReplayGroup3500(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplaySocial() const;  // chunk 7
    int ReadReplaySocial(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayItems() const;  // chunk 8
    int ReadReplayItems(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayCompanions() const;  // chunk 9
    int ReadReplayCompanions(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayGroup5500() const;  // chunk 10
    int ReadReplayGroup5500(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayChunk11() const;  // chunk 11: always empty
    int ReadReplayChunk11(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayGroup6500() const;  // chunk 12
    int ReadReplayGroup6500(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteReplayGroup7000() const;  // chunk 13
    int ReadReplayGroup7000(std::span<const uint8_t> bytes);
    // A list record: one nested group per entry (a ten-slot set as ten
    // entries, empty slots too). The decoders append whole nested groups and
    // stop at one of another kind; false, and nothing appended, when the
    // value is damaged. A set takes at most ten entries, slot by slot.
    static void EncodeMemberList(tal::ChunkRecordWriter& out, uint16_t key, const std::list<PartyMemberInfo>& list);
    static bool DecodeMemberList(std::span<const uint8_t> value, std::list<PartyMemberInfo>& list);
    static void EncodeItemList(tal::ChunkRecordWriter& out, uint16_t key, const ItemList& list);
    static void EncodeItemSet(tal::ChunkRecordWriter& out, uint16_t key, const TenSlotSet& set);
    static bool DecodeItemList(std::span<const uint8_t> value, ItemList& list);
    static bool DecodeItemSet(std::span<const uint8_t> value, TenSlotSet& set);

    // Player flags, job tables and small operations (PlayerFlags.cpp).
    // Keyed value 2, when set, is flushed to the server (0x0B11).
    void FlushInstantVar1();
    // The auto-feeding switches, each with its chat line, and the
    // configuration requests (0x02D8, kinds 2 and 3).
    void SetToggleFlag(bool on);
    void SetHomunAutoFeedFlag(bool on);
    // Setting 4 of the settings notice: 1 turns the homunculus feeding on,
    // any other value off (one flag both ways, so "off" never leaves it on).
    void SetSetting4(int setting) { SetHomunAutoFeedFlag(setting == 1); }
    void SendConfigFlag(uint8_t on);
    void SendHomunAutoFeedConfig(uint8_t on);
    // The base job of a mounted or costume variant; other ids unchanged.
    static int GetBaseJob(int job);
    int GetBaseLevelLimit(int job) const;
    int GetJobLevelLimit(int job) const;
    static bool IsId331Or1931(int unused1, int unused2, int id);
    bool CanTargetActor(uint32_t actorId, int classId) const;
    bool CanOfferAdoption(uint32_t actorId) const;
    // False within 5,000 ms of the last true answer.
    bool IsReactionCooldownOver();
    std::string GetCurrentMapInfo() const;
    // -1 asks about the player's own garment look.
    bool IsTopLayer(int viewId);
    void SetRankingDisplay(bool on, int kind);
    // An item caption waits for its maker's name in the same set (AddPendingMakerName).
    void AddPendingNameId(uint32_t characterId);
    void OnNameResolved(uint32_t characterId, const std::string& name);
    bool ResetReplayFlags();

    // Equipment, skill-window and script helpers (GameStateHelpers.cpp).
    bool UnequipCostumeLocation(int32_t location);
    // True before anything was saved, or when one of the ten texts changed.
    bool EmotionHotkeysChanged() const;
    void RefreshHomunSkillWindows();
    void RefreshMercenarySkillWindows();
    void RefreshSkillWindows();
    // Gives back count of the first compose slot holding the item index.
    void ReturnComposeItem(int32_t index, int32_t count);
    bool ResetHotKeys();
    // Rebuilds the skill tree tabs along the job's chain of inheritance
    // (also known as UpdateInheritJob).
    void InitSkillTreeView();
    void SetActorTimer(int32_t actorId, int32_t value);
    // Kinds 0, 1 and 2; other kinds change nothing.
    void SetPlayerLookValue(int32_t value, int kind);
    bool IsPetAccessory(int itemId);

    // Achievement states, tracking and titles (AchievementStates.cpp).
    // A state the map does not hold reads all 0.
    AchieveState GetAchievementState(int32_t id) const;
    // The achievement handlers' StoreAchievement.
    void UpdateAchievementState(const AchieveStateUpdate& update);
    // Pins or unpins; true while at least one achievement stays tracked.
    bool ToggleTrackedAchievement(int32_t id);
    bool IsTrackedAchievement(int32_t id) const;
    // Rebuilds the objective lines of a tracked achievement from its state
    // (the handlers' UpdateAchievementTracking).
    void UpdateTrackedAchievementLines(int32_t id);
    bool HasEntries() const;
    // The two latest completions; outputs stay as set when there are fewer.
    void GetTopTwoAchievements(int32_t& second, int32_t& latest) const;
    // The achievement's title reward when it is new to the titles, else -1.
    // The handlers call these two AddRecentAchievement and NoteAchievementGroup:
    // a title is the group an achievement is listed under.
    int32_t AddTitle(int32_t achievementId);
    void AddNewTitle(int32_t titleId);
    std::string GetTitleString(int32_t titleId);

    // Member groups in declaration order.
    int32_t m_mapPropertyKey = 0;
    SkillLists m_skillLists;
    SkillDelayIds m_skillDelayIds;
    ShortcutMaps m_shortcutMaps;
    ShortcutNames m_shortcutNames;
    SkillShortcutBlocks m_skillShortcuts;
    SkillValueTables m_skillValues;
    std::list<MiniPartySlot> m_miniPartySlots;
    ChatWindowMaps m_chatWindowMaps;
    ChatBanLog m_chatBanLog;
    uint32_t m_chatBanAskedSecondId = 0;  // of the character last asked about
    // The character-creation window: the sex chosen there, and whether its
    // second race may be chosen.
    int32_t m_makeCharSex = 0;
    uint8_t m_secondRaceEnabled = 0;
    // The away switch of the auto-reply to whispers; Esc on its text box
    // switches it off.
    uint8_t m_autoReplyOn = 0;
    // The away reply itself, set in the auto-reply box.
    std::string m_autoReplyText;
    // Whether the minimap panel's five buttons are usable (its chat command switches it).
    int32_t m_minimapPanelButtons = 1;
    std::string m_serverName;
    IdPairs m_idPairs;
    ServerClock m_serverClock;
    CharacterName m_charName{};
    LoginSelectionData m_loginSelection;
    LooksAndSex m_looks;
    WorldBlock m_worldBlock;
    GameModeWords m_gameModeWords;
    LookNameTables m_lookNames;
    PingAndEmotionLists m_pingAndEmotions;
    PetRecord m_pet;
    // The actor last probed with skill 93; the monster information window names it.
    uint32_t m_monsterInfoTarget = 0;
    StateTable m_petStateTable{};
    std::array<std::string, 25> m_texts;
    MarkupTrees m_markupTrees;
    IdentityState m_identity;
    // The account server's 16-byte web token of this login, passed on to the
    // web services as it came; a secret, never logged.
    const std::array<uint8_t, 16>& GetAuthToken() const { return authToken; }
    void SetAuthToken(const std::array<uint8_t, 16>& token) { authToken = token; }
    std::array<uint8_t, 16> authToken{};
    ItemLists m_itemLists;
    StorageFlags m_storageFlags;
    CashShopTabs m_cashShopTabs;
    PartyLists m_partyLists;
    TenSlotSets m_tenSlotSets;
    ExchangeMoney m_exchangeMoney;
    ClientTables m_clientTables;
    CCommonObject m_textReader;
    EffectWindowWords m_effectWindowWords;
    CompanionBlocks m_companions;
    LoginAccountWords m_loginWords;
    std::unique_ptr<CLuaMgr> m_luaMgr;
    OptionBlock m_options;
    // 1 once the browser saw the social-network link succeed; the SNS window's post needs it.
    uint8_t m_snsConnected = 0;
    std::vector<ChatCommandEntry> m_chatCommandTable;  // sorted by key
    std::vector<ChatCommandEntry> m_chatCommandList;   // in display order
    std::vector<WindowShortcut> m_windowShortcutList;
    std::vector<std::string> m_windowShortcutKeyTexts;
    StoreSearch m_storeSearch;
    Selections m_selections;
    ShopFlags m_shopFlags;
    MailAttachments m_mailAttachments;
    AchievementState m_achievements;
    ExtraTenSlotSets m_extraTenSlotSets;
    // The equipment window's check box and the player's own shop.
    struct EquipmentFlags {
        uint8_t published = 0;    // others may see the player's equipment
        uint8_t vendingOpen = 0;  // the player's vending shop is open
    } m_equipFlags;
    InventoryWindowFlags m_inventoryFlags;
    TransparentItems m_transparentItems;
    KeepAliveWords m_keepAlive;
    CInstantVar m_instantVar;
    ChatTabLists m_chatTabs;  // from the data scripts
    MCStoreBackupSlot m_mcStoreInfoBackup;
    TrailingWords m_trailingWords{};
    WorldStateWords m_worldWords;
    // Beside the groups above: the cart's counts, the shortcut slot keys and
    // key mode, the memorial dungeon, the feeding switches and the notices.
    CartLimits m_cartLimits;
    ShortcutKeys m_shortcutKeys{};
    ShortcutKeyMode m_shortcutKeyMode;
    // The window manager's key handling: the enable bytes of tab 0's hot keys
    // and the last key pressed.
    std::vector<uint8_t> m_hotKeyEnabled;
    int m_lastKey = 0;
    MemorialDungeonState m_memorialDungeon;
    AutoFeedFlags m_autoFeed;
    NoticeState m_noticeState;
    // The cooldown list, in the order the notices added them.
    std::vector<CooldownRecord> m_cooldowns;
    // The skill icons of the shortcut bar and of the quick slots, in the
    // order their windows drew them last.
    std::vector<SkillIconSlot> m_shortcutIcons;
    std::vector<SkillIconSlot> m_quickSlotIcons;
    // A server's say over sealed boxes (item type 18): below 0 they are not
    // opened from a shortcut slot.
    int32_t m_boxOpenValue = 0;
    // 1: a right press on the world uses the shortcut bar's last slot of row 0.
    uint8_t m_mouseUsesShortcut = 0;
    StatusNoticeValues m_statusNotices;
    // When "next" or the NPC menu's OK was last accepted (ms); the NPC windows
    // drop a second click within 300 ms of it.
    uint32_t m_lastNpcDialogClick = 0;

private:
    // Icon 695 shown while an ammunition index is set (with a game mode).
    void ShowAmmunitionStatus(int32_t index);
    void RefreshExtraSets();
    std::string BodySpritePath(int selector, int job, int sex, int costume, int mode);
    std::string HeadSpritePath(int selector, int job, int sex, int& hair);
    std::string AccessoryPath(int selector, int job, int sex, int hair, int headgear);
    std::string RobePath(int selector, int job, int sex, int robe, int useRidingForm);
    std::string ShieldPath(int selector, int job, int sex, int shield);
    std::string WeaponPath(int selector, int job, int sex, int weapon, int item, int glow);
    std::string MonsterSpriteName(int index, const char* form);
    const char* WeaponHitSound(int weaponClass);
    void StartEmbeddedFonts();
    void ReleaseEmbeddedFonts();

    std::array<uint32_t, 9> m_fontHandles{};
    bool m_fontsStarted = false;
};

namespace tal::detail {
// Set once the one game state is made (MakeGameState makes it, with start-up's side effects).
extern std::atomic<CGameState*> g_madeGameState;
CGameState& MakeGameState();
}  // namespace tal::detail

// Inline: every actor asks several times a tick, and once the state is made
// it is one load away.
inline CGameState& GetGameState() {
    if (CGameState* made = tal::detail::g_madeGameState.load(std::memory_order_acquire)) return *made;
    return tal::detail::MakeGameState();
}

// The view kind of a right-hand and a left-hand item drawn together (0 when
// neither is a dual weapon).
int GetDualWeaponViewKind(int rightItemId, int leftItemId);

// Below this much physical memory the client runs in its low-memory manner.
inline constexpr uint64_t kLowMemoryBytes = 163'000'000;
inline bool IsLowMemory(uint64_t totalPhysicalMemory) { return totalPhysicalMemory < kLowMemoryBytes; }
