#pragma once
// Cell arithmetic of the game mode on the current attribute grid: the cell
// of a world point, the cell a pursuit walks to, single steps, cell
// distances and the direction of an angle. Directions 0..7 step (0, +1),
// (-1, +1), (-1, 0), (-1, -1), (0, -1), (+1, -1), (+1, 0), (+1, +1).
namespace tal {

// False without a game mode or a grid.
bool WorldToCell(float x, float z, int& cellX, int& cellY);
// The cell on the line from the goal toward the other point, range cells
// from the goal; the other point's own cell when it lies nearer than that.
bool ApproachCell(const float goal[3], const float toward[3], int range, int& cellX, int& cellY);
// The neighbour of from one step toward the other cell (from itself when equal).
void StepToward(int fromX, int fromY, int towardX, int towardY, int& outX, int& outY);
// True when the cells are at most n cells apart on either axis.
bool IsWithinCells(int ax, int ay, int bx, int by, int n);
// The direction 0..7 of a facing angle in degrees (180 faces direction 0).
int AngleToDirection(float angle);

}  // namespace tal
