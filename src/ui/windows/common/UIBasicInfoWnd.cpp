// Window 0's children, its two layouts and the hub of the main windows.
#include "ui/windows/common/UIBasicInfoWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/CSnapMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/common/UIMenuIconWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBasicStatusWnd = 11;
constexpr int kBasicOptionWnd = 155;
constexpr int kBasicItemWnd = 8;
constexpr int kBasicEquipWnd = 10;
constexpr int kBasicSkillWnd = 37;
constexpr int kBasicMessengerWnd = 69;
constexpr int kBasicMapWnd = 140;
constexpr int kBasicQuestWnd = 321;
constexpr int kBasicGuildWnd = 59;
// A player without a guild gets the guide instead.
constexpr int kBasicGuildGuideWnd = 212;
constexpr int kBasicRoomMakeWnd = 27;
constexpr int kBasicRoomWnd = 28;
constexpr int kBasicMergeWnd = 227;
constexpr int kBasicCartWnd = 40;
constexpr int kBasicShortcutWnd = 36;
constexpr int kBasicShopMakeWnd = 41;
constexpr int kBasicMyShopWnd = 45;
constexpr int kBasicRoomRefusedMsg = 587;
constexpr int kBasicNameMaxExtra = 30;
// Closed in this order by the hide-all notification.
constexpr int kBasicCloseAllIds[] = {11, 13, 8, 321, 10, 69, 27, 30, 37, 38, 88, 86, 87, 40, 59};
constexpr const char* kBasicBoxCaption = kMessageBoxCaption;

// Returns a reference to the live state, which lets OnCreate hand out addresses inside it.
IdentityState& BasicIdentity() { return GetGameState().m_identity; }

}  // namespace

// The children are created at provisional places, and the closing SetLayout moves them to their
// real ones. It must therefore come after all the child pointers are set, and h has to be one of
// the two layout heights; with any other the gauges stay outside the window at -100.
void UIBasicInfoWnd::OnCreate(int w, int h) {
    MakeBaseButton();
    if (UIWindow* layout = MakeMiniButton("Alt+V, Ctrl+V")) layout->Move(w - 14, 3);
    nameText = new UIStaticText;
    nameText->Create(std::max(1, w - 20), 15);
    nameText->Move(9, 23);
    nameText->SetFont(0, 12, 0, 0);
    AddChild(nameText);
    IdentityState& id = BasicIdentity();
    auto gauge = [&](int current, int maximum) {
        auto* bar = new UIBarGraphPlayer;
        bar->Create(135, 9);
        bar->Move(-100, -100);
        // The bars get addresses inside statusParams instead of copies, so that array must outlive
        // them. The pairs are 5 and 6 for HP, 7 and 8 for SP.
        bar->SetValuePointers(&id.statusParams[static_cast<size_t>(current)],
                              &id.statusParams[static_cast<size_t>(maximum)]);
        AddChild(bar);
        return bar;
    };
    hpGauge = gauge(5, 6);
    spGauge = gauge(7, 8);
    auto expBar = [&](int by, int64_t current, int64_t needed) {
        auto* bar = new UIINT64BarGraph;
        bar->Create(112, 6);
        bar->noWarning = 1;
        bar->Move(84, by);
        // The bar takes 64-bit amounts as low and high halves: 5,000,000,000 becomes low 705032704
        // and high 1.
        const auto c = static_cast<uint64_t>(current), n = static_cast<uint64_t>(needed);
        bar->SetValue(static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32), static_cast<uint32_t>(n),
                      static_cast<uint32_t>(n >> 32));
        AddChild(bar);
        return bar;
    };
    baseExpBar = expBar(89, id.baseExp, id.baseExpNext);
    jobExpBar = expBar(99, id.jobExp, id.jobExpNext);
    SetLayout(h);
}

// The attached windows stand exactly below: placed without the frame
// windows' snapping to nearby edges.
void UIBasicInfoWnd::PlaceAttached() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    int sx = 0, sy = 0;
    UIWindowMgr::GetAbsoluteWindowPos(this, sx, sy);
    if (UIWindow* menu = mgr.GetWindow(kMenuBarWindow)) menu->UIWindow::Move(sx, sy + height);
    if (UIWindow* strip = mgr.GetWindow(kButtonStripWindow)) strip->UIWindow::Move(sx, StripTop(sy));
}

// The strip hangs below the folded menu bar's band: under it, the band would
// take every press on the strip's first row.
int UIBasicInfoWnd::StripTop(int sy) const {
    // The cast gives null both for a missing menu bar and for a window of another type, and the
    // strip then sits directly below this one. With sy 100, height 134 and a folded height of 20,
    // the strip starts at 254.
    const auto* menu = dynamic_cast<const UIMenuIconWnd*>(UIWindowMgr::GetInstance().GetWindow(kMenuBarWindow));
    return sy + height + (menu ? menu->FoldedHeight() : 0);
}

// Switches between the two layouts by resizing the window and moving its children. StripTop reads
// height, so the strip is placed after Resize. Each child and the strip are tested for null.
void UIBasicInfoWnd::SetLayout(int h) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    const IdentityState& id = state.m_identity;
    const std::string name = state.GetCharName() ? state.GetCharName() : "";
    UIWindow* strip = mgr.GetWindow(kButtonStripWindow);
    int sx = 0, sy = 0;
    UIWindowMgr::GetAbsoluteWindowPos(this, sx, sy);
    if (h == compactHeight) {
        Resize(width, compactHeight);
        if (strip) {
            // Hides the strip whatever stripFlag says; the kMsgAttachRecord and kMsgShowStrip
            // messages apply the flag afterwards.
            strip->SetShow(0);
            strip->UIWindow::Move(sx, StripTop(sy));
        }
        if (nameText) {
            nameText->Resize(std::max(1, width - kBasicNameMaxExtra), 15);
            nameText->SetTextClipped(name);
            nameText->Move(17, 3);
        }
        // The compact strip has no bars; they are parked outside the window, and the full layout
        // moves them back in.
        for (UIWindow* child : {static_cast<UIWindow*>(hpGauge), static_cast<UIWindow*>(spGauge),
                                static_cast<UIWindow*>(baseExpBar), static_cast<UIWindow*>(jobExpBar)})
            if (child) child->Move(-100, -100);
    } else if (h == fullHeight) {
        Resize(width, fullHeight);
        if (strip) {
            strip->SetShow(1);
            strip->UIWindow::Move(sx, StripTop(sy));
        }
        if (hpGauge) hpGauge->Move(35, 53);
        if (spGauge) spGauge->Move(35, 68);
        if (nameText) {
            nameText->Resize(std::max(1, width - 20), 15);
            nameText->SetTextClipped(name);
            nameText->Move(9, 22);
        }
        const int job = state.GetDisplayJob();
        const int baseLevel = id.statusParams[11], jobLevel = id.statusParams[55];
        if (baseExpBar) {
            // At the level limit there is no next level to fill towards, so the bar is parked
            // outside. The base level is tested for equality, as in DrawCompact, and the job level
            // for reaching or passing its limit. With verticalOffset at 13 the visible bars stand
            // at 89 and 101.
            if (baseLevel == state.GetBaseLevelLimit(job))
                baseExpBar->Move(-200, 78);
            else
                baseExpBar->Move(85, verticalOffset + 76);
        }
        if (jobExpBar) {
            if (jobLevel >= state.GetJobLevelLimit(job))
                jobExpBar->Move(-200, 88);
            else
                jobExpBar->Move(85, verticalOffset + 88);
        }
    }
    if (UIWindow* menu = mgr.GetWindow(kMenuBarWindow)) menu->UIWindow::Move(sx, sy + height);
    Invalidate();
}

void UIBasicInfoWnd::StoreInfo() {
    // There is nothing to write to until kMsgAttachRecord has handed over a record. The strip is
    // saved as stripFlag, not as its present visibility, so its forced showing in the full layout
    // is not stored.
    if (!record) return;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    record->show = stripFlag;
}

void UIBasicInfoWnd::OnLBtnDown(int px, int py) {
    // Only presses in the title rows, down to 16, reach the frame window; those further down are
    // dropped here.
    if (py <= 16) UIFrameWnd::OnLBtnDown(px, py);
}

void UIBasicInfoWnd::OnLBtnDblClk(int, int py) {
    // Goes through the same control message as the layout button, so both switch in the same way.
    if (py <= 16) SendMsg(this, kMsgControl, kLayoutButtonId);
}

void UIBasicInfoWnd::OnMouseMove(int px, int py) {
    UIFrameWnd::OnMouseMove(px, py);
    // A drag moves this window through mouse moves, so the attached windows are placed again after
    // each one.
    PlaceAttached();
}

// The drop may snap the window to an edge: the attached windows follow it there.
void UIBasicInfoWnd::OnLBtnUp(int px, int py) {
    UIFrameWnd::OnLBtnUp(px, py);
    PlaceAttached();
}

void UIBasicInfoWnd::OnMouseHover(int px, int py) {
    // The tip belongs to the weight line: full layout, x from 0 to 99 and the bottom 20 rows,
    // which at height 134 are 114 to 133.
    if (height != fullHeight || px < 0 || px >= 100 || py < height - 20 || py >= height) return;
    const IdentityState& id = BasicIdentity();
    char text[48];
    std::snprintf(text, sizeof text, "Weight %d%%", WeightTipPercent(id.statusParams[24], id.statusParams[25]));
    int sx = 0, sy = height - 39;
    ToScreen(sx, sy);
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, sx, sy, 0xFFFFFFFFu, 0);
}

void UIBasicInfoWnd::Toggle(int id) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // DeleteWindow returns false when the window was not open, and that is the case in which it is
    // made.
    if (!mgr.DeleteWindow(id)) mgr.MakeWindow(id);
}

void UIBasicInfoWnd::SwitchLayout(int newHeight) {
    // The old height must be read before SetLayout changes it. Going from 55 to 134 reports 79 to
    // the snap manager, going back -79, and an unchanged height is not reported.
    const int before = height;
    SetLayout(newHeight);
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.UpdateSnapRect(this);
    mgr.BringToTop(this);
    if (const int d = height - before; d != 0) CSnapMgr::GetInstance().OnMemberResized(this, 0, d, 3);
}

// An open maker is closed before anything else is tested. An existing room then blocks a new one
// silently, while either shop window blocks it with a message box.
void UIBasicInfoWnd::OpenChatRoomMaker() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.DeleteWindow(kBasicRoomMakeWnd)) return;
    if (mgr.GetWindow(kBasicRoomWnd)) return;
    if (mgr.GetWindow(kBasicShopMakeWnd) || mgr.GetWindow(kBasicMyShopWnd)) {
        mgr.MessageBox(MsgStr(kBasicRoomRefusedMsg), 1, 0, 0, 0, kBasicBoxCaption, 280, 120);
        return;
    }
    mgr.MakeWindow(kBasicRoomMakeWnd);
}

void UIBasicInfoWnd::OpenCart() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // While window 227 is open the cart can be neither opened nor closed from here, so this test
    // precedes the delete.
    if (mgr.GetWindow(kBasicMergeWnd)) return;
    if (mgr.DeleteWindow(kBasicCartWnd)) return;
    if (GetGameState().m_cartLimits.value > 0) mgr.MakeWindow(kBasicCartWnd);
}

void UIBasicInfoWnd::CloseEverything() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    for (int id : kBasicCloseAllIds) mgr.DeleteWindow(id);
    // Window 36 is hidden instead of deleted. The layout is then set directly, not through
    // SwitchLayout, so the snap rectangle is refreshed here and no size change is reported to the
    // snap manager.
    mgr.ShowWindowById(kBasicShortcutWnd, 0);
    SetLayout(compactHeight);
    mgr.UpdateSnapRect(this);
}

void UIBasicInfoWnd::HandleControl(int controlId) {
    switch (controlId) {
    case 177: Toggle(kBasicStatusWnd); break;
    case 178: Toggle(kBasicOptionWnd); break;
    case 179: Toggle(kBasicItemWnd); break;
    case 180: Toggle(kBasicEquipWnd); break;
    case 181: Toggle(kBasicSkillWnd); break;
    case 184: Toggle(kBasicMessengerWnd); break;
    // Any height other than the compact one leads to the compact layout.
    case kLayoutButtonId: SwitchLayout(height == compactHeight ? fullHeight : compactHeight); break;
    case 199: OpenChatRoomMaker(); break;
    case 204: Toggle(kBasicMapWnd); break;
    case kCloseAllId: CloseEverything(); break;
    case 232: OpenCart(); break;
    case 346: Toggle(kBasicQuestWnd); break;
    case 358: Toggle(GetGuildRoster().guildId > 0 ? kBasicGuildWnd : kBasicGuildGuideWnd); break;
    default: break;
    }
}

int UIBasicInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    switch (msg) {
    case kMsgControl:
        HandleControl(static_cast<int>(a));
        return 0;
    case kMsgAttachRecord: {
        // A null record detaches the window, and StoreInfo then writes nothing. Otherwise the
        // stored values pass through Validate before use, and the layout is set before the
        // attached windows are placed, because their position depends on the height.
        record = reinterpret_cast<UIWndInfo*>(a);
        if (!record) return 0;
        record->Validate("BASICINFOWNDINFO", mgr.GetScreenWidth(), mgr.GetScreenHeight());
        stripFlag = record->show != 0 ? 1 : 0;
        SetLayout(record->height);
        Move(record->x, record->y);
        PlaceAttached();
        if (UIWindow* strip = mgr.GetWindow(kButtonStripWindow)) {
            strip->UIWindow::Move(record->x, StripTop(record->y));
            // The full layout always shows the strip (SetLayout); the flag is
            // the compact layout's. A map change makes this window again, and
            // the strip the player saw stays.
            strip->SetShow(height == compactHeight ? stripFlag : 1);
        }
        return 0;
    }
    case kMsgShowStrip:
        // In the full layout SetLayout has already shown the strip, so the flag matters in the
        // compact one alone.
        if (height != compactHeight) return 0;
        if (UIWindow* strip = mgr.GetWindow(kButtonStripWindow)) strip->SetShow(stripFlag);
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
