// The word filter on 255-byte chat lines against a 2,000-word list, against
// a baseline that runs strstr for every listed word over the line; and
// 10,000 chat lines with one item link each appended to a chat history box,
// against a baseline that only copies the lines into a list.
#include "BenchRatio.h"
#include "app/CMode.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "support/TempDir.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWords = 2000;
constexpr int kLines = 64;
constexpr int kChatLines = 10000;

// The fixed seed gives both filter benchmarks the same list. Each word has 4 to 8 lower-case
// letters.
std::vector<std::string> Words() {
    std::mt19937 random(7);
    std::vector<std::string> words;
    for (int i = 0; i < kWords; ++i) {
        std::string word;
        const int length = 4 + static_cast<int>(random() % 5);
        for (int k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 26);
        words.push_back(word);
    }
    return words;
}

// About one character in five is a space. The seed is fixed here too, so both sides scan the same
// text.
std::vector<std::string> Lines() {
    std::mt19937 random(11);
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::string line;
        while (line.size() < 255) line += static_cast<char>(random() % 5 == 0 ? ' ' : 'a' + random() % 26);
        line.resize(255);
        lines.push_back(line);
    }
    return lines;
}

void BM_MannerFilter(benchmark::State& state) {
    SetServiceCodePage(949);
    CMannerFilter& filter = CMannerFilter::GetInstance();
    // The filter is shared by the process, so words from an earlier call of this function are
    // dropped before the list is added.
    filter.ClearWords();
    for (const std::string& word : Words()) filter.AddWord(word);
    const std::vector<std::string> lines = Lines();
    int dirty = 0;
    for (auto _ : state)
        for (const std::string& line : lines) dirty += filter.IsClean(line.c_str()) ? 0 : 1;
    benchmark::DoNotOptimize(dirty);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_MannerFilter);

// The search stops at a line's first listed word, so a line counts at most once per pass. A line
// with none costs all 2,000 searches, which makes up to 128,000 for the 64 lines.
void BM_StrstrBaseline(benchmark::State& state) {
    const std::vector<std::string> words = Words();
    const std::vector<std::string> lines = Lines();
    int dirty = 0;
    for (auto _ : state)
        for (const std::string& line : lines)
            for (const std::string& word : words)
                if (std::strstr(line.c_str(), word.c_str())) {
                    ++dirty;
                    break;
                }
    benchmark::DoNotOptimize(dirty);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StrstrBaseline);

// Writes a small set of item files into a temporary folder, then loads them. The files must be
// there before Load and LoadItemTables run, and the item manager is created before it is fetched.
// The folder object lives as long as the table.
class ItemTable {
public:
    ItemTable() : dir_(true) {
        dir_.Write("System/iteminfo_true.lub",
                   "AddItem(1201, 'Blade?', 'r', 'Knife of the Brell Marsh', 'r', 4, 1) "
                   "function main() return true, 'good' end");
        for (const char* name : {"data/CardItemNameTable.txt", "data/CardPrefixNameTable.txt",
                                 "data/CardPostfixNameTable.txt", "data/itemSlotTable.txt"})
            dir_.Write(name, "");
        dir_.Write("data/ItemMoveInfoV5.txt", "1 0 0 0 0 0 0 0 0 ");
        CItemInfoMgr::CreateInstance();
        CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        CTagMgr::CreateInstance();
    }

private:
    tal::test::TempDir dir_;
};

// One link, built once, serves all the lines; only the closing number differs from line to line.
std::vector<std::string> ChatLines() {
    ItemInfo knife;
    knife.SetItemId(1201);
    knife.type = 5;
    const std::string link = "<ITEML>" + BuildItemLink(knife) + "</ITEML>";
    std::vector<std::string> lines;
    for (int i = 0; i < kChatLines; ++i) lines.push_back("Orla : trade " + link + " for " + std::to_string(i));
    return lines;
}

void BM_ChatBoxAppend(benchmark::State& state) {
    // Static, because Google Benchmark may call this function several times while it settles the
    // iteration count: the item files are written and loaded once, outside the timed loop.
    static ItemTable table;
    const std::vector<std::string> lines = ChatLines();
    for (auto _ : state) {
        // The window set-up is inside the timed loop, once per 10,000 lines, so that each
        // iteration starts with a new box.
        UIWindowMgr::ResetInstance();
        UIWindow owner;
        owner.Create(400, 200);
        auto* box = new UIChatHisBox;
        box->Setup(0, 0, 360, 140, 0);
        owner.AddChild(box);
        for (const std::string& line : lines) {
            box->AddLine(line.c_str(), 0xFFFFFF, "Orla");
            box->InsertLine(line.c_str(), 0xFFFFFF, "Orla");
        }
        benchmark::DoNotOptimize(box->GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * kChatLines);
}
BENCHMARK(BM_ChatBoxAppend)->Unit(benchmark::kMillisecond);

void BM_ChatCopyBaseline(benchmark::State& state) {
    const std::vector<std::string> lines = ChatLines();
    for (auto _ : state) {
        std::vector<std::string> kept;
        kept.reserve(240);
        for (const std::string& line : lines) {
            // At 240 lines the oldest 120 go before the next is added, so the list never outgrows
            // its reserve. Over 10,000 lines this happens 82 times and leaves 160 lines.
            if (kept.size() >= 240) kept.erase(kept.begin(), kept.begin() + 120);
            kept.push_back(line);
        }
        benchmark::DoNotOptimize(kept.size());
    }
    state.SetItemsProcessed(state.iterations() * kChatLines);
}
BENCHMARK(BM_ChatCopyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

// Both sides of a pair work through the same number of lines per iteration, so their times can be
// set against each other directly.
int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_MannerFilter", "BM_StrstrBaseline"},
                                                  {"BM_ChatBoxAppend", "BM_ChatCopyBaseline"}});
}
