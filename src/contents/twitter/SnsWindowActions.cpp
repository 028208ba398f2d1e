#include "contents/twitter/SnsWindowActions.h"

#include "contents/browser/BrowserHost.h"
#include "contents/browser/BrowserRegistry.h"
#include "contents/browser/CWebBrowser.h"
#include "contents/twitter/CTwitterDataMgr.h"
#include "contents/twitter/SnsWindowLink.h"
#include "foundation/SecureZero.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"


namespace tal::twitter {

namespace {
constexpr uint32_t kSnsChatRed = 255;
constexpr uint32_t kChatNoScreenshot = 6619135;
constexpr int kMsgLoginFirst = 3234;
constexpr int kMsgNoScreenshot = 2844;
constexpr const char* kLinkNotAvailable =
    "Linking an account is not available here: this client has no browser of its own to confirm it.";
}  // namespace

void OnConnectCheckClicked(bool nowChecked) {
    GetGameState().m_snsConnected = 0;
    CTwitterDataMgr* mgr = CTwitterDataMgr::GetInstance();
    std::string address = mgr ? mgr->MakeAuthAddress() : std::string();
    if (address.empty()) {
        UIWindowMgr::GetInstance().SendMsg(1, MsgStr(CTwitterDataMgr::kMsgNoAddress), kSnsChatRed, 0, 0);
        return;
    }
    // The link page takes the web token in its address: never to a browser
    // outside the game (its command line and history are others' to read),
    // whose result page could not be seen anyway.
    CWebBrowser* browser = tal::browser::OpenAuthBrowser();
    if (browser && !browser->KeepsPagesInside()) {
        tal::SecureZero(address.data(), address.size());
        browser->Show(false);
        tal::browser::GetBrowserRegistry().CloseWebBrowser(browser->GetWindow());
        SetSnsWindowLinked(false);
        UIWindowMgr::GetInstance().SendMsg(1, kLinkNotAvailable, kSnsChatRed, 0, 0);
        return;
    }
    if (nowChecked) {
        // Checked only when the link page reports success.
        SetSnsWindowLinked(false);
        if (browser) browser->Navigate(address);
        return;
    }
    // Unlinking: the page is visited and its browser gone at once.
    if (browser) {
        browser->Navigate(address);
        browser->Show(false);
        tal::browser::GetBrowserRegistry().CloseWebBrowser(browser->GetWindow());
    }
}

bool OnPostClicked(const std::string& text, const std::string& screenshotPath) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CTwitterDataMgr* mgr = CTwitterDataMgr::GetInstance();
    if (!GetGameState().m_snsConnected) {
        windows.SendMsg(1, MsgStr(kMsgLoginFirst), kSnsChatRed, 0, 0);
        return false;
    }
    if (screenshotPath.empty()) {
        windows.SendMsg(1, MsgStr(kMsgNoScreenshot), kChatNoScreenshot, 0, 0);
        return false;
    }
    if (!mgr || mgr->GetUploadUrl().empty()) {
        windows.SendMsg(1, MsgStr(CTwitterDataMgr::kMsgNoAddress), kSnsChatRed, 0, 0);
        return false;
    }
    mgr->Send(text, screenshotPath);
    return true;
}

}  // namespace tal::twitter
