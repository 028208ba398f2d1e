// Registers the exchange window and the accept boxes.
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIAllyGuildAcceptWnd.h"
#include "ui/windows/common/UIBabyAcceptWnd.h"
#include "ui/windows/common/UIBabyAcceptWnd2.h"
#include "ui/windows/common/UIChooseSellBuyWnd.h"
#include "ui/windows/common/UICoupleAcceptWnd.h"
#include "ui/windows/common/UIExchangeAcceptWnd.h"
#include "ui/windows/common/UIExchangeWnd.h"
#include "ui/windows/common/UIJoinFriendAcceptWnd.h"
#include "ui/windows/common/UIJoinGuildAcceptWnd.h"
#include "ui/windows/common/UIJoinPartyAcceptWnd.h"
#include "ui/windows/common/UIMixAcceptWnd.h"
#include "ui/windows/common/UIStarPlaceAcceptWnd.h"
#include "ui/windows/common/UIYourItemWnd.h"

namespace {

// Window must offer a static kWindowId and a constructor without arguments. A class derived from
// another box has to declare its own kWindowId: otherwise the name resolves to the base's constant
// and the class is registered under the base's id. UIAllyGuildAcceptWnd, for example, derives from
// UIExchangeAcceptWnd and declares 72.
template <class Window>
void RegisterTradeWindow() {
    UIWindowMgr::RegisterWindowClass(Window::kWindowId, [] { return new Window; });
}

}  // namespace

// Naming the class once per line lets the template take both the id and the constructor from it,
// so the two cannot be mismatched.
void RegisterTradeWindows() {
    RegisterTradeWindow<UIExchangeWnd>();
    RegisterTradeWindow<UIChooseSellBuyWnd>();
    RegisterTradeWindow<UIExchangeAcceptWnd>();
    RegisterTradeWindow<UIJoinPartyAcceptWnd>();
    RegisterTradeWindow<UIJoinGuildAcceptWnd>();
    RegisterTradeWindow<UIAllyGuildAcceptWnd>();
    RegisterTradeWindow<UICoupleAcceptWnd>();
    RegisterTradeWindow<UIBabyAcceptWnd>();
    RegisterTradeWindow<UIBabyAcceptWnd2>();
    RegisterTradeWindow<UIJoinFriendAcceptWnd>();
    RegisterTradeWindow<UIStarPlaceAcceptWnd>();
    RegisterTradeWindow<UIYourItemWnd>();
    RegisterTradeWindow<UIMixAcceptWnd>();
}
