// Whispers and the notices the packet handlers hand on to the game mode.
#include "contents/names/CWhisperBlockMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Whispers pass the block list and the forbidden-word filter before they reach the whisper window
// or, failing that, the chat. The notice methods instead store what they are given in lastNotice,
// which holds one notice at a time: each accepted notice replaces the whole record.
constexpr uint32_t kWhisperLineColour = 0x00FFFF;
constexpr int kPartnerLineKind = 0x222222;

}  // namespace

void CGameMode::ShowWhisper(const std::string& sender, const std::string& text, bool) {
    if (CWhisperBlockMgr::Get().IsBlocked(sender)) return;
    std::string shown = text;
    CMannerFilter::GetInstance().MaskIfForbidden(shown);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Built from the masked copy, so the whisper window and the chat show the same text; the
    // sender's name goes in unmasked.
    const std::string line = sender + " : " + shown;
    // The options may keep the whisper window shut: the chat shows it then.
    if (windows.OnWhisperReceived(sender, line, kPartnerLineKind, 0) == 1) return;
    windows.SendMsg(1, line, kWhisperLineColour, 0, 0);
}

void CGameMode::ShowKindNotice(int kind, int value) {
    // A kind outside 0 to 4 leaves the previous notice standing, since the reset comes after this
    // check.
    if (kind < 0 || kind > 4) return;
    lastNotice = PassedNotice{};
    lastNotice.kind = kind;
    lastNotice.values[0] = value;
}

void CGameMode::OnNotice0B20(int value1, const std::string& text, int value2) {
    lastNotice = PassedNotice{};
    lastNotice.kind = 0x0B20;
    lastNotice.values[0] = value1;
    lastNotice.values[1] = value2;
    lastNotice.text = text;
    // Masks the stored copy, as the caller's text is const.
    CMannerFilter::GetInstance().MaskIfForbidden(lastNotice.text);
}

void CGameMode::OnNotice081B(int64_t time, int value1, int value2, int value3, int, int) {
    lastNotice = PassedNotice{0x081B, time, {value1, value2, value3}, {}};
}

void CGameMode::OnNotice0137(int64_t time, int value1, int value2, int, int) {
    lastNotice = PassedNotice{0x0137, time, {value1, value2, 0}, {}};
}
