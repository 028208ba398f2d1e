// The window manager's passes on the real drawing device (headless, SDL's
// offscreen driver on Mesa), 40 open frame windows of mixed sizes on a
// 1024 x 768 screen:
// - the draw pass of a steady frame (nothing dirty: nothing painted, nothing
//   uploaded, only the windows' quads queued and drawn), and of a frame in
//   which 4 of the 40 windows repaint and upload their canvases;
// - against a minimal GL loop that draws the same textured quads (the
//   canvases' 16-bit tiles, one texture bind each, blended) from one buffer
//   with one shader;
// - the input pass's hit test per pointer move, and a whole input pass.
// Every drawing side waits for the frame to be finished.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/CDCBitmap.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "ScreenQuadLoop.h"
#include "WindowFrame.h"
#include "app/CMouse.h"
#include "platform/GpuDevice.h"
#include "platform/Window.h"
#include "platform/WindowMessages.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWindows = 40;
constexpr int kDirtyPerFrame = 4;

// A window with a body, bands, a frame and a title, as game windows paint.
class BenchWnd : public UIFrameWnd {
public:
    explicit BenchWnd(uint32_t tint) : tint_(tint) {}
    void OnDraw() override {
        ClearDC(kColourKey);
        DrawRoundBox(0, 0, width, height, tint_);
        FillBox(1, 1, width - 2, 17, 0x008A6A4C);
        for (int y = 24; y < height - 6; y += 14) FillBox(6, y, width - 12, 6, tint_ + 0x00101010);
        DrawRoundBoxFrame(0, 0, width, height, 0x00E0D0C0);
        TextOut(6, 2, "Frost Petal x 12", 0, 0, 12, 0x00FFFFFF, true, false);
    }

private:
    uint32_t tint_;
};

// The 40 windows, placed the same way in every run.
struct Desk {
    std::vector<BenchWnd*> windows;

    Desk() {
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kWidth, kHeight);
        std::mt19937 random(7);
        const int widths[] = {120, 200, 280, 360, 440, 560};
        const int heights[] = {60, 120, 180, 240, 320};
        for (int i = 0; i < kWindows; ++i) {
            auto* w = new BenchWnd(0x00302010 + static_cast<uint32_t>(i) * 0x00030102);
            const int ww = widths[random() % 6], wh = heights[random() % 5];
            w->Create(ww, wh);
            w->UIWindow::Move(static_cast<int>(random() % (kWidth - ww)), static_cast<int>(random() % (kHeight - wh)));
            mgr.AddWindow(w);
            windows.push_back(w);
        }
    }
    ~Desk() { UIWindowMgr::ResetInstance(); }
};

// The game's display on the bench window.
struct Drawing : tal::bench::BenchDrawing {
    Drawing() : BenchDrawing(kWidth, kHeight) {}
};

int ChangedCanvases(const Desk& desk) {
    int n = 0;
    for (const BenchWnd* w : desk.windows) n += w->canvas->changed;
    return n;
}

// Runs frame(desk, renderer) per iteration over the 40 windows, after a
// first frame that paints and uploads everything.
template <class Each>
void DrawPass(benchmark::State& state, Each each) {
    tal::bench::FrameClock clock;
    Drawing drawing;
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    Desk desk;
    tal::bench::DrawWindowFrame(*drawing.renderer);
    for (auto _ : state) {
        clock.Step();
        each(desk);
        tal::bench::DrawWindowFrame(*drawing.renderer);
    }
    state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
}

void BM_UIDrawPassSteady(benchmark::State& state) {
    int uploads = 0;
    DrawPass(state, [&](const Desk& desk) { uploads += ChangedCanvases(desk); });
    state.counters["uploads"] = uploads;
}

void BM_UIDrawPassDirty(benchmark::State& state) {
    size_t next = 0;
    DrawPass(state, [&](Desk& desk) {
        for (int i = 0; i < kDirtyPerFrame; ++i) desk.windows[next++ % desk.windows.size()]->Invalidate();
    });
    state.counters["repainted"] = kDirtyPerFrame;
}

// ---- The minimal GL loop ----------------------------------------------------------

// One tile of a window's canvas: its place, texture size and used size.
struct Tile {
    int x, y, w, h, textureW, textureH;
};

void BM_GLQuadsBaseline(benchmark::State& state) {
    // The same tiles the windows' canvases make, from the same placement.
    std::vector<Tile> tiles;
    {
        Drawing drawing;
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        Desk desk;
        tal::bench::DrawWindowFrame(*drawing.renderer);
        for (const BenchWnd* w : desk.windows) {
            size_t i = 0;
            for (int r = 0; r < w->height; r += CDCBitmap::kTileSide)
                for (int c = 0; c < w->width; c += CDCBitmap::kTileSide, ++i) {
                    const CTexture* t = w->canvas->textures[i];
                    tiles.push_back({w->x + c, w->y + r, std::min(w->width - c, CDCBitmap::kTileSide),
                                     std::min(w->height - r, CDCBitmap::kTileSide), static_cast<int>(t->width),
                                     static_cast<int>(t->height)});
                }
        }
    }
    tal::bench::ScreenQuadLoop loop;
    for (const Tile& t : tiles) loop.AddTile(t.x, t.y, t.w, t.h, t.textureW, t.textureH);
    tal::bench::RunScreenQuadLoop(state, kWidth, kHeight, loop);
}

// ---- Input -------------------------------------------------------------------------

// 1,024 pointer positions spread over the screen.
std::vector<std::pair<int, int>> Points(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> points(1024);
    for (auto& p : points) p = {static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight)};
    return points;
}

void BM_HitTestPerMove(benchmark::State& state) {
    Desk desk;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    const auto points = Points(3);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = points[i++ & 1023];
        benchmark::DoNotOptimize(mgr.FindWindowAt(x, y));
    }
}

void BM_InputPassPerMove(benchmark::State& state) {
    Desk desk;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    const auto points = Points(5);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = points[i++ & 1023];
        GetMouse().OnMessage(nullptr, tal::platform::WM_MOUSEMOVE, 0, tal::platform::PointLParam(x, y));
        GetMouse().Update();
        benchmark::DoNotOptimize(mgr.ProcessInput());
    }
}

BENCHMARK(BM_UIDrawPassSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIDrawPassDirty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GLQuadsBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestPerMove);
BENCHMARK(BM_InputPassPerMove);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_UIDrawPassSteady", "BM_GLQuadsBaseline"},
                                      {"BM_UIDrawPassDirty", "BM_GLQuadsBaseline"}});
}
