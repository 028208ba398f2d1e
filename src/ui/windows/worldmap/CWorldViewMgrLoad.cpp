// Reading the world view from its five data scripts: the worlds, their map
// and field tables, and the drawing style.
#include "ui/windows/worldmap/CWorldViewMgr.h"

#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "script/CMapInfoMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

// LoadFromLua reads these in array order and gives up at the first one that fails.
const char* const kWorldViewFiles[] = {
    "Lua Files\\worldviewdata\\worldviewdata_Language", "Lua Files\\worldviewdata\\worldviewdata_list",
    "Lua Files\\worldviewdata\\worldviewdata_table",    "Lua Files\\worldviewdata\\worldviewdata_f",
    "Lua Files\\worldviewdata\\worldviewdata_Info",
};

// Every list ends here even when the data never ends it.
constexpr int kWorldViewLastLine = 399;
constexpr int kWorldViewUnknownPlaceMsg = 187;


// The format must match the call: with a table it takes a string and then an integer, without one
// just the integer.
void WorldViewReadFailed(const char* format, const std::string* table, int line) {
    // The table name comes from the data: size the text to it.
    const size_t size = 128 + (table ? table->size() : 0);
    std::string text(size, '\0');
    const int n = table ? std::snprintf(text.data(), size, format, table->c_str(), line)
                        : std::snprintf(text.data(), size, format, line);
    // snprintf returns the length the whole text would have had, so it is capped at what fits. For
    // a 20-letter table name the size is 148, and a result of 160 is cut to 147. A negative result
    // gives an empty text.
    text.resize(n > 0 ? std::min(static_cast<size_t>(n), size - 1) : 0);
    tal::ErrorMsg(text, 0);
}

// The map information table must hold the map. Its default answer (message
// 187) is only set once the table has read its own file, after this load,
// so a missing record counts as well.
bool WorldViewKnownMap(const std::string& name, const std::string& unknownPlace) {
    const CMapInfoMgr* mapInfo = CMapInfoMgr::GetInstance();
    // Without a manager this test is skipped and the comparison of the place name below decides
    // alone.
    if (mapInfo && !mapInfo->FindMapInfo(name)) return false;
    return GetGameState().GetMapInfoByName(name) != unknownPlace;
}

// Each part is cut to its low byte, so 256 becomes 0 and -1 becomes 255. The cast to unsigned
// comes before the shift so that a high alpha does not overflow a signed int. Alpha 204 with 255,
// 0, 16 gives 0xCCFF0010.
uint32_t WorldViewArgb(int a, int r, int g, int b) {
    return (uint32_t(a) & 0xFF) << 24 | (uint32_t(r) & 0xFF) << 16 | (uint32_t(g) & 0xFF) << 8 | (uint32_t(b) & 0xFF);
}
// Red sits in the low byte here, the reverse of WorldViewArgb: 255, 128, 0 gives 0x000080FF.
uint32_t WorldViewColorRef(int r, int g, int b) {
    return (uint32_t(b) & 0xFF) << 16 | (uint32_t(g) & 0xFF) << 8 | (uint32_t(r) & 0xFF);
}
// The alpha byte stays zero, which lets LoadStyle OR the result onto an alpha stored earlier. 255,
// 128, 0 gives 0x00FF8000.
uint32_t WorldViewPixelRgb(int r, int g, int b) { return WorldViewArgb(0, r, g, b); }

}  // namespace

// LoadStyle overwrites a value when its script call succeeds, so these are what remains after a
// failed call. They repeat the initialisers in the class, except that the search colours become a
// nearly opaque white instead of zero; a changed default has to be changed in both places.
void CWorldViewMgr::ResetStyle() {
    DungeonLineColor = 0;
    DungeonIconColor = 0;
    DungeonTextColor = 0xFFFFFFFF;
    DungeonShadowColor = 0xFF000000;
    DungeonFontSize = {10, 10, 10, 10};
    DungeonSelectColor = 0xFFFFFFFF;
    DungeonSelectTextColor = 0xFFFFFFFF;
    MobTextColor = 0xFFFFFFFF;
    MobShadowColor = 0xFF000000;
    MobFontSize = {10, 10, 10, 10};
    MobLvTextColor = 0xFFFFFFFF;
    MobLvShadowColor = 0xFF000000;
    MobLvFontSize = {10, 10, 10, 10};
    BoxLineColor = 0x282828;
    RouteColor = 0;
    RouteTextColor = 0xFF000000;
    RouteShadowColor = 0;
    RouteFontSize = {10, 10, 10, 10};
    SelectBoxColor = 0;
    SearchColor.fill(0xEEFFFFFF);
}

void CWorldViewMgr::ResetLoadedData() {
    // The marks refer to worlds and fields by index, so they go together with the worlds they
    // point into.
    RouteMarks.clear();
    SearchMarks.clear();
    ClearSelection();
    CurrentWorld = 0;
    // This frees every field and map, so pointers from earlier lookups or hit tests must not be
    // used after a reload.
    Worlds.clear();
    WorldsScaled_ = false;
    ResetStyle();
}

void CWorldViewMgr::LoadFromLua(CLuaMgr& lua) {
    // The reset comes first, so a script that fails to load leaves no worlds and the default
    // style, not a mix with the previous load. The new rectangles are still in picture coordinates
    // until InitForScreen runs.
    ResetLoadedData();
    for (const char* file : kWorldViewFiles)
        if (!lua.LoadFile(file, true, false)) return;
    LoadWorldList(lua);
    LoadStyle(lua);
}

void CWorldViewMgr::LoadWorldList(CLuaMgr& lua) {
    for (int line = 1; line <= kWorldViewLastLine; ++line) {
        std::string name, mapTable, fieldTable, bitmap;
        // The letters before the ">" are arguments and those after it results, d for an integer
        // and s for a string; the variables that follow must match them in order and type.
        if (!CallLuaFunction(&lua, "queryWorld_List", "d>ssss", line, &name, &mapTable, &fieldTable, &bitmap)) {
            WorldViewReadFailed(ServiceText(ServiceTextId::kWorldListReadFailed), nullptr, line);
            return;
        }
        // A nil name (read as empty) ends the list.
        if (name.empty()) return;
        auto world = std::make_unique<lcWorld>();
        world->Name = name;
        world->Bitmap = bitmap;
        // The reference is to the world object on the heap, not to the vector's slot, so it
        // outlives both the move and any growth of Worlds.
        lcWorld& added = *world;
        Worlds.push_back(std::move(world));
        // Maps before fields: AddMap creates the fields, and LoadFieldTable just fills in those
        // that already exist.
        if (!mapTable.empty()) LoadMapTable(lua, added, mapTable, line);
        if (!fieldTable.empty()) LoadFieldTable(lua, added, fieldTable, line);
    }
}

void CWorldViewMgr::LoadMapTable(CLuaMgr& lua, lcWorld& world, const std::string& table, int worldLine) {
    const std::string unknownPlace = MsgStr(kWorldViewUnknownPlaceMsg);
    for (int line = 1; line <= kWorldViewLastLine; ++line) {
        int fieldId = 0;
        auto map = std::make_unique<lcMap>();
        if (!CallLuaFunction(&lua, "querymaptable_load", "sd>dsddddss", table, line, &fieldId, &map->Name, &map->Left,
                             &map->Top, &map->Right, &map->Bottom, &map->Label, &map->LevelLabel)) {
            // The message gets the world's line in the world list, not the failing row of this
            // table. Maps added before the failure stay.
            WorldViewReadFailed(ServiceText(ServiceTextId::kWorldMapReadFailed), &table, worldLine);
            return;
        }
        if (map->Name.empty()) return;
        // An unknown map is skipped without ending the list; an empty name ends it.
        if (!WorldViewKnownMap(map->Name, unknownPlace)) continue;
        world.AddMap(fieldId, std::move(map));
    }
}

// Replaces the names and the rectangle that AddMap derived from the maps with the table's own. A
// row whose id matches no field, for instance because all its maps were unknown, has no effect.
void CWorldViewMgr::LoadFieldTable(CLuaMgr& lua, lcWorld& world, const std::string& table, int worldLine) {
    for (int line = 1; line <= kWorldViewLastLine; ++line) {
        int id = 0, left = 0, top = 0, right = 0, bottom = 0;
        std::string name, text;
        if (!CallLuaFunction(&lua, "queryfieldtable_load", "sd>dddddss", table, line, &id, &left, &top, &right,
                             &bottom, &name, &text)) {
            WorldViewReadFailed(ServiceText(ServiceTextId::kWorldFieldReadFailed), &table, worldLine);
            return;
        }
        if (name.empty()) return;
        for (const auto& field : world.Fields) {
            if (field->Id != id) continue;
            field->Name = name;
            field->Text = text;
            field->Left = left;
            field->Top = top;
            field->Right = right;
            field->Bottom = bottom;
            break;
        }
    }
}

void CWorldViewMgr::LoadStyle(CLuaMgr& lua) {
    // One scratch array serves all the helpers below, so its values must be used before the next
    // call, and they are read only after a call has reported success.
    int v[7] = {};
    auto four = [&](const char* function) {
        return CallLuaFunction(&lua, function, ">dddd", &v[0], &v[1], &v[2], &v[3]);
    };
    auto six = [&](const char* function) {
        return CallLuaFunction(&lua, function, ">dddddd", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    };
    auto three = [&](const char* function) { return CallLuaFunction(&lua, function, ">ddd", &v[0], &v[1], &v[2]); };
    auto sizes = [&](std::array<int, 4>& out) { out = {v[0], v[1], v[2], v[3]}; };
    auto pair = [&](uint32_t& text, uint32_t& shadow) {
        text = WorldViewColorRef(v[0], v[1], v[2]);
        shadow = WorldViewColorRef(v[3], v[4], v[5]);
    };

    if (four("Get_Worldview_info_Dungeon")) {
        // The script gives red, green, blue and then alpha, while WorldViewArgb wants alpha first.
        // The icons are white with the same alpha: 128 gives 0x80FFFFFF.
        DungeonLineColor = WorldViewArgb(v[3], v[0], v[1], v[2]);
        DungeonIconColor = WorldViewArgb(v[3], 255, 255, 255);
    }
    if (six("Get_Worldview_info_Dungeon_FontColor")) pair(DungeonTextColor, DungeonShadowColor);
    if (four("Get_Worldview_info_Dungeon_FontSize")) sizes(DungeonFontSize);
    if (three("Get_Worldview_info_Dungeon_SelectColor")) {
        // One colour is kept in two byte orders, one with red in the high colour byte and one with
        // red in the low byte for text.
        DungeonSelectColor = WorldViewPixelRgb(v[0], v[1], v[2]);
        DungeonSelectTextColor = WorldViewColorRef(v[0], v[1], v[2]);
    }
    if (six("Get_Worldview_info_Mob_Color")) pair(MobTextColor, MobShadowColor);
    if (four("Get_Worldview_info_Mob_font")) sizes(MobFontSize);
    if (six("Get_Worldview_info_MobLv_Color")) pair(MobLvTextColor, MobLvShadowColor);
    if (four("Get_Worldview_info_MobLv_font")) sizes(MobLvFontSize);
    if (three("Get_Worldview_info_BoxLine_Color")) BoxLineColor = WorldViewPixelRgb(v[0], v[1], v[2]);

    if (CallLuaFunction(&lua, "Get_Worldview_info_Sreach_Alpha", ">ddddddd", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6])) {
        // The seven alphas belong to entries 0 to 5 and 10. The assignment also wipes the default
        // colour, so that the OR below starts from zero colour bits: alpha 204 and then 255, 0, 0
        // gives 0xCCFF0000. Entries 6 to 9 keep the default white, which the OR cannot change.
        const int alphaEntries[7] = {0, 1, 2, 3, 4, 5, 10};
        for (int i = 0; i < 7; ++i) SearchColor[size_t(alphaEntries[i])] = (uint32_t(v[i]) & 0xFF) << 24;
        for (int entry = 0; entry < 16; ++entry) {
            int r = 0, g = 0, b = 0;
            if (CallLuaFunction(&lua, "Get_Worldview_info_Sreach_Color", "d>ddd", entry, &r, &g, &b))
                SearchColor[size_t(entry)] |= WorldViewPixelRgb(r, g, b);
        }
        // Entry 11 copies entry 1 and so on up to 15 from 5, replacing what the loop above put
        // there. It has to follow that loop so that the copies carry both alpha and colour.
        for (int entry = 11; entry <= 15; ++entry) SearchColor[size_t(entry)] = SearchColor[size_t(entry - 10)];
    }

    if (four("Get_Worldview_info_Run")) RouteColor = WorldViewArgb(v[3], v[0], v[1], v[2]);
    if (six("Get_Worldview_info_Run_fontColor")) pair(RouteTextColor, RouteShadowColor);
    if (four("Get_Worldview_info_Run_font")) sizes(RouteFontSize);
    if (four("Get_Worldview_info_SelectBox_Color")) SelectBoxColor = WorldViewArgb(v[3], v[0], v[1], v[2]);
}
