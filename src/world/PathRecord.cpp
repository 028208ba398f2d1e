/*
 * Times the cells of a walk and answers where the walker is at a given moment. SetTimes has to run
 * once the cells and the exact start are filled in, because both lookups compare against the cell
 * times. GetPosition remembers the segment it found in index, while FindStep is const and searches
 * from the beginning.
 */
#include "world/PathRecord.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

int32_t PathRecord::FindStep(uint32_t time, uint32_t& nextTime, int32_t& x, int32_t& y) const {
    if (cells.empty() || cells[0].time == 0) return -1;
    if (cells.size() == 1) {
        nextTime = cells[0].time;
        x = cells[0].x;
        y = cells[0].y;
        // The outputs are written in both cases; only the result tells whether the cell's time has
        // come.
        return time < cells[0].time ? 0 : -1;
    }
    if (time < cells[0].time) {
        nextTime = cells[1].time;
        x = cells[1].x;
        y = cells[1].y;
        return 0;
    }
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        if (cells[i].time <= time && time < cells[i + 1].time) {
            nextTime = cells[i + 1].time;
            x = cells[i + 1].x;
            y = cells[i + 1].y;
            return static_cast<int32_t>(i);
        }
    nextTime = cells.back().time;
    x = cells.back().x;
    y = cells.back().y;
    return -1;
}

int32_t PathRecord::GetPosition(uint32_t time, float& x, float& y, int32_t& dir) {
    if (cells.empty()) return 0;
    // One cell: the walker stands on it.
    if (cells.size() == 1) {
        x = static_cast<float>(cells[0].x);
        y = static_cast<float>(cells[0].y);
        dir = cells[0].dir;
        return time < cells[0].time ? 0 : -1;
    }
    if (time < cells[0].time) {
        x = static_cast<float>(cells[0].x);
        y = static_cast<float>(cells[0].y);
        dir = cells[1].dir;
        return 0;
    }
    const std::size_t last = cells.size() - 1;
    // The remembered segment is used only if it still begins at or before the time; a clock that
    // went back, or a shorter path, restarts the search at 0.
    std::size_t i = index > 0 && static_cast<std::size_t>(index) < last && cells[static_cast<std::size_t>(index)].time <= time
                   ? static_cast<std::size_t>(index)
                   : 0;
    while (i < last && !(cells[i].time <= time && time < cells[i + 1].time)) ++i;
    if (i >= last) {
        x = static_cast<float>(cells[last].x);
        y = static_cast<float>(cells[last].y);
        dir = cells[last].dir;
        return -1;
    }
    const PathCell& from = cells[i];
    const PathCell& to = cells[i + 1];
    // The first segment runs from the exact start, which may lie off the centre of cells[0].
    const float sx = i == 0 ? startX : static_cast<float>(from.x);
    const float sy = i == 0 ? startY : static_cast<float>(from.y);
    // Above zero, since the search stops only where from.time <= time < to.time.
    const float span = static_cast<float>(to.time - from.time);
    const float done = static_cast<float>(time - from.time);
    x = sx + done * (static_cast<float>(to.x) - sx) / span;
    y = sy + done * (static_cast<float>(to.y) - sy) / span;
    // The facing changes halfway: between 1000 and 1150 it is from.dir until 1075.
    dir = time < from.time + (to.time - from.time) / 2 ? from.dir : to.dir;
    index = static_cast<int32_t>(i);
    return static_cast<int32_t>(i);
}

void PathRecord::SetTimes(uint32_t startTime, int speed) {
    const size_t n = cells.size();
    if (n == 0) return;
    cells[0].time = startTime;
    if (n < 2) return;
    // The speed comes from the server: a negative one walks at once.
    const float perCell = static_cast<float>(std::max(speed, 0));
    // Converting a float too large for uint32_t is undefined, so long times are capped first.
    auto truncated = [](float ms) { return ms < 4.0e9f ? static_cast<uint32_t>(ms) : 4000000000u; };
    const float ddx = static_cast<float>(cells[1].x) - startX;
    const float ddy = static_cast<float>(cells[1].y) - startY;
    cells[1].time = startTime + truncated(perCell * std::sqrt(ddy * ddy + ddx * ddx));
    const uint32_t diagonal = truncated(perCell * 1.414f);
    const uint32_t straight = static_cast<uint32_t>(static_cast<int>(perCell));
    // Odd directions are the diagonals. At speed 150 a straight step adds 150 ms and a diagonal
    // one 212.
    for (size_t i = 2; i < n; ++i) cells[i].time = cells[i - 1].time + ((cells[i].dir & 1) ? diagonal : straight);
}
