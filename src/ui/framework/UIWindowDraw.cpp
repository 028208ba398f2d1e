// Bringing a window tree's picture up to date, and what windows draw into
// their canvases: fills, outlines, bitmaps and texts.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTextDC.h"
#include "3dlib/CTexture.h"
#include "3dlib/QuadComposer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "platform/GpuTypes.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>
#include <cstring>

using tal::platform::TextSize;

namespace {

// A length of 0 stands for the whole string up to its terminator, and a null text counts as empty.
// Another length is passed on unchecked, even a negative one, so callers test the result for n <=
// 0 before they use it.
int TextLength(const char* text, int length) {
    if (!text) return 0;
    return length != 0 ? length : static_cast<int>(std::strlen(text));
}

// Measurement needs a font, not the window's pixels: a canvas lent for
// measuring would count as drawn and be uploaded again.
tal::platform::PixelCanvas ScratchCanvas() {
    // Static because the returned canvas keeps this address after the function has returned. The
    // one pixel is shared by all measurements.
    static uint32_t pixel = 0;
    return tal::platform::PixelCanvas{&pixel, 1, 1, 1};
}

// Sets the font the same way TextOp does, so that a measured text and a drawn one agree. The
// length must be resolved through TextLength first: here 0 means nothing to measure, not the whole
// string.
TextSize Measure(const char* text, int length, int face, int size, bool bold, bool italic) {
    TextSize out;
    if (!text || length <= 0 || *text == 0) return out;
    CTextDC dc(ScratchCanvas());
    dc.SetFont(face, size, bold, italic);
    dc.GetTextExtent(text, length, &out);
    return out;
}

// One pixel rectangle of the canvas, clipped to the window's size.
void FillClipped(UIWindow& w, int bx, int by, int bw, int bh, uint32_t colour) {
    // Clipping moves the edges and not the size: with bx = -5 and bw = 20 the left edge becomes 0
    // and the right one stays at 15, so 15 columns are filled.
    const int left = std::max(bx, 0), top = std::max(by, 0);
    const int right = std::min(bx + bw, w.width), bottom = std::min(by + bh, w.height);
    // This also drops boxes of zero or negative size, which the outline methods below rely on when
    // a box is too small for its edges.
    if (right <= left || bottom <= top) return;
    const int ltrb[4] = {left, top, right, bottom};
    w.FillRect(colour, ltrb);
}

}  // namespace

// ---- Drawing and composition ---------------------------------------------------------

bool UIWindow::DoDraw(bool force) {
    bool changed = force;
    // Noted before dirty is cleared below: the composing branch has to know whether OnDraw has
    // already run in this call.
    const bool dirtyAtStart = dirty != 0;
    if (dirty) {
        OnDraw();
        dirty = 0;
        changed = true;
    }
    bool any = false;
    // Passing changed as the force flag makes the children draw again after their parent was
    // repainted, since the new picture has covered what they had blended into it.
    for (UIWindow* child : children)
        if (child->shown == 1 && child->DoDraw(changed)) any = true;
    // A window with drawMode 1 renders its quads and those of its children into a texture of its
    // own. The other windows paint on a canvas and end up either blended into the parent's canvas
    // or picked up by the parent through GetQuad.
    if (drawMode == 1) {
        if (!changed && !any) return false;
        // Queued quads live for one frame: a window composed again without
        // being repainted refills its queue first.
        if (!dirtyAtStart) OnDraw();
        // The window's own quads lead the list and the children's follow in child order.
        std::vector<RPQuad*> list(quadQueue.begin(), quadQueue.end());
        for (UIWindow* child : children) {
            if (child->shown != 1) continue;
            // A composed child whose texture could not be made has nothing to show.
            if (RPQuad* quad = child->GetQuad(); quad && quad->texture) list.push_back(quad);
        }
        RenderListToTexture(list, ownedTexture, width, height);
        return parent != nullptr;
    }
    // A root has nobody above to tell, so it reports no change.
    if (!parent) return false;
    // A composing parent fetches this window's quad itself, so nothing is blended here; the result
    // only tells it whether to compose again.
    if (parent->drawMode == 1) return changed || any;
    if (!changed && !any) return false;
    // The children have blended into this canvas by now, so this one step carries the picture of
    // the whole subtree up to the parent.
    if (canvas && parent->canvas) parent->canvas->BlendFrom(x, y, width, height, canvas);
    return true;
}

// Turns the window into one textured quad at its place within the parent. It returns null when no
// quad can be borrowed, while a quad without a texture is still returned, which is why DoDraw
// tests both.
RPQuad* UIWindow::GetQuad() {
    // The upload comes before the texture is read below, so that the size used for the coordinates
    // is that of the texture just filled.
    if (drawMode == 0 && canvas) canvas->UploadTo(ownedTexture);
    RPQuad* quad = BorrowQuad();
    if (!quad) return nullptr;
    CTexture* texture = ownedTexture;
    const float tw = texture ? static_cast<float>(std::max<uint32_t>(texture->width, 1)) : 1.0f;
    const float th = texture ? static_cast<float>(std::max<uint32_t>(texture->height, 1)) : 1.0f;
    // The coordinates are divided by the texture's size, which may differ from the window's: a
    // window 100 wide in a texture 128 wide ends at (100 + TexelOffsetU) / 128. The lower limit of
    // 1 above prevents a division by zero.
    FillQuad(quad, texture, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
             static_cast<float>(height), 0, TexelOffsetU / tw, TexelOffsetV / th,
             (static_cast<float>(width) + TexelOffsetU) / tw, (static_cast<float>(height) + TexelOffsetV) / th);
    // Set after FillQuad, so that the window's colour is what stays in the vertices.
    for (TLVertex& v : quad->quadVertices) v.diffuse = GetColor();
    return quad;
}

// Draws nothing itself and passes the call down to every child, whether it is shown or not.
void UIWindow::PostDraw() {
    for (UIWindow* child : children) child->PostDraw();
}

// ---- Fills and outlines -----------------------------------------------------------------

void UIWindow::ClearDC(uint32_t colour) {
    if (canvas) canvas->Fill(nullptr, colour);
}

// The four values are edges (left, top, right, bottom) and not a size. A null pointer fills the
// whole canvas. Nothing is clipped here; FillClipped does that for the methods that take a box.
void UIWindow::FillRect(uint32_t colour, const int* ltrb) {
    if (!canvas) return;
    if (!ltrb) {
        canvas->Fill(nullptr, colour);
        return;
    }
    const tal::platform::gpu::Rect rect{ltrb[0], ltrb[1], ltrb[2], ltrb[3]};
    canvas->Fill(&rect, colour);
}

void UIWindow::FillBox(int bx, int by, int w, int h, uint32_t colour) {
    if (canvas) FillClipped(*this, bx, by, w, h, colour);
}

void UIWindow::DrawRect(int bx, int by, int w, int h, uint32_t colour) {
    if (!canvas) return;
    FillClipped(*this, bx, by, w, 1, colour);
    FillClipped(*this, bx, by, 1, h, colour);
    // The far edges lie inside the box: with bx = 10 and w = 5 this column is 14, the last one the
    // box covers.
    FillClipped(*this, bx + w - 1, by, 1, h, colour);
    FillClipped(*this, bx, by + h - 1, w, 1, colour);
}

void UIWindow::DrawRoundBoxFrame(int bx, int by, int w, int h, uint32_t colour) {
    if (!canvas) return;
    const int r = bx + w, b = by + h;
    // The straight edges leave out three pixels at either end, so their length comes to w - 6: a
    // box 20 wide at 0 gets columns 3 to 16. At a width of 6 or less nothing is left and
    // FillClipped drops the edge.
    FillClipped(*this, bx + 3, by, r - 4 - (bx + 3) + 1, 1, colour);
    FillClipped(*this, bx + 3, b - 1, r - 4 - (bx + 3) + 1, 1, colour);
    FillClipped(*this, bx, by + 3, 1, b - 4 - (by + 3) + 1, colour);
    FillClipped(*this, r - 1, by + 3, 1, b - 4 - (by + 3) + 1, colour);
    // Three pixels for each corner, lying one step inside the box, join the shortened edges
    // diagonally.
    const int corners[12][2] = {{bx + 1, by + 1}, {bx + 2, by + 1}, {bx + 1, by + 2}, {r - 3, by + 1},
                                {r - 2, by + 1},  {r - 2, by + 2},  {bx + 1, b - 2}, {bx + 2, b - 2},
                                {bx + 1, b - 3},  {r - 3, b - 2},   {r - 2, b - 2},  {r - 2, b - 3}};
    for (const auto& p : corners) FillClipped(*this, p[0], p[1], 1, 1, colour);
}

void UIWindow::DrawRoundBox(int bx, int by, int w, int h, uint32_t colour) {
    if (!canvas) return;
    // The fill stays one pixel inside the box, so the outermost pixels at the corners keep what
    // was there and the box looks rounded. The frame then adds the outer edges in the same colour.
    FillClipped(*this, bx + 1, by + 1, w - 2, h - 2, colour);
    DrawRoundBoxFrame(bx, by, w, h, colour);
}

// ---- Bitmaps ----------------------------------------------------------------------------

void UIWindow::DrawBitmap(int bx, int by, CBitmapRes* bitmap, bool keyed) {
    if (!canvas || !bitmap || bitmap->pixels.empty()) return;
    // The mode is set on the canvas and stays there after the call, so it has to be set anew
    // before each bitmap.
    canvas->alphaMode = bitmap->hasAlpha ? 1 : 0;
    canvas->PutPixels(bx, by, bitmap->width, bitmap->height, bitmap->pixels.data(), keyed);
}

// The whole bitmap is handed over with its own size and the size w by h; no part is cut out of it.
void UIWindow::DrawBitmapPart(int bx, int by, int w, int h, CBitmapRes* bitmap, bool) {
    if (!canvas || !bitmap || bitmap->pixels.empty()) return;
    canvas->PutPixelsScaled(bx, by, bitmap->width, bitmap->height, w, h, bitmap->pixels.data(), 0);
}

void UIWindow::DrawBitmapFrame(int tintKind, int bx, int by, CBitmapRes* bitmap, bool keyed, bool rebuild) {
    if (!canvas || !bitmap) return;
    // The tinted copy is kept in the bitmap and tintKind only counts while it is being made. To
    // get another tint of the same bitmap the caller has to pass rebuild.
    if (rebuild) bitmap->FreeTinted();
    if (bitmap->tinted.empty() && !bitmap->MakeTinted(tintKind)) return;
    // The copy below is given the bitmap's full width and height, so a tinted buffer with fewer
    // pixels must not reach it.
    if (bitmap->tinted.size() < static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height)) return;
    canvas->alphaMode = bitmap->hasAlpha ? 1 : 0;
    canvas->PutPixels(bx, by, bitmap->width, bitmap->height, bitmap->tinted.data(), keyed);
}

// ---- Texts ------------------------------------------------------------------------------

void UIWindow::TextOp(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour, bool bold,
                      bool italic, int bkMode, uint32_t bkColour) {
    if (!canvas || !text) return;
    const int n = TextLength(text, length);
    if (n <= 0) return;
    CTextDC dc(canvas);
    dc.SetFont(face, size, bold, italic);
    dc.SetTextColor(colour);
    if (bkMode == tal::platform::kBkOpaque) {
        dc.SetBkColor(bkColour);
        dc.SetBkMode(tal::platform::kBkOpaque);
    }
    dc.TextOut(tx, ty, text, n);
}

void UIWindow::TextOut(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour, bool bold,
                       bool italic) {
    TextOp(tx, ty, text, length, face, size, colour, bold, italic, tal::platform::kBkTransparent, 0);
}

// Needs no canvas of the window, as Measure brings its own, so a text can be measured before the
// window has one.
int UIWindow::GetTextWidth(const char* text, int length, int face, int size, bool bold, bool italic) {
    return Measure(text, TextLength(text, length), face, size, bold, italic).width;
}

int UIWindow::GetTextHeight(const char* text, int length, int face, int size, bool bold, bool italic) {
    return Measure(text, TextLength(text, length), face, size, bold, italic).height;
}

void UIWindow::GetTextExtent(TextSize& out, const char* text, int length, int face, int size, bool bold,
                             bool italic) {
    out = Measure(text, TextLength(text, length), face, size, bold, italic);
}

// Moves a line up so that it still fits its box. With a box of 20 and a text height of 14 the room
// is 6: a ty of 10 becomes 6 and a ty of 4 stays. If the text is taller than the box, say room =
// -4, a ty of 3 becomes 0, so the top of the text is kept rather than its bottom.
int UIWindow::FitTextTop(int ty, int boxHeight, int face, int size) {
    const int room = boxHeight - GetTextHeight("Ag", 2, face, size, false, false);
    return ty > room ? std::max(room, std::min(ty, 0)) : ty;
}

void UIWindow::DrawTextCentered(int tx, int ty, const char* text, int areaWidth, int face, int size,
                                uint32_t colour, bool bold) {
    // An areaWidth of 0 means tx is already the left edge. Otherwise half of the free width is
    // added: 100 for a text of 40 gives 30, and a text of 120 begins 10 to the left of tx.
    if (areaWidth != 0) tx += (areaWidth - GetTextWidth(text, 0, face, size, bold, false)) / 2;
    TextOut(tx, ty, text, 0, face, size, colour, bold, false);
}

void UIWindow::DrawTextRight(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour,
                             bool bold) {
    // tx is the right edge of the text, so its measured width is taken off to get the left one.
    TextOut(tx - GetTextWidth(text, 0, face, size, bold, false), ty, text, length, face, size, colour, bold, false);
}

void UIWindow::DrawTextShadow(int tx, int ty, const char* text, int length, uint32_t colour, uint32_t shadow,
                              int face, int size, bool bold) {
    // The shadow goes first, one pixel right and down, so that the text covers it where they
    // overlap.
    TextOut(tx + 1, ty + 1, text, length, face, size, shadow, bold, false);
    TextOut(tx, ty, text, length, face, size, colour, bold, false);
}

void UIWindow::DrawTextBold(int tx, int ty, const char* text, uint32_t colour, uint32_t second, int length, int face,
                            int size) {
    TextOut(tx, ty, text, length, face, size, colour, false, false);
    // The second pass lies over the first and one pixel to its left, so the text reaches one pixel
    // further left than tx.
    TextOut(tx - 1, ty, text, length, face, size, second, false, false);
}

void UIWindow::DrawTextOutlined(int tx, int ty, const char* text, int length, uint32_t colour, uint32_t outline,
                                int face, int size, bool bold, bool italic) {
    const int mode = opaqueText ? tal::platform::kBkOpaque : tal::platform::kBkTransparent;
    const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Four copies, one pixel off to each side, make the outline. The text itself has to come last
    // to lie on top of them.
    for (const auto& o : offsets)
        TextOp(tx + o[0], ty + o[1], text, length, face, size, outline, bold, italic, mode, textBkColor);
    TextOp(tx, ty, text, length, face, size, colour, bold, italic, mode, textBkColor);
}

void UIWindow::DrawTextOutlinedCentered(int tx, int ty, const char* text, int areaWidth, int length,
                                        uint32_t colour, uint32_t outline, int face, int size, bool bold) {
    // Unlike DrawTextCentered, an areaWidth of 0 is no exception here: a text of 40 is then moved
    // by -20, which centres it on tx.
    const int shift = static_cast<int>((areaWidth - GetTextWidth(text, 0, face, size, bold, false)) * 0.5);
    const uint8_t keep = opaqueText;
    // DrawTextOutlined chooses its background mode by this member, so it is cleared for the one
    // call and put back afterwards.
    opaqueText = 0;
    DrawTextOutlined(tx + shift, ty, text, length, colour, outline, face, size, bold, false);
    opaqueText = keep;
}

void UIWindow::DrawTextOutlinedRight(int tx, int ty, const char* text, int length, uint32_t colour,
                                     uint32_t outline, int face, int size, bool bold) {
    const uint8_t keep = opaqueText;
    opaqueText = 0;
    DrawTextOutlined(tx - GetTextWidth(text, 0, face, size, bold, false), ty, text, length, colour, outline, face,
                     size, bold, false);
    opaqueText = keep;
}

void UIWindow::DrawTextOutlinedShifted(int tx, int ty, const char* text, int length, uint32_t colour,
                                       uint32_t outline, int face, int size, bool bold) {
    const uint8_t keep = opaqueText;
    opaqueText = 0;
    // The text begins to the right of tx by its own height, not by its width.
    DrawTextOutlined(tx + GetTextHeight(text, length, face, size, bold, false), ty, text, length, colour, outline,
                     face, size, bold, false);
    opaqueText = keep;
}

void UIWindow::DrawTextOpaque(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour,
                              uint32_t background) {
    TextOp(tx, ty, text, length, face, size, colour, false, false, tal::platform::kBkOpaque, background);
}

// Adds up the heights of the single characters, which is how far down DrawVerticalText moves for
// the same text when it is not bold.
int UIWindow::GetTextWidthNoCodes(const char* text, int length, int face, int size, bool bold) {
    const int n = TextLength(text, length);
    if (n <= 0) return 0;
    int start = FindCodePageEscape(text, n);
    // Reading starts three bytes past the start of the escape, so anything before it is left out
    // too. FindCodePageEscape giving n means there is none, and the text is read from its start.
    start = start < n ? start + 3 : 0;
    int sum = 0;
    for (int i = start; i < n;) {
        // Steps go by character and not by byte, so that a character of several bytes is measured
        // whole.
        const int step = tal::CharLength(text + i, n - i);
        sum += Measure(text + i, step, face, size, bold, false).height;
        i += step;
    }
    return sum;
}

void UIWindow::DrawVerticalText(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour) {
    const int n = TextLength(text, length);
    if (!canvas || n <= 0) return;
    int start = FindCodePageEscape(text, n);
    start = start < n ? start + 3 : 0;
    int column = 0;
    for (int i = start; i < n;) {
        const int step = tal::CharLength(text + i, n - i);
        // A first pass finds the widest character, because centring even the first one needs the
        // width of the whole column.
        column = std::max(column, Measure(text + i, step, face, size, false, false).width);
        i += step;
    }
    for (int i = start; i < n;) {
        const int step = tal::CharLength(text + i, n - i);
        const TextSize one = Measure(text + i, step, face, size, false, false);
        // In a column 12 wide a character of 8 is moved 2 to the right. ty then advances by that
        // character's own height, so the rows need not be equally high.
        TextOut(tx + (column - one.width) / 2, ty, text + i, step, face, size, colour, false, false);
        ty += one.height;
        i += step;
    }
}
