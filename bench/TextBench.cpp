// Text measuring and drawing of one 40-character Korean line per call,
// against loading and rendering the same characters with FreeType directly.
#include "3dlib/CTextDC.h"
#include "BenchRatio.h"
#include "platform/CodePage.h"
#include "platform/FontCatalog.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

namespace {

// 40 Hangul syllables in code page 949 (the first ones of the code page).
std::string KoreanLine() {
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line.push_back(static_cast<char>(0xB0 + i / 16));
        line.push_back(static_cast<char>(0xA1 + i % 16 * 5));
    }
    return line;
}

struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(800 * 32, 0xFFFF00FF);
    tal::platform::PixelCanvas View() { return {pixels.data(), 800, 32, 800}; }
};

void BM_MeasureLine(benchmark::State& state) {
    Canvas canvas;
    CTextDC dc(canvas.View());
    dc.SetFont(0, 12, false, false);
    std::string line = KoreanLine();
    tal::platform::TextSize size;
    for (auto _ : state) {
        dc.GetTextExtent(line.data(), static_cast<int>(line.size()), &size);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_MeasureLine);

void BM_DrawLine(benchmark::State& state) {
    Canvas canvas;
    CTextDC dc(canvas.View());
    dc.SetFont(0, 12, false, false);
    std::string line = KoreanLine();
    for (auto _ : state) {
        dc.TextOut(4, 4, line.data(), static_cast<int>(line.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawLine);

// Baseline: the same face, size and characters straight through FreeType,
// one mono render per character, as a rasteriser without a glyph cache does.
void BM_FreeTypeLoadChar(benchmark::State& state) {
    tal::platform::FontFile file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!tal::platform::FindFontFile("Noto Sans CJK KR", 400, false, file) || FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) {
        state.SkipWithError("no Korean font");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 12);
    std::u32string text = tal::platform::ToUtf32(949, KoreanLine());
    for (auto _ : state) {
        long advance = 0;
        for (char32_t ch : text) {
            FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
            advance += face->glyph->advance.x;
        }
        benchmark::DoNotOptimize(advance);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadChar);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_MeasureLine", "BM_FreeTypeLoadChar"}, {"BM_DrawLine", "BM_FreeTypeLoadChar"}});
}
