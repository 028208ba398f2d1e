/*
 * Finds the grid cell of a world position through the installed world host, and does the plain
 * integer arithmetic on cells and directions itself.
 */
#include "world/CellGeometry.h"

#include "world/WorldHost.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace tal {

namespace {

constexpr float kCellSize = 5.0f;

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

bool WorldToCell(float x, float z, int& cellX, int& cellY) {
    WorldHost* mode = GetWorldHost();
    int subX = 0, subY = 0;
    return mode && mode->WorldToCellSub(x, z, cellX, cellY, subX, subY);
}

bool ApproachCell(const float goal[3], const float toward[3], int range, int& cellX, int& cellY) {
    const float dx = toward[0] - goal[0], dz = toward[2] - goal[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    const float reach = static_cast<float>(std::max(range, 0)) * kCellSize;
    // Catches a zero length before the division below. With range 2 the reach is 10 units, so a
    // point 8 units away gives its own cell.
    if (length <= reach || length == 0.0f) return WorldToCell(toward[0], toward[2], cellX, cellY);
    return WorldToCell(goal[0] + dx / length * reach, goal[2] + dz / length * reach, cellX, cellY);
}

void StepToward(int fromX, int fromY, int towardX, int towardY, int& outX, int& outY) {
    outX = fromX + Sign(towardX - fromX);
    outY = fromY + Sign(towardY - fromY);
}

bool IsWithinCells(int ax, int ay, int bx, int by, int n) { return std::abs(ax - bx) <= n && std::abs(ay - by) <= n; }

int AngleToDirection(float angle) {
    if (!std::isfinite(angle)) return 0;
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Sectors begin at multiples of 45 and are not rounded to the nearest: 180 gives (4 + 4) % 8 =
    // 0, and -90 becomes 270, which gives 2.
    return (static_cast<int>(a / 45.0f) + 4) % 8;
}

}  // namespace tal
