/*
 * Turns a Lua table of sign boards into world objects. The singleton's Init first reads the rows
 * into records, filling gaps from row 1, then walks the records, keeps those naming the current
 * map and hands one object each to the world host. The records stay for later placements, while
 * placed objects are not tracked here. Loading has to come before placing, and either step does
 * nothing further when its Lua manager, host or world is absent.
 */
#include "actor/CSignBoardMgr.h"

#include "actor/C3DCooRendering.h"
#include "actor/CIcon.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <new>

namespace {

CSignBoardMgr* g_signBoards = nullptr;

constexpr const char* kUIFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA";

// ASCII capitals lowered; a byte of 0x80 and above keeps the byte after it.
std::string LowerAscii(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // The byte after a high one may fall in the range of A to Z while being half of a two-byte
        // character: in 0xB0 0x41 the 0x41 must stay, or the character changes.
        if (c >= 0x80) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A name holding the folder anywhere is returned as it is, so the folder is not put in front
// twice.
std::string UIPicture(const std::string& image) {
    if (image.find(kUIFolder) != std::string::npos) return image;
    return std::string(kUIFolder) + "\\" + image;
}

}  // namespace

// False means that an instance exists already or that memory ran out; an empty list still gives
// true.
bool CSignBoardMgr::CreateInstance() {
    if (g_signBoards) return false;
    g_signBoards = new (std::nothrow) CSignBoardMgr;
    if (!g_signBoards) return false;
    g_signBoards->Init();
    return true;
}

void CSignBoardMgr::DestroyInstance() {
    delete g_signBoards;
    g_signBoards = nullptr;
}

CSignBoardMgr* CSignBoardMgr::GetInstance() { return g_signBoards; }

bool CSignBoardMgr::Init() {
    LoadList();
    PlaceOnMap();
    valid = true;
    return true;
}

void CSignBoardMgr::LoadList() {
    records.clear();
    CLuaMgr* lua = GetGameState().GetLuaMgr();
    if (!lua) return;
    struct Row {
        std::string map, image, text, colour;
        int x = 0, y = 0, height = 0, kind = 0;
    };
    // One integer goes in; a string, four integers and three strings come out, so the pointers
    // must keep the order of the format.
    auto query = [lua](int index, Row& row) {
        return CallLuaFunction(lua, "GetSignBoardListTable", "d>sddddsss", index, &row.map, &row.x, &row.y,
                               &row.height, &row.kind, &row.image, &row.text, &row.colour);
    };
    Row defaults;
    query(1, defaults);
    int count = 0;
    CallLuaFunction(lua, "GetTableSizeForC", "s>d", "SignBoardList", &count);
    for (int i = 2; i <= count; ++i) {
        Row row;
        // A row that cannot be read, or that stays without its picture (or
        // its text) after the defaults, would only show an empty board.
        if (!query(i, row)) continue;
        Record record;
        record.x = row.x;
        record.y = row.y;
        record.height = row.height - 3;
        record.map = row.map;
        // Any other number counts as a picture: 0 and 7 both become 1.
        record.kind = row.kind == 2 || row.kind == 3 ? row.kind : 1;
        record.image = row.image.empty() ? defaults.image : row.image;
        record.text = row.text;
        record.colour = row.colour;
        // Only text signs inherit text and colour; the picture default above serves all kinds.
        if (record.kind == 3) {
            if (record.text.empty()) record.text = defaults.text;
            if (record.colour.empty()) record.colour = defaults.colour;
            if (record.text.empty()) continue;
        }
        if (record.image.empty()) continue;
        records.push_back(std::move(record));
    }
}

bool SignBoardMapMatches(const std::string& mapFileName, const std::string& recordMap) {
    const size_t cut = mapFileName.find(".rsw");
    const std::string current = LowerAscii(cut == std::string::npos ? mapFileName : mapFileName.substr(0, cut));
    return current == LowerAscii(recordMap);
}

void CSignBoardMgr::PlaceOnMap() {
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return;
    CWorld* world = host->GetWorld();
    if (!world) return;
    const std::string mapName = host->GetMapName();
    for (const Record& record : records) {
        // Each call creates new objects for every matching record.
        if (!SignBoardMapMatches(mapName, record.map)) continue;
        CRenderObject* object = nullptr;
        if (record.kind == 2) {
            auto* icon = new CIcon;
            icon->SetSprActByName(record.image);
            object = icon;
        } else {
            auto* sign = new C3DCooRendering(record.kind);
            sign->CreateSignWindow();
            sign->SetImage(UIPicture(record.image));
            if (record.kind == 3) sign->SetText(record.text, record.colour);
            object = sign;
        }
        float wx = 0, wz = 0;
        host->CellToWorld(record.x, record.y, wx, wz);
        object->pos[0] = wx;
        // Smaller y is higher up: a list value of 10 is stored as 7 and puts the object 7 units
        // above the ground.
        object->pos[1] = world->GetHeight(wx, wz) - static_cast<float>(record.height);
        object->pos[2] = wz;
        host->AddWorldObject(object);
    }
}
