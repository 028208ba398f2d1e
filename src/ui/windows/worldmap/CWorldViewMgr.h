#pragma once
// The world view: the continent pictures of the world map, their fields and
// maps as rectangles on the pictures, the drawing style read with them, and
// the marks that the navigation places on them (route, search results, one
// selection). One object for the run; main thread only.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CLuaMgr;
class CTexture;

class CWorldViewMgr {
public:
    struct lcMap {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
        std::string Name;        // world file name with ".rsw"
        std::string Label;       // written beside the map; handed to the navigation for dungeons
        std::string LevelLabel;  // second line under the label while monsters are shown
    };

    struct lcField {
        std::string Name;
        std::string Text;
        int Id = 0;  // below 100: a dungeon field
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
        std::vector<std::unique_ptr<lcMap>> Maps;

        lcMap* FindMapByName(const std::string& name) const;
    };

    struct lcMark {
        int World = 0;
        int Field = 0;
        int Count = 0;
        std::array<int, 4> FieldRect{};
        std::string Name;
        std::array<int, 4> MapRect{};
        std::list<std::string> Members;
    };

    struct lcWorld {
        std::string Name;
        std::string Bitmap;  // under the interface folder
        CTexture* Texture = nullptr;  // owned by the texture cache
        std::vector<std::unique_ptr<lcField>> Fields;

        lcMap* FindMapByName(const std::string& name, int& fieldIndex) const;
        lcMap* HasMap(const std::string& name) const;
        lcMap* HitTestMap(int x, int y, int& fieldIndex) const;
        lcField* HitTestDungeon(int x, int y, int& fieldIndex) const;
        void AddMap(int fieldId, std::unique_ptr<lcMap> map);
        bool LoadTexture();
        void DrawBackground(int flag, int x, int y, int width, int height);
    };

    static CWorldViewMgr& GetInstance();

    CWorldViewMgr();
    ~CWorldViewMgr();
    CWorldViewMgr(const CWorldViewMgr&) = delete;
    CWorldViewMgr& operator=(const CWorldViewMgr&) = delete;

    // ---- loading, screen set-up, selection and marks ----
    void LoadFromLua(CLuaMgr& lua);
    void InitForScreen();
    int FindCurrentWorld();
    lcWorld* GetCurrentWorld();
    void DrawWorldBackground(int flag, int x, int y, int width, int height);

    void ClearSelection();
    bool SelectMap(const char* name);
    bool AddRouteMark(const char* name);
    void ClearRouteMarks();
    int GetRouteMarkCount() const;
    const lcMark* GetRouteMark(int index, bool currentWorldOnly) const;
    const std::array<int, 4>* GetRouteMarkRect(int index, bool currentWorldOnly) const;
    bool AddSearchMark(const char* name, int count);
    void ClearSearchMarks();
    int GetSearchMarkCount() const;
    const std::array<int, 4>* GetSearchMarkRect(int& icon, int index, bool currentWorldOnly) const;

    std::vector<lcMark> RouteMarks;
    std::vector<lcMark> SearchMarks;
    lcMark Selection;
    int CurrentWorld = 0;
    int ScreenClass = 0;
    std::vector<std::unique_ptr<lcWorld>> Worlds;

    // Style, from the world-view scripts.
    uint32_t DungeonLineColor = 0;
    uint32_t DungeonIconColor = 0;
    uint32_t DungeonTextColor = 0xFFFFFFFF;
    uint32_t DungeonShadowColor = 0xFF000000;
    std::array<int, 4> DungeonFontSize{10, 10, 10, 10};
    uint32_t DungeonSelectColor = 0xFFFFFFFF;
    uint32_t DungeonSelectTextColor = 0xFFFFFFFF;
    uint32_t MobTextColor = 0xFFFFFFFF;
    uint32_t MobShadowColor = 0xFF000000;
    std::array<int, 4> MobFontSize{10, 10, 10, 10};
    uint32_t MobLvTextColor = 0xFFFFFFFF;
    uint32_t MobLvShadowColor = 0xFF000000;
    std::array<int, 4> MobLvFontSize{10, 10, 10, 10};
    uint32_t BoxLineColor = 0x282828;
    uint32_t RouteColor = 0;
    uint32_t RouteTextColor = 0xFF000000;
    uint32_t RouteShadowColor = 0;
    std::array<int, 4> RouteFontSize{10, 10, 10, 10};
    uint32_t SelectBoxColor = 0;
    std::array<uint32_t, 16> SearchColor{};
    std::array<std::string, 16> SearchBitmap;

private:
    // Back to the state of a new object, keeping the screen class and the
    // game state's one scaling: a second load starts from nothing.
    void ResetLoadedData();
    void ResetStyle();
    void LoadWorldList(CLuaMgr& lua);
    void LoadMapTable(CLuaMgr& lua, lcWorld& world, const std::string& table, int line);
    void LoadFieldTable(CLuaMgr& lua, lcWorld& world, const std::string& table, int line);
    void LoadStyle(CLuaMgr& lua);
    void ScaleWorldsToScreen(int screenWidth, int screenHeight);
    // The first map of that name in an area field, world by world; the mark
    // gets its world, field, name and rectangle.
    bool FindAreaMap(const char* name, lcMark& mark) const;

    bool WorldsScaled_ = false;
    bool MapPosTableScaled_ = false;
};
