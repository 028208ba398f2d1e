#pragma once
// The map's fixed sign boards: pictures and framed text signs hanging over a
// cell, and animated sprites standing on one. The list comes from the data's
// Lua table once at start-up; each map set-up places the entries of its map
// into the world.
#include <cstdint>
#include <string>
#include <vector>

class CSignBoardMgr {
public:
    struct Record {
        int32_t x = 0, y = 0;
        // Above the ground in world units (the list's value minus 3).
        int32_t height = 0;
        std::string map;
        int32_t kind = 1;  // 1 picture, 2 animated sprite, 3 text sign
        std::string text;
        std::string image;
        std::string colour;
    };

    static bool CreateInstance();
    static void DestroyInstance();
    // Null when there is none.
    static CSignBoardMgr* GetInstance();

    // The list, then the current map's objects (none before a game mode).
    bool Init();
    void LoadList();
    // Creates the objects of the current map in its world.
    void PlaceOnMap();

    bool valid = false;
    std::vector<Record> records;
};

// Whether a map file name ("name.rsw") names the record's map: the part
// before the first ".rsw", ASCII letters compared without case.
bool SignBoardMapMatches(const std::string& mapFileName, const std::string& recordMap);
