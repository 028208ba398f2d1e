// The world view's object, its worlds' lookups and hit tests, and the
// screen set-up (CWorldViewMgrLoad.cpp reads the scripts,
// CWorldViewMgrMarks.cpp keeps the marks).
#include "ui/windows/worldmap/CWorldViewMgr.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIBitmapCache.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWorldViewDungeonIds = 100;  // field ids below are dungeons
constexpr int kWorldViewTopStrip = 17;     // the window's strip above the picture

const char* const kWorldViewMarkBitmapStem = TAL_UI_FOLDER "worldview_interface\\wv_Sreach";
// The index is the same entry number that SearchColor uses. Entries 6 to 9 share one picture, and
// entries 11 to 15 take the colours of entries 1 to 5 in LoadStyle.
const char* const kWorldViewMarkBitmapSuffix[16] = {
    "Map.bmp",     "Mob1.bmp",     "Mob2.bmp",     "Mob3.bmp",     "Mob4.bmp",     "Mob5.bmp",
    "NoImage.bmp", "NoImage.bmp",  "NoImage.bmp",  "NoImage.bmp",  "Npc.bmp",      "Npc_Mob1.bmp",
    "Npc_Mob2.bmp", "Npc_Mob3.bmp", "Npc_Mob4.bmp", "Npc_Mob5.bmp",
};

// All four tests are strict, so a point on an edge misses: a span from 10 to 20 holds 11 to 19. An
// empty or inverted rectangle holds nothing, and a point on the edge shared by two neighbours hits
// neither.
bool WorldViewHolds(int left, int top, int right, int bottom, int x, int y) {
    return left < x && x < right && top < y && y < bottom;
}

// A dungeon is hit on its first map's rectangle; an area field (or a
// dungeon without maps) on its own.
bool WorldViewFieldHolds(const CWorldViewMgr::lcField& field, int x, int y) {
    if (field.Id < kWorldViewDungeonIds && !field.Maps.empty()) {
        const CWorldViewMgr::lcMap& first = *field.Maps.front();
        return WorldViewHolds(first.Left, first.Top, first.Right, first.Bottom, x, y);
    }
    return WorldViewHolds(field.Left, field.Top, field.Right, field.Bottom, x, y);
}

std::string WorldViewBitmapPath(const std::string& bitmap) { return TAL_UI_FOLDER + bitmap; }

// Scales in place, rounding by adding a half before the cast, then moves both y values below the
// strip. With sx 2 and sy 1, a corner at 100, 100 lands at 200, 117. A second pass over the same
// rectangle would scale it and shift it again, which is why InitForScreen keeps a flag.
void WorldViewScale(int& left, int& top, int& right, int& bottom, float sx, float sy) {
    left = static_cast<int>(static_cast<float>(left) * sx + 0.5f);
    top = static_cast<int>(static_cast<float>(top) * sy + 0.5f) + kWorldViewTopStrip;
    right = static_cast<int>(static_cast<float>(right) * sx + 0.5f);
    bottom = static_cast<int>(static_cast<float>(bottom) * sy + 0.5f) + kWorldViewTopStrip;
}

}  // namespace

CWorldViewMgr& CWorldViewMgr::GetInstance() {
    static CWorldViewMgr instance;
    return instance;
}

CWorldViewMgr::CWorldViewMgr() {
    // ResetStyle leaves the bitmap names alone, so they are built here once and outlast a reload
    // of the scripts.
    ResetStyle();
    for (size_t i = 0; i < SearchBitmap.size(); ++i)
        SearchBitmap[i] = std::string(kWorldViewMarkBitmapStem) + kWorldViewMarkBitmapSuffix[i];
}

CWorldViewMgr::~CWorldViewMgr() = default;

// The comparison is exact, including case and the ".rsw" ending. The field still owns the map it
// returns, so the pointer dies when a reload clears Worlds.
CWorldViewMgr::lcMap* CWorldViewMgr::lcField::FindMapByName(const std::string& name) const {
    for (const auto& map : Maps)
        if (map->Name == name) return map.get();
    return nullptr;
}

// fieldIndex is written on a hit and left untouched on a miss. If two fields hold the same name,
// the earlier field wins.
CWorldViewMgr::lcMap* CWorldViewMgr::lcWorld::FindMapByName(const std::string& name, int& fieldIndex) const {
    for (size_t i = 0; i < Fields.size(); ++i) {
        if (lcMap* map = Fields[i]->FindMapByName(name)) {
            fieldIndex = static_cast<int>(i);
            return map;
        }
    }
    return nullptr;
}

CWorldViewMgr::lcMap* CWorldViewMgr::lcWorld::HasMap(const std::string& name) const {
    for (const auto& field : Fields)
        if (lcMap* map = field->FindMapByName(name)) return map;
    return nullptr;
}

CWorldViewMgr::lcMap* CWorldViewMgr::lcWorld::HitTestMap(int x, int y, int& fieldIndex) const {
    for (size_t i = 0; i < Fields.size(); ++i) {
        const lcField& field = *Fields[i];
        if (!WorldViewFieldHolds(field, x, y)) continue;
        // Set before the maps are tried: a caller that gets null can still learn that the point
        // lies in a field. The first field holding the point decides, and later fields that
        // overlap it are not searched. For a dungeon with maps the field test already used its
        // first map, so that map is the one returned.
        fieldIndex = static_cast<int>(i);
        for (const auto& map : field.Maps)
            if (WorldViewHolds(map->Left, map->Top, map->Right, map->Bottom, x, y)) return map.get();
        return nullptr;
    }
    return nullptr;
}

CWorldViewMgr::lcField* CWorldViewMgr::lcWorld::HitTestDungeon(int x, int y, int& fieldIndex) const {
    for (size_t i = 0; i < Fields.size(); ++i) {
        lcField& field = *Fields[i];
        // Area fields are passed over instead of ending the search, so a dungeon is found even
        // where an area field earlier in the list covers the same point.
        if (field.Id >= kWorldViewDungeonIds || !WorldViewFieldHolds(field, x, y)) continue;
        fieldIndex = static_cast<int>(i);
        return &field;
    }
    return nullptr;
}

void CWorldViewMgr::lcWorld::AddMap(int fieldId, std::unique_ptr<lcMap> map) {
    if (!map) return;
    lcField* field = nullptr;
    for (const auto& candidate : Fields)
        if (candidate->Id == fieldId) field = candidate.get();
    // A field is made when no field has this id yet, so maps with one id gather in one field
    // whatever their order in the table.
    if (!field) {
        auto made = std::make_unique<lcField>();
        made->Name = map->Name;
        made->Text = map->Name;
        made->Id = fieldId;
        // The new field starts from the map's own rectangle. Starting from zeros, the min calls
        // below would pull its left and top edges to 0.
        made->Left = map->Left;
        made->Top = map->Top;
        made->Right = map->Right;
        made->Bottom = map->Bottom;
        field = made.get();
        Fields.push_back(std::move(made));
    }
    // Grows the field to enclose the map: 100, 100, 200, 200 joined with 150, 50, 260, 120 becomes
    // 100, 50, 260, 200.
    field->Left = std::min(field->Left, map->Left);
    field->Top = std::min(field->Top, map->Top);
    field->Right = std::max(field->Right, map->Right);
    field->Bottom = std::max(field->Bottom, map->Bottom);
    // The move comes last because it empties the map pointer that the lines above read.
    field->Maps.push_back(std::move(map));
}

bool CWorldViewMgr::lcWorld::LoadTexture() {
    Texture = CTexMgr::GetInstance().GetTexture(WorldViewBitmapPath(Bitmap).c_str(), 0, 1);
    return Texture != nullptr;
}

void CWorldViewMgr::lcWorld::DrawBackground(int, int x, int y, int width, int height) {
    // Asked of the cache each time: a pointer kept since the set-up may have
    // been purged with the last map.
    Texture = CTexMgr::GetInstance().GetTexture(WorldViewBitmapPath(Bitmap).c_str(), 0, 1);
    if (Texture)
        DrawScreenTexture(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height), 0xFFFFFFFF, Texture);
}

void CWorldViewMgr::InitForScreen() {
    // Leaving here keeps both scaling flags false, so a later call with a renderer still does the
    // work.
    if (!g_renderer) return;
    const int screenWidth = g_renderer->width, screenHeight = g_renderer->height;
    if (screenWidth > 1024)
        ScreenClass = 3;
    else if (screenWidth > 800)
        ScreenClass = 2;
    else if (screenWidth > 640)
        ScreenClass = 1;

    // The pictures must be fetched before the scaling, which takes its factors from their sizes
    // and skips a world without a texture.
    for (const auto& world : Worlds) world->LoadTexture();

    // Once for each load: ResetLoadedData clears this flag because the new rectangles arrive in
    // picture coordinates again.
    if (!WorldsScaled_) {
        WorldsScaled_ = true;
        ScaleWorldsToScreen(screenWidth, screenHeight);
    }
    // This table belongs to the game state and is not reloaded with the worlds, so its flag stays
    // set through a reload.
    if (!MapPosTableScaled_) {
        MapPosTableScaled_ = true;
        GetGameState().ScaleMapPosTable(screenWidth, screenHeight);
    }
}

void CWorldViewMgr::ScaleWorldsToScreen(int screenWidth, int screenHeight) {
    for (const auto& world : Worlds) {
        const CTexture* texture = world->Texture;
        if (!texture) continue;
        // The used size is preferred where it is set, since the rectangles are measured on the
        // picture and the texture may be larger than that.
        const uint32_t w = texture->usedWidth ? texture->usedWidth : texture->width;
        const uint32_t h = texture->usedHeight ? texture->usedHeight : texture->height;
        // The cache's one-texel stand-in for a missing picture has no size to
        // scale by: the rectangles would land far off the screen.
        if (w <= 1 || h <= 1) continue;
        const float sx = static_cast<float>(screenWidth) / static_cast<float>(w);
        // The strip is taken off the height here and added back as an offset in WorldViewScale, so
        // a y equal to the picture's height lands on the screen's bottom edge.
        const float sy = static_cast<float>(screenHeight - kWorldViewTopStrip) / static_cast<float>(h);
        for (const auto& field : world->Fields) {
            WorldViewScale(field->Left, field->Top, field->Right, field->Bottom, sx, sy);
            for (const auto& map : field->Maps) WorldViewScale(map->Left, map->Top, map->Right, map->Bottom, sx, sy);
        }
    }
}

// The result 0 can mean the first world, but also that there is no host or that no world lists the
// current map.
int CWorldViewMgr::FindCurrentWorld() {
    CurrentWorld = 0;
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return CurrentWorld;
    const std::string map = host->GetMapName();
    for (size_t i = 0; i < Worlds.size(); ++i) {
        if (Worlds[i]->HasMap(map)) {
            CurrentWorld = static_cast<int>(i);
            break;
        }
    }
    return CurrentWorld;
}

CWorldViewMgr::lcWorld* CWorldViewMgr::GetCurrentWorld() {
    if (CurrentWorld < 0 || static_cast<size_t>(CurrentWorld) >= Worlds.size()) return nullptr;
    return Worlds[static_cast<size_t>(CurrentWorld)].get();
}

void CWorldViewMgr::DrawWorldBackground(int flag, int x, int y, int width, int height) {
    // This test must precede the clamp: with no worlds the upper bound would be -1, below the
    // lower bound, which std::clamp does not allow.
    if (Worlds.empty()) return;
    CurrentWorld = std::clamp(CurrentWorld, 0, static_cast<int>(Worlds.size()) - 1);
    Worlds[static_cast<size_t>(CurrentWorld)]->DrawBackground(flag, x, y, width, height);
}
