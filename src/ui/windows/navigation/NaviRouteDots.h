#pragma once
// Placing a map of cells on a square picture: the little maps of the
// navigation and world-view windows draw routes and marks with this.

// A point on a square picture.
struct NaviPoint {
    int x = 0;
    int y = 0;
    bool operator==(const NaviPoint& o) const { return x == o.x && y == o.y; }
};

// The scale that fits a width x height map into size x size, and the offsets
// that centre the shorter side. Empty maps give the scale 0.
float FitMapToSquare(int& offX, int& offY, int width, int height, float size);

// A cell on that square (y grows upwards on the picture).
NaviPoint NaviCellToSquare(int x, int y, float scale, int offX, int offY, float size);
