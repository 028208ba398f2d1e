// The bound-item question (window 138): ok sends the equip request itself.
#include "ui/windows/common/UIYourItemWnd.h"

#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kYourItemMsg = 1327;
constexpr uint16_t kYourItemEquipRequest = 0x0998;

}  // namespace

void UIYourItemWnd::Open(intptr_t a, intptr_t b, intptr_t c) {
    (void)a, (void)b, (void)c;
    inventoryIndex = static_cast<uint16_t>(a);
    equipLocation = static_cast<uint32_t>(b);
    ShowText(MsgStr(kYourItemMsg));
}

void UIYourItemWnd::Answer(bool ok) {
    if (ok) {
        tal::ByteWriter w;
        w.U16(kYourItemEquipRequest);
        w.U16(inventoryIndex);
        w.U32(equipLocation);
        CTalConnection::GetInstance().Send(static_cast<int>(w.Size()), w.Bytes().data());
    }
    CloseBox();
}

// It writes the trade request's record but is not restored from it.
void UIYourItemWnd::Restore(std::span<const uint8_t>) {}
