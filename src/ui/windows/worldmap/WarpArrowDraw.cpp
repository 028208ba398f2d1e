// The warp service of the hovered map on the world view: an arrow growing
// towards each destination, the service NPC standing on the map, and a
// label over each destination.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "3dlib/renderer/CRenderer.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

using WarpPoint = UITaMapWnd::OverlayPoint;

constexpr const char* kWarpBodyTexture = "mapArrow_body.bmp";
constexpr const char* kWarpHeadTexture = "mapArrow_head.bmp";
constexpr const char* kWarpNpcSprite = "npc\\4_f_varda6.spr";
constexpr const char* kWarpNpcActions = "npc\\4_f_varda6.act";
// Arrows to the harbour leave from the source's right edge and land on the
// harbour's top edge rather than joining the two centres.
constexpr const char* kWarpHarbourMap = "portwen.rsw";
constexpr float kWarpBodyWidth = 10.0f;
constexpr float kWarpHeadSize = 20.0f;
constexpr uint32_t kWarpColour = 0xAAFFFFFF;
constexpr uint32_t kWarpNpcCycleMs = 4000;
constexpr uint32_t kLabelFrameColour = 0xFFFFFF;
constexpr uint32_t kLabelShade = 0x66000000;
constexpr uint32_t kLabelTextColour = 0x00D2FF;


// A point on an edge counts as outside, which is what lets WalkOut stop on the edge itself.
bool StrictlyInside(WarpPoint q, const RoutePoint& r) {
    return static_cast<float>(r.Left) < q.x && q.x < static_cast<float>(r.Right) && static_cast<float>(r.Top) < q.y &&
           q.y < static_cast<float>(r.Bottom);
}

// Steps q by step until it leaves r. A unit step leaves any rectangle within
// its two sides' sum; the bound keeps a step that makes no headway finite.
WarpPoint WalkOut(WarpPoint q, const RoutePoint& r, WarpPoint step) {
    // Widened to 64 bits before subtracting, so that extreme coordinates cannot overflow. An
    // inverted side counts as zero. A rectangle of 40 by 30 allows 72 steps.
    const int64_t sides = std::max<int64_t>(0, int64_t{r.Right} - r.Left) + std::max<int64_t>(0, int64_t{r.Bottom} - r.Top);
    for (int64_t n = sides + 2; n > 0 && StrictlyInside(q, r); --n) q = q + step;
    return q;
}

// The corners go in strip order: a and b form one edge, c and d the opposite one, with a next to
// c.
void WarpQuad(WarpPoint a, WarpPoint b, WarpPoint c, WarpPoint d, CTexture* texture, uint32_t colour) {
    DrawScreenQuad4(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, texture, colour);
}

// The picture of one layer as a screen rectangle with its place in the
// sprite sheet (palette pictures) or in its own texture.
void WarpNpcQuad(float left, float top, float right, float bottom, const CSprRes& sprite, const CSprImage& image) {
    CRenderer* renderer = g_renderer;
    if (!renderer) return;
    CTexture* texture = image.texture;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (texture) {
        // A texture can be larger than the picture in it, so only the used part is mapped.
        UsedFraction(texture, u1, v1);
    } else {
        SprCell cell;
        texture = renderer->GetSprTexture(&image, sprite.palette, &cell);
        // The sheet is asked first and the picture added only when it is not there yet. If that
        // fails too, the layer is not drawn.
        if (!texture) texture = renderer->AddSprTexture(&image, sprite.palette, &cell);
        if (!texture) return;
        u0 = cell.u0, v0 = cell.v0, u1 = cell.u1, v1 = cell.v1;
    }
    // Borrowed only after a texture is certain, so that no earlier return leaves a borrowed quad
    // unqueued.
    RPQuad* quad = renderer->BorrowQuadRP();
    if (!quad) return;
    quad->texture = texture;
    const float corners[4][4] = {{left, top, u0, v0}, {right, top, u1, v0}, {left, bottom, u0, v1},
                                 {right, bottom, u1, v1}};
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = quad->quadVertices[i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = 0.8f;
        v.rhw = 1.0f;
        v.diffuse = 0xFFFFFFFF;
        v.tu = corners[i][2];
        v.tv = corners[i][3];
    }
    quad->srcBlend = 5;
    quad->destBlend = 6;
    renderer->AddRP(quad, RP_BLEND | RP_NOZTEST);
}

// The picture of a frame's first layer, or null.
const CSprImage* WarpNpcPicture(const CActAction& action, int frame, const CSprRes& sprite) {
    if (frame < 0 || frame >= static_cast<int>(action.size())) return nullptr;
    const CActMotion& motion = action[static_cast<size_t>(frame)];
    if (motion.clips.empty()) return nullptr;
    const CActClip& clip = motion.clips.front();
    if (clip.spriteIndex < 0) return nullptr;
    const CSprImage* image = sprite.GetImage(clip.spriteType, clip.spriteIndex);
    // A picture without width or height counts as missing, which spares the callers an empty quad.
    return image && image->width > 0 && image->height > 0 ? image : nullptr;
}

}  // namespace

// Take a start of (100, 100), an end of (300, 100), a source whose right edge is 120, a target
// whose left edge is 280 and a phase of 0.5. The ends are trimmed to x = 120 and x = 280, so the
// tip is at x = 200. With a body of 10 the shaft covers y from 100 to 110. With a head of 20 the
// head's base is at x = 190, from y = 95 to 115, and its point is at (210, 105).
void UITaMapWnd::DrawWarpArrow(OverlayPoint start, OverlayPoint end, const RoutePoint& from, const RoutePoint& to,
                               float body, CTexture* bodyTexture, float head, CTexture* headTexture, float phase,
                               uint32_t colour) {
    const WarpPoint span = end - start;
    const float length = std::sqrt(span.x * span.x + span.y * span.y);
    // A destination on its own source has no direction to walk or grow in.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    const WarpPoint d = span * (1.0f / length);
    // The direction turned by a quarter, which gives the shaft its width.
    const WarpPoint p{-d.y, d.x};
    const WarpPoint side = p * body;

    const WarpPoint j = WalkOut(start, from, d);
    const WarpPoint k = WalkOut(end, to, d * -1.0f);
    // The second long side is walked out on its own, so that on a slanted arrow both corners end
    // at the source's edge.
    const WarpPoint q = WalkOut(start + side, from, d);
    const WarpPoint tip = j + (k - j) * phase;
    // A finished arrow has its last corner fitted to the target's edge as well. The exact
    // comparison works because Update caps Progress at precisely 1.0f.
    const WarpPoint fourth = phase == 1.0f ? WalkOut(end + side, to, d * -1.0f) : tip + side;
    WarpQuad(j, q, tip, fourth, bodyTexture, colour);
    // The head is shown only while the arrow grows; a finished arrow is the shaft alone.
    if (!(phase < 1.0f)) return;
    // Half of side centres the head on the shaft, and starting one body width behind the tip makes
    // the two overlap. As h lies between the two base corners, the four points cover a triangle.
    const WarpPoint h = tip + side * 0.5f - d * body;
    WarpQuad(h, h - p * (head * 0.5f), h + p * (head * 0.5f), h + d * head, headTexture, colour);
}

void UITaMapWnd::DrawWarpNpc(int x, int y) {
    CResMgr& res = CResMgr::GetInstance();
    if (!res.Exists(kWarpNpcSprite) || !res.Exists(kWarpNpcActions)) return;
    const auto* sprite = dynamic_cast<const CSprRes*>(res.Get(kWarpNpcSprite));
    const auto* act = dynamic_cast<const CActRes*>(res.Get(kWarpNpcActions));
    if (!sprite || !act) return;
    const CActAction& action = *act->GetAction(0);
    if (action.empty()) return;

    const CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    // A ScreenClass of 0 gives half size, and each class above it adds a fifth of full size.
    const float s = static_cast<float>(view.ScreenClass) * 0.2f + 0.5f;
    const auto frames = static_cast<uint32_t>(action.size());
    const uint32_t t = tal::platform::TimeGetTime() % kWarpNpcCycleMs;
    // More frames than milliseconds in the cycle: one frame a millisecond.
    const uint32_t step = std::max<uint32_t>(1, kWarpNpcCycleMs / frames);
    // With 8 frames a step is 500 ms, so t = 1750 shows frame 3. With 3 frames a step is 1333 ms
    // and t = 3999 would give frame 3, which the minimum brings back to the last one, 2.
    const int frame = t == 0 ? 0 : static_cast<int>(std::min(t / step, frames - 1));
    const CSprImage* image = WarpNpcPicture(action, frame, *sprite);
    if (!image) return;
    // The offset below uses the height of frame 0 rather than the current frame's, so the figure
    // does not jump while it is animated.
    const CSprImage* standing = WarpNpcPicture(action, 0, *sprite);

    // Half the width, as the figure extends by w to both sides of x, while h is the full height.
    const int w = static_cast<int>(static_cast<float>(image->ScreenWidth()) * s * 0.5f);
    const int h = static_cast<int>(static_cast<float>(image->ScreenHeight()) * s);
    const float standingHeight = standing ? static_cast<float>(standing->ScreenHeight()) : 0.0f;
    // Lowered just enough to keep a figure on a map near the top on screen.
    int o = static_cast<int>(static_cast<float>(y) - (standingHeight * s + 23.0f));
    // Only a negative offset is kept, and subtracting it moves the figure down. At y = 50, with a
    // standing height of 100 and a scale of 0.5, it is 50 - 73 = -23, so the feet are at 73 and
    // the top of frame 0 is at 23. Lower on the screen the feet stay at y.
    if (o > 0) o = 0;
    const int left = x - w, right = x + w, top = y - h - o, bottom = y - o;
    WarpNpcQuad(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                static_cast<float>(bottom), *sprite, *image);
    // Written only when a figure was queued. Draw sets it to zeros beforehand, so an empty
    // rectangle means there is no figure.
    OverlayRect = {left, top, right, bottom};
}

void UITaMapWnd::DrawMapLabel(const RoutePoint& point, bool skipHovered) {
    // The hovered map is recognised by its rectangle, not its name. It already has the frame and
    // title of DrawHoverInfo.
    if (skipHovered && HoverMap && HoverMap->MapRect == std::array<int, 4>{point.Left, point.Top, point.Right, point.Bottom})
        return;
    const int w = static_cast<int>(point.Width), h = static_cast<int>(point.Height);
    DrawRoundBoxFrame(point.Left, point.Top, w, h, kLabelFrameColour);
    DrawScreenBox(point.Left, point.Top, w, h, kLabelShade);
    const std::string name = GetGameState().GetMapInfoByName(point.Name);
    if (!name.empty())
        DrawTextOutlined(point.Left + 2, point.Top + 5, name.c_str(), 0, kLabelTextColour, 0, 0, 12, true, false);
}

// Expects Update to have run in the same frame, since Source, Destinations and Progress come from
// there. Arrows are queued first, then the figure, then the labels, so that the labels are not
// covered by arrows.
void CVardaMoveMapServiceInfo::Draw(UITaMapWnd* window) {
    if (!window) return;
    window->OverlayRect = {0, 0, 0, 0};
    if (Destinations.empty()) return;
    CTexMgr& textures = CTexMgr::GetInstance();
    std::map<std::string, const RoutePoint*> labels;
    for (const RoutePoint& d : Destinations) {
        // The first entry for a name is kept, so a destination listed twice gets one label. The
        // pointers refer into Destinations, which must not change before the labels are drawn.
        labels.emplace(d.Name, &d);
        UITaMapWnd::OverlayPoint start{Source.CenterX, Source.CenterY}, end{d.CenterX, d.CenterY};
        if (d.Name == kWarpHarbourMap) {
            start = {static_cast<float>(Source.Right), Source.CenterY};
            // For a harbour with a left edge of 200 and a width of 50, the arrow lands at x = 240
            // on the top edge.
            end = {static_cast<float>(d.Left) + 0.8f * d.Width, static_cast<float>(d.Top)};
        }
        window->DrawWarpArrow(start, end, Source, d, kWarpBodyWidth, textures.GetTexture(kWarpBodyTexture, 1, 1),
                              kWarpHeadSize, textures.GetTexture(kWarpHeadTexture, 0, 1), Progress, kWarpColour);
    }
    window->DrawWarpNpc(Source.Right, Source.Top);
    for (const auto& [name, point] : labels) window->DrawMapLabel(*point, true);
}
