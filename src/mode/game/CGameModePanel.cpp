// The player's status values as the basic information and status windows
// show them: stored, the experience bars filled, level rises announced.
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "network/CReplayMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIBasicInfoWnd.h"
#include "world/CWorld.h"

namespace {

constexpr int kPanelBasicInfoWnd = 0;
constexpr int kPanelStatusWnd = 11;
constexpr int kPanelLevelUpWnd = 21;
constexpr int kPanelJobLevelUpWnd = 49;
constexpr int kPanelStatusRefresh = 35;
constexpr int kPanelPointsParam = 9;
constexpr int kPanelBaseLevelParam = 11;
constexpr int kPanelJobLevelParam = 55;

UIBasicInfoWnd* PanelBasicInfo() {
    return dynamic_cast<UIBasicInfoWnd*>(UIWindowMgr::GetInstance().GetWindow(kPanelBasicInfoWnd));
}

void PanelSetBar(UIINT64BarGraph* bar, int64_t current, int64_t needed) {
    if (!bar) return;
    const auto c = static_cast<uint64_t>(current), n = static_cast<uint64_t>(needed);
    bar->SetValue(static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32), static_cast<uint32_t>(n),
                  static_cast<uint32_t>(n >> 32));
}

void PanelTellStatusWindow() {
    if (UIWindow* status = UIWindowMgr::GetInstance().GetWindow(kPanelStatusWnd))
        status->SendMsg(nullptr, kPanelStatusRefresh);
}

void PanelReapplyLayout() {
    if (UIBasicInfoWnd* basic = PanelBasicInfo()) basic->SetLayout(basic->height);
}

}  // namespace

int CGameMode::LevelUpEffectId(bool jobLevel, int job, int newLevel) {
    if (jobLevel) return newLevel > 50 ? 337 : 158;
    if ((job >= 4046 && job <= 4049) || (job >= 4225 && job <= 4227) || (job >= 4238 && job <= 4244)) return 582;
    if (job >= 4050 && job <= 4052) return 338;
    return 371;
}

void CGameMode::ApplyExperienceBars() {
    UIBasicInfoWnd* basic = PanelBasicInfo();
    if (!basic) return;
    const IdentityState& id = GetGameState().m_identity;
    PanelSetBar(basic->BaseExpBar(), id.baseExp, id.baseExpNext);
    PanelSetBar(basic->JobExpBar(), id.jobExp, id.jobExpNext);
}

void CGameMode::OnStatusValue(int param, int32_t value) {
    if (param < 0 || param >= kStatusParamCount) return;
    CGameState& state = GetGameState();
    int32_t& slot = state.m_identity.statusParams[static_cast<size_t>(param)];
    const int32_t before = slot;
    slot = value;
    if (param == kPanelPointsParam) PanelTellStatusWindow();
    const bool baseRise = param == kPanelBaseLevelParam && value != before;
    const bool jobRise = param == kPanelJobLevelParam && value != before;
    // The first value of a session is not a rise: it only tells the level.
    if ((baseRise || jobRise) && before != 0) {
        if (world && world->player) {
            if (CGameActor* player = world->player->AsActor())
                player->LaunchEffect(LevelUpEffectId(jobRise, state.GetDisplayJob(), value));
        }
        if (baseRise) PlayWave("levelup.wav", 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
        if (!g_replayPlaying) {
            UIWindowMgr::GetInstance().MakeWindow(baseRise ? kPanelLevelUpWnd : kPanelJobLevelUpWnd);
            PanelReapplyLayout();
        }
    } else if (baseRise || jobRise) {
        PanelReapplyLayout();
    }
    // The player's own HP row and pinned window in the party windows.
    if ((param == 5 || param == 6) && value != before) RefreshStatusDisplay();
    UIWindowMgr::GetInstance().RefreshStateWindows();
}

void CGameMode::OnLongStatusValue(int param, int64_t value) {
    IdentityState& id = GetGameState().m_identity;
    switch (param) {
    case 1: id.baseExp = value; break;
    case 2: id.jobExp = value; break;
    case 22: id.baseExpNext = value; break;
    case 23: id.jobExpNext = value; break;
    case 20: id.money = static_cast<int32_t>(value); break;
    default:
        if (param >= 0 && param < kStatusParamCount)
            id.statusParams[static_cast<size_t>(param)] = static_cast<int32_t>(value);
        break;
    }
    ApplyExperienceBars();
    UIWindowMgr::GetInstance().RefreshStateWindows();
}

void CGameMode::EnterWorldPanels() {
    statRaisePending = 0;
    // An emotion the server never showed must not block the next for good.
    emotionPending = 0;
    // Made once, at the start of play: it reopens the windows saved as shown,
    // which a map change must not do again.
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (UIWindowMgr::HasWindowClass(kPanelBasicInfoWnd) && !windows.GetWindow(kPanelBasicInfoWnd))
        windows.MakeWindow(kPanelBasicInfoWnd);
}

namespace tal {

void GameModeStateHost::ReapplyBasicInfoLayout() { PanelReapplyLayout(); }

}  // namespace tal
