// The mailbox at two sizes: 1,000 mails as ten boxes of 100 or one box of
// 1,000. Each box arrives in list pages (0x0AC2, 20 mails each) through the
// game mode's handler and the mailbox window is paged through to its end,
// every page drawn on the real device (headless, SDL's offscreen driver). A
// mail must cost the same in the small boxes and the large one.
#include "BenchDisplay.h"
#include "BenchRatio.h"
#include "FrameClock.h"
#include "SampleFolder.h"
#include "SampleMailAssets.h"
#include "StreamSockets.h"
#include "WindowFrame.h"
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "platform/LocalTime.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/CTadexSystemMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexInboxWnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kMailWidth = 800;
constexpr int kMailHeight = 600;
constexpr int kMailsPerPacket = 20;
// Must divide evenly by the box size: 1000 / 100 gives ten boxes and 1000 / 1000 gives one. A
// remainder would be lost and the count at the end would fail.
constexpr int kMailsPerRun = 1000;
// A fixed present time gives every run the same clock to reckon with.
constexpr int64_t kMailNow = 1900000000;
int64_t MailNow() { return kMailNow; }

void MailFolder() { tal::bench::EnterSampleFolder({tal::tools::AddSampleMailAssets}); }

// The list pages of a box of `mails`, the last one marked so.
std::vector<std::vector<uint8_t>> MailPages(int mails) {
    const char* senders[] = {"Tamsin Reed", "Orrin Vale", "Kessa Marr"};
    std::vector<std::vector<uint8_t>> pages;
    // A box of 100 becomes 5 pages, a box of 1,000 becomes 50.
    for (int first = 0; first < mails; first += kMailsPerPacket) {
        tal::ByteWriter w;
        w.U16(0x0AC2);
        // Holds the place of the packet length, which is known only once the mails are written.
        w.U16(0);
        // In a box of 100 the page starting at mail 80 reaches 100 and gets the 1.
        w.U8(first + kMailsPerPacket >= mails ? 1 : 0);
        for (int i = first; i < mails && i < first + kMailsPerPacket; ++i) {
            const std::string title = "Tide tables " + std::to_string(i);
            w.U8(0);
            // Ids are unique within a box but start again at 900000 in the next, so the old box
            // has to be cleared before a new one arrives.
            w.I64(900000 + i);
            w.U8(static_cast<uint8_t>(i % 2));
            w.U8(static_cast<uint8_t>(i % 3 == 0 ? CTadexSystemMgr::kItemsLeft : 0));
            w.FixedString(senders[i % 3], CTadexSystemMgr::kSenderBytes);
            // The time in seconds, from one to twenty days.
            w.I32(86400 * (1 + i % 20));
            w.I16(static_cast<int16_t>(title.size()));
            w.Raw(title);
        }
        std::vector<uint8_t> bytes = w.Bytes();
        // The whole packet's size, header included, low byte first: 1,300 bytes are 0x0514, stored
        // as 0x14 and 0x05.
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        pages.push_back(std::move(bytes));
    }
    return pages;
}

void BM_MailBoxPages(benchmark::State& state) {
    const int mails = static_cast<int>(state.range(0));
    tal::bench::FrameClock clock;
    tal::bench::BenchDrawing drawing(kMailWidth, kMailHeight);
    if (!drawing.ok) {
        // Returns before any manager exists, so there is nothing to take down.
        state.SkipWithError(("no drawing device: " + drawing.error).c_str());
        return;
    }
    MailFolder();
    tal::platform::SetTimeSource(MailNow);
    // The sockets have nothing to deliver; the pages go straight to the handlers. Declared before
    // the sockets, so it outlives them.
    const std::vector<uint8_t> noBytes;
    tal::bench::StreamSockets sockets(noBytes);
    CTalConnection connection(sockets);
    CGameMode mode(connection);
    CTagMgr::CreateInstance();
    CTadexSystemMgr::CreateInstance();
    UIWindowMgr::ResetInstance();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(kMailWidth, kMailHeight);
    tal::ui::InstallControlKit();
    // The window class has to be registered before the loop asks the manager to make one by its
    // id.
    RegisterMailWindows();
    const std::vector<std::vector<uint8_t>> pages = MailPages(mails);
    const tal::packets::PacketTable& table = tal::packets::GameModePacketTable();
    int64_t shown = 0;
    for (auto _ : state) {
        for (int box = 0; box < kMailsPerRun / mails; ++box) {
            // Clearing the old box, opening a new window and drawing it once empty stay outside
            // the timing; only taking the pages in and paging through them count.
            state.PauseTiming();
            CTadexSystemMgr::GetInstance()->ClearAll();
            CTadexSystemMgr::GetInstance()->listReceived = 0;
            windows.DeleteWindow(UITadexInboxWnd::kWindowId);
            // Clears out windows already marked as deleted, so the old mailbox is gone before its
            // successor is made.
            windows.DeleteRemovedWindows();
            auto* inbox = dynamic_cast<UITadexInboxWnd*>(windows.MakeWindow(UITadexInboxWnd::kWindowId));
            tal::bench::DrawWindowFrame(*drawing.renderer);
            state.ResumeTiming();
            for (const std::vector<uint8_t>& p : pages) {
                const tal::packets::PacketRoute* route = table.Find(0x0AC2);
                // Calls the handler the packet table names, with the form stored beside it, so the
                // connection's receiving side is not part of the cost.
                route->handler(mode, p.data(), static_cast<int>(p.size()), route->form);
            }
            for (;;) {
                clock.Step();
                tal::bench::DrawWindowFrame(*drawing.renderer);
                // Counts filled rows after each draw; the last page may be only partly filled.
                for (const auto& row : inbox->Rows()) shown += row.filled ? 1 : 0;
                // Pages count from 0, so page + 1 pages have been shown here. Testing before
                // NextPage draws the last page and then stops.
                if ((inbox->page + 1) * UITadexInboxWnd::kRows >= static_cast<uint32_t>(mails)) break;
                inbox->NextPage();
            }
        }
    }
    // Each iteration must show exactly 1,000 mails. A shortfall would make a box look cheap
    // because part of its work was missing, so the run is marked as failed.
    if (shown != static_cast<int64_t>(state.iterations()) * kMailsPerRun) state.SkipWithError("not every mail was shown");
    state.SetItemsProcessed(state.iterations() * kMailsPerRun);
    // The windows go first, then the controls and managers they were set up with. The time source
    // goes back to its default, as it would otherwise hold for later code.
    UIWindowMgr::ResetInstance();
    tal::ui::UninstallControlKit();
    CTadexSystemMgr::DestroyInstance();
    CTagMgr::DestroyInstance();
    tal::platform::SetTimeSource(nullptr);
}
// The arguments become part of the names, BM_MailBoxPages/100 and BM_MailBoxPages/1000, which main
// uses for the ratio.
BENCHMARK(BM_MailBoxPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both sizes handle 1,000 mails per iteration, so a ratio near 1 means the cost per mail does
    // not grow with the box.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_MailBoxPages/1000", "BM_MailBoxPages/100"}});
}
