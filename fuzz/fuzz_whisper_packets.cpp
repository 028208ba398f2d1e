// Feeds each input to the whisper handlers (0x0097 a whisper, 0x0098 the
// answer to one sent) with whisper windows opening for every sender, so that
// names and texts from the wire reach the windows, the bound on their number
// and the captions. The same bytes, taken as a partner's name, must give a
// log-file name that stays in its folder. The first byte picks the packet id,
// the rest is the packet after its id.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "platform/Fs.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/ChatLogFile.h"
#include "ui/windows/common/CommonWindows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr uint16_t kWhisperFuzzIds[] = {0x0097, 0x0098};
uint64_t g_whisperRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        RegisterWhisperWindows();
        GetGameState().m_options.m_isShowWhisperWnd = 1;
        GetGameState().m_options.m_isShowWhisperWnd_Friend = 1;
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > 0xFFFF - 4) return 0;
    const std::string name = tal::ui::SafeLogName(std::string(reinterpret_cast<const char*>(data), size));
    if (name.size() > tal::ui::kMaxLogNameBytes + 1 || !tal::platform::StaysInsideFolder(name + ".txt")) std::abort();
    const uint16_t id = kWhisperFuzzIds[data[0] % std::size(kWhisperFuzzIds)];
    fixture->Feed(id, id == 0x0097, data + 1, size - 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (windows.WhisperWindowCount() > UIWindowMgr::kMaxWhisperWindows) std::abort();
    // Now and then the windows go, so that new senders open new ones.
    if (++g_whisperRuns % 64 == 0) windows.RemoveAllWindows();
    windows.DeleteRemovedWindows();
    return 0;
}
