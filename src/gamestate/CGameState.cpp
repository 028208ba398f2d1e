/*
 * Makes the one game-state object, gives its members their start values and takes it down again.
 * The first GetGameState call leads to MakeGameState, whose constructor run creates the managers
 * the state relies on; InitSession then sets plain start values, and Init loads item information,
 * client tables and options. InitSession closes any Lua state and resets whole groups, so it
 * belongs before Init. The smaller reset methods put single groups back for a new character or
 * session. A step that fails during start-up is at most reported in a box, and the start-up
 * carries on.
 */
#include "gamestate/CGameState.h"

#include "3dlib/ScreenOverlays.h"
#include "foundation/UserNotice.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/MadeGameState.h"
#include "gamestate/StartClockStamp.h"
#include "platform/Clock.h"
#include "platform/CrashHandler.h"
#include "platform/LocalTime.h"
#include "platform/MessageBox.h"
#include "platform/SystemMemory.h"
#include "resource/CRes.h"
#include "resource/CResMgr.h"
#include "resource/RegistryKey.h"
#include "resource/SpriteHalving.h"
#include "script/CAchievementMgr.h"
#include "script/CCheckAttendanceMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/CLuaMgr.h"
#include "script/CMapInfoMgr.h"
#include "script/CPetEvolutionMgr.h"
#include "script/CPrivateAirplaneMgr.h"
#include "script/MainLuaMgr.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kInstallKey = "Software\\Vestmar\\TalvenorOnline";
constexpr const char* kInstallValue = "TalPath";

// Only tells the user: callers go on after the box, so whatever failed is simply absent from then
// on.
void StartupError(const char* text) { tal::NoticeBox("Error", text, tal::platform::MB_OK); }

// The folder of the running program, with its closing separator.
std::string ProgramFolder() {
    tal::platform::ExecutableInfo info;
    tal::platform::GetExecutableInfo(info);
    std::string path = info.path;
    size_t slash = path.rfind('/');
    // Cuts just after the last slash: "/opt/game/client" has it at 9, so the first 10 characters,
    // "/opt/game/", are kept. A path without a slash gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes a reference that nothing here gives back, so the resource stays counted as in use after
// the call.
void HoldSprite(const char* name) {
    // A sprite that cannot be loaded is simply not held.
    if (CRes* res = CResMgr::GetInstance().Get(name)) res->AddRef();
}

}  // namespace

namespace tal::detail {

// Null until the constructor has finished. The release store pairs with the acquire loads in
// GetGameState and MadeGameState, so a reader that sees the pointer also sees the finished object.
std::atomic<CGameState*> g_madeGameState{nullptr};

// The slow path of GetGameState, kept out of line so that the inlined part stays one load and a
// branch. The pointer is published only after construction, so the constructor and whatever it
// calls must not use GetGameState: that would enter the initialisation of the same static again.
[[gnu::noinline]] CGameState& MakeGameState() {
    static CGameState state;
    // The renderer's team score board reads the one game state's flag.
    static const bool flagSourceSet = (SetWorldMapFlag3Source([] { return GetGameState().GetWorldMapFlag3(); }),
                                       g_madeGameState.store(&state, std::memory_order_release), true);
    (void)flagSourceSet;
    return state;
}

}  // namespace tal::detail

// Unlike GetGameState this never makes the state, so callers must expect null early in start-up.
CGameState* MadeGameState() { return tal::detail::g_madeGameState.load(std::memory_order_acquire); }

CGameState::CGameState() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!host.CreateUserHotkeyMgr()) StartupError("CUserHotkeyMgr::CreateInstance()");
    if (!host.CreateBarterMarketItemMgr()) StartupError("InstanceCBarterMarketItemMgr::CreateInstance()");
    if (!host.CreateExpandedBarterMarketItemMgr()) StartupError("InstanceCBarterMarketItem2Mgr::CreateInstance()");
    if (!CPetEvolutionMgr::CreateInstance()) StartupError("CPetEvolutionMgr file Init");
    if (!CAchievementMgr::CreateInstance()) StartupError("CAchievementMgr file init");

    // These three report nothing when they cannot be made.
    CPrivateAirplaneMgr::CreateInstance();
    CCheckAttendanceMgr::CreateInstance();
    CMapInfoMgr::CreateInstance();
    m_instantVar.Clear();
}

CGameState::~CGameState() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    host.DestroyUserHotkeyMgr();
    host.DestroyBarterMarketItemMgrs();

    m_chatBanLog.clear();
    // Must come before the item manager and the members go, because the item tables and the
    // animation bank look things up through this object until it is withdrawn.
    WithdrawLookupSources();
    CloseLuaMgr();
    // Clearing alone may keep the storage, so the shrink asks for it to be given back as well.
    m_clientTables.worldMapPosTables.clear();
    m_clientTables.worldMapPosTables.shrink_to_fit();
    ReleaseEmbeddedFonts();

    CItemInfoMgr::DestroyInstance();
    CPetEvolutionMgr::DestroyInstance();
    CAchievementMgr::DestroyInstance();
    m_transparentItems.items.clear();
    m_transparentItems.words = {};
    CPrivateAirplaneMgr::DestroyInstance();
    CCheckAttendanceMgr::DestroyInstance();
    host.DestroyTipBoxPages();

    m_mcStoreInfoBackup.reset();
    m_instantVar.Clear();
}

void CGameState::InitSession() {
    RegistryKey key;
    // Best effort: without the key, start-up goes on silently. The value is written anew on each
    // call, so it follows a program folder that has moved.
    if (key.Create(tal::platform::HKEY_CURRENT_USER, kInstallKey)) {
        std::string folder = ProgramFolder();
        key.SetValue(kInstallValue, tal::platform::REG_SZ, folder.data(), static_cast<uint32_t>(folder.size()));
    }

    // Read once, so that the notice state, the clock stamp, the effect window words and the
    // achievement words all start from the same moment.
    const uint32_t timer = tal::platform::TimeGetTime();
    m_noticeState.reactionTime = timer;
    // Replaces the whole group, so the stamp and m_identity.word have to be set after this line.
    m_identity = IdentityState{};
    m_identity.startClockStamp =
        tal::MakeStartClockStamp(tal::UtcFieldsFromMs(tal::platform::TimeNowMs()), timer);

    m_mapPropertyKey = 0;
    m_shortcutMaps.word = 0;
    m_shortcutMaps.optionWord = 1;
    m_shortcutMaps.nameRow = 0;
    m_skillShortcuts.bar1Page = 0;
    m_skillShortcuts.bar0Page = 0;
    m_serverClock = ServerClock{};
    m_worldBlock = WorldBlock{};

    m_pet = PetRecord{};
    m_pet.id = -1;
    m_pet.classId = -1;
    m_pet.level = 1;
    m_pet.hunger = 100;
    m_pet.word = 100;
    m_pet.intimacy = 100;
    m_pet.itemIndex = -1;
    m_pet.previousHunger = 100;

    m_identity.word = -1;

    m_effectWindowWords.lowMemory = 0;
    m_effectWindowWords.partyWord = 0;
    for (std::string& text : m_effectWindowWords.texts) text.clear();
    m_effectWindowWords.partyName.clear();
    // Thirteen words, the timer at index 8. The cast is needed because braces refuse a narrowing
    // conversion; a reading above 2,147,483,647 is stored as a negative number.
    // ResetCharacterValues writes the same list with a newer time, so change both together.
    m_effectWindowWords.words = {1, 0, 0, 0, 0, 0, 1, 1, static_cast<int32_t>(timer), 0, 1, 0, -1};

    m_companions.homun = HomunculusBlock{};
    const int32_t homun[] = {-1, 1, 0, 999999, 0, 999999, 100, 0, 999999, 100, 100, 0};
    // Lays the twelve values down one after another from kClassId: -1 lands on kClassId itself, 1
    // on the next index, and so on. Their order must match the block's index constants, and the
    // copy does not check that the block has room.
    std::copy(std::begin(homun), std::end(homun), m_companions.homun.values.begin() + HomunculusBlock::kClassId);
    m_companions.merc = MercenaryBlock{};
    m_companions.merc.id = -1;
    const int32_t merc[] = {0, 999999, -1, 1, 0, 999999};
    // The same scheme with six values from kHp, so the -1 lands on kHp + 2.
    std::copy(std::begin(merc), std::end(merc), m_companions.merc.values.begin() + MercenaryBlock::kHp);

    m_loginWords = LoginAccountWords{};
    m_loginWords.words = {0, -1, -1, 0};
    m_loginWords.last = 1;

    CloseLuaMgr();

    // Set here because ResetStoreSearch leaves this word alone.
    m_storeSearch.word = -1;
    ResetStoreSearch();

    m_shopFlags.words = {0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0};
    m_mailAttachments.word = 0;
    m_achievements.words = {0, 0, 0, 0, 0, 0, timer, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0};
    m_transparentItems.words = {0, 1, 0, 0};
    m_keepAlive.words = {0, -1, 50, 0, -1};

    tal::GetGameStateHost().ClearMapProperties();
    // The status list is not a member of this object, so no group reset above reaches it.
    GetActiveStatuses().clear();
    FillStateTable();
    LoadProhibitionLog();
    m_pingAndEmotions.emotionKeys.clear();
    m_pingAndEmotions.savedEmotionKeys.clear();
    m_selections = {-1, -1, -1};
    for (ItemList& tab : m_cashShopTabs) tab.clear();
    for (ItemInfo& item : m_mailAttachments.items) item.Clear();
    m_achievements.achievements.clear();
    m_achievements.titles.clear();
    m_achievements.newTitles.clear();
    m_achievements.tracked.clear();
    m_achievements.totals = {};
}

void CGameState::Init() {
    CItemInfoMgr::CreateInstance();
    CItemInfoMgr* itemInfo = CItemInfoMgr::GetInstance();
    // Load runs only when the manager exists, and one notice stands for either failure.
    if (!itemInfo || !itemInfo->Load()) StartupError("ItemInfo file Init");

    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!host.CreateTipBoxPages()) StartupError("TipBox file Init");

    // Seeds the std::rand that ResetCharacterValues draws from; without it each run would get the
    // same sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    LoadClientTables();
    // Its result is not looked at: a map without information shows the
    // default name.
    if (CMapInfoMgr* mapInfo = CMapInfoMgr::GetInstance()) mapInfo->Init();
    LoadOptions();

    if (host.GetServiceType() == 0) StartEmbeddedFonts();
}

void CGameState::ResetCharacterValues() {
    // Gives 1 to 1024, never 0: a draw of 5000 leaves 904 after the modulo and becomes 905. The
    // money and both pairs below share this one value.
    const int32_t v = std::rand() % 1024 + 1;
    m_identity.money = v;
    m_identity.statusPair = {v, v};
    // The status window is refreshed only for a word that really changes, so at most twice, and
    // not at all when both already hold the value.
    for (int32_t& word : m_identity.notifiedPair) {
        if (word == v) continue;
        word = v;
        RefreshStatusWindow();
    }

    m_charName = {};

    m_identity.statusFloat = std::sqrt(50.0f);
    m_identity.statusSent.fill(2);
    m_identity.statusBonus.fill(0);
    m_identity.limitWords = {999999, 999999};
    m_identity.word2 = 0;
    m_identity.statusBase.fill(0);
    m_identity.ammunitionIndex = 0;
    m_worldBlock.words = {13, 5, 20, -1, -1};
    m_worldBlock.startX = 0;
    m_worldBlock.startY = 0;
    m_worldBlock.startDir = 0;
    m_effectWindowWords.words = {1, 0, 0, 0, 0, 0, 1, 1, static_cast<int32_t>(tal::platform::TimeGetTime()), 0, 1, 0, -1};
    m_identity.shiftState = 1;
    m_gameModeWords.shiftSource1 = 1;
    m_gameModeWords.shiftSource2 = 0;
    m_options.characterWord = 1;

    // A system that does not say how much memory it has is not taken for a small one.
    const uint64_t memory = tal::platform::TotalPhysicalMemory();
    // The test is strict: 134,217,728 bytes (128 MiB) sets 1, while exactly 163,000,000 sets 0. An
    // unknown size, reported as 0, also sets 0.
    m_effectWindowWords.lowMemory = memory != 0 && IsLowMemory(memory) ? 1 : 0;
    m_loginSelection.characterSelection = {};
    // Only the first word is reset; the others keep what InitSession or later play gave them.
    m_shopFlags.words[0] = 0;
}

void CGameState::ClearSessionLists() {
    m_itemLists.purchase.clear();
    m_itemLists.sell.clear();
    m_itemLists.npcShop.clear();
    // The offered records stay, marked free.
    for (ItemInfo& item : m_tenSlotSets.exchangeOffer) item.count = 0;
    for (ItemInfo& item : m_tenSlotSets.partnerExchangeOffer) item.count = 0;
    m_exchangeMoney = ExchangeMoney{};
    m_itemLists.storage.clear();
    // Only the player's own skills are dropped; the rest of m_skillLists stays.
    m_skillLists.playerSkills.m_skills.clear();
    m_partyLists.friends.clear();
    ClearParty();
    ClearReservedItemCounts();
}

// A count of 0 is enough to free a slot, so the other fields of each record stay behind.
// InitSession clears the records completely instead.
void CGameState::ClearReservedItemCounts() {
    for (ItemInfo& item : m_mailAttachments.items) item.count = 0;
    m_mailAttachments.word = 0;
}

void CGameState::PreloadCommonSprites() {
    HoldSprite("shadow.act");
    HoldSprite("shadow.spr");
    // Lives to the end of the method, so it spans the loads below but not the shadow sprites
    // above; moving a line across it changes how that sprite is loaded.
    tal::FullSizeSprites fullSize;
    HoldSprite("cursors.act");
    HoldSprite("cursors.spr");
    // The name is spelled as raw bytes so that the encoding of the source file cannot alter it.
    HoldSprite("\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.act");
    HoldSprite("\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.spr");
}

// May be called at any time and repeatedly; without a Lua state it does nothing.
void CGameState::CloseLuaMgr() {
    if (!m_luaMgr) return;
    // Withdrawn before the state is destroyed, or the main-state lookup would keep a dangling
    // pointer. A different manager registered there is left in place.
    if (GetMainLuaMgr() == m_luaMgr.get()) SetMainLuaMgr(nullptr);
    m_luaMgr->Close();
    m_luaMgr.reset();
}

void CGameState::ClearStatusBonuses() { m_identity.statusBonus.fill(0); }

void CGameState::ResetMemorialDungeon() {
    m_memorialDungeon.name.clear();
    m_memorialDungeon.values = {};
    m_memorialDungeon.state = 0;
}

void CGameState::ResetStoreSearch() {
    m_storeSearch.results.clear();
    m_storeSearch.counter1 = 0;
    m_storeSearch.counter2 = 0;
    m_storeSearch.ids = {-1, -1, -1};
    m_storeSearch.confirmValue = 0;
    m_storeSearch.pickedOwnerId = -1;
}

void CGameState::ResetFirstShortcutNames() {
    // Covers indexes 0 to 8 only; later names are kept. The placeholder is a real text, so a test
    // for an empty name does not find these slots.
    for (size_t i = 0; i < 9; ++i) m_shortcutNames[i] = "nothing";
}
