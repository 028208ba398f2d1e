// The window layout, UI options, shortcut slots and skill use levels kept in
// the settings store between runs (under the client key: "\UIRectInfo",
// "\ShortcutItem\<server>", "\SkillUseLevelInfo"), and the default layout.
// The store is outside input: a value of the wrong type or size counts as
// missing, and every record is checked against the screen by its window.
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "gamestate/CPlayerSkillBundle.h"
#include "gamestate/GameStateHost.h"
#include "platform/Registry.h"
#include "script/LuaCall.h"
#include "ui/framework/UIWindowMgr.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using namespace tal::platform;

// These subkeys are joined straight onto the product key by ClientKey, so each has to begin with
// its own backslash.
constexpr const char* kLayoutKey = "\\UIRectInfo";
constexpr const char* kShortcutKey = "\\ShortcutItem";
constexpr const char* kSkillLevelKey = "\\SkillUseLevelInfo";
// The test server's name: its shortcut subkey is this name alone.
constexpr const char* kTestServerName = "\xC4\xED\xBE\xC6\xB8\xB0";
// Four rows of nine slots: LoadShortcutItems derives the row as slot / 9, so slots 0 to 35 give
// rows 0 to 3.
constexpr int kShortcutSlots = 36;
constexpr size_t kShortcutNameBytes = 32;

// The records written as X, Y, W, H only, in their order of the sequence.
constexpr const char* kPlainRecords1[] = {
    "ITEMSTOREFINDWNDINFO", "BOOKINGLISTWNDINFO", "BOOKINGMBWNDINFO", "BOOKINGWNDINFO",
    "BOOKINGMBCHECKWNDINFO", "ITEMSHOPWNDINFO", "ITEMSELLWNDINFO", "ITEMPURCHASEWNDINFO"};
constexpr const char* kPlainRecords2[] = {
    "MERCHANTMIRRORITEMWNDINFO", "MERCHANTSHOPMAKEWNDINFO", "MERCHANTITEMSHOPWNDINFO",
    "MERCHANTITEMMYSHOPWNDINFO", "MERCHANTITEMPURCHASEWNDINFO", "ITEMCOLLECTIONWNDINFO",
    "COMBINEDCARDITEMCOLLECTIONWNDINFO", "ITEMPARAMCHANGEDISPLAYWNDINFO", "PARTYSETTINGWNDINFO",
    "DETAILLEVELWNDINFO", "WHISPERWNDINFO", "FRIENDOPTIONWNDINFO", "ITEMCOMPOSITIONWNDINFO",
    "ITEMIDENTIFYWNDINFO", "SUBCHATWNDST", "SUBCHATWNDBT"};
constexpr const char* kPlainRecords3[] = {
    "QUICKSLOTWNDINFO", "BATTLEFIELDWNDINFO", "GUILDHELPERWNDINFO", "BUYINGSTOREMAKEWNDINFO",
    "BUYINGSTOREMIRRORITEMWNDINFO", "BUYINGSTOREITEMMYSHOPWNDINFO", "BUYINGSTOREITEMSHOPWNDINFO",
    "BUYINGSTOREITEMSELLWNDINFO", "BUYINGSTOREMIRRORSELLLISTWNDINFO", "REPLAYRECCONTROLWNDINFO"};
constexpr const char* kPlainRecords4[] = {"PETINFOWNDINFO",        "HOMUNINFOWNDINFO",  "MERINFOWNDINFO",
                                          "ADVEN_REGISTERWNDINFO", "ADVEN_JOINWNDINFO", "ADVEN_PARTYBOARDWNDINFO"};

std::string ClientKey(const char* subkey) { return std::string(kProductRegistryKey) + subkey; }

// A REG_DWORD of four bytes, or nothing.
std::optional<int32_t> ReadDword(RegKey key, const std::string& name) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // A value that is absent, of another type or not exactly four bytes long ends up the same way,
    // as nullopt, so callers need only one fallback. The size check also guards the four indexed
    // reads below.
    if (!QueryRegistryValue(key, name, type, data) || type != REG_DWORD || data.size() != 4) return std::nullopt;
    // The bytes are put together low byte first. The top byte is widened to unsigned before its
    // shift so that it never shifts into the sign bit of an int. For example E7 FF FF FF becomes
    // 0xFFFFFFE7, which is -25.
    return static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
}

// The inverse of ReadDword: the value goes through unsigned and is split low byte first, so
// negative positions survive a save and a load. The two must keep the same byte order.
RegistryWrite Dword(const std::string& name, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return {name, REG_DWORD, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)}};
}

// Walks the "\UIRectInfo" sequence once, reading or writing each value.
class LayoutWalk {
public:
    // The walk keeps a reference to the manager and a plain copy of the key handle. It closes
    // nothing, so the caller must keep the key open until Run returns and close it afterwards.
    LayoutWalk(UIWindowMgr& mgr, RegKey key, bool loading) : mgr_(mgr), key_(key), loading_(loading) {}

    // A value read into field (missing: unchanged, or missingValue when given).
    void Value(const std::string& name, int32_t& field, std::optional<int32_t> missingValue = std::nullopt) {
        // Saving only queues the value in writes. Nothing reaches the store until SaveLayout hands
        // the whole list to SetRegistryValues.
        if (!loading_) {
            writes.push_back(Dword(name, field));
            return;
        }
        if (auto v = ReadDword(key_, name))
            field = *v;
        else if (missingValue)
            field = *missingValue;
    }
    // Value names are the record's name, a dot and the field's name, so {"CURTAB"} under
    // "ITEMWNDINFO" is stored as "ITEMWNDINFO.CURTAB". The names are part of the stored format:
    // renaming one makes values already saved under the old name count as missing.
    void Record(const std::string& prefix, std::initializer_list<const char*> names) {
        UIWndInfo& r = mgr_.GetWndInfo(prefix);
        for (const char* n : names) Value(prefix + "." + n, FieldOf(r, n), MissingOf(prefix, n));
    }
    void Plain(const std::string& prefix) { Record(prefix, {"X", "Y", "W", "H"}); }

    void Run();

    std::vector<RegistryWrite> writes;

private:
    // Different windows reuse the same extra slots under different names, for example CURTAB and
    // SIZEMODE both mean extra[1]. Two names used in one record must therefore map to different
    // slots. A name not listed here falls through to extra[4], so a new name needs its own line or
    // it will share the slot of CURRADIO3.
    static int32_t& FieldOf(UIWndInfo& r, const char* n) {
        const std::string s = n;
        if (s == "X") return r.x;
        if (s == "Y") return r.y;
        if (s == "W") return r.width;
        if (s == "H") return r.height;
        if (s == "SHOW" || s == "ISSHOW") return r.show;
        if (s == "ORGHEIGHT" || s == "subWnd" || s == "RADIO" || s == "QUESTDISPLAY" || s == "ISSCREEN" ||
            s == "SHOWQUEST")
            return r.extra[0];
        if (s == "CURTAB" || s == "findWnd" || s == "SIZEMODE" || s == "WHOWNPC") return r.extra[1];
        if (s == "CURRADIO1" || s == "WHOWMEMBER") return r.extra[2];
        if (s == "CURRADIO2") return r.extra[3];
        return r.extra[4];  // CURRADIO3
    }
    // The fallback for a value missing on load. Fields that get nullopt keep what the record
    // already held. The match on SHOW is exact, so ISSHOW of BASICINFOWNDINFO keeps its old value,
    // as does SHOW of windows not listed here, such as ITEMWNDINFO.
    static std::optional<int32_t> MissingOf(const std::string& prefix, const std::string& n) {
        if (prefix == "MESSENGERGROUPWNDINFO" && n == "RADIO") return 1;
        if (prefix == "MESSENGERGROUPWNDINFO" && n == "SIZEMODE") return 0;
        if (n != "SHOW") return std::nullopt;
        for (const char* p : {"STATUSWNDINFO", "EQUIPWNDINFO", "OPTIONWNDINFO", "SHORTENITEMWNDINFO", "SHORTCUTWNDINFO",
                              "MESSENGERGROUPWNDINFO", "SKILLLISTWNDINFO", "MERCHANTITEMWNDINFO"})
            if (prefix == p) return 0;
        return std::nullopt;
    }

    UIWindowMgr& mgr_;
    RegKey key_;
    bool loading_;
};

// One sequence serves both directions, so a value added here is both saved and loaded under the
// same name. Values are found by name, not by position; the order matters only where a later step
// builds on an earlier one, as with the storage windows and the minimap.
void LayoutWalk::Run() {
    const int W = mgr_.m_screenWidth, H = mgr_.m_screenHeight;
    // The zoom is a float kept by its bits; only a usable factor is taken.
    int32_t zoomBits = 0;
    // The bits are seeded from the current zoom, so a missing value passes the check below as the
    // zoom already in use. A zoom of 1.0 is stored as 0x3F800000.
    std::memcpy(&zoomBits, &mgr_.m_minimapZoomWnd, 4);
    Value("m_minimapZoomWnd", zoomBits);
    if (loading_) {
        float zoom = 0;
        std::memcpy(&zoom, &zoomBits, 4);
        // Zero, negative, infinite and NaN factors are dropped and the current zoom stays.
        if (std::isfinite(zoom) && zoom > 0) mgr_.m_minimapZoomWnd = zoom;
    }
    // These three options are split by direction because loading does more than copy the stored
    // value.
    if (loading_) {
        const auto drag = ReadDword(key_, "M_ISDRAGALL");
        // Only a stored 0 turns the option off; a missing value or any other number gives 1.
        mgr_.m_isDragAll = drag && *drag == 0 ? 0 : 1;
        Value("M_ISDRAWCOMPASS", mgr_.m_isDrawCompass, 0);
        const auto argb = ReadDword(key_, "M_MINIMAPARGB");
        // Just two colours can come out of a load: 0xFFFFFFFF if exactly that was stored, and
        // 0xAAFFFFFF for anything else, including a missing value.
        mgr_.m_minimapArgb = argb && static_cast<uint32_t>(*argb) == 0xFFFFFFFF ? 0xFFFFFFFF : 0xAAFFFFFF;
    } else {
        writes.push_back(Dword("M_ISDRAGALL", mgr_.m_isDragAll));
        writes.push_back(Dword("M_ISDRAWCOMPASS", mgr_.m_isDrawCompass));
        writes.push_back(Dword("M_MINIMAPARGB", static_cast<int32_t>(mgr_.m_minimapArgb)));
    }
    Value("M_CHATWNDSTATUS", mgr_.m_chatWndStatus);
    Value("M_CHATWNDHEIGHT", mgr_.m_chatWndHeight);
    Value("M_CHATWNDX", mgr_.m_chatWndX);
    Value("M_CHATWNDY", mgr_.m_chatWndY);
    Value("M_CHATWNDSHOW", mgr_.m_chatWndShow);
    Plain("SAYDIALOGWNDINFO");
    Plain("CHOOSEWNDINFO");
    Record("BASICINFOWNDINFO", {"X", "Y", "W", "H", "ISSHOW"});
    Record("ITEMWNDINFO", {"X", "Y", "W", "H", "ORGHEIGHT", "CURTAB", "CURRADIO1", "CURRADIO2", "CURRADIO3", "SHOW"});
    Record("QUESTWNDINFO", {"X", "Y", "W", "H", "ORGHEIGHT", "CURTAB", "SHOW"});
    Record("QUESTDISPWNDINFO", {"QUESTDISPLAY"});
    for (const char* p : {"STATUSWNDINFO", "EQUIPWNDINFO", "OPTIONWNDINFO"})
        Record(p, {"X", "Y", "W", "H", "ORGHEIGHT", "SHOW"});
    Record("SHORTENITEMWNDINFO", {"X", "Y", "W", "H", "SHOW"});
    Record("SHORTCUTWNDINFO", {"X", "Y", "W", "H", "SHOW"});
    Plain("CHATROOMWNDINFO");
    Record("ITEMSTOREWNDINFO", {"X", "Y", "W", "H", "subWnd"});

    // The eight storage sub-windows are taken only as a complete set.
    int32_t storeCount = mgr_.m_itemStoreWndNum;
    // The count is read into a copy, so a stored number such as 5 never reaches the manager. If it
    // is missing, the copy keeps the manager's current count and the test below runs on that.
    Value("ITEMSTOREWNDNUM", storeCount);
    // Saving goes through all eight sub-windows whatever the count is; only a load can turn them
    // down.
    const bool readSubs = !loading_ || storeCount == 8;
    char prefix[32];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(prefix, sizeof prefix, "ITEMSTOREWNDINFO_%d", i);
        if (readSubs)
            Plain(prefix);
        else
            mgr_.GetWndInfo(prefix).SetDefault(prefix, W, H);
    }
    if (loading_) {
        // The main storage record was already read above, but it goes back to its default together
        // with its sub-windows, so the group is never half stored and half default.
        if (!readSubs) mgr_.GetWndInfo("ITEMSTOREWNDINFO").SetDefault("ITEMSTOREWNDINFO", W, H);
        mgr_.m_itemStoreWndNum = 8;
    }
    // Read after the possible reset, so that a stored value lands on top of the default instead of
    // being replaced by it.
    Value("ITEMSTOREWNDINFO.findWnd", mgr_.GetWndInfo("ITEMSTOREWNDINFO").extra[1]);
    for (const char* p : kPlainRecords1) Plain(p);
    Record("MESSENGERGROUPWNDINFO", {"X", "Y", "W", "H", "SHOW", "RADIO", "SIZEMODE"});
    Plain("EXCHANGEACCEPTWNDINFO");
    Record("SKILLLISTWNDINFO", {"X", "Y", "W", "H", "SHOW"});
    Record("MERCHANTITEMWNDINFO", {"X", "Y", "W", "H", "SHOW"});
    for (const char* p : kPlainRecords2) Plain(p);
    // Value works on an int32_t reference, so these flags pass through wider copies and are
    // narrowed again afterwards. Only the low byte survives: a stored 256 loads as 0. On a save
    // the copies come back unchanged.
    int32_t stick = mgr_.m_chatWndStickOn, st = mgr_.m_onStSubChat, bt = mgr_.m_onBtSubChat;
    Value("CHATWNDSTICKON", stick);
    Value("ONSTSUBCHAT", st);
    Value("ONBTSUBCHAT", bt);
    mgr_.m_chatWndStickOn = static_cast<uint8_t>(stick);
    mgr_.m_onStSubChat = static_cast<uint8_t>(st);
    mgr_.m_onBtSubChat = static_cast<uint8_t>(bt);
    Value("MEMORIALDUNWND.X", mgr_.m_memorialWndX);
    Value("MEMORIALDUNWND.Y", mgr_.m_memorialWndY);
    for (const char* p : kPlainRecords3) Plain(p);
    Record("NAVIGATIONWNDINFO", {"X", "Y", "W", "H", "ISSCREEN"});
    // The minimap's record stores no W or H, so a load starts from the full default and then puts
    // the stored values over it. Setting the default after the Record call could wipe what was
    // just read.
    if (loading_) mgr_.GetWndInfo("MINIMAPWNDINFO").SetDefault("MINIMAPWNDINFO", W, H);
    Record("MINIMAPWNDINFO", {"X", "Y", "SHOWQUEST", "WHOWNPC", "WHOWMEMBER"});
    Record("ACHTRACINGWNDINFO", {"X", "Y"});
    Record("PREVIEWEQUIPWNDINFO", {"X", "Y"});
    Record("SWAPEQUIPMENTWNDINFO", {"X", "Y"});
    // The detail-level and graphic-settings windows share one record.
    Plain("DETAILLEVELWNDINFO");
    for (const char* p : kPlainRecords4) Plain(p);
}

// The records SetDefaultLayout gives their defaults.
constexpr const char* kAllRecords[] = {
    "BASICINFOWNDINFO", "ITEMWNDINFO", "QUESTWNDINFO", "QUESTDISPWNDINFO", "STATUSWNDINFO", "EQUIPWNDINFO",
    "OPTIONWNDINFO", "SHORTENITEMWNDINFO", "SHORTENITEMWNDINFO2", "SAYDIALOGWNDINFO", "CHOOSEWNDINFO",
    "CHATROOMWNDINFO", "ITEMSTOREWNDINFO", "ITEMSTOREFINDWNDINFO", "BOOKINGLISTWNDINFO", "BOOKINGMBWNDINFO",
    "BOOKINGWNDINFO", "BOOKINGMBCHECKWNDINFO", "ITEMSHOPWNDINFO", "ITEMSELLWNDINFO", "ITEMPURCHASEWNDINFO",
    "MESSENGERGROUPWNDINFO", "SHORTCUTWNDINFO", "EXCHANGEACCEPTWNDINFO", "SKILLLISTWNDINFO", "MERCHANTITEMWNDINFO",
    "MERCHANTMIRRORITEMWNDINFO", "MERCHANTSHOPMAKEWNDINFO", "MERCHANTITEMSHOPWNDINFO", "MERCHANTITEMMYSHOPWNDINFO",
    "MERCHANTITEMPURCHASEWNDINFO", "ITEMCOLLECTIONWNDINFO", "COMBINEDCARDITEMCOLLECTIONWNDINFO",
    "ITEMPARAMCHANGEDISPLAYWNDINFO", "PARTYSETTINGWNDINFO", "DETAILLEVELWNDINFO", "GUILDWNDINFO", "CLANWNDINFO",
    "WHISPERWNDINFO", "FRIENDOPTIONWNDINFO", "ITEMCOMPOSITIONWNDINFO", "ITEMIDENTIFYWNDINFO", "EMOTIONWNDINFO",
    "EMOTIONLISTWNDINFO", "PETINFOWNDINFO", "HOMUNINFOWNDINFO", "MERINFOWNDINFO", "SUBCHATWNDST", "SUBCHATWNDBT",
    "QUICKSLOTWNDINFO", "BATTLEFIELDWNDINFO", "BUYINGSTOREMAKEWNDINFO", "BUYINGSTOREMIRRORITEMWNDINFO",
    "BUYINGSTOREITEMMYSHOPWNDINFO", "BUYINGSTOREITEMSHOPWNDINFO", "BUYINGSTOREITEMSELLWNDINFO",
    "BUYINGSTOREMIRRORSELLLISTWNDINFO", "CASHSHOPWNDINFO", "GUILDHELPERWNDINFO", "ADVEN_REGISTERWNDINFO",
    "ADVEN_JOINWNDINFO", "ADVEN_PARTYBOARDWNDINFO", "REPLAYRECCONTROLWNDINFO", "NAVIGATIONWNDINFO",
    "MINIMAPWNDINFO", "ACHTRACINGWNDINFO", "MACROREPORTERWNDINFO", "PREVIEWEQUIPWNDINFO", "SWAPEQUIPMENTWNDINFO",
    "ITEMSTOREWNDINFO_0", "ITEMSTOREWNDINFO_1", "ITEMSTOREWNDINFO_2", "ITEMSTOREWNDINFO_3", "ITEMSTOREWNDINFO_4",
    "ITEMSTOREWNDINFO_5", "ITEMSTOREWNDINFO_6", "ITEMSTOREWNDINFO_7"};

}  // namespace

// The flag lets the defaults be applied once per manager: a later call returns at once and leaves
// moved windows alone, even if the screen size has changed since.
void UIWindowMgr::SetDefaultLayout() {
    if (m_defaultLayoutDone) return;
    m_defaultLayoutDone = true;
    // The list is wider than the walk in LayoutWalk::Run: CASHSHOPWNDINFO, for example, gets a
    // default here but is neither saved nor loaded.
    for (const char* kind : kAllRecords) GetWndInfo(kind).SetDefault(kind, m_screenWidth, m_screenHeight);
    m_itemStoreWndNum = 8;
}

// The defaults are used only when the key cannot be opened. If it opens, each missing value is
// dealt with on its own by LayoutWalk::Value, and SetDefaultLayout is not called.
void UIWindowMgr::LoadLayout() {
    RegKey key = 0;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, ClientKey(kLayoutKey), key)) {
        SetDefaultLayout();
        return;
    }
    LayoutWalk walk(*this, key, true);
    walk.Run();
    CloseRegistryKey(key);
}

// The key is created if needed, so a first run can save. If that fails, the layout is not saved
// and the caller is not told.
void UIWindowMgr::SaveLayout() {
    RegKey key = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, ClientKey(kLayoutKey), key)) return;
    LayoutWalk walk(*this, key, false);
    walk.Run();
    SetRegistryValues(key, walk.writes);
    CloseRegistryKey(key);
}

// The test is for the name anywhere in serverName, so servers whose names contain it share one
// subkey. Loading and saving both take their path from here and so stay in step.
std::string UIWindowMgr::ShortcutSubkey(const std::string& serverName) {
    const std::string server = serverName.find(kTestServerName) != std::string::npos ? kTestServerName : serverName;
    return ClientKey(kShortcutKey) + "\\" + server;
}

void UIWindowMgr::LoadShortcutItems(int charSlot) {
    CGameState& gs = GetGameState();
    RegKey key = 0;
    // Leaving before the two resets below means that without a stored key the current shortcuts
    // stay as they are.
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, ShortcutSubkey(gs.m_serverName), key)) return;
    const int service = tal::GetGameStateHost().GetServiceType();
    gs.ResetFirstShortcutNames();
    gs.ClearShortcutKeys();
    char name[64];
    for (int i = 0; i < kShortcutSlots; ++i) {
        // Set before the slot's name and key are stored: slot 8 is in row 0, slot 9 in row 1. It
        // is put back to 0 after the loop.
        gs.m_shortcutMaps.nameRow = i / 9;
        // Slot, service type and character slot are written one after another: slot 12, service 0,
        // character 3 gives "SITEM1203". SaveShortcutItems must build the same names.
        std::snprintf(name, sizeof name, "SITEM%d%d%d", i, service, charSlot);
        uint32_t type = 0;
        std::vector<uint8_t> data;
        // At most 32 bytes, always ended: a name is cut at its first zero.
        std::string text = "nothing";
        // A value of the wrong type or over 32 bytes leaves the text as "nothing", while a stored
        // empty name makes it empty. Both go to SetShortcutItemName like an ordinary name.
        if (QueryRegistryValue(key, name, type, data) && type == REG_SZ && data.size() <= kShortcutNameBytes) {
            text.assign(data.begin(), data.end());
            text = text.substr(0, text.find('\0'));
        }
        // Names starting with '#' wait until the level has been read, because SetShortcutSlotName
        // takes both. The others are set at once.
        if (text.empty() || text[0] != '#') gs.SetShortcutItemName(text, i);
        std::snprintf(name, sizeof name, "S_SKILL_USE_LEVEL%d%d%d", i, service, charSlot);
        const int32_t level = ReadDword(key, name).value_or(0);
        gs.SetShortcutSlotKey(level, i);
        if (!text.empty() && text[0] == '#') gs.SetShortcutSlotName(text, level, i);
    }
    gs.m_shortcutMaps.nameRow = 0;
    CloseRegistryKey(key);
}

void UIWindowMgr::SaveShortcutItems(int charSlot) {
    CGameState& gs = GetGameState();
    RegKey key = 0;
    if (!CreateRegistryKey(HKEY_LOCAL_MACHINE, ShortcutSubkey(gs.m_serverName), key)) return;
    const int service = tal::GetGameStateHost().GetServiceType();
    std::vector<RegistryWrite> writes;
    char name[64];
    for (int i = 0; i < kShortcutSlots; ++i) {
        // 31 bytes of name and a terminator in the 32 stored.
        std::string text = gs.m_shortcutNames[static_cast<size_t>(i)].substr(0, kShortcutNameBytes - 1);
        // The buffer is always the full 32 bytes and zero filled, so a 5-byte name is followed by
        // 27 zeros. That keeps it within the size limit of LoadShortcutItems, which cuts at the
        // first zero.
        std::vector<uint8_t> bytes(kShortcutNameBytes, 0);
        std::memcpy(bytes.data(), text.data(), text.size());
        std::snprintf(name, sizeof name, "SITEM%d%d%d", i, service, charSlot);
        writes.push_back({name, REG_SZ, std::move(bytes)});
        std::snprintf(name, sizeof name, "S_SKILL_USE_LEVEL%d%d%d", i, service, charSlot);
        // The slot's key goes under the name that LoadShortcutItems reads back as the level.
        writes.push_back(Dword(name, gs.m_shortcutKeys[static_cast<size_t>(i)]));
    }
    SetRegistryValues(key, writes);
    CloseRegistryKey(key);
}

void UIWindowMgr::LoadSkillUseLevels(int charSlot) {
    RegKey key = 0;
    if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, ClientKey(kSkillLevelKey), key)) return;
    CGameState& gs = GetGameState();
    CLuaMgr* lua = gs.GetLuaMgr();
    auto one = [&](int id) {
        std::string text;
        // The stored name is the skill's script name plus the character slot. If the script call
        // fails, "Zero Skill" takes its place, so such ids all look up the same value.
        if (!CallLuaFunction(lua, "GetSkillIdName", "d>s", id, &text)) text = "Zero Skill";
        const auto stored = ReadDword(key, text + std::to_string(charSlot));
        bool usesLevel = false;
        const bool asked = CallLuaFunction(lua, "IsLevelUseSkill", "d>b", id, &usesLevel);
        // A stored level counts only if the script answers that the skill uses levels. Otherwise 0
        // is set, not skipped, which clears a level left from an earlier load.
        const int value = stored && asked && usesLevel ? *stored : 0;
        // The tests are loose because the loops below never pass an id from the gaps between their
        // ranges.
        if (id <= 5389)
            gs.m_skillLists.playerSkills.SetSkillValue(id, value);
        else if (id < 8200)
            gs.SetHomunSkillValue(id, value);
        else
            gs.SetMercenarySkillValue(id, value);
    };
    // The three ranges make 5692 ids (5389 + 45 + 258), each costing two script calls and one read
    // from the store.
    for (int id = 1; id <= 5389; ++id) one(id);
    for (int id = 8000; id <= 8044; ++id) one(id);
    for (int id = 8200; id <= 8457; ++id) one(id);
    CloseRegistryKey(key);
}
