// The tip box window's guide marks and tip list.
#include "platform/Clock.h"
#include "script/CTipBoxMgr.h"
#include "ui/windows/common/UITipboxWnd.h"

#include <cmath>

namespace {

// Turns a path marker's value into a number of points. Zero asks for the default, a negative or
// non-finite value gives none, and large values stop at the maximum. The limits are tested as
// floats before the cast, because casting a float that does not fit an int is undefined. Fractions
// are dropped, so 7.9 gives 7.
int PathPointCount(float amount) {
    if (!std::isfinite(amount)) return 0;
    if (amount == 0.0f) return UITipboxWnd::kDefaultPathPoints;
    if (amount >= static_cast<float>(UITipboxWnd::kMaxPathPoints)) return UITipboxWnd::kMaxPathPoints;
    return amount < 0 ? 0 : static_cast<int>(amount);
}

}  // namespace

// Rebuilds both guide lists from the current tip: path markers become rows of points, the others
// become single markers. The old lists are emptied first, so a tip without markers leaves nothing
// behind and returns false.
bool UITipboxWnd::BuildGuides() {
    pathPoints.clear();
    markers.clear();
    if (!tips || tips->m_currentTip.markers.empty()) return false;
    const uint32_t now = tal::platform::TimeGetTime();
    for (const CTipBoxMgr::lcMarker& g : tips->m_currentTip.markers) {
        if (g.kind == kPathKind) {
            const int m = PathPointCount(g.value);
            // Wide differences: the points come straight from the script.
            const float stepX = static_cast<float>(int64_t{g.x2} - g.x1) / static_cast<float>(m);
            const float stepY = static_cast<float>(int64_t{g.y2} - g.y1) / static_cast<float>(m);
            // The start is a point but the end is not: from 0 to 100 with 4 points gives 0, 25, 50
            // and 75. With no points the steps above are divided by zero, but this loop then does
            // not run and they go unused.
            for (int j = 0; j < m; ++j)
                pathPoints.push_back({static_cast<float>(g.x1) + static_cast<float>(j) * stepX,
                                      static_cast<float>(g.y1) + static_cast<float>(j) * stepY, 0});
            continue;
        }
        Marker marker;
        marker.startTime = marker.blinkTime = now;
        marker.kind = g.kind;
        marker.blink = g.blink;
        marker.curX = static_cast<float>(g.x1);
        marker.curY = static_cast<float>(g.y1);
        marker.fromX = g.x1, marker.fromY = g.y1, marker.toX = g.x2, marker.toY = g.y2;
        marker.travelTime = g.value;
        marker.visible = 1;
        markers.push_back(marker);
    }
    lastPathStep = now;
    return true;
}

// Blinks and moves the markers and returns how many there are. Elapsed times are measured up to
// the previous frame; the move itself covers the time from that frame to now.
int UITipboxWnd::AnimateGuides() {
    const uint32_t now = tal::platform::TimeGetTime();
    const uint32_t prev = prevFrameTime;
    for (Marker& m : markers) {
        if (!m.blink) continue;
        // Clock differences wrap like the clock does.
        const uint32_t since = prev - m.blinkTime;
        // Over each second a marker is hidden for the first half and visible for the second,
        // except that it starts visible. The 999 test must come second: after a full second both
        // hold, and hiding has to win.
        if (since > 499) m.visible = 1;
        if (since > 999) m.visible = 0, m.blinkTime = prev;
    }
    for (Marker& m : markers) {
        if (m.fromX == m.toX && m.fromY == m.toY) continue;
        // At the end of its travel time, in seconds, the marker jumps back to its start and sets
        // out again. A time of zero always meets this test, so the divisions below are not reached
        // with it.
        if (static_cast<float>(prev - m.startTime) >= m.travelTime * 1000.0f) {
            m.curX = static_cast<float>(m.fromX);
            m.curY = static_cast<float>(m.fromY);
            m.startTime = prev;
            continue;
        }
        const float d = static_cast<float>(now - prev) / 1000.0f;
        // Each frame adds its share of the way: 100 pixels in 2 seconds move 1 pixel in a frame of
        // 20 ms.
        m.curX += static_cast<float>(int64_t{m.toX} - m.fromX) * d / m.travelTime;
        m.curY += static_cast<float>(int64_t{m.toY} - m.fromY) * d / m.travelTime;
    }
    return static_cast<int>(markers.size());
}

// Shows one more point per step, in path order. Once all are shown, the next step hides them all
// and the path builds up again.
void UITipboxWnd::StepPathPoints() {
    const uint32_t now = tal::platform::TimeGetTime();
    if (now - lastPathStep < kDotStepMs) return;
    lastPathStep = now;
    for (PathPoint& p : pathPoints)
        if (!p.shown) {
            p.shown = 1;
            return;
        }
    for (PathPoint& p : pathPoints) p.shown = 0;
}

void UITipboxWnd::FillTipList(const std::string& search) {
    // Without a tip manager the id list is empty, so the loop below does not touch the null
    // pointer.
    const std::vector<int32_t> ids = tips ? tips->FindTips(search) : std::vector<int32_t>{};
    ClearTipRows();
    for (int32_t id : ids) {
        std::string title = tips->GetTip(id).title;
        // The part from '#' on is not shown: "Potion#2" is listed as "Potion", and a title that
        // begins with '#' gets no row.
        if (const size_t mark = title.find('#'); mark != std::string::npos) title.resize(mark);
        if (!title.empty()) AddTipRow(title, id);
    }
    InvalidateTipRows();
}
