// The world map's overlay on the real drawing device (headless, SDL's
// offscreen driver on Mesa) at 1024 x 768: one frame of the overlay with 25
// route marks and 25 search marks, the mouse on a map with 20 warp-service
// destinations that is a stop of both airship routes (their lines, planes
// and trails), the labels into the window's canvas, the sample pictures;
// against a minimal GL loop that draws the same quads (the same corners,
// texture sizes and colours, one texture bind each, blended) from one
// buffer with one shader. Both wait for the frame to be finished.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "ScreenQuadLoop.h"
#include "SampleWorldMapAssets.h"
#include "SampleWorldViewScripts.h"
#include "platform/GpuDevice.h"
#include "platform/Window.h"
#include "resource/CResMgr.h"
#include "script/VardaServiceTables.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WorldMapWindows.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColumns = 10;
constexpr int kRows = 6;
constexpr int kRouteMarks = 25;
constexpr int kSearchMarks = 25;
constexpr int kWarpDestinations = 20;
// Stops of the airship routes, placed on grid cells of their own.
const char* const kStops[] = {"ironmere.rsw", "lumenhall.rsw", "skyhold.rsw",
                              "hollin.rsw",   "portwen.rsw",   "sky_fild12.rsw"};
const int kStopCells[] = {52, 57, 44, 59, 50, 55};

std::string CellName(int cell) {
    for (int i = 0; i < 6; ++i)
        if (kStopCells[i] == cell) return kStops[i];
    return "bench_" + std::to_string(cell) + ".rsw";
}

// The pictures of the overlay, the world's background, and a world of
// 10 x 6 maps in screen coordinates with the marks and the tables set.
struct Scene {
    tal::test::TempDir dir{true};
    UITaMapWnd* map = nullptr;

    Scene() {
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleWorldMapAssets(files);
        tal::tools::AddSampleWorldViewAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        CResMgr::GetInstance().UnloadAll();

        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kWidth, kHeight);
        tal::ui::InstallControlKit();
        RegisterNavigationWindows();
        RegisterWorldMapWindows();

        CWorldViewMgr& view = CWorldViewMgr::GetInstance();
        view.Worlds.clear();
        view.InitForScreen();  // the one-time scaling, on no worlds: the rectangles below are the screen's
        auto world = std::make_unique<CWorldViewMgr::lcWorld>();
        world->Name = "Ellowen Reach";
        world->Bitmap = tal::tools::kSampleWorldViewBitmap;
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            auto m = std::make_unique<CWorldViewMgr::lcMap>();
            m->Name = CellName(cell);
            m->Left = 40 + (cell % kColumns) * 95;
            m->Top = 60 + (cell / kColumns) * 110;
            m->Right = m->Left + 80;
            m->Bottom = m->Top + 70;
            world->AddMap(cell < 2 ? 1 + cell : 120, std::move(m));
        }
        view.Worlds.push_back(std::move(world));
        view.RouteColor = 0x6EFF7828;
        view.SelectBoxColor = 0x5AFFFF78;
        view.DungeonLineColor = 0xDCFFD278;
        view.DungeonIconColor = 0xDCFFFFFF;

        ServiceMapList.clear();
        for (int i = 0; i < kWarpDestinations; ++i) ServiceMapList["skyhold.rsw"].push_back(CellName(2 + i * 2));
        map = dynamic_cast<UITaMapWnd*>(mgr.MakeWindow(UITaMapWnd::kWindowId));
        if (!map) return;
        view.ClearRouteMarks();
        view.ClearSearchMarks();
        for (int i = 0; i < kRouteMarks; ++i) view.AddRouteMark(CellName(2 + i).c_str());
        for (int i = 0; i < kSearchMarks; ++i)
            view.AddSearchMark(CellName(2 + kRouteMarks + i).c_str(), i % 3 == 0 ? 10000 + i * 4 : i * 5);
        const CWorldViewMgr::lcMap* hovered = view.Worlds[0]->HasMap("skyhold.rsw");
        map->HoverMap = std::make_unique<CWorldViewMgr::lcMark>();
        map->HoverMap->Name = hovered->Name;
        map->HoverMap->Field = 120;
        map->HoverMap->MapRect = {hovered->Left, hovered->Top, hovered->Right, hovered->Bottom};
        map->PreviewBox = std::make_unique<std::array<int, 4>>(
            std::array<int, 4>{hovered->Right + 10, hovered->Top - 140, hovered->Right + 140, hovered->Top - 10});
        map->PreviewTexture = CTexMgr::GetInstance().GetTexture(
            "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\worldview_interface\\wv_ellowen.bmp", 0, 1);
    }
    ~Scene() {
        UIWindowMgr::ResetInstance();
        ServiceMapList.clear();
        CWorldViewMgr::GetInstance().Worlds.clear();
        tal::ui::UninstallControlKit();
        CResMgr::GetInstance().UnloadAll();
    }
};

// The game's display on the bench window.
struct Drawing : tal::bench::BenchDrawing {
    Drawing() : BenchDrawing(kWidth, kHeight) {}
};

void OverlayFrame(CRenderer& renderer, UITaMapWnd& map) {
    renderer.ClearBackground(true);
    map.DrawWorldView();
    renderer.DrawScene();
    glFinish();
}

void BM_WorldMapOverlayFrame(benchmark::State& state) {
    tal::bench::FrameClock clock;
    Drawing drawing;
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    Scene scene;
    if (!scene.map) {
        state.SkipWithError("no world map window");
        return;
    }
    OverlayFrame(*drawing.renderer, *scene.map);
    for (auto _ : state) {
        clock.Step();
        OverlayFrame(*drawing.renderer, *scene.map);
    }
    state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
    state.counters["destinations"] = static_cast<double>(scene.map->WarpService.Destinations.size());
    state.counters["airships"] = static_cast<double>(scene.map->AirshipRoute0.Active + scene.map->AirshipRoute1.Active);
}

// ---- The minimal GL loop ----------------------------------------------------------

void BM_GLQuadsBaseline(benchmark::State& state) {
    // The quads one overlay frame queues, from the same scene.
    tal::bench::ScreenQuadLoop loop;
    loop.filter = GL_LINEAR;
    {
        Drawing drawing;
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        Scene scene;
        if (!scene.map) {
            state.SkipWithError("no world map window");
            return;
        }
        OverlayFrame(*drawing.renderer, *scene.map);
        drawing.renderer->ClearBackground(true);
        scene.map->DrawWorldView();
        for (const KeyedRP& k : drawing.renderer->KeyedList(5)) {
            const auto* q = static_cast<const RPQuad*>(k.rp);
            // Strip order to two triangles.
            for (int corner : {0, 1, 2, 2, 1, 3}) {
                const TLVertex& v = q->quadVertices[corner];
                loop.vertices.push_back({v.x, v.y, v.diffuse, v.tu, v.tv});
            }
            loop.textureSizes.emplace_back(q->texture ? std::max<int>(1, static_cast<int>(q->texture->width)) : 1,
                                           q->texture ? std::max<int>(1, static_cast<int>(q->texture->height)) : 1);
        }
        drawing.renderer->ClearRenderLists();
    }
    tal::bench::RunScreenQuadLoop(state, kWidth, kHeight, loop);
}

BENCHMARK(BM_WorldMapOverlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GLQuadsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_WorldMapOverlayFrame", "BM_GLQuadsBaseline"}});
}
