// The sprite-sheet cache and the canvas upload on the CPU fake of the drawing
// device (textures are CPU copies; the device's own upload is not measured).
// - Lookups and inserts of 1,000 and 2,000 distinct images, all in one bucket
//   (the longest linear scan) and in a mix of actor-like sizes, against a
//   hash map holding the same (image, palette) keys.
// - The per-frame purge with nothing idle.
// - Making and freeing the 50 spare sheets against plain allocations of the
//   same bytes.
// - A changed 800 x 600 canvas uploaded whole against a memcpy of its pixels.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexture.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchRatio.h"
#include "FakeRendererStage.h"
#include "FrameClock.h"
#include "SprWriter.h"
#include "resource/CSprImage.h"
#include "resource/PaletteConvert.h"
#include "support/FakeGpuDevice.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// An ellipse of palette indices on a transparent ground, as a figure is.
std::unique_ptr<CSprImage> Figure(int w, int h, int seed) {
    // Index 0 is the transparent ground; only pixels inside the ellipse are overwritten.
    std::vector<uint8_t> indices(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Scales the pixel's offset from the centre so that the ellipse becomes a unit circle.
            // In a 20 x 20 image x = 10 gives 0 and x = 0 gives -1, so pixel (0, 10) lies just on
            // the edge and stays transparent.
            const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
            // The index runs from 1 to 250, so a pixel of the figure never falls on the
            // transparent 0: x = 10, y = 10, seed 0 gives 81. Seeds 250 apart draw equal pixels,
            // but each image is still an object of its own with its own address.
            if (dx * dx + dy * dy < 1.0f)
                indices[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(1 + (x * 7 + y + seed) % 250);
        }
    auto image = std::make_unique<CSprImage>();
    image->width = static_cast<int16_t>(w);
    image->height = static_cast<int16_t>(h);
    // The pixels are stored run-length encoded, so their size is not width times height; code that
    // needs the texel count has to use the two dimensions.
    image->pixels = tal::tools::EncodeSprRle(indices.data(), indices.size());
    return image;
}

// Owns the images and the one palette they share. The renderer calls and the map use the addresses
// of both, so an Images object must stay in place while its keys are in use.
struct Images {
    std::vector<std::unique_ptr<CSprImage>> list;
    uint32_t palette[256] = {};

    // mixed: widths 16..160 and heights 24..200; else every image 20 x 20.
    Images(int count, bool mixed) {
        const tal::tools::Palette entries = tal::tools::SamplePalette();
        tal::ConvertToARGB1555(palette, entries.data(), 256);
        // A fixed seed, so the renderer side and the map side of a comparison get the same series
        // of sizes.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> width(16, 160), height(24, 200);
        for (int i = 0; i < count; ++i)
            list.push_back(mixed ? Figure(width(random), height(random), i) : Figure(20, 20, i));
    }
};

// The standard library has no hash for a pair. Multiplying the first half by 31 keeps the order of
// the two pointers significant; within one run the palette is the same, so the image pointer alone
// tells keys apart.
struct KeyHash {
    size_t operator()(const std::pair<const void*, const void*>& k) const {
        return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
    }
};
using Map = std::unordered_map<std::pair<const void*, const void*>, SprCell, KeyHash>;

using Stage = tal::bench::FakeRendererStage;

// Fills the cache before timing starts, then looks up each image in the order of insertion. The
// reported rate is per lookup, not per pass over the list.
void Find(benchmark::State& state, bool mixed) {
    Stage stage;
    Images images(static_cast<int>(state.range(0)), mixed);
    SprCell cell;
    for (const auto& image : images.list) stage.renderer->AddSprTexture(image.get(), images.palette, &cell);
    for (auto _ : state) {
        for (const auto& image : images.list)
            benchmark::DoNotOptimize(stage.renderer->GetSprTexture(image.get(), images.palette, &cell));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Times filling an empty cache, with the release of the sheets included in each pass.
void Insert(benchmark::State& state, bool mixed) {
    Stage stage;
    Images images(static_cast<int>(state.range(0)), mixed);
    SprCell cell;
    for (auto _ : state) {
        // Without this, every pass after the first would add keys the cache already holds, which
        // is not the case being measured.
        stage.renderer->ReleaseSprSheets();
        for (const auto& image : images.list)
            benchmark::DoNotOptimize(stage.renderer->AddSprTexture(image.get(), images.palette, &cell));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SprFindOneBucket(benchmark::State& state) { Find(state, false); }
void BM_SprFindMixed(benchmark::State& state) { Find(state, true); }
void BM_SprInsertOneBucket(benchmark::State& state) { Insert(state, false); }
void BM_SprInsertMixed(benchmark::State& state) { Insert(state, true); }

// Takes no mixed flag: the key is two pointers, so image size does not affect the lookup, and this
// one baseline serves both find benchmarks.
void BM_MapFind(benchmark::State& state) {
    Images images(static_cast<int>(state.range(0)), true);
    Map map;
    for (const auto& image : images.list) map[{image.get(), images.palette}] = SprCell{};
    SprCell cell;
    for (auto _ : state) {
        for (const auto& image : images.list) {
            // The result is used without a test against end, which holds because every key
            // searched for was inserted before the loop.
            auto it = map.find({image.get(), images.palette});
            cell.u0 = it->second.u0;
            benchmark::DoNotOptimize(cell);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A map insert and a copy of the image's 16-bit texels: the least an insert
// that uploads can do.
void MapInsertAndCopy(benchmark::State& state, bool mixed) {
    Images images(static_cast<int>(state.range(0)), mixed);
    // Large enough for the biggest image: 160 x 200 is 32,000 texels of the 262,144 here. The
    // contents do not matter, only the number of bytes moved.
    std::vector<uint16_t> texels(512 * 512), sheet(512 * 512);
    Map map;
    for (auto _ : state) {
        // Matches the release at the head of each pass in Insert, so both sides start from empty.
        map.clear();
        for (const auto& image : images.list) {
            map[{image.get(), images.palette}] = SprCell{};
            // Two bytes per texel: 800 bytes for a 20 x 20 image, 64,000 for one of 160 x 200.
            std::memcpy(sheet.data(), texels.data(), static_cast<size_t>(image->width) * image->height * 2);
            benchmark::DoNotOptimize(sheet.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MapInsertAndCopyOneBucket(benchmark::State& state) { MapInsertAndCopy(state, false); }
void BM_MapInsertAndCopyMixed(benchmark::State& state) { MapInsertAndCopy(state, true); }

void BM_SprPurgeNothingIdle(benchmark::State& state) {
    // Held still: no cell ever goes idle.
    tal::bench::FrameClock clock;
    // Made after the clock, and therefore destroyed before it, so the stage spends its whole life
    // under the held time.
    Stage stage;
    Images images(static_cast<int>(state.range(0)), true);
    SprCell cell;
    for (const auto& image : images.list) stage.renderer->AddSprTexture(image.get(), images.palette, &cell);
    for (auto _ : state) stage.renderer->PurgeSprSheets();
}

void BM_SpareSheets(benchmark::State& state) {
    Stage stage;
    // Clears whatever spares the stage may already hold, so the first timed creation does the same
    // work as the later ones.
    stage.renderer->ReleaseSpareSheets();
    for (auto _ : state) {
        stage.renderer->CreateSpareSheets();
        stage.renderer->ReleaseSpareSheets();
    }
}

void BM_SpareBytesBaseline(benchmark::State& state) {
    for (auto _ : state) {
        // Declared inside the loop so that freeing the blocks is timed too, as the release is in
        // BM_SpareSheets.
        std::vector<std::vector<uint8_t>> sheets;
        // 131,072 bytes per sheet, two for each texel. The vector also zeroes them, so the pages
        // are really written.
        for (int i = 0; i < CRenderer::kSpareSheetCount; ++i) sheets.emplace_back(256 * 256 * 2);
        benchmark::DoNotOptimize(sheets.data());
    }
}

// Each pass changes the canvas, draws it so that the change is uploaded, and drops what the draw
// queued. The alpha mode is the only difference between the two benchmarks that call this.
void Upload(benchmark::State& state, uint8_t alphaMode) {
    Stage stage;
    std::unique_ptr<CDCBitmap> canvas(CreateDCBitmap(800, 600));
    canvas->alphaMode = alphaMode;
    // Right and bottom are exclusive, so this covers the single pixel (10, 10).
    const tal::platform::gpu::Rect dot{10, 10, 11, 11};
    for (auto _ : state) {
        canvas->Fill(&dot, 0x00FFFFFF);  // one changed pixel uploads the whole canvas
        canvas->Draw(0, 0, 800, 600, 0xFFFFFFFF);
        // Nothing here renders the queued quads, so they are thrown away on each pass to keep the
        // lists from growing with the iteration count.
        stage.renderer->ClearRenderLists();
    }
    // Counts the whole canvas, 1,920,000 bytes a pass, although one pixel changed. BM_CanvasMemcpy
    // counts the same, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}

void BM_CanvasUploadTiles(benchmark::State& state) { Upload(state, 0); }
void BM_CanvasUploadAlpha(benchmark::State& state) { Upload(state, 1); }

void BM_CanvasMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(800 * 600, 0xFFFF00FF), to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}

// The argument is the image count, and it becomes part of the benchmark's name, as in
// BM_SprFindOneBucket/1000. The pairs in main use those full names, so a changed count has to be
// changed there too.
BENCHMARK(BM_SprFindOneBucket)->Arg(1000)->Arg(2000);
BENCHMARK(BM_SprFindMixed)->Arg(1000)->Arg(2000);
BENCHMARK(BM_MapFind)->Arg(1000)->Arg(2000);
BENCHMARK(BM_SprInsertOneBucket)->Arg(1000)->Arg(2000);
BENCHMARK(BM_SprInsertMixed)->Arg(1000)->Arg(2000);
BENCHMARK(BM_MapInsertAndCopyOneBucket)->Arg(1000)->Arg(2000);
BENCHMARK(BM_MapInsertAndCopyMixed)->Arg(1000)->Arg(2000);
// Has no baseline and stands in no pair in main; its time is reported by itself.
BENCHMARK(BM_SprPurgeNothingIdle)->Arg(2000);
BENCHMARK(BM_SpareSheets);
BENCHMARK(BM_SpareBytesBaseline);
BENCHMARK(BM_CanvasUploadTiles);
BENCHMARK(BM_CanvasUploadAlpha);
BENCHMARK(BM_CanvasMemcpy);

}  // namespace

int main(int argc, char** argv) {
    // For 50 sheets this comes to 6,553,600 bytes.
    std::printf("spare sheets: %d x 256 x 256 ARGB1555 = %d bytes of CPU copies\n", CRenderer::kSpareSheetCount,
                CRenderer::kSpareSheetCount * 256 * 256 * 2);
    // Each pair names the measured benchmark first and its baseline second. A baseline may serve
    // several pairs, as BM_MapFind and BM_CanvasMemcpy do.
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_SprFindOneBucket/1000", "BM_MapFind/1000"},
                                      {"BM_SprFindOneBucket/2000", "BM_MapFind/2000"},
                                      {"BM_SprFindMixed/1000", "BM_MapFind/1000"},
                                      {"BM_SprFindMixed/2000", "BM_MapFind/2000"},
                                      {"BM_SprInsertOneBucket/1000", "BM_MapInsertAndCopyOneBucket/1000"},
                                      {"BM_SprInsertOneBucket/2000", "BM_MapInsertAndCopyOneBucket/2000"},
                                      {"BM_SprInsertMixed/1000", "BM_MapInsertAndCopyMixed/1000"},
                                      {"BM_SprInsertMixed/2000", "BM_MapInsertAndCopyMixed/2000"},
                                      {"BM_SpareSheets", "BM_SpareBytesBaseline"},
                                      {"BM_CanvasUploadTiles", "BM_CanvasMemcpy"},
                                      {"BM_CanvasUploadAlpha", "BM_CanvasMemcpy"}});
}
