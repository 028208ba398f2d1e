#pragma once
// Window 0: the player at a glance in a compact strip or a full panel, and
// the hub that turns the shortcut notifications into the main windows.
// Windows 307 and 182 hang directly below it.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBarGraphPlayer;
class UIINT64BarGraph;
class UIStaticText;
struct UIWndInfo;

class UIBasicInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 0;
    static constexpr int kCompactHeight = 55;
    static constexpr int kFullHeight = 134;
    static constexpr int kMenuBarWindow = 307;
    static constexpr int kButtonStripWindow = 182;
    static constexpr int kLayoutButtonId = 187;
    static constexpr int kCloseAllId = 207;
    static constexpr int kMsgControl = 6;
    static constexpr int kMsgAttachRecord = 34;
    static constexpr int kMsgShowStrip = 60;

    bool WantsRefresh() override { return true; }
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Re-places the children for a height of 55 (compact) or 134 (full);
    // any other height changes nothing but the attached windows' place.
    void SetLayout(int h);
    // The two bars the status handlers fill.
    UIINT64BarGraph* BaseExpBar() const { return baseExpBar; }
    UIINT64BarGraph* JobExpBar() const { return jobExpBar; }
    UIStaticText* NameText() const { return nameText; }
    UIBarGraphPlayer* HpGauge() const { return hpGauge; }
    UIBarGraphPlayer* SpGauge() const { return spGauge; }
    uint8_t StripFlag() const { return stripFlag; }

    // Experience percent, one decimal truncated; 100 at the maximum level; a
    // needed amount of 0 or less counts as the experience plus one.
    static double ExperiencePercent(int64_t experience, int64_t needed, bool atMaximum);
    // value x 100 / maximum, or -1 when the maximum is 0.
    static int GaugePercent(int32_t value, int32_t maximum);
    // The weight is drawn red at or above the warning percentage.
    static bool IsWeightWarning(int32_t weight, int32_t maximum, int32_t warnPercent);
    // The tool tip's weight percent: 0 for a maximum of 0.
    static int WeightTipPercent(int32_t weight, int32_t maximum);
    // The compact layout's level line (long or short form) and where it starts.
    static std::string LevelLine(bool shortForm, int serviceType, int baseLevel, const char* jobName, int jobLevel,
                                 double percent);

    // The weight turns red from this percentage of the maximum on: 50 until
    // the server sends a value greater than 0.
    static constexpr int32_t kDefaultWeightWarn = 50;
    static void SetWeightWarnPercent(int32_t percent);
    static int32_t WeightWarnPercent() { return weightWarnPercent; }
    static void ResetWeightWarnPercent() { weightWarnPercent = kDefaultWeightWarn; }

    // The weight line, spaced as usual or close-set for a narrow room.
    static std::string WeightLine(bool closeSet, bool brazil, int32_t weight, int32_t maximum);
    static constexpr int kWeightMinLeft = 4;

    // The level line the last compact draw used and its x; the weight line
    // the last full draw used, its x and its font size.
    std::string lastLevelLine;
    int lastLevelX = 0;
    std::string lastWeightLine;
    int lastWeightX = 0;
    int lastWeightSize = 14;

private:
    void Toggle(int id);
    void SwitchLayout(int newHeight);
    void OpenChatRoomMaker();
    void OpenCart();
    void CloseEverything();
    void HandleControl(int controlId);
    void PlaceAttached();
    int StripTop(int sy) const;
    void DrawCompact();
    void DrawFull();

    int compactHeight = kCompactHeight;
    int fullHeight = kFullHeight;
    uint8_t stripFlag = 0;
    UIStaticText* nameText = nullptr;
    UIWndInfo* record = nullptr;
    UIBarGraphPlayer* hpGauge = nullptr;
    UIBarGraphPlayer* spGauge = nullptr;
    UIINT64BarGraph* baseExpBar = nullptr;
    UIINT64BarGraph* jobExpBar = nullptr;
    int verticalOffset = 13;
    static int32_t weightWarnPercent;
};
