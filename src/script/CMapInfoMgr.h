#pragma once
// Per map, the name shown to the player and the look of the sign shown for a
// few seconds when the player enters it: two lines of text over a picture.
// Names come from "mapNameTable.txt" (the client text tables) and from
// "system\\mapInfo_true.lub"; the game mode shows the sign on entering a map
// and draws and ages it every frame.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CDCBitmap;

class CMapInfoMgr : public tal::TableMgrFrame<CMapInfoMgr> {
public:
    struct lcMapInfo {
        std::string displayName;
        bool showSign = false;
        std::string signText1;  // the upper, smaller line
        std::string signText2;  // the lower, larger line
        std::string signImage;  // without folder and extension
    };

    struct lcMapSign {
        lcMapSign();
        ~lcMapSign();
        // The picture is fetched from the texture cache by name each frame:
        // a pointer kept for seconds could outlive the cache's copy.
        std::string imagePath;
        std::unique_ptr<CDCBitmap> canvas;
        uint16_t width = 0;
        uint16_t height = 0;
        uint32_t startTime = 0;
    };

    // The sign is fully shown this long, then fades out over the next 255 ms.
    static constexpr uint32_t kSignShowTime = 5000;
    static constexpr uint32_t kSignEndTime = 5255;

    // The table is read later, by Init.
    static bool CreateInstance() { return MakeInstance(nullptr); }

    CMapInfoMgr();
    ~CMapInfoMgr() override;

    // Sets the default name, then reads the file; true once its main() ran,
    // whatever main() answered.
    bool Init();

    void SetDisplayName(const std::string& map, const std::string& name, bool showSign);
    void SetSignName(const std::string& map, const std::string& text1, const std::string& text2);
    void SetBackgroundBmp(const std::string& map, const std::string& image);

    // Looks the name up with the instance fold applied; null when absent.
    const lcMapInfo* FindMapInfo(const std::string& map) const;
    // The record's name (which may be empty), or the default name.
    std::string GetDisplayName(const std::string& map) const;

    // Makes the map's sign when its record asks for one; otherwise a sign
    // already shown stays.
    void ShowMapSign(const std::string& map);
    // Draws the current sign and ends it when its time is over.
    void ProcessMapSign();
    const lcMapSign* GetMapSign() const { return m_sign.get(); }

    std::map<std::string, lcMapInfo> m_records;
    std::string m_defaultName;

private:
    static int AddMapDisplayName(lua_State* L);
    static int AddMapSignName(lua_State* L);
    static int AddMapBackgroundBmp(lua_State* L);

    std::unique_ptr<lcMapSign> m_sign;
};

// Draws the sign at its age; false, drawing nothing, once its time is over.
bool DrawMapSign(const CMapInfoMgr::lcMapSign& sign);
// The sign's alpha at an age in milliseconds; 0 once it has ended.
uint32_t MapSignAlpha(uint32_t elapsed);
