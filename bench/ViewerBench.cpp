// An NPC text of about 4 KB with 50 links, laid out and drawn in the tagged
// text viewer and in the plain text viewer, each against a baseline that only
// wraps the same text, without its markup, with the matching line breaker.
#include "BenchRatio.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/controls/UITextViewer.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>
#include <vector>

namespace {

constexpr int kLinks = 50;

std::string NpcText(bool markup) {
    std::string text;
    for (int i = 0; text.size() < 4096 || i < kLinks; ++i) {
        text += "The keeper of the northern gate asks you to bring word to ";
        const std::string caption = "Osric's camp " + std::to_string(i);
        if (i < kLinks && markup)
            text += "<NAVI>" + caption + "<INFO>frost_fild01," + std::to_string(i) + ",80</INFO></NAVI>";
        else
            text += caption;
        text += (i % 4 == 3) ? ".\n" : ". ";
    }
    return text;
}

constexpr int kViewerWidth = 400;
// The plain viewer wraps by pixels: its width less the bar and a margin.
constexpr int kWrapWidth = kViewerWidth - (13 + 2) - 4;

// Each round the viewer is emptied, given the marked-up text and drawn.
template <class Viewer, class Fill>
void LayoutAndDraw(benchmark::State& state, Fill fill) {
    CTagMgr::CreateInstance();
    UIWindowMgr::ResetInstance();
    const std::string text = NpcText(true);
    UIWindow owner;
    owner.Create(420, 320);
    auto* viewer = new Viewer;
    viewer->Create(kViewerWidth, 300);
    owner.AddChild(viewer);
    for (auto _ : state) {
        fill(*viewer, text);
        owner.DoDraw(true);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Each round the plain text is wrapped alone.
template <class Wrap>
void WrapOnly(benchmark::State& state, Wrap wrap) {
    const std::string text = NpcText(false);
    UIWindow owner;
    owner.Create(420, 320);
    for (auto _ : state) {
        std::vector<std::string> lines;
        wrap(owner, text, lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_TagViewerLayoutAndDraw(benchmark::State& state) {
    LayoutAndDraw<UITagTextViewer>(state, [](UITagTextViewer& viewer, const std::string& text) {
        viewer.ClearText();
        viewer.AddText(text.c_str());
        benchmark::DoNotOptimize(viewer.GetContentHeight());
    });
}
BENCHMARK(BM_TagViewerLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_LineBreakBaseline(benchmark::State& state) {
    WrapOnly(state, [](UIWindow& owner, const std::string& text, std::vector<std::string>& lines) {
        std::vector<bool> breaks;
        owner.WordWrapText(text.c_str(), lines, breaks, kViewerWidth - 16);
    });
}
BENCHMARK(BM_LineBreakBaseline)->Unit(benchmark::kMillisecond);

void BM_TextViewerLayoutAndDraw(benchmark::State& state) {
    LayoutAndDraw<UITextViewer>(state, [](UITextViewer& viewer, const std::string& text) {
        viewer.ClearStrings();
        viewer.AddText(text.c_str(), 0, 1, 1);
        benchmark::DoNotOptimize(viewer.GetRowCount());
    });
}
BENCHMARK(BM_TextViewerLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_ColourWrapBaseline(benchmark::State& state) {
    WrapOnly(state, [](UIWindow& owner, const std::string& text, std::vector<std::string>& lines) {
        owner.WrapColorTextToLines(text.c_str(), lines, kWrapWidth, 0, 12, 0);
    });
}
BENCHMARK(BM_ColourWrapBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_TagViewerLayoutAndDraw", "BM_LineBreakBaseline"},
                                                   {"BM_TextViewerLayoutAndDraw", "BM_ColourWrapBaseline"}});
}
