#pragma once
// The options window (id 305). The first tab changes game options at once:
// snapping, fog, auras, effects, light maps, click modifiers, music and
// sound, the interface skin. The second tab holds the display choices:
// device, resolution, sprite and texture quality, full screen, exclusive
// mouse and trilinear filtering, which take effect through Apply; a new
// device, mode or full-screen choice restarts the client.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/progress_events_options/options/GraphicModeList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIButton;
class UICheckBox;
class UIScrollBar;
class UITabControl;
struct UIWndInfo;

class UIGraphicSettingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 305;
    static constexpr int kSkinSelectorId = 253;
    static constexpr int kApplyId = 256;
    static constexpr int kResetId = 348;
    static constexpr int kCommandListId = 495;
    static constexpr int kDeviceSelectorId = 499;
    static constexpr int kModeSelectorId = 500;
    static constexpr int kCheckBoxId = 198;
    static constexpr int kSelectorWidth = 181;
    static constexpr int kOffScreen = -200;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void BuildModeList();
    int UpdateApplyButton();
    void LayoutTab();
    void RefreshControls();

    // The choices the second tab shows now.
    GraphicChoices Chosen() const;

    std::vector<std::string> deviceNames;
    std::vector<std::string> modeTexts;
    std::vector<GraphicModeEntry> modes;
    int32_t selectedDevice = 0;
    int32_t selectedMode = 0;
    std::string selectedDeviceName;
    std::array<uint8_t, 32> deviceIdentity{};
    UIWndInfo* record = nullptr;
    int32_t currentTab = 0;

    UITabControl* tabs = nullptr;
    UIBitmapButton* resetButton = nullptr;
    UIBitmapButton* applyButton = nullptr;
    UIBitmapButton* closeButton = nullptr;
    UIButton* commandListButton = nullptr;
    UIButton* skinSelector = nullptr;
    std::array<UICheckBox*, 15> switches{};
    UIScrollBar* musicBar = nullptr;
    UIScrollBar* effectBar = nullptr;
    UIButton* deviceSelector = nullptr;
    UIButton* modeSelector = nullptr;
    int32_t spriteMode = 2;
    UIScrollBar* spriteBar = nullptr;
    int32_t textureMode = 2;
    UIScrollBar* textureBar = nullptr;
    UICheckBox* fullScreenBox = nullptr;
    UICheckBox* mouseBox = nullptr;
    UICheckBox* trilinearBox = nullptr;
    UICheckBox* emblemFrameBox = nullptr;
    // The selector whose drop-down list is open (253, 499 or 500), 0 for none.
    int32_t openList = 0;

private:
    void Apply();
    void ApplyQuality();
    void ApplyDisplay();
    void Reset();
    void OpenList(int selectorId);
    void ListAnswer(int row);
    void BoxChanged(UIWindow* box, bool checked);
    int MoveBar(UIWindow* bar, int amount);
    void DrawSelector(int bx, int by, const std::string& text);
    void DrawCaption(int tx, int ty, int message);
};

// Registers the window classes of the options family.
void RegisterGraphicSettingWindow();
