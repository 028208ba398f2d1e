/*
 * Turns a text message into a picture on the map ground. Message 117 stores the text and its
 * centre cell and builds the canvas at once, so Render only has to lay the finished canvas over
 * the cells; before that message there is no canvas and nothing is drawn. The canvas belongs to
 * the object and is deleted before each rebuild and in the destructor, while the glyph sheet comes
 * from the texture manager and is not deleted here.
 */
#include "actor/CGraffiSkill.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kGlyphSheet = "effect\\alpabet.bmp";
// The cell of '!' on the glyph sheet: the one cell no other character uses.
constexpr int kExclamationCell = 52;
// The advance of a space that opens the text (no character before it).
constexpr int kLeadingSpaceWidth = 16;

}  // namespace

CGraffiSkill::CGraffiSkill() : CSkill(0) {}

CGraffiSkill::~CGraffiSkill() { ReleaseTexture(); }

int64_t CGraffiSkill::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) {
    switch (msg) {
        case 22:
            unitId = static_cast<uint32_t>(p1);
            // Listed under its unit id, so that the server's removal finds it:
            // otherwise every text written stayed on the map for good.
            gid = unitId;
            return 0;
        case 115:
            word115 = static_cast<int32_t>(p1);
            return 0;
        case 117: {
            const char* from = reinterpret_cast<const char*>(static_cast<intptr_t>(p1));
            // A longer text is cut to what the buffer holds.
            const size_t n = from ? strnlen(from, sizeof text - 1) : 0;
            // A null text arrives here with n 0; the empty string still gives memcpy a valid
            // source.
            std::memcpy(text, from ? from : "", n);
            text[n] = '\0';
            textCellX = static_cast<uint16_t>(p2 & 0xFFFF);
            textCellY = static_cast<uint16_t>(p3 & 0xFFFF);
            BuildTexture();
            return 0;
        }
        default:
            return CGameActor::SendMsg(sender, msg, p1, p2, p3, 0);
    }
}

// The sheet holds A-Z in cells 0 to 25, a-z in 26 to 51, then '!', '?' and the digits, so '7' is
// 61. A character without a cell still gets a width of 16 and leaves a gap.
int CGraffiSkill::GlyphOf(char c, int& width) {
    width = kGlyphSide;
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 54;
    width = 16;
    if (c == '?') return 53;
    if (c == '!') return kExclamationCell;
    return -1;
}

void CGraffiSkill::BuildTexture() {
    ReleaseTexture();
    penX = penY = 0;
    glyphSheet = CTexMgr::GetInstance().GetTexture(kGlyphSheet, 1, 1);
    canvas = CTexMgr::GetInstance().CreateTexture(kCanvasSide, kCanvasSide, glyphSheet ? glyphSheet->format : 0);
    const int n = static_cast<int>(std::strlen(text));
    // Longer texts start higher, by one line for 24 characters: 20 characters start at 5 * 36 =
    // 180, 200 at -72.
    penY += (144 - n) / 24 * kLineAdvance;
    // Kept across the loop: a space does not set it and so advances by the width of the character
    // before it.
    int width = kLeadingSpaceWidth;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        int glyph = -1;
        if (c == ' ') {
            int word = 0;
            // Counts the coming word at full glyph width: at pen 256 a three letter word reaches
            // 352, so the line breaks before the space.
            for (int k = i + 1; k < n && text[k] != ' '; ++k) word += kGlyphSide;
            if (penX + word >= kLineWidth) {
                penY += kLineAdvance;
                penX = 0;
            }
        } else {
            glyph = GlyphOf(c, width);
        }
        // Also breaks inside a word that is too long; ten full glyphs fit on a line.
        if (penX + width >= kLineWidth) {
            penY += kLineAdvance;
            penX = 0;
        }
        if (glyph >= 0) Blit(glyph, width);
        penX += width;
    }
    if (CWorld* world = tal::CurrentWorld())
        if (CGameActor* player = world->player ? world->player->AsActor() : nullptr) textAngle = player->angle;
}

void CGraffiSkill::Blit(int glyph, int width) {
    if (!canvas || !glyphSheet) return;
    // A long text starts above the canvas and runs past its bottom: only
    // the rows inside it are copied.
    const int top = std::max(penY, 0), bottom = std::min(penY + kGlyphSide, kCanvasSide);
    if (bottom <= top) return;
    // Cell 61 is column 5, row 7, so it starts at 160, 224. With penY 360 only its first 24 rows
    // are copied.
    const int sx = glyph % 8 * kGlyphSide, sy = glyph / 8 * kGlyphSide + (top - penY);
    canvas->CopyFrom(glyphSheet, sx, sy, kGlyphSide, bottom - top, penX, top, width, bottom - top);
}

void CGraffiSkill::ReleaseTexture() {
    delete canvas;
    canvas = nullptr;
}

// Turns each corner about the block's centre at 9, 9 and mirrors u: without a turn, corner 0, 0
// gets u 1, v 0 and corner 18, 18 gets u 0, v 1. Turned corners can fall outside 0 to 1.
DecalUV CGraffiSkill::CellUV(int k, int r, float s, float c) {
    DecalUV uv;
    const int corners[4][2] = {{k, r}, {k + 1, r}, {k, r + 1}, {k + 1, r + 1}};
    for (int n = 0; n < 4; ++n) {
        const float i = static_cast<float>(corners[n][0]) - 9.0f, j = static_cast<float>(corners[n][1]) - 9.0f;
        uv.uv[n][0] = 1.0f - (j * s + i * c + 9.0f) / 18.0f;
        uv.uv[n][1] = (j * c - i * s + 9.0f) / 18.0f;
    }
    return uv;
}

void CGraffiSkill::Render(const Matrix& view) {
    CWorld* world = tal::CurrentWorld();
    C3dGround15* ground = world ? world->ground.get() : nullptr;
    if (!ground || !canvas) return;
    const float a = textAngle / 180.0f * 3.141592f;
    const float s = std::sin(a), c = std::cos(a);
    float usedU = 1.0f, usedV = 1.0f;
    UsedFraction(canvas, usedU, usedV);
    for (int r = 0; r < kBlockCells; ++r)
        for (int k = 0; k < kBlockCells; ++k) {
            DecalUV uv = CellUV(k, r, s, c);
            for (auto& corner : uv.uv) {
                corner[0] *= usedU;
                corner[1] *= usedV;
            }
            ground->DrawCellTexture(view, textCellX + k - 9, textCellY + r - 9, 0xFFFFFFFFu, canvas, uv);
        }
}
