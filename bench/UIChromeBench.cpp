// Window chrome and the saved layout:
// - the chrome of a 560 x 400 framed window (title bar, body, boxed panel,
//   tab strip, button bar) painted into its canvas from the fixture
//   pictures, against a plain copy of the same pixel count;
// - the start of play from a stored layout: the layout read from the
//   settings store, then the basic-information window (which reopens the
//   windows stored as shown) and the other stored windows made, 30 windows
//   in all, against reading the same store values alone.
#include "BenchRatio.h"
#include "platform/Registry.h"
#include "support/ChromeFixtures.h"
#include "support/TempDir.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 560;
constexpr int kH = 400;

tal::test::TempDir& Folder() {
    static tal::test::TempDir dir{true};
    static bool written = [] {
        tal::test::WriteChromeFixtures(dir);
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        tal::platform::ReloadRegistry();
        return true;
    }();
    (void)written;
    return dir;
}

void BM_ChromePaint(benchmark::State& state) {
    Folder();
    UIFrameWnd frame;
    frame.Create(kW, kH);
    for (auto _ : state) {
        frame.ClearToColorKey();
        frame.DrawBody(17, 0, nullptr);
        frame.DrawTitleBar(true, nullptr);
        frame.DrawTabStrip(1);
        frame.DrawSysBox(10, 46, kW - 20, kH - 90);
        frame.DrawButtonBar(0, 0, 1);
        benchmark::DoNotOptimize(frame.canvas);
    }
}
BENCHMARK(BM_ChromePaint);

void BM_PlainCopy(benchmark::State& state) {
    std::vector<uint32_t> from(kW * kH, 0xFF102030), to(kW * kH);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopy);

// The kinds made after the start of play, each with a stored record.
constexpr int kOtherIds[] = {33, 34, 35, 36, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48,
                             52, 53, 54, 55, 56, 57, 58, 67, 68, 70};

void StoreLayout() {
    UIWindowMgr::ResetInstance();
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    mgr.SetScreenSize(1024, 768);
    mgr.LoadLayout();
    for (const char* shown : {"ITEMWNDINFO", "EQUIPWNDINFO", "STATUSWNDINFO", "SKILLLISTWNDINFO", "QUESTWNDINFO"})
        mgr.GetWndInfo(shown).show = 1;
    mgr.SaveLayout();
}

void BM_StartOfPlay(benchmark::State& state) {
    Folder();
    StoreLayout();
    size_t windows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(1024, 768);
        state.ResumeTiming();
        mgr.LoadLayout();
        mgr.MakeWindow(0);
        for (int id : kOtherIds) mgr.MakeWindow(id);
        windows = mgr.WindowCount();
    }
    state.counters["windows"] = static_cast<double>(windows);
    UIWindowMgr::ResetInstance();
}
BENCHMARK(BM_StartOfPlay)->Unit(benchmark::kMillisecond);

void BM_ReadStoreOnly(benchmark::State& state) {
    Folder();
    StoreLayout();
    UIWindowMgr::ResetInstance();
    for (auto _ : state) {
        UIWindowMgr::GetInstance().LoadLayout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadStoreOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_ChromePaint", "BM_PlainCopy"}, {"BM_StartOfPlay", "BM_ReadStoreOnly"}});
}
