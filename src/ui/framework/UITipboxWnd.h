#pragma once
// The tip box window's guide marks: dotted paths that appear point by point
// and markers that glide from one place to another and blink, built from the
// current page's guide entries; and its list of tips for a search text. The
// pages themselves come from the tip box pages source.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

// One guide entry of a page (28 bytes in the page table).
struct TipGuideEntry {
    int32_t kind = 0;   // 6: a dotted path; other kinds: a marker
    int32_t blink = 0;
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;  // screen pixels
    float amount = 0;   // the point count of a path, the travel seconds of a marker
};

// What the window asks of the tip box pages.
class TipBoxSource {
public:
    virtual ~TipBoxSource() = default;
    virtual std::vector<TipGuideEntry> CurrentGuides() = 0;
    // The ids of the listed tips whose title holds the text.
    virtual std::vector<int32_t> FindListedTips(const std::string& text) = 0;
    virtual std::string TipTitle(int32_t id) = 0;
};

class UITipboxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 315;
    static constexpr int kPathKind = 6;
    static constexpr int kDefaultPathPoints = 5;
    // A path's point count comes from the page script; more than this many
    // points on one path is a broken page, not a picture.
    static constexpr int kMaxPathPoints = 4096;

    struct PathPoint {
        float x = 0, y = 0;
        uint8_t shown = 0;
    };
    struct Marker {
        uint32_t startTime = 0;
        uint32_t blinkTime = 0;
        int32_t kind = 0;
        int32_t blink = 0;
        float curX = 0, curY = 0;
        int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
        float travelTime = 0;  // seconds
        uint8_t visible = 0;
    };

    // False when the page has no guide entries (the lists are then empty).
    bool BuildGuides();
    // Once per frame before the frame's time becomes the previous one;
    // answers the number of markers.
    int AnimateGuides();
    void FillTipList(const std::string& search);
    // Turns to the tip of that number; its page comes from the tip source.
    void ShowTip(int32_t tip) {
        shownTip = tip;
        Invalidate();
    }

    TipBoxSource* tips = nullptr;  // not owned
    std::vector<PathPoint> pathPoints;
    std::vector<Marker> markers;
    uint32_t lastPathStep = 0;
    uint32_t prevFrameTime = 0;
    int32_t shownTip = 0;

protected:
    // The window's list of tips, a list box of the controls with a value per row.
    virtual void ClearTipRows() {}
    virtual void AddTipRow(const std::string& /*title*/, int32_t /*id*/) {}
    virtual void InvalidateTipRows() {}
};
