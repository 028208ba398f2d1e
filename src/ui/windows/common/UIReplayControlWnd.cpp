/*
 * Turns button presses into game-mode messages that steer a replay, and shows its progress as text
 * and a gauge. RefreshTexts copies the replay manager's clock and total into two fields the gauge
 * points at, then rewrites the labels; the faster and slower buttons trigger it at once through
 * kMsgRefresh. The play and pause buttons take turns at one spot, and they swap on
 * kMsgSwapPlayPause rather than on the press itself.
 */
#include "ui/windows/common/UIReplayControlWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIReplayButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <limits>

std::function<bool(std::string&, int&, int&)> UIReplayControlWnd::location;

namespace {

constexpr int kPlaybackTimeMsg = 1955;
constexpr int kPlaybackFirstSpeedMsg = 1956;
constexpr int kPlaybackOtherSpeedMsg = 1963;
constexpr int kPlaybackHotKeyTab = 1;
constexpr int kPlaybackPlayHotKey = 39;
constexpr int kPlaybackFasterHotKey = 40;
constexpr int kPlaybackSlowerHotKey = 41;

template <class Button>
Button* MakePlaybackButton(UIWindow& owner, int id, const char* prefix, int bx, int by, const std::string& tip) {
    const std::string base = std::string(TAL_UI_FOLDER "replay_interface\\") + prefix;
    auto* button =
        AddBitmapButton<Button>(owner, id, bx, by, {base + "a.bmp", base + "a.bmp", base + "b.bmp"}, kPressableSize);
    button->SetToolTip(tip.c_str());
    return button;
}

std::string PlaybackHotKeyText(int index) { return GetGameState().GetHotKey(kPlaybackHotKeyTab, index).firstText; }

void PlaybackModeMsg(int msg) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(msg, 0, 0, 0, 0);
}

}  // namespace

// Speeds 1 to 7 map to consecutive messages, so index 3 gives 1956 + 3 - 1 = 1958.
int UIReplayControlWnd::SpeedMessage(int speedIndex) {
    return speedIndex >= 1 && speedIndex <= 7 ? kPlaybackFirstSpeedMsg + speedIndex - 1 : kPlaybackOtherSpeedMsg;
}

std::string UIReplayControlWnd::LocationText(const std::string& mapName, int cellX, int cellY) {
    if (mapName.empty()) return {};
    // Dropping four characters removes a three-letter extension and its dot: town.map shows as
    // town. A name of four characters or fewer leaves the place blank, yet the line with the cell
    // is still made.
    const std::string shown = mapName.size() > 4 ? mapName.substr(0, mapName.size() - 4) : std::string();
    char text[128];
    std::snprintf(text, sizeof text, "Location: %s ( %d , %d )", shown.c_str(), cellX, cellY);
    return text;
}

void UIReplayControlWnd::OnCreate(int, int) {
    stopButton = MakePlaybackButton<UIBitmapButton>(*this, kStopId, "replay_stop_", 101, 89, {});
    endButton = MakePlaybackButton<UIBitmapButton>(*this, kEndId, "replay_end_", 149, 89, {});
    fasterButton = MakePlaybackButton<UIBitmapButton>(*this, kFasterId, "replay_speedadd_", 53, 89,
                                                    PlaybackHotKeyText(kPlaybackFasterHotKey));
    slowerButton = MakePlaybackButton<UIBitmapButton>(*this, kSlowerId, "replay_speedmin_", 53, 111,
                                                    PlaybackHotKeyText(kPlaybackSlowerHotKey));
    const std::string playTip = PlaybackHotKeyText(kPlaybackPlayHotKey);
    playButton = MakePlaybackButton<UIReplayButton>(*this, kPlayId, "replay_start_", 5, 89, playTip);
    // The pause button starts parked at -100, -100, outside the window and out of sight, which
    // matches playing being 0.
    pauseButton = MakePlaybackButton<UIReplayButton>(*this, kPauseId, "replay_pause_", -100, -100, playTip);
    gauge = new UIBarGraph4;
    gauge->Create(188, 11);
    gauge->Move(5, 72);
    gauge->noWarning = 1;
    // The gauge is given addresses, not values, so RefreshTexts only has to change the two fields;
    // they must stay valid while the gauge reads them.
    gauge->SetValuePointers(&clock_, &total_);
    AddChild(gauge);
    const int lineY[] = {26, 40, -100, 54};
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* line = new UIStaticText;
        line->Create(188, 14);
        line->Move(lineY[i] < 0 ? -100 : 8, lineY[i]);
        line->SetTextColor(100, 100, 200);
        AddChild(line);
        lines[i] = line;
    }
    RefreshTexts();
}

void UIReplayControlWnd::OnDraw() {
    ClearToColorKey();
    if (CBitmapRes* base = tal::ui::GetUiBitmap(TAL_UI_FOLDER "replay_interface\\replay_base.bmp"))
        DrawBitmap(0, 0, base, false);
}

void UIReplayControlWnd::RefreshTexts() {
    const CReplayMgr& replay = CReplayMgr::GetInstance();
    const uint32_t total = replay.GetHeader().playTime;
    clock_ = replay.GetPlaybackClock();
    // The total is unsigned while the gauge reads signed values, so a larger one is capped at
    // 2147483647 instead of turning negative.
    total_ = static_cast<int32_t>(std::min<uint32_t>(total, std::numeric_limits<int32_t>::max()));
    // A clock of 3725000 ms becomes 3725 seconds and shows as 1, 2 and 5; a negative clock counts
    // as 0.
    const int elapsed = std::max(clock_, 0) / 1000;
    // The total comes already split: hours in the low 16 bits, minutes in the next byte and
    // seconds in the top byte.
    const uint32_t hms = replay.GetPlayTimeHMS();
    const std::string time = tal::FormatMessageText(
        MsgStr(kPlaybackTimeMsg), {elapsed / 3600, elapsed / 60 % 60, elapsed % 60, static_cast<int>(hms & 0xFFFF),
                           static_cast<int>(hms >> 16 & 0xFF), static_cast<int>(hms >> 24)});
    std::string where;
    std::string map;
    int cellX = 0, cellY = 0;
    // If any of these conditions fails, the text stays empty and the location label is cleared.
    if (location && GetModeMgr().GetCurMode() && location(map, cellX, cellY)) where = LocationText(map, cellX, cellY);
    if (lines[0]) lines[0]->SetText(time, 0);
    if (lines[1]) lines[1]->SetText(MsgStr(SpeedMessage(replay.GetSpeedIndex())), 0);
    if (lines[3]) lines[3]->SetText(where, 0);
    InvalidateTree();
}

int UIReplayControlWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case 6:
        switch (a) {
        case kPlayId: PlaybackModeMsg(kModePlay); return 0;
        case kPauseId: PlaybackModeMsg(kModePause); return 0;
        case kStopId:
            PlaybackModeMsg(kModeStop);
            CReplayMgr::GetInstance().SetSpeed(1.0f);
            return 0;
        case kEndId:
            // Nothing after this call touches the window's own fields, so the rest of the case
            // does not depend on what becomes of the window once it is removed.
            UIWindowMgr::GetInstance().RemoveWindow(this);
            PlaybackModeMsg(kModeEnd);
            CReplayMgr::GetInstance().SetSpeed(1.0f);
            return 0;
        case kFasterId:
            PlaybackModeMsg(kModeFaster);
            SendMsg(this, kMsgRefresh);
            return 0;
        case kSlowerId:
            PlaybackModeMsg(kModeSlower);
            SendMsg(this, kMsgRefresh);
            return 0;
        default: return 0;
        }
    case kMsgSwapPlayPause:
        if (playButton && pauseButton) {
            // Both buttons are needed, since one moves out as the other moves in. With playing at
            // 0 the pause button takes 5, 89, the play button is parked and playing becomes 1.
            const bool toPause = playing == 0;
            (toPause ? playButton : pauseButton)->Move(-100, -100);
            (toPause ? pauseButton : playButton)->Move(5, 89);
            playing = toPause ? 1 : 0;
        }
        InvalidateTree();
        return 0;
    case kMsgRefresh: RefreshTexts(); return 0;
    case kMsgIgnored: return 0;
    default: return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
