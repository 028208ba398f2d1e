// The server packets that open and feed the barter markets, item merge and
// the companion skill lists. The barter offers themselves are read in
// BarterListPackets.cpp.
#include "foundation/ByteWriter.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <vector>

namespace tal::packets {
namespace {

constexpr int kMergeWindow = 227;
constexpr int kMergeListMsg = 34;
constexpr int kMergeDoneMsg = 60;
constexpr uint16_t kMergeCancel = 0x0974;
constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kSuccessColour = 0x0064FFFF;

void ChatLine(int message, uint32_t colour) { UIWindowMgr::GetInstance().SendMsg(1, MsgStr(message), colour, 0, 0); }

// 0x096D: the inventory indexes that may be merged; with none the merge is
// called off at once and no window opens.
bool OnMergeList(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 4;
    if (length < kHeader) return false;
    const int count = RecordCount(length, kHeader, 2);
    if (count == 0) {
        ByteWriter w;
        w.U16(kMergeCancel);
        mode.GetConnection().Send(static_cast<int>(w.Size()), w.Bytes().data());
        return true;
    }
    std::vector<uint16_t> indexes(static_cast<size_t>(count));
    ByteReader r = ReaderAt(packet, length, kHeader);
    for (uint16_t& index : indexes) index = r.U16();
    if (!r.Ok()) return false;
    if (UIWindow* merge = UIWindowMgr::GetInstance().MakeWindow(kMergeWindow))
        merge->SendMsg(nullptr, kMergeListMsg, reinterpret_cast<intptr_t>(indexes.data()), count);
    return true;
}

// 0x096F: the merge's result; the merge window closes either way.
bool OnMergeResult(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint16_t index = r.U16();
    const uint16_t count = r.U16();
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (result == 0) {
        ChatLine(2171, kSuccessColour);
        if (UIWindow* merge = windows.GetWindow(kMergeWindow)) merge->SendMsg(nullptr, kMergeDoneMsg, index, count);
    } else if (result == 1) {
        ChatLine(2172, kRed);
    } else if (result == 2) {
        ChatLine(2173, kRed);
    }
    windows.DeleteWindow(kMergeWindow);
    return true;
}

}  // namespace

void AddBarterMarketWindowHandlers(PacketTable& table) {
    table.Add(0x096D, OnMergeList);
    table.Add(0x096F, OnMergeResult);
}

}  // namespace tal::packets
