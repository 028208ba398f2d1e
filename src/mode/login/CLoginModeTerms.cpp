// The terms of use between the start screen and the login window: the
// licence text beside the program in the NPC text window with agree and
// disagree buttons; a refusal is asked once more ("agree?", OK or quit).
#include "app/ClientInfo.h"
#include "mode/login/CLoginMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kTermsWidth = 400;
constexpr int kTermsHeight = 300;
constexpr int kTermsLeft = 120;  // from the centred 640 x 480 area
constexpr int kTermsTop = 90;
constexpr int kTermsLineWidth = 58;
constexpr int kTermsLineWidthNarrow = 53;  // the service whose text runs wider
constexpr int kNarrowTermsService = 6;
// The windows' own messages: add a button, add text, set the answer's number.
constexpr int kMsgAddButton = 85;
constexpr int kMsgAddText = 26;
constexpr int kMsgSetAnswer = 80;

}  // namespace

void CLoginMode::LeaveStartScreen() {
    if (!termsAgreed_) termsText_ = GetLicenceText();
    OnChangeState(!termsAgreed_ && !termsText_.empty() ? kTerms : kAccountLogin);
}

void CLoginMode::ShowTermsWindow() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* terms = windows.MakeWindow(kTermsWindow);
    if (!terms) return;
    terms->Resize(kTermsWidth, kTermsHeight);
    terms->Move((windows.GetScreenWidth() - 640) / 2 + kTermsLeft, (windows.GetScreenHeight() - 480) / 2 + kTermsTop);
    terms->SendMsg(nullptr, kMsgAddButton, kDisagreeButton, reinterpret_cast<intptr_t>("btn_disagree"));
    terms->SendMsg(nullptr, kMsgAddButton, kAgreeButton, reinterpret_cast<intptr_t>("btn_agree"));
    const int lineWidth = GetClientInfo().serviceType == kNarrowTermsService ? kTermsLineWidthNarrow : kTermsLineWidth;
    terms->SendMsg(nullptr, kMsgAddText, reinterpret_cast<intptr_t>(termsText_.c_str()), 0, lineWidth);
    terms->SendMsg(nullptr, kMsgSetAnswer, kMsgTermsAnswer);
}

int CLoginMode::OnTermsAnswer(int button) {
    // An answer that comes late (a second click, a window left over) is not a new agreement.
    if (m_subState != kTerms) return 0;
    if (button == kAgreeButton) {
        termsAgreed_ = true;
        OnChangeState(kAccountLogin);
        return 1;
    }
    if (button != kDisagreeButton) return 0;
    // A refusal is asked once more before the program ends: OK agrees after
    // all, Cancel quits.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.DeleteWindow(kTermsWindow);
    if (UIWindow* ask = windows.MakeWindow(kAskAgainWindow)) {
        ask->SendMsg(nullptr, kMsgSetAnswer, kMsgAgreedOnAsking);
        return 1;
    }
    CMode::SendMsg(2, 0, 0, 0, 0);
    return 1;
}
