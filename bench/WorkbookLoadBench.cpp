// A 5,000-row, 17-column workbook (written once by our kit) opened by our
// reader against FreeXL opening the same file and reading every cell.
#include "BenchRatio.h"
#include "spreadsheet/Workbook.h"
#include "support/TempDir.h"

#include <freexl.h>

#include <string>

namespace {

constexpr size_t kBenchRows = 5000;
constexpr size_t kBenchColumns = 17;

// Shaped like the entry-queue table: ids, texts narrow and wide, small numbers.
const std::string& BenchWorkbookPath() {
    // Statics are initialised in order and destroyed in reverse, so the directory exists before
    // the lambda writes into it and lasts until program exit. The first benchmark to ask pays for
    // the writing, before its timed loop starts.
    static tal::test::TempDir dir;
    static const std::string path = [] {
        tal::sheet::Workbook book;
        book.New(1);
        tal::sheet::Sheet& sheet = *book.GetSheet(0);
        for (size_t r = 0; r < kBenchRows; ++r) {
            for (size_t c = 0; c < kBenchColumns; ++c) {
                tal::sheet::Cell& cell = *sheet.GetCell(r, c);
                const std::string n = std::to_string(r);
                // Column 11 holds doubles, columns 1 and 16 narrow text, columns 2 and 12 to 15
                // wide text, and the other nine integers. Row 2 gives "queue_2_1" in column 1, 2.5
                // in column 11 and 2 * 17 + 3 = 37 in column 3.
                if (c == 1 || c == 16) cell.SetNarrowText("queue_" + n + "_" + std::to_string(c));
                else if (c == 2 || (c >= 12 && c <= 15)) cell.SetWideText(u"\ub113\uc740 " + std::u16string(n.begin(), n.end()));
                else if (c == 11) cell.SetDouble(r + 0.5);
                else cell.SetInteger(static_cast<int32_t>(r * kBenchColumns + c));
            }
        }
        const std::string p = dir.Path() + "/bench.xls";
        if (!book.Save(p)) std::abort();
        return p;
    }();
    return path;
}

void BM_WorkbookOpen(benchmark::State& state) {
    const std::string& path = BenchWorkbookPath();
    for (auto _ : state) {
        // The workbook lives inside the iteration, so its teardown is timed too, as freexl_close
        // is in the baseline.
        tal::sheet::Workbook book;
        if (!book.Open(path)) state.SkipWithError(book.LastError().c_str());
        benchmark::DoNotOptimize(book.GetSheet(0)->RowCount());
    }
    // Counts cells, 85,000 per iteration, as the baseline does, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kBenchRows * kBenchColumns);
}
BENCHMARK(BM_WorkbookOpen)->Unit(benchmark::kMillisecond);

void BM_FreeXlOpenBaseline(benchmark::State& state) {
    const std::string& path = BenchWorkbookPath();
    for (auto _ : state) {
        const void* handle = nullptr;
        if (freexl_open(path.c_str(), &handle) != FREEXL_OK) state.SkipWithError("freexl_open");
        // FreeXL answers dimensions and cell values for the active sheet, so one must be selected
        // first.
        freexl_select_active_worksheet(handle, 0);
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        size_t seen = 0;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                // Counting the filled cells gives the reads a result that DoNotOptimize can keep
                // alive.
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL) ++seen;
            }
        benchmark::DoNotOptimize(seen);
        freexl_close(handle);
    }
    state.SetItemsProcessed(state.iterations() * kBenchRows * kBenchColumns);
}
BENCHMARK(BM_FreeXlOpenBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv, {{"BM_WorkbookOpen", "BM_FreeXlOpenBaseline"}});
}
