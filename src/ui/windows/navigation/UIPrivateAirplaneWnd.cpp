/*
 * Offers the airship trip to the map selected in the navigation window and takes the player's
 * choice of paying item. Open has Prepare build the window and check the trip, then hands it to
 * the window manager to run. A pay button's click arrives in SendMsg with its item id, and
 * RequestTrip passes the request to the source. Refusals use the window's own messages, one
 * setting the notice and one disabling the buttons.
 */
#include "ui/windows/navigation/UIPrivateAirplaneWnd.h"

#include "foundation/StringUtils.h"
#include "script/CPrivateAirplaneMgr.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NaviWindowSource.h"

#include <array>

namespace {

constexpr uint32_t kAirplaneNoticeColour = 0x3512B5;
constexpr int kAirplaneWrap = 164;
constexpr size_t kAirplaneItemName = 260;
constexpr int kAirplaneMsgNpcMap = 3387;
constexpr int kAirplaneMsgNoDeparture = 3331;
constexpr int kAirplaneMsgNoArrival = 3332;
constexpr int kAirplaneMsgSameMap = 3353;
constexpr int kAirplaneMsgDead = 3354;

}  // namespace

// These are defaults: Prepare puts its own source in place before Create, and its airplane manager
// too if it was given one.
UIPrivateAirplaneWnd::UIPrivateAirplaneWnd() {
    source = GetNaviWindowSource();
    airplane = CPrivateAirplaneMgr::GetInstance();
}

// When ".rsw" is not found, substr takes the whole name, so "abc.rsw" and "abc" both become
// "abc.gat".
std::string UIPrivateAirplaneWnd::TripMapName(const std::string& mapName) {
    const size_t rsw = mapName.find(".rsw");
    return mapName.substr(0, rsw) + ".gat";
}

void UIPrivateAirplaneWnd::OnCreate(int, int) {
    MakeBaseButton();
    MakeCloseButton("");
    const int count = airplane ? airplane->GetNeedItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        const int32_t itemId = airplane->GetNeedItem(i);
        ItemInfo item;
        item.SetItemId(itemId);
        std::array<char, kAirplaneItemName> name{};
        item.GetItemName(name.data(), name.size());
        // Ends the text even if a name fills the whole buffer, since it is read as a C string
        // below.
        name.back() = '\0';
        // An unknown item's name is a lone space: no name either.
        if (std::string(name.data()).find_first_not_of(' ') == std::string::npos) continue;
        auto* button = new UIBasicButton;
        button->SetCaption(192, FormatString(MsgStr(3329).c_str(), name.data()).c_str());
        // The place follows the item's index, not the number of buttons made, so a skipped item
        // leaves its row empty. Index 2 sits at y = 78.
        button->Move(8, 26 + 26 * i);
        button->windowId = kPayId;
        // SendMsg reads the item id from b when a pay click arrives, so each button has to carry
        // its own.
        button->value = itemId;
        AddChild(button);
        payButtons.push_back(button);
    }
}

void UIPrivateAirplaneWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawBitmap(0, 0, tal::ui::GetUiBitmap(TAL_UI_FOLDER "private_airplane\\bg_pay.bmp"), false);
    const std::string title = MsgStr(3330);
    TextOut(19, 4, title.c_str(), 0, 0, 12, 0xFFFFFF, false, false);
    TextOut(18, 3, title.c_str(), 0, 0, 12, 0x000000, false, false);
    if (notice.empty()) return;
    DrawBitmap(7, 86, tal::ui::GetUiBitmap(TAL_UI_FOLDER "private_airplane\\ico_notic.bmp"), true);
    std::vector<std::string> lines;
    WrapTextToLines(notice.c_str(), lines, kAirplaneWrap, 0, 12, 0);
    const int n = static_cast<int>(lines.size());
    // Centres the notice in the 32 pixels from y = 78 at 12 pixels a line: one line starts at 88,
    // two at 82.
    const int top = static_cast<int>((32 - 12 * n) * 0.5 + 78);
    for (int i = 0; i < n; ++i)
        TextOut(26, top + 12 * i, lines[static_cast<size_t>(i)].c_str(), 0, 0, 12, kAirplaneNoticeColour, false,
                false);
}

// Repeats the target check from Prepare, because the selected map is read afresh at the click. The
// limit counts the ".gat" ending too.
void UIPrivateAirplaneWnd::RequestTrip(int itemId) {
    if (!source) return;
    const std::string target = source->GetSelectedMapName() + ".gat";
    // A name the request's field cannot hold is refused, never sent cut.
    if (source->GetSelectedMapName().empty() || target.size() > kMaxMapName) {
        SendMsg(this, kMsgNotice, reinterpret_cast<intptr_t>(MsgStr(kAirplaneMsgNoArrival).c_str()));
        SendMsg(this, kMsgDisable);
        return;
    }
    source->RequestAirshipMove(target, itemId);
}

int UIPrivateAirplaneWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgNotice:
        // The text is copied into the member, so senders may pass a pointer that lives only for
        // the call. Null clears the notice.
        notice = a ? reinterpret_cast<const char*>(a) : "";
        Invalidate();
        break;
    case kMsgDisable:
        for (UIBasicButton* button : payButtons) {
            // Nothing in this class enables the buttons again, so a refused trip stays refused
            // until a new window is opened.
            button->disabled = true;
            button->Invalidate();
        }
        Invalidate();
        break;
    case 6:
        if (a == kPayId) {
            RequestTrip(static_cast<int>(b));
        } else if (a == kCloseId) {
            UIWindowMgr& mgr = UIWindowMgr::GetInstance();
            // A modal window only sets the result that ends its run; otherwise it takes itself out
            // of the manager directly.
            if (mgr.GetModal() == this) mgr.SetModalResult(UIWindowMgr::kModalShutDown);
            else mgr.RemoveWindow(this);
        }
        break;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

// The checks do not exclude each other. Each refusal replaces the notice, so the last one that
// applies is the one shown: a dead player on the target map reads the message about being dead.
// The window is returned even when refused, so that the reason can be seen.
UIPrivateAirplaneWnd* UIPrivateAirplaneWnd::Prepare(NaviWindowSource& source, int screenW, int screenH,
                                                    const CPrivateAirplaneMgr* airplane) {
    auto* window = new UIPrivateAirplaneWnd;
    window->source = &source;
    if (airplane) window->airplane = airplane;
    airplane = window->airplane;
    window->Create(kWidth, kHeight);
    window->Move(static_cast<int>((screenW - kWidth) * 0.5), static_cast<int>((screenH - kHeight) * 0.5));
    UIWindowMgr::GetInstance().AddWindow(window);
    auto refuse = [window](int message) {
        const std::string text = MsgStr(message);
        window->SendMsg(nullptr, kMsgNotice, reinterpret_cast<intptr_t>(text.c_str()));
        window->SendMsg(nullptr, kMsgDisable);
    };
    // Only a notice: the buttons stay usable unless one of the checks below refuses the trip.
    if (source.GetSelectedKind() == 2) {
        const std::string text = MsgStr(kAirplaneMsgNpcMap);
        window->SendMsg(nullptr, kMsgNotice, reinterpret_cast<intptr_t>(text.c_str()));
    }
    // Both names must end in ".gat" for the comparison below, and the current map's name may still
    // carry ".rsw".
    const std::string from = TripMapName(source.CurrentMapName());
    const std::string to = source.GetSelectedMapName() + ".gat";
    if (!airplane || !airplane->IsStartableMap(from)) refuse(kAirplaneMsgNoDeparture);
    if (!airplane || !airplane->IsEndableMap(to) || to.size() > kMaxMapName) refuse(kAirplaneMsgNoArrival);
    if (from == to) refuse(kAirplaneMsgSameMap);
    if (source.IsPlayerDead()) refuse(kAirplaneMsgDead);
    return window;
}

// Prepare has already added the window to the manager, so it must not be added again here.
void UIPrivateAirplaneWnd::Open(NaviWindowSource& source) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    UIPrivateAirplaneWnd* window = Prepare(source, mgr.GetScreenWidth(), mgr.GetScreenHeight());
    mgr.RunAirshipWindow(window);
}
