// Wrapping a 4 KB colour-coded, link-bearing chat text to 280 pixels against
// measuring the same characters' widths alone through the glyph cache; and
// keystrokes into a full 255-byte line of the input buffer against copying
// the line.
#include "BenchRatio.h"
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindow.h"

#include <cstring>
#include <string>

namespace {

// About 4 KB: Korean and Latin words, colour codes every few words and an
// item link now and then.
std::string ChatText() {
    std::string text;
    int n = 0;
    while (text.size() < 4096) {
        switch (n++ % 6) {
        case 0: text += "^FF8800"; break;
        case 1: text += "<ITEM>Frostblade<INFO>501</INFO></ITEM> "; break;
        case 2: text += "\xB0\xA1\xB3\xAA\xB4\xD9 "; break;
        case 3: text += "^000000"; break;
        default: text += "Mirelda went north "; break;
        }
    }
    return text;
}

void BM_WrapColourText(benchmark::State& state) {
    SetServiceCodePage(949);
    const std::string text = ChatText();
    UIWindow w;
    std::vector<std::string> lines;
    for (auto _ : state) {
        w.WrapColorTextToLines(text.c_str(), lines, 280, 0, 12, 0);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_WrapColourText);

// Baseline: the width of every character of the same text, one at a time.
void BM_MeasureCharsAlone(benchmark::State& state) {
    SetServiceCodePage(949);
    const std::string text = ChatText();
    UIWindow w;
    for (auto _ : state) {
        int total = 0;
        const char* p = text.c_str();
        const char* end = p + text.size();
        while (p < end) {
            const int n = tal::CharLength(p, static_cast<int>(end - p));
            total += w.GetTextWidth(p, n, 0, 12, false, false);
            p += n;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_MeasureCharsAlone);

// One keystroke in the middle of a 255-byte line: a character typed, then
// the next iteration's backspace takes it out again (two keystrokes per
// iteration, counted as items).
void BM_TypeIntoLine(benchmark::State& state) {
    SetServiceCodePage(949);
    CLanguage language;
    language.SetInputCodePage(949);
    language.AppendText(std::string(254, 'q'));
    language.SetSelection(127, 127);
    for (auto _ : state) {
        language.OnChar('x', 0);
        language.OnChar(8, 0);
        benchmark::DoNotOptimize(language.GetInputText().data());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TypeIntoLine);

// Baseline: two copies of the 255-byte line.
void BM_CopyLine(benchmark::State& state) {
    std::string line(255, 'q'), copy;
    for (auto _ : state) {
        copy = line;
        benchmark::DoNotOptimize(copy.data());
        copy = line;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CopyLine);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_WrapColourText", "BM_MeasureCharsAlone"}, {"BM_TypeIntoLine", "BM_CopyLine"}});
}
