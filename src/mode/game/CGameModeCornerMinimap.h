#pragma once
// The corner minimap's view: the part of the map's picture that fills the
// 128 x 128 area under window 14, and where a cell lands on the screen.
// The picture covers the square of the map's longer side (the shorter side
// centred in it), row 0 at its foot.

namespace tal {

struct CornerMinimapView {
    static constexpr int kSide = 128;
    int areaX = 0;
    int areaY = 0;
    int squareCells = 0;        // the longer side of the map in cells
    float offsetX = 0.0f;       // map cell to square cell
    float offsetY = 0.0f;
    float left = 0.0f;          // square cell at the area's left edge
    float top = 0.0f;           // square cell at the area's top edge (y grows upward)
    float pixelsPerCell = 0.0f;
    // The shown part as fractions of the picture.
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// The view at the zoom (kept within 1.0 to 4.0) around the player's cell,
// held inside the picture near its edges. False for a map without cells.
bool MakeCornerMinimapView(int mapWidth, int mapHeight, int playerX, int playerY, float zoom, int areaX, int areaY,
                           CornerMinimapView& view);

// The screen point of the cell's centre; false when it falls outside the area.
bool CornerCellToScreen(const CornerMinimapView& view, int cellX, int cellY, int& screenX, int& screenY);

}  // namespace tal
