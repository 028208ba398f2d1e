/*
 * Offers item ids as rows and turns the accepted row into either a make request or the process
 * window. A row needs just its id, so the index is stored as 0 and a saved row is one 32-bit
 * number. The job decides which way an accepted row goes.
 */
#include "ui/windows/items/refine/UIMakeTargetListWnd.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/refine/UIMakeTargetProcessWnd.h"

namespace {
constexpr int kMakeListTitle = 425;
}  // namespace

UIMakeTargetListWnd::UIMakeTargetListWnd() : ItemChoiceListWnd(kWindowId, kMakeListTitle, kStateBegin) {}

bool UIMakeTargetListWnd::MakesDirectly(int job) { return job == 4054 || job == 4060 || job == 4096; }

void UIMakeTargetListWnd::Append(intptr_t a, intptr_t) { AddRow(static_cast<int32_t>(a), 0); }

void UIMakeTargetListWnd::Accept(int row) {
    const int32_t itemId = itemIds[static_cast<size_t>(row)];
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (MakesDirectly(GetGameState().m_identity.job)) {
        tal::ui::GameModeMsg(kMakeRequest, itemId, 0);
        Close();
        return;
    }
    if (UIWindow* process = windows.MakeWindow(UIMakeTargetProcessWnd::kWindowId)) {
        // The new window starts without a target, so the id is sent right after it is made.
        process->SendMsg(this, UIMakeTargetProcessWnd::kMsgTarget, itemId);
        // Puts the process window where the list stands; x and y are this window's, so this comes
        // before Close.
        process->Move(x, y);
    }
    Close();
}

void UIMakeTargetListWnd::Refuse() { tal::ui::GameModeMsg(kMakeRequest, 0, 0); }

std::vector<uint8_t> UIMakeTargetListWnd::RowRecord(int row) const {
    tal::ByteWriter w;
    w.I32(itemIds[static_cast<size_t>(row)]);
    return w.Bytes();
}

void UIMakeTargetListWnd::RestoreRow(std::span<const uint8_t> payload) {
    if (payload.size() != 4) return;
    tal::ByteReader r(payload.data(), payload.size());
    SendMsg(this, kMsgAppend, r.I32());
}
