/*
 * Runs the graphic settings window, whose two tabs treat a change differently. Boxes and volume
 * bars of the first tab write straight through to the program's options, while the second tab
 * gathers its display choices in the window's own members and boxes. Those wait until Apply
 * compares Chosen() with Saved() and takes either the quality path or the restart path. The
 * controls of both tabs are made in OnCreate and stay alive; LayoutTab moves those of the hidden
 * tab off screen. Input arrives through SendMsg, and drop-down lists answer later through a
 * separate message, with openList remembering who asked.
 */
#include "ui/windows/progress_events_options/options/UIGraphicSettingWnd.h"

#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/SetupSettings.h"
#include "app/WinMain.h"
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "resource/SpriteHalving.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/progress_events_options/options/GraphicOptionSwitches.h"

#include <algorithm>

namespace {

constexpr int kFirstTabMsg = 3163;
constexpr int kSecondTabMsg = 3164;
constexpr int kResetTipMsg = 3165;
constexpr int kResetAskMsg = 3166;
constexpr int kQualityAskMsg = 3167;
constexpr int kRestartAskMsg = 3168;
constexpr int kCommandListMsg = 3195;
constexpr int kDefaultSkinMsg = 3090;
constexpr int kSkinTipMsg = 3091;
constexpr int kDeviceTipMsg = 3175;
constexpr int kModeTipMsg = 3176;
constexpr int kSettingsCommandListWnd = 112;
constexpr int kComboWnd = 26;
constexpr int kRowHeight = 16;
// Five rows of kRowHeight fit into the list's greatest height.
constexpr int kMaxListHeight = 80;
constexpr int kYes = 172;
constexpr int kNo = 173;
constexpr int kFirstBoxX = 95;
// Comes to 79. The drawing code keeps its own copy of this sum for the captions, so both must
// change together.
constexpr int kFirstBoxY = 43 + 36;
constexpr int kSecondTabX = 150;
constexpr int kVolumeBarLength = 110;
constexpr int kQualityBarLength = 120;
constexpr const char* kBoxCaption = kMessageBoxCaption;

// Where each first-tab box sits, relative to the first box.
struct BoxPlace {
    int dx, dy;
};
// Runs parallel to kFirstTabSwitches: entry i places the box made from row i, so a reordering
// there needs the same one here. The music switch, for example, has dx 50 + 110 + 55 = 215 and
// lands at x 95 + 215 = 310, y 79 + 128 = 207, to the right of its volume bar.
constexpr BoxPlace kSwitchPlaces[kFirstTabSwitchCount] = {
    {0, 0},    {100, 0},  {200, 0},                    // snapping row
    {0, 32},   {100, 32}, {200, 32},                   // fog and auras
    {0, 50},   {100, 50},                              // effects, light maps
    {0, 96},   {100, 96},                              // modifiers
    {50 + kVolumeBarLength + 55, 128},                 // music switch
    {50 + kVolumeBarLength + 55, 160},                 // sound switch
    {0, 192},                                          // camera range
    {200, 50},                                         // extended damage
    {0, 68},                                           // map name
};

UIBitmapButton* MakeButton(UIWindow& owner, int id, const std::string& stem, const char* toolTip) {
    UIBitmapButton* button = AddBitmapButton(owner, id, 0, 0, StemPictures(stem), kPressableSize);
    if (toolTip) button->SetToolTip(toolTip);
    return button;
}

// Makes only the clickable area of a selector. The visible box and its text are painted by
// DrawSelector at the same coordinates, and the id later tells OpenList which list to fill.
UIButton* MakeSelector(UIWindow& owner, int id, const std::string& toolTip) {
    auto* button = new UINoneVisibleButton;
    button->Create(UIGraphicSettingWnd::kSelectorWidth, 16);
    button->windowId = id;
    button->SetToolTip(toolTip.c_str());
    owner.AddChild(button);
    return button;
}

// Every box gets the same window id, so the id can't tell them apart; BoxChanged goes by the
// sender's pointer instead.
UICheckBox* MakeBox(UIWindow& owner, int labelMsg, int labelWidth, bool checked) {
    auto* box = new UICheckBox;
    box->Create(12 + labelWidth, 12);
    box->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", MsgStr(labelMsg).c_str());
    box->Resize(12 + labelWidth, 12);
    box->windowId = UIGraphicSettingWnd::kCheckBoxId;
    box->SetCheckQuiet(checked ? 1 : 0);
    owner.AddChild(box);
    return box;
}

// The bar starts off screen and stays there until LayoutTab places it, so a new bar needs an entry
// in both branches of that method.
UIScrollBar* MakeBar(UIWindow& owner, int length, int maximum, int position) {
    auto* bar = new UIScrollBar;
    bar->Create(UIGraphicSettingWnd::kOffScreen, UIGraphicSettingWnd::kOffScreen, 0, length);
    bar->SetRange(maximum, 1, maximum + 1);
    bar->SetPos(position);
    owner.AddChild(bar);
    return bar;
}

void Park(UIWindow* control) {
    if (control) control->Move(UIGraphicSettingWnd::kOffScreen, UIGraphicSettingWnd::kOffScreen);
}

// The answer is compared with kYes or kNo by the caller. The two apply paths stop only on kNo,
// while Reset goes on only with kYes.
int Ask(int message) {
    return UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 2, 0, 0, 0, kBoxCaption, 280, 120);
}

}  // namespace

void UIGraphicSettingWnd::OnCreate(int w, int h) {
    MakeBaseButton();
    MakeCloseButton("Alt+D");
    const DisplaySettings& d = GetGameState().m_options.display;
    // The device table is made once, on the first use.
    if (GetDevicesSeen() == 0) EnumerateDevices(nullptr);
    deviceNames.clear();
    // Only hardware devices get a row, so selectedDevice counts rows of this shorter list: with a
    // hardware, a software and another hardware device, row 1 is the third device.
    for (int i = 0; i < GetDeviceCount(); ++i)
        if (GetDeviceList()[i].hardware) deviceNames.emplace_back(GetDeviceList()[i].name);
    selectedDevice = d.deviceCnt;
    selectedMode = d.modeCnt;
    // Needs selectedDevice and selectedMode, so it runs after both have been taken from the saved
    // settings.
    BuildModeList();

    tabs = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenDown;
    look.thickness = 17;
    look.extraLength = 10;
    tabs->Setup(look);
    tabs->AddTab(MsgStr(kFirstTabMsg));
    tabs->AddTab(MsgStr(kSecondTabMsg));
    tabs->SetCurTab(currentTab);
    AddChild(tabs);
    tabs->Move(0, 17);

    const std::string ui = TAL_UI_FOLDER;
    resetButton = MakeButton(*this, kResetId, ui + "btn_reset", MsgStr(kResetTipMsg).c_str());
    applyButton = MakeButton(*this, kApplyId, ui + "btn_apply", nullptr);
    closeButton = MakeButton(*this, kCloseId, ui + "btn_close", nullptr);
    // UpdateApplyButton measures the Apply button's place from this one, so the close button has
    // to be positioned first.
    closeButton->Move(w - closeButton->width - 10, h - closeButton->height - 3);
    auto* listButton = new UIBasicButton;
    const std::string listCaption = MsgStr(kCommandListMsg);
    listButton->SetCaption(GetTextWidth(listCaption.c_str(), 0, 0, 12, false, false) + 10, listCaption.c_str());
    listButton->windowId = kCommandListId;
    AddChild(listButton);
    commandListButton = listButton;
    skinSelector = MakeSelector(*this, kSkinSelectorId, MsgStr(kSkinTipMsg));

    // The boxes start unchecked and the volume bars below at 0; RefreshControls at the end of this
    // method gives them their real state.
    for (int i = 0; i < kFirstTabSwitchCount; ++i)
        switches[static_cast<size_t>(i)] =
            MakeBox(*this, kFirstTabSwitches[i].label, kFirstTabSwitches[i].labelWidth, false);
    musicBar = MakeBar(*this, kVolumeBarLength, 127, 0);
    effectBar = MakeBar(*this, kVolumeBarLength, 127, 0);

    deviceSelector = MakeSelector(*this, kDeviceSelectorId, MsgStr(kDeviceTipMsg));
    modeSelector = MakeSelector(*this, kModeSelectorId, MsgStr(kModeTipMsg));
    // The quality bars have the three positions 0 to 2, so a stored value outside them is pulled
    // in first: a stored 5 shows as 2.
    spriteMode = std::clamp(d.spriteMode, 0, 2);
    textureMode = std::clamp(d.textureMode, 0, 2);
    spriteBar = MakeBar(*this, kQualityBarLength, 2, spriteMode);
    textureBar = MakeBar(*this, kQualityBarLength, 2, textureMode);
    // Full screen, mouse and trilinear take their saved state here only. RefreshControls leaves
    // them alone, so a choice not yet applied survives a refresh.
    fullScreenBox = MakeBox(*this, 3177, 60, d.fullScreen != 0);
    mouseBox = MakeBox(*this, 3178, 80, GetGameState().m_options.mouseExclusive != 0);
    trilinearBox = MakeBox(*this, 1998, 60, d.trilinear != 0);
    emblemFrameBox = MakeBox(*this, 3089, 60, false);

    // Comes last because LayoutTab moves the controls of both tabs without testing that they
    // exist.
    RefreshControls();
    LayoutTab();
}

// Rebuilds the resolution list for selectedDevice. modeTexts and modes share one index: the text
// is what the list shows, and the entry holds the size and depth that ApplyDisplay stores.
void UIGraphicSettingWnd::BuildModeList() {
    DisplaySettings& d = GetGameState().m_options.display;
    // No system version here limits the depths.
    GraphicModeList list = BuildGraphicModeList(GetDeviceList(), GetDeviceCount(), selectedDevice, false,
                                                {d.width, d.height, d.bitPerPixel}, d.modeCnt, selectedMode);
    modeTexts = std::move(list.texts);
    modes = std::move(list.modes);
    // The name and identity change only when the device was found; otherwise those of the previous
    // call stay.
    if (list.deviceFound) {
        selectedDeviceName = list.deviceName;
        deviceIdentity = list.identity;
    }
}

// Collects what the second tab shows in the same form as Saved(), so the two can be compared. A
// box that has not been made yet counts as off.
GraphicChoices UIGraphicSettingWnd::Chosen() const {
    GraphicChoices c;
    c.device = selectedDevice;
    c.mode = selectedMode;
    c.fullScreen = fullScreenBox && fullScreenBox->state != 0;
    c.spriteMode = spriteMode;
    c.textureMode = textureMode;
    c.mouseExclusive = mouseBox && mouseBox->state != 0;
    c.trilinear = trilinearBox && trilinearBox->state != 0;
    return c;
}

namespace {

// The values are given by position, so their order must follow the members of GraphicChoices:
// device, mode, full screen, sprite, texture, mouse, trilinear.
GraphicChoices Saved() {
    const OptionBlock& o = GetGameState().m_options;
    const DisplaySettings& d = o.display;
    return {d.deviceCnt, d.modeCnt, d.fullScreen != 0, d.spriteMode, d.textureMode, o.mouseExclusive != 0,
            d.trilinear != 0};
}

}  // namespace

// Compares the shown choices with the saved ones and shows the Apply button only when they call
// for it. The result is 0 for nothing to apply, 1 for ApplyQuality and 2 for ApplyDisplay. It
// places the button in view, so callers use it while the second tab is showing.
int UIGraphicSettingWnd::UpdateApplyButton() {
    const int kind = GraphicApplyKind(Chosen(), Saved());
    if (!applyButton) return kind;
    if (kind != 0 && closeButton)
        applyButton->Move(closeButton->x - applyButton->width - 10, height - applyButton->height - 3);
    else
        Park(applyButton);
    return kind;
}

void UIGraphicSettingWnd::LayoutTab() {
    // With a window 300 high and a button 20 high, the bottom row starts at 300 - 20 - 3 = 277.
    const int bottom = height - (resetButton ? resetButton->height : 20) - 3;
    if (currentTab == 0) {
        resetButton->Move(5, bottom);
        commandListButton->Move(5 + resetButton->width + 5, bottom);
        // These coordinates repeat the ones OnDraw passes to DrawSelector; if they differ, the
        // click area no longer covers the painted box.
        skinSelector->Move(kFirstBoxX, 43);
        for (int i = 0; i < kFirstTabSwitchCount; ++i)
            switches[static_cast<size_t>(i)]->Move(kFirstBoxX + kSwitchPlaces[i].dx, kFirstBoxY + kSwitchPlaces[i].dy);
        musicBar->Move(kFirstBoxX + 50, kFirstBoxY + 128);
        effectBar->Move(kFirstBoxX + 50, kFirstBoxY + 160);
        for (UIWindow* control : std::initializer_list<UIWindow*>{deviceSelector, modeSelector, spriteBar, textureBar,
                                                                  fullScreenBox, mouseBox, trilinearBox, emblemFrameBox,
                                                                  applyButton})
            Park(control);
    } else {
        for (UIWindow* control : std::initializer_list<UIWindow*>{resetButton, commandListButton, skinSelector,
                                                                  musicBar, effectBar})
            Park(control);
        for (UICheckBox* box : switches) Park(box);
        // The Apply button is missing from the parking list above because this call decides its
        // place: choices still waiting from an earlier visit to the tab bring it back.
        UpdateApplyButton();
        deviceSelector->Move(kSecondTabX, 43);
        modeSelector->Move(kSecondTabX, 43 + 32);
        spriteBar->Move(kSecondTabX, 43 + 64);
        textureBar->Move(kSecondTabX, 43 + 96);
        fullScreenBox->Move(kSecondTabX, 43 + 128);
        mouseBox->Move(kSecondTabX, 43 + 160);
        trilinearBox->Move(kSecondTabX, 43 + 192);
        emblemFrameBox->Move(kSecondTabX, 43 + 224);
    }
    Invalidate();
}

// Copies the current options into the controls, never the other way round. Of the second tab it
// touches just the emblem frame box, the one option there that doesn't wait for Apply.
void UIGraphicSettingWnd::RefreshControls() {
    for (int i = 0; i < kFirstTabSwitchCount; ++i)
        if (UICheckBox* box = switches[static_cast<size_t>(i)])
            box->SetCheckQuiet(ReadOptionSwitch(kFirstTabSwitches[i].which) ? 1 : 0);
    if (emblemFrameBox) emblemFrameBox->SetCheckQuiet(ReadOptionSwitch(OptionSwitch::kEmblemFrame) ? 1 : 0);
    if (musicBar) musicBar->SetPos(GetMusicVolume());
    if (effectBar) effectBar->SetPos(GetEffectVolume());
    Invalidate();
}

// Writes the window's place and size into the record handed over by message 34; without a record
// nothing is kept.
void UIGraphicSettingWnd::StoreInfo() {
    if (!record) return;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
}

// The kind is worked out afresh from the current choices instead of being remembered from when the
// button appeared.
void UIGraphicSettingWnd::Apply() {
    const int kind = UpdateApplyButton();
    if (kind == 1)
        ApplyQuality();
    else if (kind == 2)
        ApplyDisplay();
}

void UIGraphicSettingWnd::ApplyQuality() {
    if (Ask(kQualityAskMsg) == kNo) return;
    OptionBlock& o = GetGameState().m_options;
    DisplaySettings& d = o.display;
    d.spriteMode = spriteMode;
    tal::ApplySpriteMode(spriteMode);
    d.textureMode = textureMode;
    const int divisor = TextureDivisorOf(textureMode);
    // Must be compared before the next line overwrites the old divisor, or a change would never be
    // noticed.
    const bool divisorChanged = divisor != d.textureDivisor;
    d.textureDivisor = divisor;
    // Set before the reloads below, so the new divisor is already in place when the textures are
    // loaded again.
    TextureReductionDivisor = divisor;
    const bool trilinear = trilinearBox->state != 0;
    // The textures are reloaded at most once: a trilinear change reloads them and covers a new
    // divisor too, and otherwise only a changed divisor does.
    if (trilinear != (d.trilinear != 0)) {
        d.trilinear = trilinear ? 1 : 0;
        GetSetupSettings().trilinearFilter = d.trilinear;
        CDisplayDevice::GetInstance().SetMipmapFlags(trilinear);
        CTexMgr::GetInstance().ReloadAllTextures();
    } else if (divisorChanged) {
        CTexMgr::GetInstance().ReloadAllTextures();
    }
    o.mouseExclusive = mouseBox->state != 0 ? 1 : 0;
    // The stored values now match the chosen ones, so comparing again takes the button away when
    // nothing is left to apply.
    UpdateApplyButton();
    Invalidate();
}

void UIGraphicSettingWnd::ApplyDisplay() {
    if (Ask(kRestartAskMsg) == kNo) return;
    DisplaySettings& d = GetGameState().m_options.display;
    // When only full screen changed, the device, its identity and the resolution stay as stored.
    if (selectedDevice != d.deviceCnt || selectedMode != d.modeCnt) {
        d.deviceCnt = selectedDevice;
        d.modeCnt = selectedMode;
        SetupSettings& setup = GetSetupSettings();
        setup.deviceName = selectedDeviceName.substr(0, 39);
        // The identity is 32 bytes long: the first 16 go to the device's GUID, the last 16 to the
        // driver's.
        std::copy(deviceIdentity.begin(), deviceIdentity.begin() + 16, setup.guidDevice.begin());
        std::copy(deviceIdentity.begin() + 16, deviceIdentity.end(), setup.guidDriver.begin());
        // An index outside the list leaves the stored width, height and depth unchanged.
        if (selectedMode >= 0 && static_cast<size_t>(selectedMode) < modes.size()) {
            const GraphicModeEntry& mode = modes[static_cast<size_t>(selectedMode)];
            d.width = mode.width;
            d.height = mode.height;
            d.bitPerPixel = mode.depth;
        }
    }
    d.fullScreen = fullScreenBox->state != 0 ? 1 : 0;
    // Raised before the disconnect and the message to the current mode, so whatever those two
    // calls set off already finds it set.
    SetRestartFlag(true);
    CTalConnection::GetInstance().Disconnect();
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(2, 0, 0, 0, 0);
}

void UIGraphicSettingWnd::Reset() {
    if (Ask(kResetAskMsg) != kYes) return;
    UIWindowMgr::GetInstance().InvalidateAll();
    CSkinMgr::GetInstance().SelectSkin(0);
    ResetOptionSwitches();
    // Has to follow the reset, since the controls only copy the options. Display choices on the
    // second tab are not reset.
    RefreshControls();
}

void UIGraphicSettingWnd::OpenList(int selectorId) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The three selectors share one list window id, so a list still open for another selector is
    // closed first.
    if (windows.GetWindow(kComboWnd)) windows.DeleteWindow(kComboWnd);
    std::vector<std::string> rows;
    int selected = 0;
    UIWindow* selector = nullptr;
    if (selectorId == kSkinSelectorId) {
        const CSkinMgr& skins = CSkinMgr::GetInstance();
        rows.push_back(MsgStr(kDefaultSkinMsg));
        for (size_t i = 0; i < skins.GetSkinCount(); ++i) rows.push_back(skins.GetSkinNameAt(static_cast<int>(i)));
        // Row 0 is the default skin, which has a negative index, so each skin sits one row below
        // its index: skin 2 is row 3.
        selected = skins.GetCurrentIndex() + 1;
        selector = skinSelector;
    } else if (selectorId == kDeviceSelectorId) {
        rows = deviceNames;
        selected = selectedDevice;
        selector = deviceSelector;
    } else {
        rows = modeTexts;
        selected = selectedMode;
        selector = modeSelector;
    }
    auto* list = dynamic_cast<UIComboBoxWnd*>(windows.MakeWindow(kComboWnd));
    if (!list || !selector) return;
    // The list's answer carries only a row number, so the selector it belongs to is remembered
    // here.
    openList = selectorId;
    list->SetOwner(this);
    for (const std::string& row : rows) list->SendMsg(this, UIComboBox::kMsgAdd, reinterpret_cast<intptr_t>(row.c_str()));
    list->SendMsg(this, UIListBox::kMsgSelectRow, selected);
    // Three rows give 48 pixels; ten would give 160 and are cut to 80.
    list->Resize(kSelectorWidth, std::min(kMaxListHeight, static_cast<int>(rows.size()) * kRowHeight));
    // An offset within the selector, turned into screen coordinates in place. The painted box is
    // 18 high, so the list opens right beneath it.
    int sx = 1, sy = 18;
    selector->ToScreen(sx, sy);
    list->Move(sx, sy);
}

void UIGraphicSettingWnd::ListAnswer(int row) {
    // Taken and cleared before any early return, so a later answer can't be credited to this
    // selector again.
    const int list = openList;
    openList = 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kComboWnd)) windows.DeleteWindow(kComboWnd);
    if (list == kDeviceSelectorId) {
        if (row == selectedDevice || row < 0 || static_cast<size_t>(row) >= deviceNames.size()) return;
        selectedDevice = row;
        // Resolutions belong to a device, so the list is rebuilt before the choices are compared.
        BuildModeList();
        UpdateApplyButton();
        Invalidate();
    } else if (list == kModeSelectorId) {
        if (row == selectedMode || row < 0 || static_cast<size_t>(row) >= modes.size()) return;
        selectedMode = row;
        UpdateApplyButton();
        Invalidate();
    } else if (list == kSkinSelectorId) {
        CSkinMgr& skins = CSkinMgr::GetInstance();
        // The upper bound lets the row equal the skin count because of the extra default row: with
        // 4 skins, rows 0 to 4 are valid, and row 0 becomes index -1 below.
        if (row == skins.GetCurrentIndex() + 1 || row < 0 || static_cast<size_t>(row) > skins.GetSkinCount()) return;
        windows.InvalidateAll();
        skins.SelectSkin(row - 1);
    }
}

void UIGraphicSettingWnd::BoxChanged(UIWindow* box, bool checked) {
    for (int i = 0; i < kFirstTabSwitchCount; ++i)
        if (box == switches[static_cast<size_t>(i)]) {
            WriteOptionSwitch(kFirstTabSwitches[i].which, checked);
            return;
        }
    // This box sits on the second tab but is stored at once, like those of the first.
    if (box == emblemFrameBox) {
        WriteOptionSwitch(OptionSwitch::kEmblemFrame, checked);
        return;
    }
    // Full screen, mouse and filtering wait for Apply.
    UpdateApplyButton();
    Invalidate();
}

// Moves the value behind a bar and returns the part of the move that took effect. A volume of 120
// moved by 20 stops at 127 and returns 7; a quality already at 2 moved by 1 returns 0. An unknown
// bar returns 0 and changes nothing.
int UIGraphicSettingWnd::MoveBar(UIWindow* bar, int amount) {
    int applied = 0;
    if (bar == musicBar) {
        applied = MoveMusicVolume(amount);
        musicBar->SetPos(GetMusicVolume());
    } else if (bar == effectBar) {
        applied = MoveEffectVolume(amount);
        effectBar->SetPos(GetEffectVolume());
    } else if (bar == spriteBar || bar == textureBar) {
        // A reference to the member itself, so the clamped value below is stored without a
        // separate branch for each bar.
        int32_t& value = bar == spriteBar ? spriteMode : textureMode;
        const int before = value;
        value = std::clamp(value + amount, 0, 2);
        static_cast<UIScrollBar*>(bar)->SetPos(value);
        applied = value - before;
        UpdateApplyButton();
    } else {
        return 0;
    }
    bar->Invalidate();
    Invalidate();
    return applied;
}

// For message 6, a holds the id of the control and b the new state of a check box. Whatever is not
// handled here goes on to the base window.
int UIGraphicSettingWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (msg) {
        case 6:
            switch (a) {
                case 170:
                case kCloseId: windows.DeleteWindow(kWindowId); return 0;
                case kCheckBoxId: BoxChanged(sender, b != 0); return 0;
                case kSkinSelectorId:
                case kDeviceSelectorId:
                case kModeSelectorId: OpenList(static_cast<int>(a)); return 0;
                case kApplyId: Apply(); return 0;
                case kResetId: Reset(); return 0;
                case kCommandListId:
                    if (!windows.GetWindow(kSettingsCommandListWnd)) windows.MakeWindow(kSettingsCommandListWnd);
                    return 0;
                default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
            }
        case UIScrollBar::kMsgScrollH: return MoveBar(sender, static_cast<int>(a));
        case UIScrollBar::kMsgPageLeft: return MoveBar(sender, -1);
        case UIScrollBar::kMsgPageRight: return MoveBar(sender, 1);
        case UITabControl::kMsgTab:
            if (a != currentTab && (a == 0 || a == 1)) {
                // Changed before the strip is updated, so a tab message sent in the course of
                // SetCurTab would find the tab already current and end there.
                currentTab = static_cast<int32_t>(a);
                // The strip shows the tab however the change came.
                if (tabs && tabs->curTab != currentTab) tabs->SetCurTab(currentTab);
                LayoutTab();
            }
            return 0;
        case 23: RefreshControls(); return 0;
        case 34:
            // The pointer is kept, not copied: StoreInfo writes through it later, so the record
            // must outlive that use. It is checked against the screen size before its position is
            // used.
            record = reinterpret_cast<UIWndInfo*>(a);
            if (!record) return 0;
            record->Validate("DETAILLEVELWNDINFO", windows.GetScreenWidth(), windows.GetScreenHeight());
            Move(record->x, record->y);
            return 0;
        case 39: ListAnswer(static_cast<int>(a)); return 0;
        case 60: Invalidate(); return 0;
        default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// Hands over only a factory; a window comes into being each time the factory is called.
void RegisterGraphicSettingWindow() {
    UIWindowMgr::RegisterWindowClass(UIGraphicSettingWnd::kWindowId, [] { return new UIGraphicSettingWnd; });
}
