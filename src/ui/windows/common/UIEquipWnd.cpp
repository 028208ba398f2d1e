// The equipment window's controls, messages, tabs and sizes.
#include "ui/windows/common/UIEquipWnd.h"

#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "script/ServiceText.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIListBoxKeyed.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

// The kEquipTabMsg and kEquipMsg numbers are texts for MsgStr, the kEquipGameMsg ones are messages
// to the game mode, and those ending in Window are window ids.
constexpr int kEquipTabMsgNormal = 1805;
constexpr int kEquipTabMsgCostume = 2419;
constexpr int kEquipTabMsgTitle = 2685;
constexpr int kEquipMsgPublish = 1362;
constexpr int kEquipMsgNoTitle = 2686;
constexpr int kEquipMsgSetButton = 2986;
constexpr int kEquipMsgCartTip = 223;
constexpr int kEquipMsgCartItemsTip = 237;
constexpr int kEquipMsgCartAndMountTip = 3636;
constexpr int kEquipMsgVending = 525;
constexpr int kEquipGameMsgPublish = 253;
constexpr int kEquipGameMsgDismount = 80;
constexpr int kEquipMenuWindow = 18;
constexpr int kEquipCartWindow = 40;
constexpr int kEquipMergeWindow = 227;
constexpr int kEquipSetPanelHeight = 325;
constexpr int kEquipOwnBottom = 20;
// Added to the y of a cart button that has no use at the moment; the dismount button goes from 127
// to 357.
constexpr int kEquipCartButtonDrop = 230;
constexpr uint16_t kEquipTitleRequest = 0x0A2E;
constexpr const char* kEquipButtonFolder = TAL_UI_FOLDER "basic_interface\\";

UIEquipWnd::SetPanelMaker& EquipSetPanelMaker() {
    // A static inside the function is built on first use, so a maker can be registered even while
    // other globals are still being initialised.
    static UIEquipWnd::SetPanelMaker maker;
    return maker;
}

// The shift binds tighter than the mask: word 32 with bit 5 gives 32 >> 5 & 1, which is 1.
bool EquipBit(int32_t word, int bit) { return (word >> bit & 1) != 0; }

bool EquipHasCart() { return GetGameState().m_cartLimits.value > 0; }

int32_t EquipOptionWord() { return GetPlayerValues().optionWord; }

// The mount's text for the option word; 0 when nothing the player rides has one.
int EquipMountTextMsg(int32_t option, bool withFalcon) {
    // The first match wins, so the order of the tests matters. With withFalcon false, bit 4 is
    // passed over and a text is found only for the other bits.
    if (withFalcon && EquipBit(option, 4)) return 441;
    if (EquipBit(option, 5)) {
        const int job = GetGameState().GetDisplayJob();
        return job == 4082 || job == 4083 || job == 4110 ? 2096 : 442;
    }
    if (EquipBit(option, 22)) return 1464;
    for (int bit : {19, 23, 24, 25, 26})
        if (EquipBit(option, bit)) return 1463;
    return 0;
}

// The lit picture serves for both the second and the third picture. The position 0, 0 is
// provisional; PlaceCartButtons sets the real one.
UIBitmapButton* EquipButton(UIEquipWnd& window, int id, const char* normal, const char* litName) {
    const std::string folder = kEquipButtonFolder;
    const std::string lit = folder + litName + ".bmp";
    return AddBitmapButton(window, id, 0, 0, {folder + normal + ".bmp", lit, lit});
}

}  // namespace

void UIEquipWnd::SetSetPanelMaker(SetPanelMaker maker) { EquipSetPanelMaker() = std::move(maker); }

bool& UIEquipWnd::SetPanelFlag() {
    // One flag for the whole process. It outlives the window, and OnCreate reads it to open the
    // set panel again in the next own view.
    static bool open = false;
    return open;
}

UIEquipWnd::UIEquipWnd(int kind) : viewKind(kind) { createdAt = tal::platform::TimeGetTime(); }

bool UIEquipWnd::HasNoCartOrMount() {
    if (EquipHasCart()) return false;
    const int32_t option = EquipOptionWord();
    // These are the bits that RequestDismount turns into a code. A bit added to one list belongs
    // in the other, and in EquipMountTextMsg, or the button's place and its action disagree.
    for (int bit : {4, 5, 19, 22, 23, 24, 25, 26})
        if (EquipBit(option, bit)) return false;
    return true;
}

void UIEquipWnd::OnCreate(int w, int h) {
    const bool own = viewKind == kOwnView;
    bottomStrip = own ? kEquipOwnBottom : 0;
    // The height has to be final here, because the controls below are placed from the bottom edge.
    if (h != kBaseHeight + bottomStrip) Resize(w, kBaseHeight + bottomStrip);
    CGameState& state = GetGameState();
    if (own) {
        publishBox = new UICheckBox;
        publishBox->Create(80, 12);
        publishBox->SetBitmapsAndLabel(TAL_UI_FOLDER "checkbox_1.bmp", TAL_UI_FOLDER "checkbox_0.bmp",
                                       MsgStr(kEquipMsgPublish).c_str());
        publishBox->windowId = kPublishId;
        publishBox->SetCheckQuiet(state.m_equipFlags.published ? 1 : 0);
        publishBox->Move(10, height - 15);
        AddChild(publishBox);
    }
    MakeBaseButton();
    MakeCloseButton("Alt+Q");
    MakeMiniButton("Ctrl+Q");
    if (own) {
        dismountButton = EquipButton(*this, kDismountId, "btn_off", "btn_off");
        const int32_t option = EquipOptionWord();
        // A cart together with a mount has its own tip, 3636; a cart alone shows 223, a mount
        // alone its own text, and with neither the tip is empty.
        const int mountMsg = EquipMountTextMsg(option, true);
        int tip = mountMsg;
        if (EquipHasCart()) tip = mountMsg != 0 ? kEquipMsgCartAndMountTip : kEquipMsgCartTip;
        dismountButton->SetToolTip(tip ? MsgStr(tip).c_str() : "");
        cartItemsButton = EquipButton(*this, kCartItemsId, "btn_items_off", "btn_items_on");
        cartItemsButton->SetToolTip(EquipHasCart() ? MsgStr(kEquipMsgCartItemsTip).c_str() : "");
        PlaceCartButtons();
    }
    // This is the height that ToggleMinimise restores. It is taken before the set panel can open;
    // minimising later records the height of that moment.
    fullHeight = height;
    highlights = {-1, -1, -1};

    tabs = new UITabControl;
    UITabControl::Look look;
    look.orientation = UITabControl::kOpenDown;
    tabs->Setup(look);
    tabs->Move(0, kTitleBarHeight);
    tabs->AddTab(MsgStr(kEquipTabMsgNormal));
    tabs->AddTab(MsgStr(kEquipTabMsgCostume));
    // The title tab exists only in the own view, and ChangeTab refuses it for any other.
    if (own) tabs->AddTab(MsgStr(kEquipTabMsgTitle));
    tabs->ResizeToTabs();
    tabs->SetCurTab(kNormalTab);
    AddChild(tabs);

    titleList = new UIListBoxTitle;
    titleList->Create(width - 6, 105);
    titleList->Move(3, top + 39);
    titleList->windowId = kTitleListId;
    titleList->backRed = titleList->backGreen = titleList->backBlue = 225;
    // The list stays hidden until ChangeTab selects the title tab, which also fills it.
    titleList->shown = 0;
    AddChild(titleList);

    if (own) {
        setButton = new UIBasicButton;
        const std::string caption = MsgStr(kEquipMsgSetButton);
        const int bw = GetTextWidth(caption.c_str(), 0, 0, 12, false, false) + 6;
        setButton->Create(bw, 20);
        setButton->SetCaption(bw, caption.c_str());
        setButton->windowId = kSetButtonId;
        setButton->Move(width - bw - 15, height - 20);
        AddChild(setButton);
        // The sender is this window and not setButton, so ToggleSetPanel does not take it for a
        // click and leaves the flag alone. The button must exist by now, since opening the panel
        // moves it.
        if (SetPanelFlag()) SendMsg(this, 6, kSetButtonId);
    }
}

void UIEquipWnd::PlaceCartButtons() {
    // Both buttons exist only in the own view, so for another player's window this does nothing.
    // The dismount button stays up for a cart or a mount, the items button only for a cart.
    if (dismountButton)
        dismountButton->Move(width / 2 - 18, 127 + (HasNoCartOrMount() ? kEquipCartButtonDrop : 0));
    if (cartItemsButton) cartItemsButton->Move(width / 2 - 14, 107 + (EquipHasCart() ? 0 : kEquipCartButtonDrop));
}

void UIEquipWnd::StoreInfo() {
    if (!savedInfo) return;
    savedInfo->x = x, savedInfo->y = y, savedInfo->width = width, savedInfo->height = height;
    // Stored beside the current height so that AttachLayout can tell a minimised window, where the
    // two differ, from an open one.
    savedInfo->extra[0] = fullHeight;
}

void UIEquipWnd::RefreshChild() {
    if (setPanel) setPanel->SendMsg(this, 60);
}

void UIEquipWnd::ToggleMinimise() {
    const int before = height;
    // A height equal to the title bar is the only sign of the minimised state; there is no
    // separate flag.
    if (height == kTitleBarHeight) {
        Resize(width, fullHeight);
    } else {
        fullHeight = height;
        Resize(width, kTitleBarHeight);
    }
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.UpdateSnapRect(this);
    mgr.BringToTop(this);
    if (height == before) return;
    // The difference is negative when the window shrinks, so the snap manager learns the direction
    // as well as the distance.
    CSnapMgr::GetInstance().OnMemberResized(this, 0, height - before, 3);
    Invalidate();
}

void UIEquipWnd::AttachLayout(intptr_t record) {
    savedInfo = reinterpret_cast<UIWndInfo*>(record);
    // Without a record savedInfo stays null, and StoreInfo then has nothing to write.
    if (!savedInfo) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (!savedInfo->IsValid("EQUIPWNDINFO", mgr.GetScreenWidth(), mgr.GetScreenHeight(), SetPanelFlag() ? 1 : 0))
        savedInfo->SetDefault("EQUIPWNDINFO", mgr.GetScreenWidth(), mgr.GetScreenHeight(), SetPanelFlag() ? 1 : 0);
    // Equal heights mean the window was open when it was stored. Otherwise it is minimised through
    // the same message as the button sends, unless the set panel flag asks for an open window.
    if (savedInfo->height == savedInfo->extra[0] || SetPanelFlag()) {
        savedInfo->height = height + 20;
        savedInfo->extra[0] = height + 20;
    } else {
        SendMsg(this, 6, kMinimiseId);
    }
    Move(savedInfo->x, savedInfo->y);
}

void UIEquipWnd::FillTitleList() {
    if (!titleList) return;
    // The list is filled again on each refresh, so the old rows must go first or they would appear
    // twice.
    titleList->ClearStrings();
    // The row for no title comes first with key 0; the others use the title id as their key.
    titleList->AddString(MsgStr(kEquipMsgNoTitle).c_str(), 0);
    CGameState& state = GetGameState();
    for (int32_t title : state.m_achievements.titles) titleList->AddString(state.GetTitleString(title).c_str(), title);
}

void UIEquipWnd::SendTitleChoice(int32_t titleId) {
    // SendMsg passes a title choice on without checking the view, so the check is made here.
    if (viewKind != kOwnView) return;
    tal::ByteWriter w;
    // The packet is the 16-bit request number followed by the 32-bit title id, with no length
    // field.
    w.U16(kEquipTitleRequest);
    w.U32(static_cast<uint32_t>(titleId));
    CTalConnection::GetInstance().Send(static_cast<int>(w.Size()), w.Bytes().data());
}

void UIEquipWnd::RequestDismount(int choice) {
    // Choice 0 with a cart releases the cart alone, as code 6. Any other choice, or having no
    // cart, goes on to the mount.
    if (choice == 0 && EquipHasCart()) {
        tal::ui::GameModeMsg(kEquipGameMsgDismount, 6);
        return;
    }
    const int32_t option = EquipOptionWord();
    int code = 0;
    // One code is sent per request and the first matching bit decides it: with bits 5 and 22 both
    // set the code is 4. With none set, 0 is still sent.
    if (EquipBit(option, 4)) code = 5;
    else if (EquipBit(option, 5)) code = 4;
    else if (EquipBit(option, 22)) code = 3;
    else if (EquipBit(option, 19) || EquipBit(option, 23) || EquipBit(option, 24) || EquipBit(option, 25)) code = 1;
    else if (EquipBit(option, 26)) code = 1;
    tal::ui::GameModeMsg(kEquipGameMsgDismount, code);
}

void UIEquipWnd::OnDismountButton() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // While vending is open the player gets a text instead, and nothing is released.
    if (GetGameState().m_equipFlags.vendingOpen) {
        mgr.SendMsg(3);
        mgr.SendMsg(1, MsgStr(kEquipMsgVending), 255, 0, 0);
        return;
    }
    // Bit 4 is left out here, so a cart with only that bit set opens no menu and
    // RequestDismount(0) releases the cart.
    const int mountMsg = EquipMountTextMsg(EquipOptionWord(), false);
    if (EquipHasCart() && mountMsg != 0) {
        // An earlier menu is removed first, so its rows do not mix with the new ones.
        mgr.DeleteWindow(kEquipMenuWindow);
        if (UIWindow* menu = mgr.MakeWindow(kEquipMenuWindow)) {
            menu->SendMsg(this, 75);
            // The cart row goes in before the mount row, in line with RequestDismount, where
            // choice 0 means the cart.
            menu->SendMsg(this, 31, reinterpret_cast<intptr_t>(ServiceText(ServiceTextId::kReleaseCart)));
            const std::string mount = MsgStr(mountMsg);
            menu->SendMsg(this, 31, reinterpret_cast<intptr_t>(mount.c_str()));
            menu->SendMsg(this, 83, kWindowId);
            menu->SendMsg(this, 30);
            int mx = mgr.m_lastMouseX + 1, my = mgr.m_lastMouseY + 1;
            // Keeps the menu on the screen: at 1024 wide, a menu of 100 starts at x 924 at most.
            // The outer max wins if the menu is larger than the screen.
            mx = std::max(1, std::min(mx, mgr.GetScreenWidth() - menu->width));
            my = std::max(1, std::min(my, mgr.GetScreenHeight() - menu->height));
            menu->Move(mx, my);
        }
    } else {
        RequestDismount(0);
    }
    PlaceCartButtons();
    Invalidate();
}

void UIEquipWnd::OnCartItemsButton() {
    // During a replay the button works only if the replay's item option is on.
    if (g_replayPlaying && !CReplayMgr::GetInstance().IsOptionOn(CReplayMgr::kOptionItem)) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetWindow(kEquipMergeWindow)) return;
    // A successful delete means the cart window was open, so the button has just closed it.
    // Otherwise it is opened, but only for a player with a cart.
    if (!mgr.DeleteWindow(kEquipCartWindow) && EquipHasCart()) mgr.MakeWindow(kEquipCartWindow);
}

void UIEquipWnd::ToggleSetPanel(bool fromButton) {
    // The taller size is set first in both cases; the closing branch below brings the window back
    // to its base height.
    Resize(width, bottomStrip + kEquipSetPanelHeight);
    // The panel is made on first use and then kept as a child. Closing only parks it off screen,
    // so it is not built again. Without a registered maker the window still changes its size.
    if (!setPanel && EquipSetPanelMaker()) {
        setPanelKind = curTab == kCostumeTab ? 2 : 1;
        setPanel = EquipSetPanelMaker()(setPanelKind);
        if (setPanel) {
            setPanel->Move(-1000, -1000);
            AddChild(setPanel);
        }
    }
    if (setPanelOpen) {
        if (setPanel) setPanel->Move(-1000, -1000);
        setPanelOpen = false;
        Resize(width, bottomStrip + kBaseHeight);
    } else {
        if (setPanel) setPanel->Move(0, kBaseHeight);
        setPanelOpen = true;
        // Only a click on the button sets the flag; calls from ChangeTab and OnCreate leave it as
        // it was.
        if (fromButton) SetPanelFlag() = true;
    }
    // These controls hang from the bottom edge, so they follow once the new height is known. On
    // the title tab the set button stays parked.
    if (publishBox) publishBox->Move(10, height - 15);
    if (setButton && curTab != kTitleTab) setButton->Move(width - setButton->width - 15, height - 20);
    UIWindowMgr::GetInstance().UpdateSnapRect(this);
    Invalidate();
}

void UIEquipWnd::ChangeTab(int tab) {
    if (tab < kNormalTab || tab > kTitleTab || (tab == kTitleTab && viewKind != kOwnView)) return;
    // Set before ToggleSetPanel is called, because that method reads curTab to decide whether to
    // move the set button.
    curTab = tab;
    if (titleList) {
        titleList->shown = tab == kTitleTab ? 1 : 0;
        if (tab == kTitleTab) FillTitleList();
    }
    if (tab == kTitleTab) {
        // The panel closes for the title tab but the flag is kept, which lets the other tabs open
        // it again.
        if (setPanelOpen) ToggleSetPanel(false);
        if (setButton) {
            setButton->SetState(0);
            setButton->Move(-1000, -1000);
        }
    } else {
        // This is the place for a closed panel; if the panel opens just below, ToggleSetPanel
        // moves the button once more.
        if (setButton) setButton->Move(width - setButton->width - 15, bottomStrip + 147);
        if (setPanel && SetPanelFlag()) {
            // Marking the panel as closed makes ToggleSetPanel take its opening branch. A change
            // between the normal and costume tabs therefore keeps an open panel open.
            setPanelOpen = false;
            ToggleSetPanel(false);
        }
        setPanelKind = tab + 1;
        if (setPanel) setPanel->Invalidate();
    }
    Invalidate();
}

int UIEquipWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const bool own = viewKind == kOwnView;
    switch (msg) {
        case 6:
            switch (a) {
                // The own view and the view of another player are separate windows with separate
                // ids, so each must close its own.
                case kCloseId: UIWindowMgr::GetInstance().DeleteWindow(own ? kWindowId : kViewedWindowId); return 0;
                case kMinimiseId: ToggleMinimise(); return 0;
                case kPublishId:
                    if (own) tal::ui::GameModeMsg(kEquipGameMsgPublish, b);
                    return 0;
                case kDismountId:
                    if (own) OnDismountButton();
                    return 0;
                case kCartItemsId:
                    if (own) OnCartItemsButton();
                    return 0;
                case kTitleListId:
                    SendTitleChoice(static_cast<int32_t>(b));
                    return 0;
                case kSetButtonId:
                    if (own) ToggleSetPanel(sender == setButton);
                    return 0;
                default: break;
            }
            break;
        case 22: ChangeTab(static_cast<int>(a)); return 0;
        case 34:
            if (own) AttachLayout(a);
            return 0;
        case 48:
            if (own) RequestDismount(static_cast<int>(a));
            return 0;
        case 60:
            // Message 60 refreshes what the current tab shows: the title list, or the publish box
            // and cart buttons of the own view.
            if (curTab == kTitleTab) {
                FillTitleList();
            } else if (own) {
                if (publishBox) publishBox->SetCheckQuiet(GetGameState().m_equipFlags.published ? 1 : 0);
                PlaceCartButtons();
            }
            Invalidate();
            return 0;
        default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
