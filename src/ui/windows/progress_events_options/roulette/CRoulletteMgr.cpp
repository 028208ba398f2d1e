/*
 * Keeps the roulette's state and runs its highlight animation. The prize table and the stage come
 * first, SetResult then stores where the spin must stop, and StartSpin sets up the lap from that
 * stage and result. After that RenderStep queues the square and calls Advance, which makes at most
 * one move per call until EndSpin puts the square on the result and lets the window start again.
 */
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/Log.h"
#include "network/PlayClock.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <memory>

namespace {

std::unique_ptr<CRoulletteMgr> g_roulette;

ItemInfo PrizeItem(uint32_t itemId, int count) {
    ItemInfo item;
    item.Clear();
    item.SetItemId(static_cast<int32_t>(itemId));
    item.count = count;
    item.identified = 1;
    return item;
}

}  // namespace

bool CRoulletteMgr::CreateInstance() {
    if (g_roulette) return false;
    auto made = std::make_unique<CRoulletteMgr>();
    made->valid = true;
    g_roulette = std::move(made);
    return true;
}

void CRoulletteMgr::DestroyInstance() { g_roulette.reset(); }

// After DestroyInstance the next call makes a new, empty instance, so a reference must not be kept
// across that point.
CRoulletteMgr& CRoulletteMgr::GetInstance() {
    if (!g_roulette) CreateInstance();
    return *g_roulette;
}

bool CRoulletteMgr::IsOnBoard(int stage, int index) {
    return stage >= 0 && stage < kStageCount && index >= 0 && index <= kLastColumn - stage;
}

void CRoulletteMgr::NoteOffBoard(const char* packet, int stage, int index) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    tal::Logf("roulette: %s names stage %d, column %d, off the board; ignored", packet, stage, index);
}

// On an 800 x 600 screen the offsets are 80 and 60.
void CRoulletteMgr::BoardOffsets(int& dx, int& dy) {
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    dx = static_cast<int>(windows.GetScreenWidth() * 0.5 - 320);
    dy = static_cast<int>(windows.GetScreenHeight() * 0.5 - 240);
}

void CRoulletteMgr::Reset() {
    highlight = {};
    lapStart = {};
    lapEnd = {};
    steps = 0;
    laps = 0;
    stage = 0;
    spare = 0;
    lastStepTime = 0;
    stepInterval = 0;
    spinning = false;
}

bool CRoulletteMgr::AddPrize(int row, int column, uint32_t itemId, int count) {
    // The limit is the staircase's slot count: 9 + 8 + 7 + 6 + 5 + 4 + 3 = 42.
    if (prizes.size() >= kMaxPrizes) return false;
    RoullettePrize prize;
    prize.row = static_cast<int16_t>(row);
    prize.column = static_cast<int16_t>(column);
    prize.itemId = itemId;
    prize.count = count;
    prize.item = PrizeItem(itemId, count);
    prizes.push_back(prize);
    return true;
}

void CRoulletteMgr::SelectPrize(uint32_t id) {
    if (id == UINT32_MAX) {
        selectedItem.Clear();
        return;
    }
    selectedPrize = id;
    for (const RoullettePrize& prize : prizes)
        if (prize.itemId == id) {
            selectedItem = prize.item;
            return;
        }
}

void CRoulletteMgr::SetResult(int index, bool shown, bool stay) {
    resultIndex = static_cast<uint16_t>(index);
    resultShown = shown;
    stayOnRow = stay;
    // The search uses the current stage, so stage must be set before this call. Without a match
    // the previous result item stays.
    for (const RoullettePrize& prize : prizes)
        if (prize.row == stage && prize.column == resultIndex) resultItem = prize.item;
}

void CRoulletteMgr::SetHighlight(int x, int y, int dx, int dy) {
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // At 800 x 600 the board's picture sits three pixels lower on both counts.
    if (windows.GetScreenWidth() == 800 && windows.GetScreenHeight() == 600) {
        y += 3;
        dy += 3;
    }
    const float left = static_cast<float>(x + dx - 18), right = static_cast<float>(x + dx + 18);
    const float top = static_cast<float>(y + dy - 1), bottom = static_cast<float>(y + dy + 35);
    // Two triangles make up the square. The order matters: SquareLeft reads corner 0 and SquareTop
    // reads corner 2.
    const float corners[6][2] = {{left, bottom}, {right, bottom}, {right, top},
                                 {left, bottom}, {right, top},    {left, top}};
    for (size_t i = 0; i < highlight.size(); ++i) {
        TLVertex& v = highlight[i];
        v = TLVertex{};
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = 0.000001f;
        v.rhw = 0.999999f;
        v.diffuse = kSquareColour;
        v.tu = v.tv = 0.0f;
    }
}

void CRoulletteMgr::StartSpin(int x, int y, int dx, int dy) {
    SetHighlight(x, y, dx, dy);
    lapStart = highlight;
    lapEnd = highlight;
    // The lap ends at the row's leftmost slot: on stage 2 that is (8 - 2) * 36 = 216 pixels to the
    // left.
    for (TLVertex& v : lapEnd) v.x -= static_cast<float>((kLastColumn - stage) * kCell);
    lastStepTime = tal::PlayClockNow();
    stepInterval = kFirstInterval;
    steps = 0;
    laps = 0;
    resultShown = false;
    // A slot off the board would never be reached: no laps for it.
    spinning = IsOnBoard(stage, resultIndex);
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kWindowId)) {
        spinReady = false;
        window->SendMsg(nullptr, 60);
    }
}

void CRoulletteMgr::RenderStep() {
    // The square is queued every frame; the renderer reads it when the frame's lists are flushed.
    if (g_renderer) {
        RPFace* rp = g_renderer->BorrowPolyRP();
        rp->Init(highlight.data(), static_cast<int>(highlight.size()));
        rp->texture = &DefaultTexture;
        g_renderer->AddRP(rp, kSquareFlags);
    }
    if (spinning) Advance(tal::PlayClockNow());
}

void CRoulletteMgr::Advance(uint32_t now) {
    if (!spinning) return;
    const int lapMoves = kLastColumn - stage;
    if (laps < kLaps) {
        // Unsigned subtraction keeps the elapsed time right even when the clock's value wraps
        // around.
        if (now - lastStepTime < stepInterval) return;
        if (steps < lapMoves) {
            Move(now);
            return;
        }
        // Back to column 8; the next lap's first move waits one new interval
        // from the last move.
        highlight = lapStart;
        const float interval = static_cast<float>(stepInterval);
        // Each lap is about a third slower, with the fraction dropped: 35 becomes 46, then 61.
        stepInterval = static_cast<uint32_t>(interval * 0.34f + interval);
        ++laps;
        steps = 0;
        return;
    }
    // After the full laps the square stops early, on the result. On stage 2 with result 4 it makes
    // 6 - 4 = 2 moves, from column 8 to column 6, which is stage + resultIndex.
    if (steps >= lapMoves - resultIndex) {
        EndSpin();
        return;
    }
    if (now - lastStepTime >= stepInterval) Move(now);
}

void CRoulletteMgr::Move(uint32_t now) {
    for (size_t i = 0; i < highlight.size(); ++i)
        if (highlight[i].x > lapEnd[i].x) highlight[i].x -= static_cast<float>(kCell);
    lastStepTime = now;
    ++steps;
}

void CRoulletteMgr::EndSpin() {
    resultShown = true;
    int dx = 0, dy = 0;
    BoardOffsets(dx, dy);
    // The square is placed anew from the cell and the present screen size, so its final position
    // does not depend on the moves added up before.
    SetHighlight(CellX(stage + resultIndex), RowY(stage), dx, dy);
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kWindowId)) {
        spinReady = true;
        window->Invalidate();
    }
    spinning = false;
}
