// Achievement progress and the event windows the server opens, refreshes
// or closes: mileage, second costume, cart choice, tips, quests,
// attendance, the styling shop and the roulette's end.
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "platform/Clock.h"
#include "script/CAchievementMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/common/UITipboxWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns the achievement and event-window packets into changes of game state, window messages, chat
// lines and message boxes. AddAchievePacketHandlers binds each packet id to a handler, which reads
// its fields in wire order and returns false, with nothing changed, if the packet is too short; a
// value it has no case for still counts as handled. The update and the kind notice go on to
// CGameMode's OnAchievementUpdate and NotifyByKind, while the other handlers act on the state and
// the windows themselves. The update and the list share the readers for totals and state records
// and store into the same achievement state.
constexpr int kAchieveBalloonHeight = 50;
constexpr int kAchieveBalloonWrap = 72;
constexpr int kAchieveBalloonFont = 20;
constexpr uint32_t kAchieveBalloonColour = 0xFFFFFF;
constexpr int kAchieveCompletedMsg = 2681;
constexpr int kAchieveEffect = 1094;
constexpr int kAchieveMenuIconWnd = 307;
constexpr int kAchieveWnd = 270;
constexpr int kAchieveTrackingWnd = 271;
constexpr int kAchieveQuestWnd = 321;
constexpr int kAchieveAttendanceWnd = 328;

}  // namespace

void CGameMode::OnAchievementUpdate(const AchieveTotals& totals, const AchieveStateUpdate& record) {
    CGameState& state = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Only the step from not completed to completed is celebrated. The stored state has to be read
    // before UpdateAchievementState below files the new record, or the step could no longer be
    // seen.
    if (!state.GetAchievementState(record.id).completed && record.completed == 1) {
        // The time restarts with each completion, also when the balloon of an earlier one is still
        // up and gets reused.
        achievementBalloonTime = tal::platform::TimeGetTime();
        // The balloon is remembered by serial and not by pointer, so one that was closed meanwhile
        // is simply not found. The cast yields null for a null window too, and both cases lead to
        // a new balloon.
        auto* balloon = dynamic_cast<UIAchBalloonText*>(FindLiveWindow(achievementBalloonSerial));
        if (!balloon) {
            balloon = new UIAchBalloonText;
            balloon->Create(windows.m_screenWidth, kAchieveBalloonHeight);
            windows.AddWindow(balloon);
            achievementBalloonSerial = balloon->serial;
        }
        AchieveInfo info;
        CAchievementMgr::Get().GetAchieveInfo(info, record.id);
        balloon->SetText(tal::FormatMessageText(MsgStr(kAchieveCompletedMsg), {info.firstText}), kAchieveBalloonWrap);
        balloon->SetFontHeight(kAchieveBalloonFont);
        balloon->textColour = kAchieveBalloonColour;
        // The same constant is the height given to Create and the y position here, so changing it
        // alters both.
        balloon->Move(0, kAchieveBalloonHeight);

        const float origin[3] = {0, 0, 0};
        tal::GetEffectHost().LaunchEffect(state.m_identity.accountId, kAchieveEffect, origin, 0, -1, false);
        // Only looked up: without the icon window there is nothing to notify, and none is made for
        // it.
        if (UIWindow* icons = windows.GetWindow(kAchieveMenuIconWnd)) icons->SendMsg(nullptr, 6, 271, 458, 1);
    }
    state.m_achievements.totals = totals;
    state.UpdateAchievementState(record);
    // Message 60 carries the id of the one changed record here; the list and the reward handlers
    // send it with 0. The new state is filed first, so the window can read it when the message
    // arrives.
    if (UIWindow* window = windows.GetWindow(kAchieveWnd)) window->SendMsg(nullptr, 60, record.id);
    state.UpdateTrackedAchievementLines(record.id);
    // The tracking window is made only while there are entries to show, after their lines were
    // brought up to date.
    if (state.HasEntries())
        if (UIWindow* tracking = windows.MakeWindow(kAchieveTrackingWnd)) tracking->Invalidate();
}

// Kinds 0 to 4 share ShowKindNotice, which gets the kind as well; 5, 6 and 7 each hand the value
// to a window of their own, made on demand. Any other kind is ignored.
void CGameMode::NotifyByKind(int kind, int value) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    switch (kind) {
        case 0: case 1: case 2: case 3: case 4:
            ShowKindNotice(kind, value);
            break;
        case 5:
            if (auto* tips = dynamic_cast<UITipboxWnd*>(windows.MakeWindow(UITipboxWnd::kWindowId)))
                tips->ShowTip(value);
            break;
        case 6:
            if (UIWindow* quests = windows.MakeWindow(kAchieveQuestWnd)) quests->SendMsg(nullptr, 23, value);
            break;
        case 7:
            if (UIWindow* attendance = windows.MakeWindow(kAchieveAttendanceWnd))
                attendance->SendMsg(nullptr, 34, value);
            break;
        default:
            break;
    }
}

namespace tal::packets {
namespace {

constexpr uint16_t kAchieveStylingDone = 0x0A48;
constexpr int kAchieveMileageWnd = 267;
constexpr int kAchieveCostumeWnd = 259;
constexpr int kAchieveCartWnd = 95;
constexpr int kAchieveStylingWnd = 281;
constexpr int kAchieveRouletteWnd = 269;
constexpr uint32_t kAchieveRed = 0x0000FF;
// Red sits in the low byte, as in kAchieveRed, so this is red 255 with green and blue at 100.
constexpr uint32_t kAchieveRouletteColour = 0x6464FF;

void AchieveChatLine(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0); }

int AchieveMessageBox(int message) {
    return UIWindowMgr::GetInstance().MessageBox(MsgStr(message), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
}

// The four totals, as the update and the list both carry them.
AchieveTotals ReadAchieveTotals(ByteReader& r) {
    AchieveTotals totals;
    totals.a = r.U32();
    // The second total has only 16 bits, which makes the block 4 + 2 + 4 + 4 = 14 bytes long.
    totals.b = r.U16();
    totals.c = r.U32();
    totals.d = r.U32();
    return totals;
}

// One state record: id, completed, the ten values, time and the reward flag.
AchieveStateUpdate ReadAchieveState(ByteReader& r) {
    AchieveStateUpdate record;
    record.id = static_cast<int32_t>(r.U32());
    record.completed = r.U8();
    // With ten values of 4 bytes the record takes 4 + 1 + 40 + 4 + 1 = 50 bytes. kListRecordSize
    // must stay equal to that, since the list steps from record to record by it.
    for (int32_t& value : record.progress) value = r.I32();
    record.completionTime = r.I32();
    record.rewardFlag = r.U8();
    return record;
}

// 0x0A24: one achievement's state and the four totals.
bool AchieveOnUpdatePacket(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    // Both reads advance the same reader, so the totals must be taken before the record that
    // follows them.
    const AchieveTotals totals = ReadAchieveTotals(r);
    const AchieveStateUpdate record = ReadAchieveState(r);
    if (!r.Ok()) return false;
    mode.OnAchievementUpdate(totals, record);
    return true;
}

// 0x0A23: the states of all the player's achievements, with the totals. A
// record whose reward was taken also lists its title.
bool AchieveOnList(CGameMode&, const uint8_t* packet, int length, int) {
    // The packet id, the length and the announced count take 2 + 2 + 4 bytes and the totals 14,
    // which gives 22.
    constexpr int kListHeader = 22;
    constexpr int kListRecordSize = 50;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t announced = r.U32();
    const AchieveTotals totals = ReadAchieveTotals(r);
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.m_achievements.totals = totals;
    // The announced count is held to what the length has room for: a packet of 122 bytes has (122
    // - 22) / 50 = 2 records, even if it announces five.
    const int records = static_cast<int>(
        std::min<uint32_t>(announced, static_cast<uint32_t>(RecordCount(length, kListHeader, kListRecordSize))));
    for (int i = 0; i < records; ++i) {
        // Each record gets a reader at its own offset, the second at 22 + 50 = 72, so the position
        // never depends on how much the previous read consumed.
        ByteReader rr = ReaderAt(packet, length, kListHeader + static_cast<size_t>(i) * kListRecordSize);
        const AchieveStateUpdate record = ReadAchieveState(rr);
        if (!rr.Ok()) break;
        state.UpdateAchievementState(record);
        // The group AddTitle returns is dropped here: titles from the list are not marked as new,
        // unlike one just earned in AchieveOnReward.
        if (record.rewardFlag == 1) state.AddTitle(record.id);
    }
    // One message after the loop serves all the records, instead of one for each.
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kAchieveWnd)) window->SendMsg(nullptr, 60, 0, 0);
    return true;
}

// 0x0A26: a reward was taken (result 0).
bool AchieveOnReward(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    const int32_t id = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    // Another result is a valid packet that changes nothing, hence true and not false.
    if (result != 0) return true;
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kAchieveWnd)) window->SendMsg(nullptr, 60, 0, 0);
    CGameState& state = GetGameState();
    const int32_t group = state.AddTitle(id);
    // A group of -1 is not a group to mark as new.
    if (group != -1) state.AddNewTitle(group);
    return true;
}

// 0x0A15: the mileage window's values.
bool AchieveOnMileage(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t flag = r.U8();
    const uint8_t value1 = r.U8();
    const uint32_t value2 = r.U32();
    const uint32_t value3 = r.U32();
    if (!r.Ok()) return false;
    // The window takes the fields in another order than the packet has them: the flag reduced to 0
    // or 1, the two 32-bit values, and the second byte last.
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kAchieveMileageWnd))
        window->SendMsg(nullptr, 34, flag != 0, value2, value3, value1);
    return true;
}

// 0x0A02: the second-costume window opens.
bool AchieveOnSecondCostume(CGameMode&, const uint8_t*, int length, int) {
    if (length < 4) return false;
    UIWindowMgr::GetInstance().MakeWindow(kAchieveCostumeWnd);
    return true;
}

// 0x097F: the carts the player may choose from.
bool AchieveOnCartChoice(CGameMode&, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 8;
    ByteReader r = ReaderAt(packet, length, 4);
    const uint32_t value = r.U32();
    if (!r.Ok()) return false;
    // A packet that ends with its header lists no carts, so no window is opened. A shorter one has
    // already failed the read above, which keeps the range copied below from running backwards.
    if (length == kHeader) return true;
    // The window receives a pointer into this local copy, good only during the SendMsg call;
    // whatever it wants to keep it must copy there.
    std::vector<uint8_t> list(packet + kHeader, packet + length);
    if (UIWindow* window = UIWindowMgr::GetInstance().MakeWindow(kAchieveCartWnd))
        window->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(list.data()), static_cast<intptr_t>(list.size()),
                        value, 0);
    return true;
}

// 0x0AE2: a notice by kind.
bool AchieveOnKindNotice(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t kind = r.U8();
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    mode.NotifyByKind(kind, value);
    return true;
}

// 0x0A57: one of three fixed notices.
bool AchieveOnEventNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t kind = r.U32();
    if (!r.Ok()) return false;
    // Kinds 0, 1 and 2 pick messages 2877, 2878 and 2879; a larger kind shows nothing.
    if (kind <= 2) AchieveChatLine(2877 + static_cast<int>(kind), kAchieveRed);
    return true;
}

// 0x0A47: the styling shop's answer. The server is told the change was
// seen before the box waits for the player.
bool AchieveOnStylingResult(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result == 0) {
        ByteWriter w;
        w.U16(kAchieveStylingDone);
        // Only the two bytes of the id are written, so the size registered for this packet has to
        // be 2.
        mode.GetConnection().Send(CConnection::GetPacketSize(kAchieveStylingDone), w.Bytes().data());
        AchieveMessageBox(2836);
        UIWindowMgr::GetInstance().DeleteWindow(kAchieveStylingWnd);
    } else if (result == 1 || result == 2) {
        // These two results leave the shop window open, so that the player can go on there.
        AchieveMessageBox(1575);
    }
    return true;
}

// 0x0AF0: attendance.
bool AchieveOnAttendance(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t kind = r.U32();
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (kind == 0) {
        // Wraps as a 32-bit sum would, without overflowing a signed one.
        const auto stamp = static_cast<int32_t>(static_cast<uint32_t>(value) * 10u + 1u);
        // A value of 7 reaches the window as 71. NotifyByKind's kind 7 sends the same message 34
        // with its value unchanged, so there the packet must already hold the finished form. Here
        // the window is not made if it isn't open.
        if (UIWindow* window = windows.GetWindow(kAchieveAttendanceWnd)) window->SendMsg(nullptr, 34, stamp);
    } else if (kind == 1) {
        AchieveChatLine(3472, kAchieveRed);
        windows.DeleteWindow(kAchieveAttendanceWnd);
    }
    return true;
}

// 0x0A1E: the roulette was closed (0) or refused (1).
bool AchieveOnRouletteClosed(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    if (result == 0) {
        // The manager is reset before its window goes; a refusal (1) touches neither.
        CRoulletteMgr::GetInstance().Reset();
        UIWindowMgr::GetInstance().DeleteWindow(kAchieveRouletteWnd);
    } else if (result == 1) {
        AchieveChatLine(2633, kAchieveRouletteColour);
    }
    return true;
}

// 0x0B1B: keyed option 5 is cleared and nothing held back is sent.
bool AchieveOnHeldSendCleared(CGameMode& mode, const uint8_t*, int length, int) {
    if (length < 2) return false;
    GetGameState().SetKeyedOption(5, 0, 0);
    mode.GetConnection().ClearHeldSend();
    return true;
}

}  // namespace

// A handler takes effect only through its line here, and the id must be the one whose layout the
// handler reads.
void AddAchievePacketHandlers(PacketTable& table) {
    table.Add(0x0A23, AchieveOnList);
    table.Add(0x0A24, AchieveOnUpdatePacket);
    table.Add(0x0A26, AchieveOnReward);
    table.Add(0x0A15, AchieveOnMileage);
    table.Add(0x0A02, AchieveOnSecondCostume);
    table.Add(0x097F, AchieveOnCartChoice);
    table.Add(0x0AE2, AchieveOnKindNotice);
    table.Add(0x0A57, AchieveOnEventNotice);
    table.Add(0x0A47, AchieveOnStylingResult);
    table.Add(0x0AF0, AchieveOnAttendance);
    table.Add(0x0A1E, AchieveOnRouletteClosed);
    table.Add(0x0B1B, AchieveOnHeldSendCleared);
}

}  // namespace tal::packets
