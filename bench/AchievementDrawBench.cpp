// The achievement window's frame on the real device (headless, SDL's
// offscreen driver) on its overview page: each frame the window is refreshed
// (the header's progress and the summary's seven category gauges counted over
// the whole table) and drawn, waited for to its end. With 2,000 achievements
// in the table against the same window with 10, same run.
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "SampleFolder.h"
#include "SampleAchievements.h"
#include "WindowFrame.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CAchievementMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/achievement/AchievementUi.h"
#include "ui/windows/progress_events_options/achievement/UIAchievementWnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int32_t kFirstId = 410000;

const char* const kPlaces[] = {"Thistle Ford", "Copperwell", "Gullmere", "Ashen Stair", "Brackenholt", "Windle Reach"};

void AssetFolder() { tal::bench::EnterSampleFolder({tal::tools::AddSampleAchievementAssets}); }

// An empty table made without its file, filled by the bench.
struct BenchTable : CAchievementMgr {
    static CAchievementMgr* Make() {
        DestroyInstance();
        return MakeInstance(false) ? GetInstance() : nullptr;
    }
};

// Spread over the six categories and their ten tabs; every third one done.
bool FillTable(int count) {
    CAchievementMgr* table = BenchTable::Make();
    if (!table) return false;
    GetGameState().m_achievements = AchievementState{};
    for (int i = 0; i < count; ++i) {
        const int32_t id = kFirstId + i;
        const std::string place = kPlaces[i % 6];
        table->AddInfo(id, place + " Wayfarer " + std::to_string(i), "Walk every lane of " + place + ".",
                       "The lanes are counted as you pass them.", 5 + i % 20);
        table->AddResource(id, "Lanes walked", 0, 3);
        table->SetUIType(id, 0, "road");
        table->AddToTab(id, 1 + i % 6, (i / 6) % 10);
        if (i % 3 == 0) GetGameState().UpdateAchievementState({id, 1, {3}, 1773489600 + i * 60, 0});
    }
    GetGameState().m_achievements.totals = {static_cast<uint32_t>(count), 2, 5, 50};
    return true;
}

void BM_AchievementWindowFrame(benchmark::State& state) {
    tal::bench::FrameClock clock;
    tal::bench::BenchDrawing drawing(kScreenWidth, kScreenHeight);
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    AssetFolder();
    if (!FillTable(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the achievement table was not made");
        return;
    }
    UIWindowMgr::ResetInstance();
    UIWindowMgr::GetInstance().SetScreenSize(kScreenWidth, kScreenHeight);
    tal::ui::InstallControlKit();
    RegisterProgressWindows();
    auto* window = dynamic_cast<UIAchievementWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIAchievementWnd::kWindowId));
    if (!window) {
        state.SkipWithError("the achievement window did not open");
    } else {
        window->SelectTab(0, -1);
        tal::bench::DrawWindowFrame(*drawing.renderer);
        for (auto _ : state) {
            clock.Step();
            window->SendMsg(nullptr, tal::ach::kMsgRefresh);
            tal::bench::DrawWindowFrame(*drawing.renderer);
        }
        state.counters["achievements"] = static_cast<double>(CAchievementMgr::Get().CountIds(0, -1));
        state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
    }
    UIWindowMgr::ResetInstance();
    tal::ui::UninstallControlKit();
    GetGameState().m_achievements = AchievementState{};
    CAchievementMgr::DestroyInstance();
}

BENCHMARK(BM_AchievementWindowFrame)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(10);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_AchievementWindowFrame/2000", "BM_AchievementWindowFrame/10"}});
}
