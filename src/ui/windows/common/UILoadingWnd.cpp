/*
 * Shows a load bar and picks the picture behind it. OnCreate builds the bar at zero and hands the
 * picture to the window manager, progress messages then move the bar, and the destructor takes the
 * picture away again. The choice of picture rests on static state, so the turn carries on from one
 * load to the next.
 */
#include "ui/windows/common/UILoadingWnd.h"

#include "app/ClientInfo.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kLoadingAirplane = TAL_UI_FOLDER "loading_airplane.jpg";
constexpr const char* kLoadingFirst = TAL_UI_FOLDER "loading00.jpg";

}  // namespace

std::string UILoadingWnd::NextPicture(const std::vector<std::string>& list) {
    if (airplane) return kLoadingAirplane;
    // The empty check also keeps the remainder from dividing by zero.
    if (randomPictures) return list.empty() ? kLoadingFirst : list[static_cast<size_t>(std::rand()) % list.size()];
    // With two entries, calls in turn give entry 0, entry 1, the first picture, then entry 0
    // again.
    if (pictureTurn < list.size()) return list[pictureTurn++];
    pictureTurn = 0;
    return kLoadingFirst;
}

UILoadingWnd::~UILoadingWnd() {
    // The picture belongs to the load: it goes with the bar.
    UIWindowMgr::GetInstance().ClearDragImage();
}

void UILoadingWnd::OnCreate(int, int) {
    bar = new UIBarGraph2;
    bar->Create(240, 15);
    bar->Move(0, 0);
    int red = 0, green = 0, blue = 0;
    GetColorChipColor(22, 2, red, green, blue);
    bar->fillRed = red, bar->fillGreen = green, bar->fillBlue = blue;
    bar->SetRatio(0);
    AddChild(bar);
    picture = NextPicture(GetClientInfo().loadingScreens);
    UIWindowMgr::GetInstance().SetDragImage(tal::ui::GetUiBitmap(picture));
}

float UILoadingWnd::Percent() const { return bar ? bar->percent : 0; }

int UILoadingWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // Progress outside 0 to 100 is clamped, so 150 fills the bar as 100 does. Before OnCreate
    // there is no bar and the message is dropped.
    if (msg == kMsgPercent && bar) bar->SetRatio(static_cast<float>(std::clamp<intptr_t>(a, 0, 100)));
    return 0;
}
