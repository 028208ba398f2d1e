#pragma once
// Window 315: the illustrated tip box. One tip of the tip-box manager with
// its title, its picture with guide marks over it (rows of dots lit one
// after another, markers that glide and blink), its text page by page, a
// search of the tip titles, and the check box of the tips at start-up.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CTipBoxMgr;
class UIBitmapButton;
class UICheckBox;
class UIEditCtrl4;
class UIListBoxID;
class UIStaticText;
class UITextViewer;

class UITipboxWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 315;
    static constexpr int kListId = 169;
    static constexpr int kCheckId = 198;
    static constexpr int kNextId = 203;
    static constexpr int kPrevId = 231;
    static constexpr int kSearchId = 350;
    static constexpr int kRefreshId = 528;
    static constexpr int kPathKind = 6;
    static constexpr int kDefaultPathPoints = 5;
    // A path's point count comes from the tip script; more than this many
    // points on one path is a broken tip, not a picture.
    static constexpr int kMaxPathPoints = 4096;
    static constexpr uint32_t kDotStepMs = 300;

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

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Selects the tip of that number (an unknown one keeps the tip shown)
    // and refreshes the window.
    void ShowTip(int32_t tip);
    // The guide marks of the current tip; false when it has none (the lists
    // are then empty).
    bool BuildGuides();
    // Once per frame before the frame's time becomes the previous one;
    // answers the number of markers.
    int AnimateGuides();
    // Every 300 ms the next dot lights; once all are lit they go out together.
    void StepPathPoints();
    void FillTipList(const std::string& search);
    // Page labels, marks, title lines and the page text of the current tip.
    void ShowCurrentTip();

    CTipBoxMgr* tips = nullptr;  // not owned; the manager's instance when created
    UIEditCtrl4* searchEdit = nullptr;
    UIListBoxID* searchList = nullptr;
    UITextViewer* pageText = nullptr;
    UIStaticText* titleLines[2] = {nullptr, nullptr};
    UIStaticText* pageLabel = nullptr;
    UIStaticText* countLabel = nullptr;
    UIBitmapButton* prevButton = nullptr;
    UIBitmapButton* nextButton = nullptr;
    UICheckBox* startupCheck = nullptr;
    std::vector<PathPoint> pathPoints;
    std::vector<Marker> markers;
    uint32_t lastPathStep = 0;
    uint32_t prevFrameTime = 0;
    uint8_t textChanged = 0;
    int32_t showAtStartup = 1;
    // The tip last asked for by number.
    int32_t shownTip = 0;

protected:
    // The search list's rows, each with the tip's id.
    virtual void ClearTipRows();
    virtual void AddTipRow(const std::string& title, int32_t id);
    virtual void InvalidateTipRows();

private:
    void MakeControls(int w);
    void RebuildPageText();
    void Search();
    void SetPageButtonsShown(bool shown);
    void DrawTipImage();
};

// The option of the tip windows at start-up: kept in the program's settings
// and written to the registry value "SHOWTIPSATSTARTUP"; a key that cannot
// be opened leaves the registry as it was.
void SetShowTipsAtStartup(int32_t on);
int32_t GetShowTipsAtStartup();
