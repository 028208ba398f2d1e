#pragma once
// A text written on the ground: a ground skill unit that renders its text
// once into a 384 x 384 canvas from a sheet of 32 x 32 glyphs and lays the
// canvas over the 18 x 18 cells around its centre cell, turned the way the
// player faced when it was written. Never picked.
#include "actor/CSkill.h"

#include <cstdint>

class CTexture;
struct DecalUV;

class CGraffiSkill : public CSkill {
public:
    static constexpr int kCanvasSide = 384;
    static constexpr int kGlyphSide = 32;
    static constexpr int kLineAdvance = 36;
    // A line breaks when the pen would reach this column.
    static constexpr int kLineWidth = 352;
    static constexpr int kBlockCells = 18;

    CGraffiSkill();
    ~CGraffiSkill() override;

    bool OnProcess() override { return true; }
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;

    virtual void BuildTexture();
    virtual void ReleaseTexture();

    // The canvas corners laid on cell (column k, row r) of the block, for the
    // sine and cosine of the text's turn.
    static DecalUV CellUV(int k, int r, float sine, float cosine);
    // The glyph cell of a character (-1: none) and its advance.
    static int GlyphOf(char c, int& width);

    int32_t textCellX = 0, textCellY = 0;
    int32_t word115 = 0;
    CTexture* canvas = nullptr;
    CTexture* glyphSheet = nullptr;
    char text[256] = {};
    int32_t penX = 0, penY = 0;
    float textAngle = 0.0f;

private:
    void Blit(int glyph, int width);
};
