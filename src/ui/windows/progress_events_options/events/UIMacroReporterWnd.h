#pragma once
// Window 286: the players near the reporter who may be reported for
// unattended play.
#include "ui/framework/UIPlaceholderWnd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class UIMacroReporterWnd : public UIPlaceholderWnd {
public:
    static constexpr int kWindowId = 286;
    // Report lists come without end; a list window holds no more than this.
    static constexpr size_t kMaxCandidates = 1000;

    UIMacroReporterWnd() : UIPlaceholderWnd("UIMacroReporterWnd") {}

    void AddCandidate(uint32_t accountId) {
        if (candidates.size() < kMaxCandidates) candidates.push_back(accountId);
    }
    std::vector<uint32_t> candidates;
};
