#pragma once
// The illustrated tips: numbered tips with a title, an image placed in a
// 3 x 3 grid over the tip box's picture area, pages of text and animated
// markers, filled once at start-up by "System/tipbox.lua" (or ".lub") through
// AddTip, AddImgcoord, AddPage and AddPageEx. It keeps the tip the tip box
// shows, the page shown and where its image goes.
//
// It lives below the windows because the game state makes and loads it.
// Main thread only.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTipBoxMgr : public tal::TableMgrFrame<CTipBoxMgr> {
public:
    static constexpr int kImageBitmap = 0;
    static constexpr int kImageSprite = 1;
    static constexpr int kNoImage = 2;
    // Tips from this id on are shown only when asked for by number.
    static constexpr int32_t kFirstUnlistedId = 1000;
    // The picture area of the tip box: 240 x 320 from (1, 17).
    static constexpr float kAreaWidth = 240.0f;
    static constexpr float kAreaHeight = 320.0f;

    struct lcMarker {
        int32_t kind = 0;   // 6: a row of dots; other kinds: "ico_effect<kind>.bmp"
        int32_t blink = 0;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float value = 0;    // the dot count, or the travel time in seconds
    };
    struct lcTip {
        std::string title;  // shown up to its first '#'; searched whole
        int32_t listed = 0;
        std::string image;  // a UI bitmap path or a sprite name, both without extension
        std::vector<std::string> pages;
        int32_t imageCell = 0;
        int32_t imageScale = 0;  // percent
        std::vector<lcMarker> markers;
    };

    static bool CreateInstance() { return MakeInstance(nullptr); }

    CTipBoxMgr() = default;

    // Runs the tip script; false (after a box captioned "TipBox") when it
    // cannot be loaded or its main() fails. Tips stored before stay.
    bool Load();

    // The empty tip for an unknown id.
    const lcTip& GetTip(int32_t id) const;
    // Page 0 of the tip (an unknown id keeps the current tip), then the placement.
    void SelectTip(int32_t id);
    // A listed tip below 1000 at random; with none, the empty tip.
    const lcTip& SelectRandomTip();
    // Listed tips whose whole title holds the text, in id order.
    const std::vector<int32_t>& FindTips(const std::string& text);
    bool HasFoundTips() const { return !m_foundIds.empty(); }
    bool HasMarkers() const { return !m_currentTip.markers.empty(); }
    // Also true for a tip without pages: there is no page to turn to.
    bool IsLastPage() const;
    // The shown page's text; empty when the tip has no such page.
    std::string GetPageText() const;

    void AddTip(int32_t id, const std::string& title, int32_t listed, const std::string& image);
    void AddImgcoord(int32_t id, int32_t cell, int32_t scale);
    // Each backslash-n pair of the text becomes a line break.
    void AddPage(int32_t id, const std::string& text);
    // Nothing is stored for kind -1 or an id below 1.
    void AddPageEx(int32_t id, const lcMarker& marker);

    // Where the current tip's image goes, from its cell and scale and the
    // size of its picture; a picture that cannot be loaded keeps the
    // earlier placement.
    void PlaceImage();

    std::map<int32_t, lcTip> m_tips;
    std::vector<int32_t> m_foundIds;
    lcTip m_currentTip;
    int32_t m_imageKind = kNoImage;
    float m_imageX = 0, m_imageY = 0;
    float m_imageWidth = 0, m_imageHeight = 0;
    int32_t m_clipX = 0, m_clipY = 0;
    float m_imageScale = 0;
    std::string m_imageResource;
    int32_t m_pageIndex = 0;
    lcTip m_emptyTip;

    // The Lua functions, registered by Load.
    static int AddTipFn(lua_State* L);
    static int AddImgcoordFn(lua_State* L);
    static int AddPageFn(lua_State* L);
    static int AddPageExFn(lua_State* L);

private:
    void SetCurrent(const lcTip& tip);
    void PlaceBitmap(float centreX, float centreY, float s);
    void PlaceSprite(float centreX, float centreY, float s);
};
