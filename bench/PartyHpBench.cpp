// Twelve party members' HP notices in one frame with the party list and
// twelve mini party windows open: each notice only marks its windows dirty,
// so the frame repaints the list once and each mini window once. The
// repaints per frame are printed with the frame time; the baseline is a
// frame with a single notice.
#include "BenchRatio.h"
#include "FakeRendererStage.h"
#include "FrameClock.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/party/PartyWindowHost.h"
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyInfoWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include <string>
#include <vector>

namespace {

constexpr int kMembers = 12;

// Repaint counts since RunFrames last zeroed them. They are global because the windows that raise
// them are created deep inside the stage.
int g_listRepaints = 0;
int g_miniRepaints = 0;

// Counts the repaint and then does the real drawing, so the frame time still includes its cost.
// CountedMini does the same for the inside of a mini window.
class CountedList : public UIMessengerGroupWnd {
public:
    void OnDraw() override {
        ++g_listRepaints;
        UIMessengerGroupWnd::OnDraw();
    }
};

class CountedMini : public UIMiniPartyInfoWnd {
public:
    void OnDraw() override {
        ++g_miniRepaints;
        UIMiniPartyInfoWnd::OnDraw();
    }
};

class EveryoneInView : public tal::ui::PartyWindowHost {
public:
    void TargetPartyMember(uint32_t) override {}
    void SetPendingSource(int, int) override {}
    bool IsPlayerDead() override { return false; }
    // Reports the same HP for every member; the changing values reach the windows through the
    // notices in Frame.
    bool GetMemberHp(uint32_t, int& current, int& maximum) override {
        current = 500, maximum = 900;
        return true;
    }
};

struct PartyStage {
    PartyStage() {
        static int standIn = 0;
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        tal::ui::SetPartyWindowHost(&host);
        CGameState& state = GetGameState();
        // The game state is shared by the whole process and a stage is built for each benchmark
        // call, so what an earlier one left is cleared first.
        state.m_partyLists.party.clear();
        state.ClearKeyValues();
        // This is also the account id of member 0, so the player is one of the twelve.
        state.m_identity.accountId = 5000;
        for (int i = 0; i < kMembers; ++i) {
            PartyMemberInfo m;
            m.valid = 1;
            m.accountId = 5000 + static_cast<uint32_t>(i);
            m.name = "Wayfarer" + std::to_string(i);
            m.mapName = "mossgate.gat";
            m.role = i == 0 ? 0 : 1;
            state.m_partyLists.party.push_back(m);
        }
        UIWindowMgr::ResetInstance();
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.SetScreenSize(800, 600);
        RegisterPartyWindows();
        // The factory for class 34 has to be in place before MakeWindow(34) below, or the list
        // would not be the counting one.
        UIWindowMgr::RegisterWindowClass(34, [] { return static_cast<UIWindow*>(new CountedList); });
        // The cast gives null when no such window was made; RunFrames checks for that before it
        // calls Frame, which uses the pointer unchecked.
        list = dynamic_cast<UIMessengerGroupWnd*>(windows.MakeWindow(34));
        for (int i = 0; i < kMembers; ++i) {
            // A mini window whose inside counts its repaints.
            auto* mini = new UIMiniPartyWnd;
            mini->Create(UIMiniPartyWnd::kWidth, UIMiniPartyWnd::kHeight);
            // The inside made by Create is taken out before the counting one replaces it. The new
            // one takes its size from the mini window, so the window has to be created first.
            mini->RemoveChild(mini->info, 1);
            mini->info = new CountedMini;
            mini->info->owner = mini;
            mini->info->Create(mini->width, mini->height);
            mini->AddChild(mini->info);
            mini->slot = i;
            windows.AddIconWindow(mini);
            // A local copy whose address travels with the message; it is valid only until the end
            // of this loop pass.
            const PartyMemberInfo member = state.GetPartyMemberAt(i);
            mini->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&member));
        }
        // The first full paint happens here, outside the timed loop, and RunFrames zeroes the
        // counters after it.
        windows.Draw();
    }
    ~PartyStage() {
        // The windows go first, while the host and the game mode are still set. The host pointer
        // is then cleared because the host is a member of this stage and is about to be destroyed.
        UIWindowMgr::ResetInstance();
        tal::ui::SetPartyWindowHost(nullptr);
        SetGameMode(nullptr);
        GetGameState().m_partyLists.party.clear();
    }
    void Frame(int notices, int hp) {
        clock.Step();
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // Notices go to the first members in order, account ids 5000 and up, each to both the list
        // and the mini windows. Drawing once after the loop is what lets several notices share one
        // repaint.
        for (int i = 0; i < notices; ++i) {
            const uint32_t aid = 5000 + static_cast<uint32_t>(i);
            list->SendMsg(nullptr, 6, 34, aid, hp, 900);
            windows.NotifyIconWindowOfRecord(aid, hp, 900);
        }
        windows.Draw();
    }

    // As members, the clock and the renderer stage exist before the constructor body makes and
    // draws windows, and they outlive the destructor body that removes them.
    tal::bench::FrameClock clock;
    tal::bench::FakeRendererStage stage;
    EveryoneInView host;
    UIMessengerGroupWnd* list = nullptr;
};

void RunFrames(benchmark::State& state, int notices) {
    PartyStage party;
    if (!party.list) return state.SkipWithError("no party list");
    g_listRepaints = g_miniRepaints = 0;
    int hp = 400;
    // HP starts at 400, rises by one a frame and goes from 899 back to 0, so every frame brings a
    // value different from the last.
    for (auto _ : state) party.Frame(notices, hp++ % 900);
    const double frames = static_cast<double>(state.iterations());
    // With one repaint per dirty window, twelve notices give 1 for the list and 12 for the mini
    // windows; the baseline gives 1 and 1.
    state.counters["list_repaints_per_frame"] = g_listRepaints / frames;
    state.counters["mini_repaints_per_frame"] = g_miniRepaints / frames;
}

void BM_TwelveHpNoticesOneFrame(benchmark::State& state) { RunFrames(state, kMembers); }
BENCHMARK(BM_TwelveHpNoticesOneFrame);

void BM_OneHpNoticeBaseline(benchmark::State& state) { RunFrames(state, 1); }
BENCHMARK(BM_OneHpNoticeBaseline);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_TwelveHpNoticesOneFrame", "BM_OneHpNoticeBaseline"}});
}
