// The navigation window's target figure, location icon and info labels.
#include "3dlib/CDCBitmap.h"
#include "gamestate/CGameState.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/navigation/UINavigationV4Wnd.h"

namespace {

constexpr int kNaviFigurePeriod = 1500;
constexpr int kNaviFigureDrop = 10;
constexpr int kNaviFigureLabelSize = 12;

// Gives null when the resource, its first action or that action's motions are missing, so callers
// need a single check. The pointer leads into the resource's own data and must not outlive it.
const CActMotion* NaviFigureFirstMotion(const CActRes* act) {
    const CActAction* action = act ? act->GetAction(0) : nullptr;
    return action && !action->empty() ? &action->front() : nullptr;
}

// A motion without attach points counts as attached at 0, 0, which leaves the part unshifted.
std::pair<int, int> NaviFigureFirstAttach(const CActMotion* motion) {
    if (!motion || motion->attachPoints.empty()) return {0, 0};
    return {motion->attachPoints.front().x, motion->attachPoints.front().y};
}

}  // namespace

UINavigationV4Wnd::FigurePart UINavigationV4Wnd::LoadFigurePart(Layer, const std::string& actName,
                                                              const std::string& sprName,
                                                              const std::string& palName) {
    CResMgr& resources = CResMgr::GetInstance();
    FigurePart part;
    // A resource that is absent or of another type becomes null here. The part is returned all the
    // same, and the caller decides whether it can be drawn.
    part.act = dynamic_cast<CActRes*>(resources.GetByName(actName));
    part.sprite = dynamic_cast<CSprRes*>(resources.GetByName(sprName));
    if (!palName.empty())
        if (auto* palette = dynamic_cast<CPaletteRes*>(resources.GetByName(palName))) part.palette = palette->converted;
    return part;
}

// Shifts the layer's origin by the offsets measured on the body. The caller passes the same
// offsets for each layer so that they stay in register.
void UINavigationV4Wnd::DrawFigureLayer(const FigurePart& part, int lx, int ly, int bw, int bh, int ox, int oy) {
    if (canvas)
        canvas->DrawMotionTextured(lx, ly, bw, bh, part.sprite, NaviFigureFirstMotion(part.act), lx + ox, ly + oy, 1.0f,
                                   part.palette);
}

// Builds the figure from the first motion of each part, back to front: backdrop, robe, body, head,
// accessories. Job 0 uses the default sprite instead. Without a usable body nothing is drawn,
// since the placement and the attach point of the other parts depend on it.
void UINavigationV4Wnd::DrawTargetFigure(int bx, int by, int bw, int bh, CBitmapRes* icon) {
    const NaviTargetLooks* target = navi ? navi->CurrentTarget() : nullptr;
    if (!target || !canvas) return;
    if (target->job == 0) {
        DrawSpriteFrame(defaultSprite, defaultAct, bx, by, bw, bh, kNaviFigurePeriod, true, icon);
        return;
    }
    CGameState& state = GetGameState();
    const int job = target->job, sex = target->sex;
    const std::string bodyAct = state.GetBodyActName(job, sex, 0, 0);
    const std::string bodySpr = state.GetBodySprName(job, sex, 0, 0);
    if (bodyAct.empty() || bodySpr.empty()) return;
    // Palette 0 or below leaves the name empty, and LoadFigurePart then looks for no palette.
    const std::string bodyPal = target->bodyPalette > 0 ? state.GetBodyPalName(job, sex, target->bodyPalette, 0, 0)
                                                        : std::string();
    const FigurePart body = LoadFigurePart(Layer::Body, bodyAct, bodySpr, bodyPal);
    const CActMotion* bodyMotion = NaviFigureFirstMotion(body.act);
    if (!body.sprite || !bodyMotion) return;
    int ox = 0, oy = 0;
    float fitScale = 1.0f;
    if (!FitSpriteFrame(bodyMotion, body.sprite, bw, bh, ox, oy, fitScale)) return;
    // Applied before the backdrop is placed, so picture and figure move down together.
    oy += kNaviFigureDrop;

    // Centred on the figure's origin: with bx 147, ox 58 and a picture 116 wide, the left edge is
    // at 147 + 58 - 58 = 147.
    if (icon && !icon->pixels.empty())
        canvas->PutPixels(bx + ox - icon->width / 2, by + oy - icon->height / 2, icon->width, icon->height,
                          icon->pixels.data(), true);

    // A part without a sprite or first motion is left out and the rest of the figure is still
    // drawn.
    auto draw = [&](const FigurePart& part, int lx, int ly) {
        if (part.sprite && NaviFigureFirstMotion(part.act)) DrawFigureLayer(part, lx, ly, bw, bh, ox, oy);
    };
    // Head and accessories hang from the body's first attach point by their own.
    const std::pair<int, int> bodyAttach = NaviFigureFirstAttach(bodyMotion);
    // Moves a part until its attach point meets the body's. With the body's at 0, -50 and the
    // part's at 2, -30, the part shifts by -2, -20.
    auto drawAttached = [&](const FigurePart& part) {
        const auto [ax, ay] = NaviFigureFirstAttach(NaviFigureFirstMotion(part.act));
        draw(part, bx + bodyAttach.first - ax, by + bodyAttach.second - ay);
    };

    // Drawn before the body so that it lies behind it. It takes the body's origin directly,
    // without attach points, and 0 means no robe.
    if (target->robe != 0)
        draw(LoadFigurePart(Layer::Robe, state.GetRobeActName(job, sex, target->robe, 0),
                            state.GetRobeSprName(job, sex, target->robe, 0), {}),
             bx, by);
    draw(body, bx, by);
    // The name calls take the head by pointer and may change it, so they work on a local copy. The
    // palette and accessory names below use the value they leave, which is why these calls come
    // first.
    int head = target->head;
    const std::string headAct = state.GetHeadActName(job, sex, &head);
    const std::string headSpr = state.GetHeadSprName(job, sex, &head);
    const std::string headPal =
        target->headPalette > 0 ? state.GetHeadPalName(head, job, sex, target->headPalette) : std::string();
    drawAttached(LoadFigurePart(Layer::Head, headAct, headSpr, headPal));
    const std::pair<Layer, int32_t> accessories[] = {{Layer::TopAccessory, target->topAccessory},
                                                     {Layer::MidAccessory, target->midAccessory},
                                                     {Layer::BottomAccessory, target->bottomAccessory}};
    // Later accessories are painted over earlier ones. A view of 0 means that slot is empty.
    for (const auto& [layer, view] : accessories) {
        if (view == 0) continue;
        drawAttached(LoadFigurePart(layer, state.GetAccessoryActName(job, sex, head, view),
                                    state.GetAccessorySprName(job, sex, head, view), {}));
    }
}

// Returns false when there is no player cell to mark, and nothing is drawn then.
bool UINavigationV4Wnd::DrawLocationIcon(int mapX, int mapY, int scale) {
    int cx = 0, cy = 0;
    if (!navi || !navi->PlayerCell(cx, cy)) return false;
    int px = 0, py = 0;
    navi->CellToMapPixel(cx, cy, scale, px, py);
    // The cell's pixel falls 9 across and 17 down inside the icon. DrawGuideView has the same
    // offsets built into its own numbers.
    DrawBitmap(mapX + px - 9, mapY + py - 17,
               tal::ui::GetUiBitmap(TAL_UI_FOLDER "navigation_interface3\\ico_location.bmp"), true);
    return true;
}

// Paints the labels whose page key matches exactly. The shadow goes first, one pixel right and
// down, so the text covers all but its edge.
void UINavigationV4Wnd::DrawLabels(int pageKey) {
    if (!navi) return;
    for (const NaviLabel& label : navi->Labels()) {
        if (label.pageKey != pageKey) continue;
        TextOut(label.x + 1, label.y + 1, label.text.c_str(), 0, 0, kNaviFigureLabelSize, label.shadowColour, false, false);
        TextOut(label.x, label.y, label.text.c_str(), 0, 0, kNaviFigureLabelSize, label.textColour, false, false);
    }
}
