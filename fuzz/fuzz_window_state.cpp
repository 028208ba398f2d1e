// Feeds each input to the window-state readers of a replay: the UI-state
// block as the window manager plays it back (every 20100 + id record makes
// its window and hands it its bytes as message 123), the block walk alone,
// and message 123 of every window that writes state records, each given the
// input from a buffer of exactly its length. What a window writes afterwards
// must walk back whole.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// The windows with state records and the begin tag each writes.
struct FuzzStateWindow {
    int id;
    uint16_t beginTag;
};
constexpr FuzzStateWindow kFuzzStateWindows[] = {
    {16, 22500}, {17, 21900}, {25, 20850}, {28, 20500}, {31, 20600}, {32, 21650},  {35, 21750}, {39, 21950},
    {70, 21800}, {72, 21650}, {73, 22300}, {74, 22350}, {90, 22300}, {94, 22100},  {99, 22300}, {104, 21650},
    {105, 21500}, {109, 21600}, {110, 21550}, {119, 21700}, {138, 21650}, {163, 21650},
};
constexpr int kFuzzStateMessage = 123;

uint64_t g_stateRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterCommonWindows();
        return new tal::fuzz::FuzzGameMode;
    }();
    (void)fixture;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const std::vector<uint8_t> exact(data, data + size);
    const std::span<const uint8_t> bytes(exact);

    const int walked = tal::ui::ReadUIStateRecords(bytes, [&](int id, std::span<const uint8_t> state) {
        if (id < 0 || id > 345) __builtin_trap();
        if (state.data() < bytes.data() || state.data() + state.size() > bytes.data() + bytes.size()) __builtin_trap();
    });
    if (walked > static_cast<int>(size)) __builtin_trap();
    if (windows.ReadUIStateRecords(bytes) != walked) __builtin_trap();

    for (const FuzzStateWindow& w : kFuzzStateWindows) {
        tal::ui::WalkWindowState(bytes, w.beginTag, [&](const tal::ui::StateRecord& record) {
            if (record.Text().size() >= tal::ui::kStateTextBuffer) __builtin_trap();
        });
        UIWindow* window = windows.GetWindow(w.id);
        if (!window) window = windows.MakeWindow(w.id);
        if (!window) continue;
        std::vector<uint8_t> copy = exact;
        window->SendMsg(nullptr, kFuzzStateMessage, reinterpret_cast<intptr_t>(copy.data()),
                        static_cast<intptr_t>(copy.size()));
        if (!windows.GetWindow(w.id)) continue;
        const std::vector<uint8_t> written = window->GetStateData();
        if (written.empty()) continue;
        const size_t records = static_cast<size_t>(tal::ui::WalkWindowState(written, w.beginTag, nullptr));
        // A sequence of n content records is 6 bytes of begin marker, the records and 6 of end marker.
        if (written.size() < 12 || (records == 0 && written.size() != 12)) __builtin_trap();
    }
    windows.DeleteRemovedWindows();
    // Windows stay open between inputs as they would during one playback; start afresh now and then.
    if (++g_stateRuns % 256 == 0) UIWindowMgr::ResetInstance();
    return 0;
}
