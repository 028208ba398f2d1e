// World clicks that go to the bot reporter instead of the player's orders.
#include "3dlib/Matrix.h"
#include "app/CMouse.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/events/AntiBotRequests.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "world/C3dGround.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"

namespace {

// Alpha 0x66, blue.
constexpr uint32_t kReportAreaColour = 0x660000FF;

// The cast yields null for a null window as well as for one of another type, so callers need just
// one check.
UIMacroReporterWnd* OpenReporter() {
    return dynamic_cast<UIMacroReporterWnd*>(UIWindowMgr::GetInstance().GetWindow(UIMacroReporterWnd::kWindowId));
}

}  // namespace

// Returns true when the reporter used up the click, and false when the caller may still treat it
// as an ordinary one.
bool CGameMode::ReportByClick(int screenX, int screenY) {
    UIMacroReporterWnd* reporter = OpenReporter();
    if (!reporter || !world) return false;
    // Mode 0 is asked first and settles the click alone: a miss, a pick whose first flag is set or
    // an id the world does not know returns false without trying mode 1.
    if (reporter->TakesClicks(0)) {
        const PickEntry* picked = GetActorPickRoot().FindAt(static_cast<float>(screenX), static_cast<float>(screenY));
        if (!picked || picked->flags[0] != 0) return false;
        CGameActor* actor = world->GetActorByAID(picked->gid);
        if (!actor) return false;
        reporter->AddActor(actor);
        return true;
    }
    if (reporter->TakesClicks(1)) {
        int cellX = 0, cellY = 0;
        // The player does not walk there: the press was the report's.
        if (PickCell(screenX, screenY, cellX, cellY))
            SendToServer(tal::antibot::BuildAreaReport(cellX, cellY, reporter->range).data(), 7);
        return true;
    }
    return false;
}

// Previews the area around the cell under the mouse, using the same range that ReportByClick puts
// in the report.
void CGameMode::DrawReportArea(const Matrix& viewMatrix) {
    UIMacroReporterWnd* reporter = OpenReporter();
    if (!reporter || !reporter->TakesClicks(1) || !world || !world->ground) return;
    int cellX = 0, cellY = 0;
    if (!PickCell(GetMouse().GetXPos(), GetMouse().GetYPos(), cellX, cellY)) return;
    const int range = reporter->range;
    // The square spans range cells to each side of the centre, so a range of 2 marks 5 by 5, or 25
    // cells, and 0 marks just the centre.
    for (int dy = -range; dy <= range; ++dy)
        for (int dx = -range; dx <= range; ++dx)
            world->ground->RenderCellMarker(viewMatrix, cellX + dx, cellY + dy, kReportAreaColour);
}
