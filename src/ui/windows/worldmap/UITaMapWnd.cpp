// The world map's set-up, its controls and their messages, and the place of
// the search controls beside the navigation window.
#include "ui/windows/worldmap/UITaMapWnd.h"

#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <algorithm>

namespace {

// Builds the world map's controls, routes their messages and decides where the search controls
// stand. OnCreate makes the children and then places them and fills the marks. Control messages
// arrive in SendMsg, which passes the known ids to OnControl and leaves the rest to the base
// class. PlaceSearchControls reads the navigation window's presence and its simple mode only when
// called, so it must run again after either changes.
constexpr int kTaMapHidden = -100;
constexpr int kTaMapCheckGap = 4;
constexpr uint32_t kTaMapRouteLineColour = 0xAAFFFFFF;
constexpr const char* kTaMapRouteLineBitmap = TAL_UI_FOLDER "worldview_interface\\wv_Airf3.bmp";

UIBitmapButton* TaMapButton(UIWindow& owner, int id, const std::string& s0, const std::string& s1,
                            const std::string& s2, const std::string& toolTip) {
    UIBitmapButton* button = AddBitmapButton(owner, id, 0, 0, {s0, s1, s2}, kPressableSize);
    button->SetToolTip(toolTip.c_str());
    return button;
}

}  // namespace

UITaMapWnd::UITaMapWnd() {
    windowId = kWindowId;
    for (CFlyingShipRouteInfo* route : {&AirshipRoute1, &AirshipRoute0}) {
        route->LineColor = kTaMapRouteLineColour;
        route->LineBitmap = kTaMapRouteLineBitmap;
    }
    // Every world map reads the warp-service tables again.
    ReadWarpServiceTables();
}

UITaMapWnd::~UITaMapWnd() = default;

// The navigation's host is the game mode's word on the current map; it names
// it without the world file's extension.
std::string UITaMapWnd::ModeMapName() {
    NaviHost* host = CNaviMgr::GetInstance().GetHost();
    const std::string name = host ? host->CurrentMapName() : std::string();
    // An empty name stays empty instead of turning into a bare ".rsw", so callers can test for it.
    return name.empty() ? name : name + ".rsw";
}

std::string UITaMapWnd::NaviMapName(const std::string& worldFileName) {
    if (worldFileName.size() <= 4) return worldFileName;
    // The last four characters are cut unchecked: "abc.rsw" gives "abc", but a longer name that
    // has no extension loses its own letters, as "abcdef" would become "ab".
    return worldFileName.substr(0, worldFileName.size() - 4);
}

void UITaMapWnd::OnCreate(int w, int h) {
    UIFrameWnd::OnCreate(w, h);
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();

    WorldCombo = new UIComboBoxDefWnd;
    WorldCombo->listHeight = 67;
    WorldCombo->borderRed = WorldCombo->borderGreen = WorldCombo->borderBlue = 100;
    WorldCombo->backRed = WorldCombo->backGreen = WorldCombo->backBlue = 232;
    WorldCombo->Create(110, ComboHeight);
    WorldCombo->Move(17, 0);
    AddChild(WorldCombo);
    // Items go in the order of Worlds, so a row's number is the world's index; SendMsg stores it
    // straight into CurrentWorld.
    for (const std::unique_ptr<CWorldViewMgr::lcWorld>& world : view.Worlds)
        WorldCombo->AddItem(world->Name.c_str(), 0);
    WorldCombo->SelectItem(view.FindCurrentWorld());

    view.InitForScreen();
    Invalidate();

    RefreshSelection();
    RefreshSearchMarks();
    RefreshRouteMarks();

    const std::string basic = TAL_UI_FOLDER "basic_interface\\";
    UIBitmapButton* close = TaMapButton(*this, kCloseId, basic + "world_close_off.bmp", basic + "world_close_on.bmp",
                                        basic + "world_close_on.bmp", "ctrl+`");
    close->Move(width - 18, 0);

    MonsterCheck = new UICheckBox;
    MonsterCheck->Create(80, 12);
    MonsterCheck->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                     MsgStr(2440).c_str());
    MonsterCheck->windowId = kMonsterCheckId;
    MonsterCheck->SetCheckQuiet(ShowMonsters ? 1 : 0);
    MonsterCheck->SetToolTip("Tab");
    // The box takes its label's width: it ends before the close button, so a
    // click on the close button closes.
    MonsterCheck->Move(std::min(width - 100, close->x - kTaMapCheckGap - MonsterCheck->width), 3);
    AddChild(MonsterCheck);

    const std::string navi = TAL_UI_FOLDER "navigation_interface\\";
    SearchButton = TaMapButton(*this, kSearchId, navi + "NaviSearch_A.bmp", navi + "NaviSearch_B.bmp",
                               navi + "NaviSearch_C.bmp", MsgStr(2196));
    SearchButton->Move(kTaMapHidden, kTaMapHidden);
    const std::string down = TAL_UI_FOLDER "scroll0down.bmp";
    UndockButton = TaMapButton(*this, kUndockId, down, down, down, MsgStr(3213));
    UndockButton->Move(kTaMapHidden, kTaMapHidden);

    auto* edit = new UIEditCtrl4;
    edit->Create(200, 18);
    edit->maxLength = 60;
    edit->SetBackColor(232, 232, 232);
    edit->SetFrameColor(200, 100, 100);
    edit->borderless = 0;
    edit->SetPlaceholderMode(1);
    edit->SetPlaceholder(MsgStr(2210).c_str());
    edit->disabled = g_replayPlaying != 0 ? 1 : 0;
    // At (-100, -100) a box 200 wide still reaches x = 100, but its 18 rows end at y = -82, so it
    // is out of sight.
    edit->Move(kTaMapHidden, kTaMapHidden);
    AddChild(edit);
    SearchEdit = edit;

    PlaceSearchControls();
    RebuildPartyMarks();
}

// The window does not drag.
void UITaMapWnd::OnLBtnDown(int, int) {}

void UITaMapWnd::OnRBtnUp(int, int) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.GetWindow(kDungeonListWindow)) windows.DeleteWindow(kDungeonListWindow);
    DungeonField = 0;
}

int UITaMapWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 0:
        // Message 0 from the edit with text in it does what the search button does; with an empty
        // edit it goes on to the base class.
        if (sender && sender == SearchEdit && SearchEdit->GetTextLength() > 0) {
            OnControl(kSearchId);
            return 0;
        }
        break;
    case 6:
        switch (a) {
        case kMonsterCheckId:
        case kUndockId:
        case kCloseId:
        case kSearchId: OnControl(static_cast<int>(a)); return 0;
        default: break;
        }
        break;
    case 39:
        // Message 39 carries a row number with two meanings: a world when the combo sends it,
        // otherwise a map of the dungeon list. ChooseDungeonMap tests the range of its row itself.
        if (sender && sender == WorldCombo) {
            if (a >= 0 && a < static_cast<intptr_t>(CWorldViewMgr::GetInstance().Worlds.size()))
                CWorldViewMgr::GetInstance().CurrentWorld = static_cast<int>(a);
            Invalidate();
        } else {
            ChooseDungeonMap(static_cast<int>(a));
        }
        return 0;
    case kMsgPartyChanged:
        ClearPartyMarks();
        RebuildPartyMarks();
        Invalidate();
        return 0;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UITaMapWnd::OnControl(int id) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (id) {
    case kMonsterCheckId:
        // ShowMonsters is the state and the box is only set from it, so the toggle works even
        // without the box.
        ShowMonsters = !ShowMonsters;
        if (MonsterCheck) {
            MonsterCheck->SetCheckQuiet(ShowMonsters ? 1 : 0);
            MonsterCheck->Invalidate();
        }
        Invalidate();
        break;
    case kUndockId: {
        // An open navigation window is not made again; it is restored.
        UIWindow* navigation = windows.GetWindow(kNavigationWindow);
        if (!navigation) navigation = windows.MakeWindow(kNavigationWindow);
        if (navigation) navigation->SendMsg(this, 6, kUndockId);
        PlaceSearchControls();
        break;
    }
    // The window deletes itself here, so neither this method nor SendMsg touches a member
    // afterwards.
    case kCloseId: windows.DeleteWindow(kWindowId); break;
    case kSearchId: {
        const std::string text = SearchEdit ? SearchEdit->GetText() : std::string();
        // The marks are refreshed only when SetSearch returns true; an empty text starts no
        // search.
        if (!text.empty() && CNaviMgr::GetInstance().SetSearch(text, 0, 1)) RefreshSearchMarks();
        break;
    }
    default: break;
    }
}

void UITaMapWnd::PlaceSearchControls() {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    // The controls show when there is no navigation window or the navigation is in simple mode;
    // with the full form open all three are parked at -100.
    const bool shown = !UIWindowMgr::GetInstance().GetWindow(kNavigationWindow) || navi.IsSimpleMode();
    const auto place = [&](UIWindow* control, int px, int py) {
        if (control) control->Move(shown ? px : kTaMapHidden, shown ? py : kTaMapHidden);
    };
    // The row keeps 4 pixels between its parts: the combo ends at 17 + 110 = 127, the edit runs
    // from 131 to 331 and the search button starts at 335.
    place(SearchButton, 335, 0);
    place(UndockButton, 375, 3);
    place(SearchEdit, 131, 0);
    if (shown) navi.SetHidden(true);
    Invalidate();
}
