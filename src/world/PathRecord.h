#pragma once
// The timed path a walking actor follows: the cells from the start to the
// destination with the time (ms, on the caller's clock) at which the walker
// reaches each, and the exact start position in cell units.
#include <cstddef>
#include <cstdint>
#include <vector>

struct PathCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dir = 0;  // direction of the step into the cell; 0 for the start
    uint32_t time = 0;
};

class PathRecord {
public:
    // Cells a usual walk fits in: most walks are a few cells long.
    static constexpr size_t kUsualCells = 16;

    uint32_t GetArrivalTime() const { return cells.empty() ? 0 : cells.back().time; }
    int32_t GetLastDirection() const { return cells.empty() ? -1 : cells.back().dir; }
    bool IsEmpty() const { return cells.empty(); }
    void Clear() { cells.clear(); }
    void ResetIndex() { index = 0; }
    // The segment at a time: 0 before the first cell's time (heading for the
    // second cell), i for cells[i].time <= time < cells[i + 1].time, -1 after
    // the last (the last cell given). A path of one cell heads for that cell.
    // -1 with nothing given for an empty path or a first time of 0.
    int32_t FindStep(uint32_t time, uint32_t& nextTime, int32_t& x, int32_t& y) const;
    // The interpolated position and facing at a time: 0 before the start, the
    // segment index on the way, -1 at the end (the last cell). A path of one
    // cell answers that cell; an empty path answers 0 with nothing written.
    int32_t GetPosition(uint32_t time, float& x, float& y, int32_t& dir);
    uint32_t GetDuration() const { return cells.empty() ? 0 : cells.back().time - cells.front().time; }
    int32_t GetIndex() const { return index; }
    // Times the cells from startTime at speed ms per straight step (1.414
    // times that per diagonal), the first step measured from the exact start.
    void SetTimes(uint32_t startTime, int speed);
    float GetStartX() const { return startX; }
    float GetStartY() const { return startY; }

    std::vector<PathCell> cells;
    int32_t index = 0;  // the segment found last (a search hint)
    float startX = 0.0f;
    float startY = 0.0f;
};
