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
#include "BenchRatio.h"
#include "GlLoop.h"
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

struct Drawing {
    tal::platform::Window window;
    std::unique_ptr<CRenderer> renderer;
    bool ok = false;
    std::string error;

    Drawing() {
        CDisplayDevice& display = CDisplayDevice::GetInstance();
        if (!tal::bench::OpenBenchWindow(window, kWidth, kHeight, error) ||
            display.Init(&window, nullptr, CDisplayDevice::kBackBuffer) != 0)
            return;
        renderer.reset(display.CheckPixelFormat(false));
        g_renderer = renderer.get();
        ok = renderer != nullptr;
    }
    ~Drawing() {
        CDisplayDevice& display = CDisplayDevice::GetInstance();
        g_renderer = nullptr;
        if (renderer) display.DestroyRenderer(renderer.release());
        CTexMgr::GetInstance().UnloadAll();
        display.Release();
        window.Destroy();
    }
};

void OverlayFrame(CRenderer& renderer, UITaMapWnd& map) {
    renderer.ClearBackground(true);
    map.DrawWorldView();
    renderer.DrawScene();
    glFinish();
}

void BM_WorldMapOverlayFrame(benchmark::State& state) {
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
    for (auto _ : state) OverlayFrame(*drawing.renderer, *scene.map);
    state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
    state.counters["destinations"] = static_cast<double>(scene.map->WarpService.Destinations.size());
    state.counters["airships"] = static_cast<double>(scene.map->AirshipRoute0.Active + scene.map->AirshipRoute1.Active);
}

// ---- The minimal GL loop ----------------------------------------------------------

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform vec2 uTargetSize;
out vec4 vColour;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPosition / uTargetSize * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
    vColour = aColour;
    vUv = aUv;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uTexture;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

struct Vertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

// One queued quad: its corners in strip order and its texture's size.
struct OverlayQuad {
    Vertex corners[4];
    int textureW, textureH;
};

void BM_GLQuadsBaseline(benchmark::State& state) {
    // The quads one overlay frame queues, from the same scene.
    std::vector<OverlayQuad> quads;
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
            OverlayQuad out{};
            for (int i = 0; i < 4; ++i) {
                const TLVertex& v = q->quadVertices[i];
                out.corners[i] = {v.x, v.y, v.diffuse, v.tu, v.tv};
            }
            out.textureW = q->texture ? std::max<int>(1, static_cast<int>(q->texture->width)) : 1;
            out.textureH = q->texture ? std::max<int>(1, static_cast<int>(q->texture->height)) : 1;
            quads.push_back(out);
        }
        drawing.renderer->ClearRenderLists();
    }
    tal::platform::Window window;
    std::string error;
    if (!tal::bench::OpenBenchWindow(window, kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<tal::platform::gpu::Device> device = tal::platform::gpu::CreateDevice(window, kWidth, kHeight, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint frame = 0, colour = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glViewport(0, 0, kWidth, kHeight);
    GLuint program = tal::bench::LinkProgram(kVertexShader, kFragmentShader);
    if (!program) {
        state.SkipWithError("baseline program does not link");
        return;
    }
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uTargetSize"), kWidth, kHeight);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<GLuint> textures(quads.size());
    std::vector<Vertex> vertices;
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (size_t i = 0; i < quads.size(); ++i) {
        const OverlayQuad& q = quads[i];
        std::vector<uint16_t> texels(static_cast<size_t>(q.textureW) * q.textureH, 0xFC1F);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, q.textureW, q.textureH, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (int corner : {0, 1, 2, 2, 1, 3}) vertices.push_back(q.corners[corner]);
    }
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        for (size_t i = 0; i < textures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
        }
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(quads.size());
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &frame);
    glDeleteTextures(1, &colour);
    device.reset();
    window.Destroy();
}

BENCHMARK(BM_WorldMapOverlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GLQuadsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_WorldMapOverlayFrame", "BM_GLQuadsBaseline"}});
}
