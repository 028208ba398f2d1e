// Whispers the server has answered, and the chat prohibitions the operator
// windows ask for.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

// Pairs whisper results with the whispers sent, and sends the operator's chat prohibitions. A
// result carries no text or partner, so RememberSentWhisper queues both and OnWhisperResult takes
// the oldest entry. The prohibition requests and their list window work on popupTargetId.
constexpr int kOwnLineKind = 0x7800;
constexpr uint32_t kWhisperLineColour = 0x00FFFF;
constexpr int kShortenMessage = 151;
constexpr int kImposeMessage = 152;
constexpr uint16_t kProhibitRequest = 0x0149;
constexpr uint8_t kProhibitImpose = 0;
constexpr uint8_t kProhibitShorten = 1;
constexpr int kProhibitListWindow = 103;

}  // namespace

void CGameMode::RememberSentWhisper(const std::string& partner, const std::string& text) {
    // The queue is bounded: at the limit the oldest entry makes room for the new one.
    if (sentWhispers.size() >= kMaxSentWhispers) sentWhispers.pop_front();
    sentWhispers.push_back({partner, text});
}

void CGameMode::OnWhisperResult(int result) {
    LowerPendingGreetings();
    if (sentWhispers.empty()) return;
    // Moved out before the pop, which destroys the front element. The entry is used up even when
    // the result is a failure, so the next result meets the next whisper.
    const SentWhisper sent = std::move(sentWhispers.front());
    sentWhispers.pop_front();
    if (result != 0) return;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const std::string line = std::string(GetGameState().GetCharName()) + " : " + sent.text;
    // The line goes to the main chat only when the whisper windows return 0 for it.
    if (windows.OnWhisperReceived(sent.partner, line, kOwnLineKind, 0) == 0)
        windows.SendMsg(1, line, kWhisperLineColour, 0, 0);
}

bool CGameMode::HandleWhisperRequest(int64_t message, int64_t a, int64_t& answer) {
    answer = 0;
    if (message != kShortenMessage && message != kImposeMessage) return false;
    // Only a character's pop-up names the account; the server decides the right.
    if (popupTargetId == 0) return true;
    // Clamped to the packet's 16-bit field: 70000 becomes 65535 instead of wrapping to 4464, and
    // negative values become 0.
    const auto minutes = static_cast<uint16_t>(std::clamp<int64_t>(a, 0, 0xFFFF));
    tal::ByteWriter w;
    w.U16(kProhibitRequest);
    w.U32(popupTargetId);
    w.U8(message == kImposeMessage ? kProhibitImpose : kProhibitShorten);
    w.U16(minutes);
    connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
    if (message == kImposeMessage) GetGameState().AppendProhibitionLog(popupTargetId, minutes);
    return true;
}

void CGameMode::OpenProhibitList() {
    if (UIWindow* list = UIWindowMgr::GetInstance().MakeWindow(kProhibitListWindow))
        list->SendMsg(nullptr, 34, static_cast<intptr_t>(popupTargetId));
}
