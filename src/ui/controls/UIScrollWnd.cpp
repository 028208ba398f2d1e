/*
 * Keeps child windows on a content area and shows the part picked by the scroll position.
 * UpdateScrollBars turns the places in contentPos into the content size, the visible size and the
 * range of both bars. Bar and wheel messages reach ScrollBy through SendMsg; it changes hPos or
 * vPos, and the next draw moves the children. DoDraw copies the visible pieces onto the canvas or,
 * in draw mode 1, renders the whole content into a texture from which GetQuad cuts the visible
 * part.
 */
#include "ui/controls/UIScrollWnd.h"

#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexture.h"
#include "3dlib/QuadComposer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "ui/controls/UIScrollBar.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kWheelStep = 3;

}  // namespace

// The null test matters after ClearContent: both bar pointers are null then, and a null window
// would otherwise match them.
bool UIScrollWnd::IsBar(const UIWindow* w) const { return w && (w == hBar || w == vBar); }

UIScrollWnd::UIScrollWnd(int w, int h, uint8_t mode) : UIWindow(mode) {
    UIWindow::Resize(w, h);
    UIScrollWnd::OnCreate(w, h);
}

UIScrollWnd::~UIScrollWnd() {
    // The bars leave the child list before they are deleted, so it holds no freed pointer. After
    // ClearContent both are null and get skipped.
    for (UIScrollBar** bar : {&hBar, &vBar}) {
        if (!*bar) continue;
        UIWindow::RemoveChild(*bar, 0);
        delete *bar;
        *bar = nullptr;
    }
    contentPos.clear();
}

void UIScrollWnd::OnCreate(int w, int h) {
    // The constructor already calls this, so a second call must not make another pair of bars.
    if (hBar || vBar) return;
    hBar = new UIScrollBar;
    hBar->Create(0, h - hBarHeight, 0, w - vBarWidth);
    UIWindow::AddChild(hBar);
    vBar = new UIScrollBar;
    vBar->Create(w - vBarWidth, 0, 1, h - hBarHeight);
    UIWindow::AddChild(vBar);
}

void UIScrollWnd::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    if (vBar) {
        vBar->Resize(vBarWidth, h - hBarHeight);
        vBar->Move(w - vBarWidth, 0);
    }
    if (hBar) {
        hBar->Resize(w - vBarWidth, hBarHeight);
        hBar->Move(0, h - hBarHeight);
    }
    // Comes last because it may lengthen a bar again: with only the right bar shown, that one runs
    // the full height.
    UpdateScrollBars();
}

bool UIScrollWnd::ContentPos(const UIWindow* child, int& cx, int& cy) const {
    const auto it = contentPos.find(child);
    if (it == contentPos.end()) return false;
    cx = it->second.first;
    cy = it->second.second;
    return true;
}

void UIScrollWnd::AddChild(UIWindow* child) {
    if (!child) return;
    // The bars are put back behind the newcomer, because the draw loops take the children in order
    // and later ones land on top. Calling the base class AddChild gives the bars no content
    // position, so they don't scroll.
    if (hBar) UIWindow::RemoveChild(hBar, 0);
    if (vBar) UIWindow::RemoveChild(vBar, 0);
    UIWindow::AddChild(child);
    if (hBar) UIWindow::AddChild(hBar);
    if (vBar) UIWindow::AddChild(vBar);
    // Only the newcomer is recorded: the others keep their content positions
    // even when the window is scrolled at the time.
    contentPos[child] = {child->x, child->y};
    UpdateScrollBars();
}

void UIScrollWnd::SetChildPos(UIWindow* child, int cx, int cy) {
    if (!child) return;
    child->Move(cx, cy);
    contentPos[child] = {cx, cy};
    UpdateScrollBars();
}

void UIScrollWnd::RemoveChild(UIWindow* child, uint8_t deleteChild) {
    if (hBar && vBar) contentPos.erase(child);
    UIWindow::RemoveChild(child, deleteChild);
}

void UIScrollWnd::ClearContent() {
    hPos = vPos = 0;
    contentPos.clear();
    DeleteAllChildren();
    // DeleteAllChildren has freed the bars with the other children, so the pointers are only
    // cleared.
    hBar = vBar = nullptr;
}

void UIScrollWnd::UpdateScrollBars() {
    if (!hBar || !vBar) return;
    int right = 0, bottom = 0;
    // Walking the children, not the positions, skips entries of windows
    // removed behind this class's back.
    for (const UIWindow* child : children) {
        int cx = 0, cy = 0;
        if (child->shown != 1 || !ContentPos(child, cx, cy)) continue;
        right = std::max(right, cx + child->width);
        bottom = std::max(bottom, cy + child->height);
    }
    viewWidth = width;
    viewHeight = height;
    hShown = vShown = 0;
    // Each size is tested against the full window, then again once the other bar has taken its
    // strip. In a 200 by 100 window, content of 190 by 150 first needs the vertical bar; that
    // leaves a width of 187, so the horizontal bar follows and the height drops to 87.
    if (right > viewWidth) {
        hShown = 1;
        viewHeight = height - hBarHeight;
    }
    if (bottom > height) {
        vShown = 1;
        viewWidth = width - vBarWidth;
    }
    // One bar can make the other one needed.
    if (!hShown && right > viewWidth) {
        hShown = 1;
        viewHeight = height - hBarHeight;
    }
    if (!vShown && bottom > viewHeight) {
        vShown = 1;
        viewWidth = width - vBarWidth;
    }
    // At least as large as the view, so the ranges below can't be negative. In the example they
    // are 3 and 63.
    contentWidth = std::max(right, viewWidth);
    contentHeight = std::max(bottom, viewHeight);
    if (hShown) {
        hBar->Resize(viewWidth, hBarHeight);
        hBar->SetRange(contentWidth - viewWidth, viewWidth, contentWidth);
        // The content may have shrunk since the last call, so the old position is pulled back into
        // the new range.
        hPos = std::max(std::min(hPos, contentWidth - viewWidth), 0);
        hBar->SetPos(hPos);
        hBar->Invalidate();
    }
    if (vShown) {
        vBar->Resize(vBarWidth, viewHeight);
        vBar->SetRange(contentHeight - viewHeight, viewHeight, contentHeight);
        vPos = std::max(std::min(vPos, contentHeight - viewHeight), 0);
        vBar->SetPos(vPos);
        vBar->Invalidate();
    }
    if (!hShown) hPos = 0;
    if (!vShown) vPos = 0;
    hBar->SetShow(hShown);
    vBar->SetShow(vShown);
}

int UIScrollWnd::ScrollBy(bool vertical, int delta) {
    UIScrollBar* bar = vertical ? vBar : hBar;
    // Without bars the derived window scrolls by itself.
    if (!hBar || !vBar) return 0;
    int32_t& pos = vertical ? vPos : hPos;
    const int range = vertical ? contentHeight - viewHeight : contentWidth - viewWidth;
    const int before = pos;
    // The result is the distance really moved: at 60 with a range of 63, a delta of 10 ends at 63
    // and returns 3.
    pos = std::min(std::max(pos + delta, 0), std::max(range, 0));
    bar->SetPos(pos);
    bar->Invalidate();
    Invalidate();
    return pos - before;
}

int UIScrollWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case UIScrollBar::kMsgScrollV: return ScrollBy(true, static_cast<int>(a));
    // Despite their names, the page messages move by 1; the scroll messages carry a signed
    // distance in a.
    case UIScrollBar::kMsgPageUp: return ScrollBy(true, -1);
    case UIScrollBar::kMsgPageDown: return ScrollBy(true, 1);
    case UIScrollBar::kMsgScrollH: return ScrollBy(false, static_cast<int>(a));
    case UIScrollBar::kMsgPageLeft: return ScrollBy(false, -1);
    case UIScrollBar::kMsgPageRight: return ScrollBy(false, 1);
    default: return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIScrollWnd::OnWheel(int delta) {
    // A delta of 0 or more scrolls towards the top. Going through SendMsg lets an override treat
    // the wheel like the bar.
    if (vShown) SendMsg(vBar, UIScrollBar::kMsgScrollV, delta >= 0 ? -kWheelStep : kWheelStep);
}

void UIScrollWnd::PlaceChildren(int dx, int dy) {
    for (UIWindow* child : children) {
        int cx = 0, cy = 0;
        if (ContentPos(child, cx, cy)) child->Move(cx - dx, cy - dy);
    }
}

bool UIScrollWnd::DrawClipped(UIWindow* child, bool force) {
    if (child->dirty) {
        child->OnDraw();
        child->dirty = 0;
        force = true;
    }
    bool changed = false;
    for (UIWindow* grandchild : std::vector<UIWindow*>(child->children.begin(), child->children.end()))
        if (grandchild->shown == 1 && grandchild->DoDraw(force)) changed = true;
    if (!force && !changed) return false;
    if (!canvas || !child->canvas) return true;
    // A child at x -30 with width 100 is read from column 30 and written to column 0, 70 columns
    // wide.
    const int sx = child->x < 0 ? -child->x : 0, dx = std::max(child->x, 0);
    const int sy = child->y < 0 ? -child->y : 0, dy = std::max(child->y, 0);
    const int w = std::min(child->x + child->width, width) - dx;
    const int h = std::min(child->y + child->height, height) - dy;
    if (w > 0 && h > 0) canvas->CopyRectFrom(dx, dy, sx, sy, w, h, *child->canvas);
    return true;
}

bool UIScrollWnd::DrawTextured(bool force) {
    PlaceChildren(0, 0);
    if (dirty) {
        OnDraw();
        dirty = 0;
        force = true;
    }
    bool changed = false;
    for (UIWindow* child : std::vector<UIWindow*>(children.begin(), children.end()))
        if (child->shown == 1 && child->DoDraw(force)) changed = true;
    const bool redrawn = force || changed;
    if (redrawn) {
        std::vector<RPQuad*> list;
        for (UIWindow* child : children) {
            if (child->shown != 1) continue;
            RPQuad* quad = nullptr;
            if (IsBar(child)) {
                // The bars keep their place on screen whatever part is shown.
                if (child->canvas) child->canvas->UploadTo(child->ownedTexture);  // made opaque on the way
                // GetQuad shows the texture from (hPos, vPos) on, so the scroll position added
                // here cancels out: with hPos 40, a bar at x 187 is drawn at 227 and appears at
                // 187.
                quad = MakeQuad(hPos + child->x, vPos + child->y, 0, 0, child->width, child->height,
                                child->ownedTexture, child->GetColor());
            } else {
                quad = child->GetQuad();
            }
            if (quad && quad->texture) list.push_back(quad);
        }
        // The extra strips leave room at the far end: with both bars shown and the scroll at its
        // limit, the window's right edge lies at contentWidth + vBarWidth.
        RenderListToTexture(list, ownedTexture, contentWidth + vBarWidth, contentHeight + hBarHeight);
    }
    // Hit testing follows what the screen shows.
    PlaceChildren(hPos, vPos);
    return redrawn;
}

bool UIScrollWnd::DoDraw(bool force) {
    if (drawMode == 1) return DrawTextured(force);
    PlaceChildren(hPos, vPos);
    if (dirty) {
        OnDraw();
        dirty = 0;
        force = true;
    }
    bool changed = false;
    for (UIWindow* child : std::vector<UIWindow*>(children.begin(), children.end())) {
        if (child->shown != 1) continue;
        if (IsBar(child)) {
            if (child->DoDraw(force)) changed = true;
            continue;
        }
        // At least one pixel must lie inside: a child at x -100 with width 100 sums to 0 and is
        // left out.
        const bool overlaps = child->x + child->width >= 1 && child->x < width && child->y + child->height >= 1 &&
                              child->y < height;
        if (overlaps && DrawClipped(child, force)) changed = true;
    }
    if (!parent || !(force || changed)) return false;
    // A composing parent recomposes from our quad when we changed.
    if (parent->drawMode != 0) return true;
    if (canvas && parent->canvas) parent->canvas->BlendFrom(x, y, width, height, canvas);
    return true;
}

RPQuad* UIScrollWnd::GetQuad() {
    if (drawMode != 1) return UIWindow::GetQuad();
    return MakeQuad(x, y, hPos, vPos, width, height, ownedTexture, GetColor());
}

RPQuad* UIScrollWnd::MakeQuad(int qx, int qy, int u, int v, int w, int h, CTexture* texture, uint32_t colour) {
    RPQuad* quad = BorrowQuad();
    if (!quad) return nullptr;
    // Texel positions are divided by the texture size below; the minimum of 1 avoids a division by
    // zero.
    const float tw = texture ? static_cast<float>(std::max<uint32_t>(texture->width, 1)) : 1.0f;
    const float th = texture ? static_cast<float>(std::max<uint32_t>(texture->height, 1)) : 1.0f;
    FillQuad(quad, texture, static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(w),
             static_cast<float>(h), colour, (static_cast<float>(u) + TexelOffsetU) / tw,
             (static_cast<float>(v) + TexelOffsetV) / th, (static_cast<float>(u + w) + TexelOffsetU) / tw,
             (static_cast<float>(v + h) + TexelOffsetV) / th);
    return quad;
}
