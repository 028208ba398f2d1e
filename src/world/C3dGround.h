#pragma once
// The textured, lightmapped ground of the current map, built once per map
// from the ground resource and the map's light: per cell a top surface and
// walls toward the next row and column, lightmaps packed 1024 to a 256 x 256
// page, a per-sub-cell light grid for actors, and the queries the scene tree,
// the models and the effects ask of it. x grows with the column, z with the
// row, y grows downward.
#include "3dlib/CTexture.h"
#include "3dlib/Matrix.h"
#include "3dlib/Ray.h"
#include "3dlib/renderer/RenderPrimitives.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3dAttr;
class CGndRes;

// Cell rectangle: first column, first row, last column, last row (inclusive).
struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct GroundVertex {
    float x = 0, y = 0, z = 0;
    uint32_t colour = 0xFF000000;
    float u = 0, v = 0;    // texture
    float lu = 0, lv = 0;  // lightmap
};

struct GroundLightmap {
    uint8_t colour[3] = {};
    CTexture* page = nullptr;  // owned by the ground
    float uv[4][2] = {};
    // Brightness in the alpha byte: near-left, near-right, far-left, far-right.
    uint32_t quadrant[4] = {};
};

struct GroundSurface {
    // Top surface order: (x0, z0), (x1, z0), (x0, z1), (x1, z1).
    GroundVertex vertices[4];
    CTexture* texture = nullptr;
    CTexture* lightmapPage = nullptr;
    const GroundLightmap* lightmap = nullptr;
    uint32_t colour = 0;
    int32_t seeThrough = 0;  // only ever set while the map is loaded
};

// Texture coordinates of a cell decal in the vertex order (x0, z0), (x1, z0),
// (x0, z1), (x1, z1).
struct DecalUV {
    float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
};

struct GroundCell {
    float h[4] = {};
    float water[4][3] = {};
    GroundSurface* top = nullptr;
    GroundSurface* right = nullptr;
    GroundSurface* front = nullptr;
    int32_t frameStamp = -1;
    uint8_t colour[3] = {255, 255, 255};
};

class C3dGround {
public:
    C3dGround() = default;
    virtual ~C3dGround();
    C3dGround(const C3dGround&) = delete;
    C3dGround& operator=(const C3dGround&) = delete;

    // The base ground has none: empty bodies, no light grid.
    virtual void SetSize(int /*width*/, int /*height*/) {}
    virtual void Build(const CGndRes* /*res*/, const Vector3& /*lightDirection*/, const float /*diffuse*/[3],
                       const float /*ambient*/[3]) {}
    virtual void Clear() {}
    virtual void EndFrame(const Matrix& /*view*/) {}
    virtual void RenderCellsTranslucent(const Matrix& /*view*/, const CellRect& /*rect*/, bool /*clip*/) {}
    virtual void RenderCells(const Matrix& /*view*/, const CellRect& /*rect*/, bool /*clip*/) {}
    virtual void GetCellHeightRange(int /*column*/, int /*row*/, float& /*low*/, float& /*high*/) const {}
    virtual void GetHeightRange(const CellRect& /*rect*/, float& /*low*/, float& /*high*/) const {}
    virtual void MarkOccluders(const Ray& /*ray*/, int /*column*/, int /*row*/, float /*distance*/) {}
    virtual bool HasLightGrid() const { return false; }
    virtual void BuildLightGrid() {}
    virtual int GetLightGridColour(int /*x*/, int /*y*/, float& /*red*/, float& /*green*/, float& /*blue*/) const {
        return 0;
    }
    // The grid texture over sub-cell (x, y) in a colour.
    virtual void RenderCellMarker(const Matrix& /*view*/, int /*x*/, int /*y*/, uint32_t /*colour*/) {}
    // No behaviour in any ground; the ground-rising effect calls it with 0.
    virtual void CellHook(int /*value*/, int /*column*/, int /*row*/) {}
    virtual void DrawCellTextureUV(const Matrix& /*view*/, int /*x*/, int /*y*/, uint32_t /*colour*/,
                                   CTexture* /*texture*/, const DecalUV& /*uv*/) {}
    virtual void DrawSubCellQuad(const Matrix& /*view*/, int /*x*/, int /*y*/, uint32_t /*colour*/,
                                 CTexture* /*texture*/) {}
    // The four attribute heights of sub-cell (a, b) in out[k].y; false when
    // it is outside the attribute grid.
    virtual bool GetSubCellCorners(Vector3 out[4], int a, int b) const;

    const C3dAttr* attr = nullptr;  // set by the world loader after Build
    int32_t width = 0, height = 0;
    float cellSize = 10.0f;

    std::vector<GroundLightmap> lightmaps;
    std::vector<std::unique_ptr<CTexture>> lightmapPages;
    int32_t lightmapCount = 0;
    int32_t pageCount = 0;

    // Water (drawn with the cells; set by the world loader). Water types
    // outside these bounds name no texture and are taken as type 0.
    static constexpr int32_t kMinWaterType = -99;
    static constexpr int32_t kMaxWaterType = 999;
    float waterLevel = 0.0f;
    int32_t waterAnimSpeed = 3;
    int32_t wavePitch = 50;
    int32_t waveSpeed = 2;
    int32_t waterType = 0;
    float waveHeight = 1.0f;
    CTexture* waterTexture = nullptr;
    int32_t waterFrame = 0;
    int32_t wavePhase = 0;
    // The type and frame waterTexture was fetched for.
    int32_t waterTextureType = 0;
    int32_t waterTextureFrame = -1;
};

class C3dGround15 : public C3dGround {
public:
    // Larger grids are refused (built empty); no map comes near them.
    static constexpr int32_t kMaxSide = 2048;
    static constexpr int32_t kMaxCells = 1 << 20;
    // Surfaces name lightmaps by a 16-bit number: later ones are never used.
    static constexpr int32_t kMaxLightmaps = 65536;
    static constexpr int32_t kLightmapsPerPage = 1024;

    C3dGround15() = default;
    ~C3dGround15() override;

    void SetSize(int width, int height) override;
    void Build(const CGndRes* res, const Vector3& lightDirection, const float diffuse[3],
               const float ambient[3]) override;
    void Clear() override;
    void EndFrame(const Matrix& /*view*/) override {}
    void RenderCellsTranslucent(const Matrix& view, const CellRect& rect, bool clip) override;
    void RenderCells(const Matrix& view, const CellRect& rect, bool clip) override;
    void GetCellHeightRange(int column, int row, float& low, float& high) const override;
    void GetHeightRange(const CellRect& rect, float& low, float& high) const override;
    void MarkOccluders(const Ray& ray, int column, int row, float distance) override;
    bool HasLightGrid() const override { return true; }
    void BuildLightGrid() override;
    int GetLightGridColour(int x, int y, float& red, float& green, float& blue) const override;
    bool GetSubCellCorners(Vector3 out[4], int a, int b) const override;
    void RenderCellMarker(const Matrix& view, int x, int y, uint32_t colour) override;
    void DrawCellTextureUV(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture,
                           const DecalUV& uv) override;
    void DrawSubCellQuad(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture) override;

    // Water: the world resource's settings (wave speed kept modulo 360), one
    // animation step per logic tick, and the current frame's texture.
    void SetWater(float level, int32_t type, int32_t animSpeed, int32_t pitch, int32_t speed, float height);
    void AnimateWater();
    CTexture* GetWaterTexture();
    // The water heights of the four corners of cell (column, row).
    void GetWaterHeights(int column, int row, float out[4]) const;
    // A texture laid over sub-cell (x, y), drawn toward the viewer by a small
    // depth bias; nothing outside the ground or the attribute grid.
    void DrawCellTexture(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture, const DecalUV& uv);

    void GetCell(float x, float z, int& column, int& row) const;
    // The ground colour of the cell under (x, z); 255 each outside the map.
    void GetLightColour(float x, float y, float z, int& red, int& green, int& blue) const;
    void GetLightmapSample(int x, int y, uint8_t& brightness, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool GetSubCellQuad(int a, int b, Vector3 out[4]) const;
    bool GetHalfCellQuad(int a, int b, Vector3 out[4]) const;
    void SetLightGridColour(int x, int y, float red, float green, float blue);

    // Null outside the map.
    GroundCell* CellAt(int column, int row);
    const GroundCell* CellAt(int column, int row) const;

    std::vector<GroundSurface> surfaces;
    std::vector<float> lightGrid;  // red, green, blue per sub-cell, row-major
    std::vector<GroundCell> cells;

private:
    // A quad of the renderer's pool, reset for a ground or water surface.
    static RPQuad* BorrowQuad(CTexture* texture);
    void BuildLightmaps(const CGndRes* res);
    // Calls draw(cell, column, row) for each cell of the rectangle inside the
    // map not yet drawn this frame, and stamps it.
    template <typename DrawCell>
    void ForEachCellToDraw(const CellRect& rect, DrawCell&& draw);
    // The water under a top surface that dips below it.
    void DrawCellWater(const Matrix& view, GroundCell& cell, int column, int row, bool clip);
    void DrawDecal(const Matrix& view, int x, int y, uint32_t colour, CTexture* texture, const DecalUV& uv,
                   float depthBias);
    void DrawSurface(const Matrix& view, GroundSurface& surface, bool clip);
    void DrawSurfaceTranslucent(const Matrix& view, GroundSurface& surface, bool clip);
};
