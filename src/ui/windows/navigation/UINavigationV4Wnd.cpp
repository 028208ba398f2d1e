// The navigation window's controls, forms, layouts and messages.
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviWindowSource.h"
#include "ui/windows/navigation/UIListBox_NaviSearch.h"

#include <string>

namespace {

// Controls are put away by moving them here, far outside the window, not by a visibility flag.
constexpr int kNaviHidden = -1000;
constexpr uint32_t kNaviFadeFull = 255;
constexpr uint32_t kNaviFadeSmall = 170;
#define NAVI_FOLDER3 TAL_UI_FOLDER "navigation_interface3\\"
#define NAVI_AIRPLANE TAL_UI_FOLDER "private_airplane\\"

// The fourth picture is optional and stays an empty name by default. A tipMsg of 0 leaves the
// button without a tool tip, as for the airship button.
UIBitmapButton* NaviMakeButton(UIWindow& owner, int id, const std::string& s0, const std::string& s1,
                               const std::string& s2, int tipMsg, const std::string& s3 = {}) {
    UIBitmapButton* button = AddBitmapButton(owner, id, 0, 0, {s0, s1, s2, s3}, kPressableSize);
    if (tipMsg > 0) button->SetToolTip(MsgStr(tipMsg).c_str());
    return button;
}

// Builds the three picture names from one stem: btn_close gives btn_close_normal.bmp,
// btn_close_over.bmp and btn_close_press.bmp.
UIBitmapButton* NaviMakeTriple(UIWindow& owner, int id, const std::string& stem, int tipMsg) {
    return NaviMakeButton(owner, id, stem + "_normal.bmp", stem + "_over.bmp", stem + "_press.bmp", tipMsg);
}

UICheckBox* NaviMakeBox(UIWindow& owner, const char* label, int tipMsg, bool checked) {
    auto* box = new UICheckBox;
    box->Create(110, 12);
    box->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp", label);
    box->windowId = UICheckBox::kDefaultId;
    box->SetCheckQuiet(checked ? 1 : 0);
    box->SetToolTip(MsgStr(tipMsg).c_str());
    owner.AddChild(box);
    return box;
}

UIListBox_NaviSearch* NaviMakeList(UIWindow& owner, int id, int w, int h, int r, int g, int b) {
    auto* list = new UIListBox_NaviSearch;
    list->Create(w, h);
    list->windowId = id;
    list->backRed = r;
    list->backGreen = g;
    list->backBlue = b;
    list->selectedRow = -1;
    owner.AddChild(list);
    return list;
}

}  // namespace

UINavigationV4Wnd::UINavigationV4Wnd() {
    windowId = kWindowId;
    source = GetNaviWindowSource();
    // Both pointers name the same object, seen through two types. It may be null, which is why the
    // methods here test it before use.
    navi = source;
}

// Creates the controls for both forms once; switching form or view later only moves them. Their
// final positions come from UpdateLayout, which therefore runs last, when the controls and the
// lists it fills exist.
void UINavigationV4Wnd::OnCreate(int, int) {
    const int roadIcon = source ? source->GetRoadIcon() : 1;
    smallClose = NaviMakeTriple(*this, kCloseId, NAVI_FOLDER3 "btn_close", 3045);
    restoreButton = NaviMakeTriple(*this, kRestoreId, NAVI_FOLDER3 "btn_maximize", 2203);
    minimiseBox = NaviMakeBox(*this, "Minimize", 2204, false);
    // The icon number is part of the picture name, so icon 3 loads the pictures whose stem ends in
    // select3.
    roadIconButton = NaviMakeTriple(*this, kRoadIconId, NAVI_FOLDER3 "btn_roadIocn_select" + std::to_string(roadIcon), 3211);
    routeListButton = NaviMakeTriple(*this, kRouteListId, NAVI_FOLDER3 "btn_roadlistwnd", 3205);
    resultList = NaviMakeList(*this, kResultListId, 138, 244, 255, 255, 255);
    detailList = NaviMakeList(*this, kDetailListId, 132, 80, 240, 244, 253);
    serviceBox = NaviMakeBox(*this, "service", 3212, source && source->GetWarpService());
    shareButton = NaviMakeTriple(*this, kShareId, NAVI_AIRPLANE "btn_share", 3206);
    guideButton = NaviMakeTriple(*this, kGuideId, NAVI_AIRPLANE "btn_find", 2197);
    airshipButton = NaviMakeTriple(*this, kAirshipId, NAVI_AIRPLANE "btn_move", 0);
    resultCount = new UIStaticText;
    resultCount->Create(100, 20);
    resultCount->SetTextColor(0, 0, 0);
    resultCount->SetText(MsgStr(3207), 0);
    AddChild(resultCount);
    titleClose = MakeCloseButton(MsgStr(3045).c_str());
    titleMini = MakeMiniButton(MsgStr(2204).c_str());
    helpButton = NaviMakeButton(*this, kHelpId, TAL_UI_FOLDER "navigation_interface\\NaviHelp_off.bmp",
                                TAL_UI_FOLDER "navigation_interface\\NaviHelp_on.bmp",
                                TAL_UI_FOLDER "navigation_interface\\NaviHelp_on.bmp", 2205);
    fileButton = NaviMakeTriple(*this, kFileId, NAVI_FOLDER3 "btn_Navidata_Open", 2201);
    searchEdit = new UIBitmapEditCtrl;
    searchEdit->Create(113, 18);
    searchEdit->SetBitmap(NAVI_FOLDER3 "bg_search.bmp");
    searchEdit->maxLength = 30;
    searchEdit->windowId = kEditId;
    AddChild(searchEdit);
    searchButton = NaviMakeButton(*this, kSearchId, NAVI_FOLDER3 "btn_searchbar_normal.bmp",
                                  NAVI_FOLDER3 "btn_searchbar_over.bmp", NAVI_FOLDER3 "btn_searchbar_press.bmp", 2196,
                                  NAVI_FOLDER3 "btn_searchbar_normal.bmp");
    backButton = NaviMakeButton(*this, kBackId, NAVI_FOLDER3 "bt_back.bmp", NAVI_FOLDER3 "bt_back_on.bmp",
                                NAVI_FOLDER3 "bt_back_on.bmp", 3208, NAVI_FOLDER3 "bt_back.bmp");
    kindCombo = new UIComboBox_BmpWnd;
    kindCombo->CreateWithBitmaps(61, 18, NAVI_FOLDER3 "dropdown_on", NAVI_FOLDER3 "bg_combo.bmp");
    AddChild(kindCombo);
    // The order of these items is the search kind itself: the kind selects the row below, and
    // message 39 passes the combo's value back to SetSearchKind. Reordering them would change what
    // each row searches for.
    for (int msg : {2206, 2207, 2208, 2209}) kindCombo->AddItem(MsgStr(msg).c_str(), 0);
    kindCombo->SelectItem(source ? source->GetSearchKind() : 0);
    SetRoadIcon(roadIcon);
    UpdateLayout();
}

void UINavigationV4Wnd::Place(UIWindow* control, int px, int py) {
    if (control) control->Move(px, py);
}

// Clears the window for a new layout by moving every child away. A layout must then place each
// control it wants, so a new control stays out of sight until one of the layouts names it.
void UINavigationV4Wnd::HideAllControls() {
    for (UIWindow* child : children) child->Move(kNaviHidden, kNaviHidden);
}

// The controls both full-form views show: the title buttons, the search row
// and the bottom row.
void UINavigationV4Wnd::PlaceFullFormFrame() {
    HideAllControls();
    // The title buttons are counted from the right edge: with a width of 272 they stand at 258,
    // 244 and 230.
    const int w = kFullWidth;
    Place(minimiseBox, 9, 321);
    Place(roadIconButton, 237, 317);
    Place(routeListButton, 203, 317);
    Place(titleClose, w - 14, 3);
    Place(titleMini, w - 28, 3);
    Place(helpButton, w - 42, 3);
    Place(fileButton, 236, 21);
    Place(searchEdit, 94, 21);
    Place(searchButton, 207, 21);
    Place(backButton, 4, 21);
    Place(kindCombo, 29, 21);
}

void UINavigationV4Wnd::LayoutSearch() {
    PlaceFullFormFrame();
    Place(resultList, 1, 70);
    Place(detailList, 139, 166);
    Place(serviceBox, 146, 247);
    Place(shareButton, 145, 263);
    Place(guideButton, 207, 263);
    Place(airshipButton, 145, 288);
    Place(resultCount, 20, 48);
    Invalidate();
}

// Serves the guide and the share view alike. The lists and target buttons stay where
// HideAllControls put them, leaving the middle free for drawing.
void UINavigationV4Wnd::LayoutGuide() {
    PlaceFullFormFrame();
    Invalidate();
}

// Rebuilds size, control places, visibility and lists from the source's state. Callers must set
// the source's flags first, since this reads them and takes no arguments. Without a source it
// changes nothing.
void UINavigationV4Wnd::UpdateLayout() {
    if (!source) return;
    if (source->GetSimpleMode() == 1) {
        Resize(kSmallWidth, kSmallHeight);
        HideAllControls();
        Place(smallClose, kSmallWidth - 15, 2);
        Place(restoreButton, kSmallWidth - 32, 2);
    } else {
        Resize(kFullWidth, kFullHeight);
        // Any view other than search takes the guide layout, so a new view with controls of its
        // own needs a branch here.
        if (source->GetWindowView() != kViewSearch) LayoutGuide();
        else LayoutSearch();
    }
    SetShow(source->GetHiddenFlag() ? 0 : 1);
    FillResultList();
    FillDetailList(source->GetSelectedRow());
    source->BuildPreview();
    source->GetStepMapText();
    source->GetStepText();
    source->GetDestinationText();
    source->GetShortStepText();
    source->GetShortDestinationText();
    // Taken last, so that changes made by the calls above count as already shown. An earlier
    // snapshot could differ from the source at the next OnProcess and cause a needless rebuild.
    lastLayout = ReadSourceState();
    Invalidate();
}

bool UINavigationV4Wnd::IsMinimizeBoxTicked() const { return minimiseBox && minimiseBox->state != 0; }

bool UINavigationV4Wnd::ReplayPlaying() const { return g_replayPlaying != 0; }

// Collects the values whose change calls for a new layout. A further value that affects the layout
// has to be added to SourceState and read here, or OnProcess will not notice it. Without a source
// the defaults of -1 are returned.
UINavigationV4Wnd::SourceState UINavigationV4Wnd::ReadSourceState() const {
    SourceState s;
    if (!source) return s;
    s.simple = source->GetSimpleMode();
    s.hidden = source->GetHiddenFlag();
    s.view = source->GetWindowView();
    s.guidance = source->GetGuidanceState();
    s.rows = source->GetRowCount();
    s.results = source->GetResultCount();
    s.selectedRow = source->GetSelectedRow();
    const NaviTarget selected = source->GetSelectedTarget();
    s.kind = selected.kind;
    s.entry = selected.entry;
    return s;
}

void UINavigationV4Wnd::OnProcess() {
    if (!source) return;
    // The source is polled rather than reporting changes. If a request turns the view from 0 to 1,
    // the states differ once, UpdateLayout stores the new one, and the next call finds them equal.
    if (ReadSourceState() != lastLayout) UpdateLayout();
    // The share view in full form is redrawn at each call, even when the compared state is
    // unchanged.
    if (source->GetSimpleMode() != 1 && source->GetWindowView() == kViewShare) Invalidate();
}

// Saves size and position for the next opening, first pulling the window back onto the screen. The
// window's own x and y are changed too, not just the stored ones.
void UINavigationV4Wnd::StoreInfo() {
    if (!info) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    info->width = width;
    info->height = height;
    // On a screen 1024 wide with extra[0] set, the limit is 1024 - 272 = 752, so an x of 900
    // becomes 752.
    const int right = mgr.GetScreenWidth() - (info->extra[0] ? kFullWidth : 228);
    // The full height is used in the small form too, so restoring the window does not push it
    // below the screen's edge.
    const int bottom = mgr.GetScreenHeight() - kFullHeight;
    // The lower bound is applied last: on a screen narrower than the window the limit is negative
    // and x ends at 0.
    x = std::max(0, std::min(x, right));
    y = std::max(0, std::min(y, bottom));
    info->x = x;
    info->y = y;
}

int UINavigationV4Wnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 0:
        // A notification from a search field holding text is sent again as the search command, so
        // it passes through the same recording and handling as a button click.
        if (sender && sender == searchEdit && !searchEdit->GetText().empty()) SendMsg(this, 6, kSearchId);
        return 0;
    case 6:
        // Clicks in the two lists are left out of this record; their handlers get the value in b
        // instead.
        if (a != kResultListId && a != kDetailListId)
            RecordWindowEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                              static_cast<int32_t>(d));
        OnControl(static_cast<int>(a), b, c, d);
        // What the window did itself is already shown.
        lastLayout = ReadSourceState();
        return 0;
    case 34:
        // The pointer is kept and written through by StoreInfo, so the info must outlive that
        // call. The position is clamped before the move; with a null info the window stays where
        // it is.
        info = reinterpret_cast<UIWndInfo*>(a);
        if (info) {
            UIWindowMgr& mgr = UIWindowMgr::GetInstance();
            info->ClampNavigation(mgr.GetScreenWidth(), mgr.GetScreenHeight());
            Move(info->x, info->y);
        }
        Invalidate();
        return 0;
    case 39:
        // One message serves two senders. From the combo, the value is a search kind; from anyone
        // else it is the index of a route file, which is not loaded while a replay plays.
        if (sender && sender == kindCombo) {
            if (!source) return 0;
            // The kind must be set before the rows are built, and the rows built before the list
            // copies them.
            source->SetSearchKind(static_cast<int>(a));
            source->BuildResultRows();
            FillResultList();
            Invalidate();
            if (ReplayPlaying()) kindCombo->SendMsg(this, UIComboBoxDefWnd::kMsgShowRow, a);
        } else if (!ReplayPlaying()) {
            LoadNaviDataFile(static_cast<int>(a));
        }
        lastLayout = ReadSourceState();
        return 0;
    case 40:
        SetRoadIcon(static_cast<int>(a));
        return 0;
    default:
        return 0;
    }
}

// Carries out a control's command, mostly by changing the source. A missing source makes it ignore
// all of them.
void UINavigationV4Wnd::OnControl(int id, intptr_t b, intptr_t c, intptr_t d) {
    if (!source) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (id) {
    case kRoadIconId: ToggleCompanion(306); break;
    case kFileId: OpenFileList(); break;
    case kRestoreId:
        // Both flags are set before UpdateLayout, which reads them to choose the full form and to
        // show the window.
        source->SetSimpleMode(0);
        StartFade(kNaviFadeFull);
        source->SetHiddenFlag(0);
        UpdateLayout();
        break;
    case kCloseId: CloseNavigation(); break;
    case kMinimiseId:
        source->SetSimpleMode(1);
        StartFade(kNaviFadeSmall);
        CNaviMgr::RefreshWorldMap(CNaviMgr::kWorldMapPlaceControls);
        UpdateLayout();
        break;
    // The box value goes into the first and third options together; the second is always switched
    // off from here.
    case kBoxId: source->SetRouteOptions(b != 0, false, b != 0); break;
    case kBackId: GoBack(); break;
    case kSearchId: RunSearch(); break;
    case kResultListId: SelectResultRow(b); break;
    case kHelpId: ToggleCompanion(229); break;
    case kShareId: ShareTarget(); break;
    case kGuideId: GuideToTarget(); break;
    case kDetailListId: SelectDetailRow(b); break;
    case kRouteListId:
        // Works as a toggle: DeleteWindow reports whether the guide was open. Closing it works
        // with any route, but opening it needs at least one link.
        if (!mgr.DeleteWindow(314) && source->GetRouteLength() > 0) mgr.MakeWindow(314);
        break;
    case kAirshipId: OpenAirshipTrip(); break;
    default: break;
    }
    (void)c;
    (void)d;
}

void UINavigationV4Wnd::ToggleCompanion(int id) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // Opens the window only when there was none to delete, so a second click on the same button
    // closes it.
    if (!mgr.DeleteWindow(id)) mgr.MakeWindow(id);
}

bool NaviWindowWantsAutoMinimize(UIWindow* window) {
    // The cast gives null for a null pointer and for other window classes, and both answer false,
    // as do a missing source and a window already in its small form.
    auto* navi = dynamic_cast<UINavigationV4Wnd*>(window);
    if (!navi || !navi->source || navi->source->GetSimpleMode() == 1) return false;
    return navi->IsMinimizeBoxTicked();
}
