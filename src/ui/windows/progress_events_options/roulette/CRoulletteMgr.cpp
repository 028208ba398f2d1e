#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

CRoulletteMgr& CRoulletteMgr::GetInstance() {
    static CRoulletteMgr manager;
    return manager;
}

void CRoulletteMgr::Reset() {
    prizes.clear();
    resultIndex = 0;
    resultShown = false;
    resultExtra = 0;
    highlight = {};
    spin = {};
}

bool CRoulletteMgr::AddPrize(const Prize& prize) {
    if (prizes.size() >= kMaxPrizes) return false;
    prizes.push_back(prize);
    return true;
}

void CRoulletteMgr::SetResult(int index, bool shown, int extra) {
    resultIndex = index;
    resultShown = shown;
    resultExtra = extra;
}
