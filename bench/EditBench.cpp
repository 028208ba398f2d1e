// A 4 KB mail body drawn by the multi-line edit, which wraps the whole text
// again and rebuilds its line copies at every draw, against a baseline that
// only wraps the same text and draws its visible lines on a plain window.
#include "BenchRatio.h"
#include "FrameClock.h"
#include "app/CMode.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 280;

std::string MailBody() {
    std::string body;
    for (int i = 0; body.size() < 4096; ++i) {
        body += "Line " + std::to_string(i) + " of the letter, with a few words that wrap around the edge";
        body += i % 3 == 0 ? "\r\n" : " ";
    }
    body.resize(4096);
    return body;
}

void BM_MultiLineEditDraw(benchmark::State& state) {
    SetServiceCodePage(949);
    UIWindowMgr::ResetInstance();
    UIEditCtrl3 body;
    body.Create(kWidth, kHeight);
    body.maxLength = 8192;
    body.SetText(MailBody().c_str());
    // The caret blinks by the clock.
    tal::bench::FrameClock clock;
    for (auto _ : state) {
        clock.Step();
        body.OnDraw();
        benchmark::DoNotOptimize(body.lines.size());
    }
}
BENCHMARK(BM_MultiLineEditDraw)->Unit(benchmark::kMicrosecond);

void BM_WrapAndDrawBaseline(benchmark::State& state) {
    SetServiceCodePage(949);
    UIWindow plain;
    plain.Create(kWidth, kHeight);
    const std::string text = MailBody();
    std::vector<std::string> lines;
    std::vector<bool> breaks;
    for (auto _ : state) {
        lines.clear();
        breaks.clear();
        plain.ClearDC(0xFFFFFF);
        plain.WordWrapText(text.c_str(), lines, breaks, kWidth - 6);
        for (size_t i = 0; i < lines.size() && i < kHeight / 14; ++i)
            plain.TextOut(3, static_cast<int>(i) * 14, lines[i].c_str(), 0, 0, 12, 0, false, false);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_WrapAndDrawBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_MultiLineEditDraw", "BM_WrapAndDrawBaseline"}});
}
