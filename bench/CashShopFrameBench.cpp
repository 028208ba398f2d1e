// The cash shop open on the real device (headless, SDL's offscreen driver) at
// 1,024 x 768 with its banner turning every frame, so that the banner's canvas
// is painted and uploaded each time, and the styling shop open beside it with
// 100 goods in every table; against a minimal GL loop that uploads
// the same banner pixels and draws the same textured quads from one buffer
// with one shader. Every drawing side waits for the frame to finish. A second
// pair times the search over 1,000 and 8,000 goods: it grows with the goods,
// not with their square.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "SampleFolder.h"
#include "SampleCashShopWindowAssets.h"
#include "SampleStylingAssets.h"
#include "ScreenQuadLoop.h"
#include "StylingShopFrame.h"
#include "WindowFrame.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/CashShopRules.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Banner.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Item.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kShopWidth = 1024;
constexpr int kShopHeight = 768;
constexpr int kStylingGoods = 100;

void ShopFolder() { tal::bench::EnterSampleFolder({tal::tools::AddSampleCashShopWindowAssets, tal::tools::AddSampleStylingAssets}); }

// Both prices get the same value. The tab number also goes into bindWord, so callers pass the same
// tab here as to AddCashTabItem.
ItemInfo ShopGoods(int32_t id, const std::string& name, int32_t price, uint16_t tab) {
    ItemInfo item;
    item.SetItemId(id);
    item.index = -1;
    item.identified = 1;
    item.price = item.secondPrice = price;
    item.bindWord = tab;
    item.SetExtraText(name);
    return item;
}

// The windows of the frame, opened by id; the shop gets its goods, balances,
// a filled cart and two banner pictures.
std::vector<UIWindow*> OpenShopWindows(std::initializer_list<int> ids) {
    std::vector<UIWindow*> opened;
    for (int id : ids)
        if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(id)) opened.push_back(window);
    for (UIWindow* window : opened) {
        auto* shop = dynamic_cast<UICashShopWnd*>(window);
        if (!shop) continue;
        shop->banner->AddEntry("banner_lanterns.bmp", "https://example.org/one");
        shop->banner->AddEntry("banner_tonics.bmp", "https://example.org/two");
        shop->banner->BuildButtons();
        shop->SendMsg(nullptr, UICashShopWnd::kMsgOpened, 5000, 1200);
        // The cart is filled through messages that name the first three cells as their sender,
        // sent after the opening message with the two balances.
        for (int i = 0; i < 3; ++i) shop->SendMsg(shop->cells[static_cast<size_t>(i)], 6, 209);
    }
    return opened;
}

// Stands both shops up for the life of a scope. The constructor fills state shared by the process
// (window manager, control kit, cash tabs) and the destructor clears it again, so each benchmark
// starts from the same desk.
struct ShopDesk {
    ShopDesk() {
        // The order matters: the sample folder first, then a fresh window manager, then the
        // controls and window classes that MakeWindow needs, then the goods, so that tab 0 is full
        // before the shop opens.
        ShopFolder();
        UIWindowMgr::ResetInstance();
        UIWindowMgr::GetInstance().SetScreenSize(kShopWidth, kShopHeight);
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        CGameState& state = GetGameState();
        state.ClearAllCashTabs();
        for (int i = 0; i < 20; ++i)
            state.AddCashTabItem(0, ShopGoods(11701 + i, "Dewberry Tonic " + std::to_string(i), 100 + i, 0));
        windows = OpenShopWindows({UICashShopWnd::kWindowId});
        styling = std::make_unique<tal::bench::StylingShopDesk>(kStylingGoods, 560, 60, false);
        if (styling->shop) windows.push_back(styling->shop);
    }
    // styling is reset by hand because members are destroyed only after this body has run, which
    // would be after the window manager is reset. The goods and the control kit go after the
    // windows that use them.
    ~ShopDesk() {
        styling.reset();
        UIWindowMgr::ResetInstance();
        GetGameState().ClearAllCashTabs();
        tal::ui::UninstallControlKit();
    }
    std::vector<UIWindow*> windows;
    std::unique_ptr<tal::bench::StylingShopDesk> styling;
};

// Times a steady frame: move the clock, let the windows process, draw. The clock and the device
// are declared before the desk and so outlive it.
void BM_CashShopFrame(benchmark::State& state) {
    tal::bench::FrameClock clock;
    tal::bench::BenchDrawing drawing(kShopWidth, kShopHeight);
    if (!drawing.ok) {
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    {
        ShopDesk desk;
        // One frame before the loop takes the first-time drawing, and the Lua count is read after
        // it, so that neither weighs on the steady frames.
        tal::bench::DrawWindowFrame(*drawing.renderer);
        const uint64_t luaBefore = GetStylingCatalogue().LuaCalls();
        int64_t frames = 0;
        for (auto _ : state) {
            // A turn later: the banner changes every frame.
            clock.Step(UICashShopWnd_Banner::kTurnMs + 1);
            // Processing comes between the clock step and the drawing, so that the banner's turn
            // is already in the frame being drawn.
            UIWindowMgr::GetInstance().ProcessWindows();
            tal::bench::DrawWindowFrame(*drawing.renderer);
            ++frames;
        }
        state.counters["quads"] = static_cast<double>(drawing.renderer->frameDrawStats.calls);
        // The calls made since the first frame, shared out over the measured frames: 1,000 calls
        // in 500 frames give 2. With no frame run the result is 0, not a division by zero.
        const double luaPerFrame =
            frames ? static_cast<double>(GetStylingCatalogue().LuaCalls() - luaBefore) / static_cast<double>(frames) : 0;
        state.counters["lua_calls_per_frame"] = luaPerFrame;
        std::printf("cash and styling shops: %.3f Lua calls per steady frame\n", luaPerFrame);
    }
}

// The baseline: the shop's canvas tiles as quads, the banner's tiles
// uploaded again every frame as the shop's are.
void BM_CashShopBaseline(benchmark::State& state) {
    tal::bench::ScreenQuadLoop loop;
    std::vector<std::pair<int, int>> bannerTiles;  // sizes of the tiles uploaded per frame
    {
        // The real shops are drawn once just to learn their tiles. The block ends their device and
        // windows before the baseline opens its own.
        tal::bench::BenchDrawing drawing(kShopWidth, kShopHeight);
        if (!drawing.ok) {
            state.SkipWithError(("no drawing device: " + drawing.error).c_str());
            return;
        }
        ShopDesk desk;
        tal::bench::DrawWindowFrame(*drawing.renderer);
        std::vector<const UIWindow*> tiled;
        for (UIWindow* window : desk.windows) {
            tiled.push_back(window);
            for (UIWindow* child : window->GetChildren()) tiled.push_back(child);
        }
        tal::bench::AddWindowTiles(loop, tiled);
        auto* shop = dynamic_cast<UICashShopWnd*>(desk.windows.front());
        // Cuts the banner into tiles, the last column and row clipped to what is left. If a tile
        // side were 256, a width of 600 would give widths of 256, 256 and 88.
        for (int r = 0; r < shop->banner->height; r += CDCBitmap::kTileSide)
            for (int c = 0; c < shop->banner->width; c += CDCBitmap::kTileSide)
                bannerTiles.emplace_back(std::min(shop->banner->width - c, CDCBitmap::kTileSide),
                                         std::min(shop->banner->height - r, CDCBitmap::kTileSide));
    }
    tal::platform::Window window;
    std::string error;
    if (!tal::bench::OpenBenchWindow(window, kShopWidth, kShopHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<tal::platform::gpu::Device> device =
        tal::platform::gpu::CreateDevice(window, kShopWidth, kShopHeight, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint program = tal::bench::LinkProgram(tal::bench::kScreenQuadVertexShader, tal::bench::kScreenQuadFragmentShader);
    if (!program) {
        state.SkipWithError("baseline program does not link");
        return;
    }
    glViewport(0, 0, kShopWidth, kShopHeight);
    glUseProgram(program);
    // glUniform sets values in the program in use, hence glUseProgram first. The target size
    // equals the viewport, and the sampler reads unit 0, where the textures are bound below.
    glUniform2f(glGetUniformLocation(program, "uTargetSize"), kShopWidth, kShopHeight);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    using V = tal::bench::ScreenVertex;
    // Position is two floats at byte 0, colour four bytes at 8, texture coordinates two floats at
    // 12. These offsets have to follow any change to ScreenVertex.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    // GL_BGRA as the size reads the bytes as blue, green, red, alpha, the memory order of a
    // 0xAARRGGBB integer on a little-endian machine. GL accepts it only with normalised values.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<GLuint> textures(loop.textureSizes.size());
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (size_t i = 0; i < textures.size(); ++i) {
        const auto [tw, th] = loop.textureSizes[i];
        std::vector<uint16_t> texels(static_cast<size_t>(tw) * static_cast<size_t>(th), 0xFC1F);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, tw, th, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, texels.data());
        // Only level 0 is uploaded. The default minifying filter reads mipmaps, and without them
        // the texture would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    std::vector<uint16_t> pixels(static_cast<size_t>(CDCBitmap::kTileSide) * CDCBitmap::kTileSide, 0x83E0);
    const auto bytes = static_cast<GLsizeiptr>(loop.vertices.size() * sizeof(V));
    uint16_t shade = 0;
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The banner's new pixels, tile by tile.
        ++shade;
        for (size_t t = 0; t < bannerTiles.size() && t < textures.size(); ++t) {
            // One changed texel makes each frame's upload differ from the last, while the whole
            // tile is still sent.
            pixels[0] = shade;
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bannerTiles[t].first, bannerTiles[t].second, GL_BGRA,
                            GL_UNSIGNED_SHORT_1_5_5_5_REV, pixels.data());
        }
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, loop.vertices.data());
        // Each texture has its own quad of two triangles, so its vertices start at i * 6: texture
        // 2 draws vertices 12 to 17. The vertices must stay in the order of textureSizes.
        for (size_t i = 0; i < textures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
        }
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(textures.size());
    // The GL objects go while the context is still alive, then the device, then the window it was
    // made from.
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    device.reset();
    window.Destroy();
}

// Goods spread over the eight ordinary tabs, every tenth id repeated on a
// later tab; a third of the names hold the text searched for.
void BM_CashSearch(benchmark::State& state) {
    CGameState& gameState = GetGameState();
    // The game state is shared by the process, so goods left there are cleared first, and these
    // are cleared at the end.
    gameState.ClearAllCashTabs();
    const int goods = static_cast<int>(state.range(0));
    for (int i = 0; i < goods; ++i) {
        // An index ending in 9 takes the id of the good nine before it: i = 19 gets id 20010, as i
        // = 10 did, but on tab 3 instead of tab 2. Nine is a multiple of three, so both names have
        // the same prefix.
        const int32_t id = 20000 + (i % 10 == 9 ? i - 9 : i);
        const std::string name = (i % 3 == 0 ? "Heron Feather " : "Marsh Reed ") + std::to_string(i);
        gameState.AddCashTabItem(i % 8, ShopGoods(id, name, 10, static_cast<uint16_t>(i % 8)));
    }
    size_t found = 0;
    for (auto _ : state) {
        // Keeping the count stops the compiler from dropping the search. Of 1,000 goods, 334 names
        // (i = 0, 3, up to 999) hold the text.
        found = tal::cashshop::SearchOrdinaryTabs(gameState, "Feather").size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetComplexityN(goods);
    gameState.ClearAllCashTabs();
}

BENCHMARK(BM_CashShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_CashShopBaseline)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_CashSearch)->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(8000)->Complexity(benchmark::oN);

}  // namespace

// The names here include the iteration count or argument, so a changed Iterations or Arg has to be
// repeated in them. From 1,000 to 8,000 goods a linear search takes about 8 times as long, a
// quadratic one about 64 times.
int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_CashShopFrame/iterations:500", "BM_CashShopBaseline/iterations:500"},
                                      {"BM_CashSearch/8000", "BM_CashSearch/1000"}});
}
