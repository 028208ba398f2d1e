// The data files of the main Lua state, run in their fixed order; every
// later call into Lua relies on the globals they leave.
#include "gamestate/CGameState.h"

#include "foundation/UserNotice.h"
#include "gamestate/GameStateHost.h"
#include "platform/Fs.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "script/ServiceText.h"

#include <iterator>

namespace {

// Runs the client's Lua data files into one shared Lua state, in the order of a fixed table, and
// does follow-up work between them. Each table entry pairs a file name with a kind, which decides
// where the file is looked for and whether it runs at all, and with a step to take right after it.
// LoadLuaDataFiles walks the table once. Two results steer later entries: whether the saved chat
// windows were defined and whether the newer layer table loaded. Both must therefore come earlier
// in the table than the entries they gate.
enum class Kind {
    Data,         // "LuaFiles514\" in front, archives before the disk
    Saved,        // written by the client: the name as given, disk only
    ChatDefault,  // only when the saved chat windows did not define theirs
    NewLayer,     // only when the newer layer table loaded
};

// What runs right after a file.
enum class After {
    None,
    MakeDataFolder,
    ResetFixedHotKeys,
    SavedChatWindows,
    ChatWindowDrag,
    PartyBookingMaps,
    NewLayerTable,
    Navigation,
    WorldView,
    TransparentItemsAndSettings,
};

// One step of the load: the kind is checked before the file runs, the follow-up afterwards. A
// skipped file also skips its follow-up.
struct DataFile {
    const char* name;
    // ChatDefault and NewLayer files are looked up just like Data files; those kinds only add a
    // condition.
    Kind kind;
    // Apart from the saved chat windows and the newer layer table, the follow-up does not depend
    // on whether the file loaded.
    After after;
};

// The order is part of the data: all files share one Lua state, so a later file can use or replace
// the globals of an earlier one. ChatWndInfo_U must stay ahead of ChatWndInfo, and
// _New_2DLayerDir_F ahead of the four _New_ direction files, because the flags that gate them are
// set on the way.
const DataFile kDataFiles[] = {
    {"Lua Files\\DataInfo\\ChangeDirectoryList", Kind::Data, After::None},
    {"Lua Files\\MsgString_KR", Kind::Data, After::None},
    {"Lua Files\\Common", Kind::Data, After::None},
    {"Lua Files\\wndInfo", Kind::Data, After::None},
    {"Lua Files\\HotKey_v2", Kind::Data, After::MakeDataFolder},
    {"SaveData\\UserKeys", Kind::Saved, After::ResetFixedHotKeys},
    {"Lua Files\\Emotion\\EmotionList_F", Kind::Data, After::None},
    {"Lua Files\\Emotion\\EmotionList", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\NPCIdentity", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\jobName_F", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\jobName", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\PetInfo", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\AccessoryId", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\accName_F", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\accName", Kind::Data, After::None},
    {"xofyldas", Kind::Data, After::None},
    {"SaveData\\ChatWndInfo_U", Kind::Saved, After::SavedChatWindows},
    {"Lua Files\\ChatWndInfo\\ChatWndInfo", Kind::ChatDefault, After::None},
    {"Lua Files\\ChatWndInfo\\ChatWndInfo_F", Kind::Data, After::ChatWindowDrag},
    {"Lua Files\\SkillInfoz\\jobinheritlist", Kind::Data, After::None},
    {"Lua Files\\SkillInfoz\\SkillID", Kind::Data, After::None},
    {"Lua Files\\SkillInfoz\\SkillInfoList", Kind::Data, After::None},
    {"Lua Files\\SkillInfoz\\SkillDescript", Kind::Data, After::None},
    {"Lua Files\\SkillInfoz\\SkillInfo_F", Kind::Data, After::None},
    {"Lua Files\\SkillInfoz\\skilltreeview", Kind::Data, After::None},
    {"Lua Files\\StateIcon\\EFSTIDs", Kind::Data, After::None},
    {"Lua Files\\StateIcon\\StateIconInfo", Kind::Data, After::None},
    {"Lua Files\\StateIcon\\StateIconInfo_F", Kind::Data, After::None},
    {"Lua Files\\StateIcon\\StateIconImgInfo", Kind::Data, After::None},
    {"lua files\\seekparty\\party_booking_config", Kind::Data, After::None},
    {"lua files\\seekparty\\party_booking_function", Kind::Data, After::PartyBookingMaps},
    {"System\\LuaFiles514\\OptionInfo", Kind::Saved, After::None},
    {"Lua Files\\OptionInfo\\CmdInfo", Kind::Data, After::None},
    {"Lua Files\\OptionInfo\\OptionInfo_F", Kind::Data, After::None},
    {"SaveData\\OptionInfo", Kind::Saved, After::None},
    {"Lua Files\\DataInfo\\SpriteRobeId", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\SpriteRobeName_F", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\SpriteRobeName", Kind::Data, After::None},
    {"Lua Files\\SprEditInfo\\2DLayerDir_F", Kind::Data, After::None},
    {"Lua Files\\SprEditInfo\\BigLayerDir_male", Kind::Data, After::None},
    {"Lua Files\\SprEditInfo\\BigLayerDir_female", Kind::Data, After::None},
    {"Lua Files\\SprEditInfo\\SmallLayerDir_male", Kind::Data, After::None},
    {"Lua Files\\SprEditInfo\\SmallLayerDir_female", Kind::Data, After::None},
    {"Lua Files\\SprEditInfo\\_New_2DLayerDir_F", Kind::Data, After::NewLayerTable},
    {"Lua Files\\SprEditInfo\\_New_BigLayerDir_male", Kind::NewLayer, After::None},
    {"Lua Files\\SprEditInfo\\_New_BigLayerDir_female", Kind::NewLayer, After::None},
    {"Lua Files\\SprEditInfo\\_New_SmallLayerDir_male", Kind::NewLayer, After::None},
    {"Lua Files\\SprEditInfo\\_New_SmallLayerDir_female", Kind::NewLayer, After::None},
    {"Lua Files\\DataInfo\\NpcLocationRadius", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\NpcLocationRadius_F", Kind::Data, After::None},
    {"Lua Files\\EffectTool\\effectmsgid", Kind::Data, After::None},
    {"Lua Files\\EffectTool\\effectfunc", Kind::Data, After::None},
    {"Lua Files\\EffectTool\\EffectToolUtil_ver_2", Kind::Data, After::None},
    {"Lua Files\\SkillEffectInfo\\EffectID", Kind::Data, After::None},
    {"Lua Files\\SkillEffectInfo\\ActorState", Kind::Data, After::None},
    {"Lua Files\\SkillEffectInfo\\SkillEffectInfoList", Kind::Data, After::None},
    {"Lua Files\\SkillEffectInfo\\SkillEffectInfo_F", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\VardaMoveMapServiceList", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\VardaMoveMapServiceList_F", Kind::Data, After::Navigation},
    {"Lua Files\\DataInfo\\HelpMsgStr", Kind::Data, After::None},
    {"Lua Files\\EntryQueue\\EntryQueueList", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\WeaponTable", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\WeaponTable_F", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\JobIdentity", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\ShadowTable", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\ShadowTable_F", Kind::Data, After::WorldView},
    {"Lua Files\\DataInfo\\EnumVAR", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\AddRandomOptionNameTable", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\AddRandomOption_F", Kind::Data, After::None},
    {"Lua Files\\DressRoom\\Dress_f", Kind::Data, After::None},
    {"Lua Files\\DressRoom\\jobDressList", Kind::Data, After::None},
    {"Lua Files\\DataInfo\\TitleTable", Kind::Data, After::None},
    {"Lua Files\\HatEffectInfo\\HatEffectInfo", Kind::Data, After::None},
    {"Lua Files\\SignBoardList_F", Kind::Data, After::None},
    {"Lua Files\\SignBoardList", Kind::Data, After::None},
    {"Lua Files\\StylingShop\\StylingShopInfo_F", Kind::Data, After::None},
    {"Lua Files\\StylingShop\\StylingShopInfo", Kind::Data, After::None},
    {"Lua Files\\EffectTool\\ForceRenderEffect", Kind::Data, After::None},
    {"Lua Files\\OffsetItemPos\\OffsetItemPos_F", Kind::Data, After::None},
    {"Lua Files\\OffsetItemPos\\OffsetItemPos", Kind::Data, After::None},
    {"Lua Files\\datainfo\\LeporeDdukDDakBox", Kind::Data, After::None},
    {"Lua Files\\datainfo\\LeporeUpgradeBox", Kind::Data, After::None},
    {"Lua Files\\transparentItem\\transparentItem", Kind::Data, After::None},
    {"Lua Files\\transparentItem\\transparentItem_f", Kind::Data, After::TransparentItemsAndSettings},
    {"Lua Files\\DataInfo\\TB_Layer_Priority", Kind::Data, After::None},
    {"Lua Files\\datainfo\\tb_cashshop_banner", Kind::Data, After::None},
    {"Lua Files\\Agit\\AgitConfig", Kind::Data, After::None},
    {"Lua Files\\Agit\\AgitConfig_F", Kind::Data, After::None},
    {"Lua Files\\datainfo\\tb_checkAttendance_banner", Kind::Data, After::None},
};
// Adding or removing an entry fails the build until this count is changed with it, which guards
// against a line lost by accident.
static_assert(std::size(kDataFiles) == 89);

// Notice text when the newer layer tables are missing.
constexpr const char* kNoNewLayerTable = "NO!! 2D_LAYER_NEW_TABLE";

}  // namespace

void CGameState::LoadLuaDataFiles() {
    // The manager is created on the first call only; a later call runs the files again into the
    // same state, on top of the globals already there.
    if (!m_luaMgr) {
        m_luaMgr = std::make_unique<CLuaMgr>();
        m_luaMgr->Init();
        // The manager is initialised before it is registered, so nobody can fetch it half set up.
        // The registration gets a plain pointer, and m_luaMgr stays the owner.
        SetMainLuaMgr(m_luaMgr.get());
    }
    CLuaMgr& lua = *m_luaMgr;
    tal::GameStateHost& host = tal::GetGameStateHost();

    // Both flags start false and last for this call only. Until their files have run, chat
    // defaults are loaded and the newer layer files are skipped.
    bool savedChatWindows = false;
    bool newLayerTable = false;
    for (const DataFile& file : kDataFiles) {
        if (file.kind == Kind::ChatDefault && savedChatWindows) continue;
        if (file.kind == Kind::NewLayer && !newLayerTable) continue;
        // Saved files are read from disk under the name exactly as given, so their entries carry
        // the full relative path, as in "System\\LuaFiles514\\OptionInfo".
        const bool saved = file.kind == Kind::Saved;
        // The two switches are opposites: Data files pass true and false, Saved files false and
        // true. A failed load does not end the loop, so the remaining files still run.
        const bool loaded = lua.LoadFile(file.name, !saved, saved);

        switch (file.after) {
            case After::None: break;
            case After::MakeDataFolder:
                // The path is relative, so the folder is made in the current working directory.
                if (!tal::platform::PathExists("data")) tal::platform::MakeDirectory("data");
                break;
            // Comes after both HotKey_v2 and the saved user keys, so it works on the state that
            // the two leave together, even when there is no saved file.
            case After::ResetFixedHotKeys: ResetFixedHotKeys(); break;
            case After::SavedChatWindows:
                // Loading alone is not enough: a saved file that runs but leaves no ChatSubWnd_1
                // table still gets the defaults, which come as the next entry.
                savedChatWindows = loaded && lua.IsTable("ChatSubWnd_1");
                // The query may leave values on the Lua stack; clearing it gives the next file an
                // empty one.
                lua.ClearStack();
                break;
            case After::ChatWindowDrag:
                // Any value but 1 turns dragging off. It is read after ChatWndInfo_F, so the saved
                // or default chat file and that one have all had their chance to set the global.
                m_clientTables.canDragWnd = lua.GetGlobalNumber("CanDragWnd") == 1 ? 1 : 0;
                lua.ClearStack();
                break;
            // Both party booking files have run by now, and the host reads from the same Lua
            // state.
            case After::PartyBookingMaps: host.LoadPartyBookingMapList(lua); break;
            case After::NewLayerTable:
                // Opens the way for the four NewLayer entries that follow directly in the table.
                newLayerTable = loaded;
                // The flag makes IsRobeDrawnOnTop ask the newer script. On failure it is left as
                // it was and the player sees a notice, while loading goes on with the next entry.
                if (loaded)
                    m_looks.own.newLayerOrder = 1;
                else
                    tal::NoticeBox(ServiceText(ServiceTextId::kNoticeCaption), kNoNewLayerTable, 0);
                break;
            // Placed after both map service lists, so the navigation files load with those globals
            // present.
            case After::Navigation: LoadNavigationFiles(); break;
            // Runs once both shadow tables are in the state; the entries from EnumVAR on have not
            // been loaded at this point.
            case After::WorldView: host.LoadWorldViewData(lua); break;
            case After::TransparentItemsAndSettings:
                // Both transparentItem scripts have run before this. The layer priority, banner
                // and Agit files come later in the table, so neither of these two calls can rely
                // on their globals.
                LoadTransparentItemInfo();
                LoadExternalSettings();
                break;
        }
    }
}
