// 10,000 received chat lines of mixed kinds through the chat window (message
// 37) with 5 tabs and 2 sub-windows, against a baseline that appends the
// same lines straight to the history boxes they end in, with each box's own
// last step and no routing, splitting or measuring. And the cost of a line
// into boxes nearly empty and full, as a ratio.
#include "BenchRatio.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/chat/UISubChatHisWnd.h"

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kChatBenchLines = 10000;

struct ChatBenchLine {
    std::string text;
    uint32_t colour;
    int kind;
};

std::vector<ChatBenchLine> ChatBenchLines() {
    std::mt19937 random(23);
    const char* speakers[] = {"Mirelda", "Orrin", "Tamsin Vell", "Corvath"};
    std::vector<ChatBenchLine> lines;
    for (int i = 0; i < kChatBenchLines; ++i) {
        const int kind = static_cast<int>(random() % 23);
        const uint32_t colour = random() % 10 == 0 ? 0x0000FF : 0xFFFFFF;
        std::string text = std::string(speakers[random() % 4]) + " : line " + std::to_string(i);
        const int extra = static_cast<int>(random() % 8);
        for (int w = 0; w < extra; ++w) text += " word" + std::to_string(random() % 100);
        lines.push_back({text, colour, kind});
    }
    return lines;
}

// Five tabs and two sub-windows, each showing a few kinds.
void ChatBenchLayout() {
    ChatTabLists& lists = GetGameState().m_chatTabs;
    lists.Clear();
    for (int t = 0; t < 7; ++t) {
        const bool tab = t < 5;
        const int index = lists.Add(tab, "Tab" + std::to_string(t), tab ? 0 : 40 * t, tab ? 0 : 60, tab ? 0 : 300,
                                    tab ? 0 : 95);
        for (int option = 1 + t % 3; option <= 22; option += 3) lists.SetOption(tab, index, option, true);
    }
}

UINewChatWnd* ChatBenchWindow() {
    UIWindowMgr::ResetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(1024, 768);
    RegisterChatWindows();
    ChatBenchLayout();
    return dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
}

void BM_ChatWindowLines(benchmark::State& state) {
    const std::vector<ChatBenchLine> lines = ChatBenchLines();
    for (auto _ : state) {
        state.PauseTiming();
        UINewChatWnd* chat = ChatBenchWindow();
        state.ResumeTiming();
        for (const ChatBenchLine& line : lines)
            chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>(line.text.c_str()),
                          line.colour, line.kind);
        benchmark::DoNotOptimize(chat->Boxes().front()->GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * kChatBenchLines);
}
BENCHMARK(BM_ChatWindowLines)->Unit(benchmark::kMillisecond);

void BM_ChatBoxesBaseline(benchmark::State& state) {
    const std::vector<ChatBenchLine> lines = ChatBenchLines();
    for (auto _ : state) {
        state.PauseTiming();
        UINewChatWnd* chat = ChatBenchWindow();
        const ChatTabLists& lists = GetGameState().m_chatTabs;
        std::vector<std::pair<const ChatWndInfo*, UIChatHisBox*>> boxes;
        for (size_t i = 0; i < lists.ChatTabList.size(); ++i) boxes.push_back({&lists.ChatTabList[i], chat->Boxes()[i]});
        for (size_t n = 0; n < lists.SubChatWndList.size(); ++n)
            boxes.push_back({&lists.SubChatWndList[n],
                             dynamic_cast<UISubChatHisWnd*>(UIWindowMgr::GetInstance().GetSubChatWnd(static_cast<int>(n)))
                                 ->history});
        // Where each line ends, decided before the clock runs.
        std::vector<std::vector<size_t>> targets;
        for (const ChatBenchLine& line : lines) {
            targets.emplace_back();
            for (size_t b = 0; b < boxes.size(); ++b)
                if (boxes[b].first->Shows(line.kind, line.colour)) targets.back().push_back(b);
        }
        state.ResumeTiming();
        // Each box's own last step: a tab's box takes a display line, a
        // sub-window's box wraps the text itself.
        const size_t tabCount = lists.ChatTabList.size();
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t b : targets[i]) {
                UIChatHisBox* box = boxes[b].second;
                box->AddLine(lines[i].text.c_str(), lines[i].colour, "");
                if (b < tabCount)
                    box->InsertLine(lines[i].text.c_str(), lines[i].colour, "");
                else
                    box->AddWrappedText(lines[i].text.c_str(), lines[i].colour, "");
            }
        benchmark::DoNotOptimize(chat->Boxes().front()->GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * kChatBenchLines);
}
BENCHMARK(BM_ChatBoxesBaseline)->Unit(benchmark::kMillisecond);

// The same 10,000 lines into fresh windows of 1,000 lines each, or into one:
// a line must cost the same whether its boxes are nearly empty or full.
void BM_ChatLinesPerWindow(benchmark::State& state) {
    const std::vector<ChatBenchLine> lines = ChatBenchLines();
    const size_t perWindow = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        UINewChatWnd* chat = nullptr;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i % perWindow == 0) {
                state.PauseTiming();
                chat = ChatBenchWindow();
                state.ResumeTiming();
            }
            chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>(lines[i].text.c_str()),
                          lines[i].colour, lines[i].kind);
        }
        benchmark::DoNotOptimize(chat->Boxes().front()->GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * kChatBenchLines);
}
BENCHMARK(BM_ChatLinesPerWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_ChatWindowLines", "BM_ChatBoxesBaseline"},
                                      {"BM_ChatLinesPerWindow/10000", "BM_ChatLinesPerWindow/1000"}});
}
