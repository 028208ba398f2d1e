// How the skill window paints itself: the frame and the points line, the
// list rows or the tree grid, and the player's own figure, which alone is
// repainted on the frames between two full draws of the tree view.
#include "ui/windows/progress_events_options/skill/UINewSkillListWnd.h"

#include "3dlib/CDCBitmap.h"
#include "actor/LayerResources.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "gamestate/GameStateHost.h"
#include "network/PlayClock.h"
#include "resource/CBitmapRes.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "ui/controls/UITab.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <cstdio>

namespace new_skill_list_draw {

// Colours are GDI values laid out as 0x00BBGGRR, so the low byte is red. 0xFF0000 is therefore
// blue, the plain 255 passed to some text calls below is red, and 0x7F3CFF means red 255, green
// 60, blue 127.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFrameGrey = 0xC3C3C3;
constexpr uint32_t kGreyText = 0x787878;
constexpr uint32_t kLevelGrey = 0x666666;
constexpr uint32_t kRaisedLevel = 0x7F3CFF;
constexpr uint32_t kPlannedRed = 0x0000FF;  // red, as a GDI colour
constexpr uint32_t kListRaised = 0xFF0000;
constexpr uint32_t kNeededFill = 0xCCC0FF;
constexpr uint32_t kNeededFrame = 0xC1B6FF;
constexpr uint32_t kRaisableFill = 0xF0C4AF;
// These looks are the first argument of DrawBitmapFrame. A learned skill that is neither needed
// nor raisable has no look of its own and goes through plain DrawBitmap; the list view passes 0
// directly for unlearned rows.
constexpr int kUnlearnedLook = 0;
constexpr int kNeededLook = 1;
constexpr int kRaisableLook = 3;
constexpr int kFigureAction = 23;
constexpr int kFigureMs = 300;
constexpr int kServiceNv = 12;
// Matches the literal 48 given to DrawTextCentered in DrawTreeGrid. Change both together, or names
// are cut to one width and centred in another.
constexpr int kNameWidth = 48;
const char* const kFallbackIcon = "am_berserkpitcher";

// One layer of the player's figure, borrowed from the resource manager.
struct FigureLayer {
    CActRes* act;
    CSprRes* sprite;
    const void* palette;  // null: the sprite's own
};

// Yields null for an empty name, a resource that did not load, or one of another type, since
// dynamic_cast turns both of the latter into null. The figure code relies on that null to skip a
// layer.
template <class T>
T* Fetch(const std::string& name) {
    return name.empty() ? nullptr : dynamic_cast<T*>(CResMgr::GetInstance().GetByName(name));
}

CBitmapRes* Ui(const char* name) { return tal::ui::GetUiBitmap(std::string(TAL_UI_FOLDER) + name); }

// Tries the skill's own icon first, then one fixed substitute. The result can still be null when
// the substitute is absent too, so callers test it before drawing.
CBitmapRes* SkillIcon(const CSkillInfo& skill) {
    std::string path;
    CGameState::MakeItemBmpPath(skill.GetIdName(), path);
    if (CBitmapRes* icon = tal::ui::GetUiBitmap(path)) return icon;
    CGameState::MakeItemBmpPath(kFallbackIcon, path);
    return tal::ui::GetUiBitmap(path);
}

std::string ShownName(const CSkillInfo& skill) { return skill.m_name.empty() ? skill.GetName() : skill.m_name; }

// Both conditions count: a skill that has a level but is not listed is still painted as unlearned.
bool Learned(const CSkillInfo& skill) { return skill.m_listed != 0 && skill.m_level != 0; }

}  // namespace new_skill_list_draw

using namespace new_skill_list_draw;

// The list view is repainted in full on each call, the tree view only while redrawAll is set. A
// change to levels, plan, scroll or hover therefore stays invisible in the tree until something
// sets that flag. In a full draw DrawFrame has to come first because it clears the whole window.
void UINewSkillListWnd::OnDraw() {
    if (TreeView() && !redrawAll) {
        // Wipes the previous pose with the same white DrawFrame uses for the skill area. The rest
        // of the canvas keeps its pixels from the last full draw, so a pose reaching outside this
        // 45 x 60 box would leave traces.
        FillBox(SkillAreaLeft() + 10, 302, 45, 60, kWhite);
        DrawFigure();
        return;
    }
    DrawFrame();
    if (TreeView()) {
        DrawPointsLine();
        DrawTreeGrid();
        DrawFigure();
    } else {
        const std::string points = tal::FormatMessageText(MsgStr(284), {plan.remainingPoints}, 127);
        TextOut(30, height - 23, points.c_str(), 0, 0, 12, 0, false, false);
        DrawListRows();
    }
    redrawAll = false;
}

void UINewSkillListWnd::DrawFrame() {
    ClearToColorKey();
    const int left = SkillAreaLeft();
    FillBox(left, kTopMargin, width - left, height - kTopMargin - kBottomMargin, kWhite);
    DrawRoundBoxFrame(left, kTopMargin, width - left, height - kTopMargin - kBottomMargin, kFrameGrey);
    DrawRoundBoxFrame(0, 0, width, height, kFrameGrey);
    // Paints one horizontal bar from two end caps and a middle piece repeated every 5 pixels. The
    // last repeat may run past the right cap's left edge, so that cap is drawn last to cover it. A
    // missing cap counts as width 0 and the middle then reaches the window's edge.
    const auto bar = [this](int by, const char* leftName, const char* midName, const char* rightName) {
        CBitmapRes* l = Ui(leftName);
        CBitmapRes* m = Ui(midName);
        CBitmapRes* r = Ui(rightName);
        const int start = l ? l->width : 0, end = width - (r ? r->width : 0);
        if (l) DrawBitmap(0, by, l, false);
        if (m)
            for (int bx = start; bx < end; bx += 5) DrawBitmap(bx, by, m, false);
        if (r) DrawBitmap(end, by, r, false);
    };
    bar(0, "skill_upbar_left.bmp", "skill_upbar_mid.bmp", "skill_upbar_right.bmp");
    CBitmapRes* bottom = Ui("skill_botbar_mid.bmp");
    // The bottom bar is placed by the middle piece's height so that it ends on the window's lower
    // edge; without that bitmap the bottom margin stands in.
    bar(height - (bottom ? bottom->height : kBottomMargin), "skill_botbar_left.bmp", "skill_botbar_mid.bmp",
        "skill_botbar_right.bmp");
    const std::string title = MsgStr(283);
    // Black goes down first and white one pixel right and below, so the white text lies on top
    // with a dark edge at its upper left.
    TextOut(40, 5, title.c_str(), 0, 0, 12, 0, false, false);
    TextOut(41, 6, title.c_str(), 0, 0, 12, kWhite, false, false);
}

void UINewSkillListWnd::DrawPointsLine() {
    char text[160];
    const std::string label = MsgStr(2343);
    // Points spent in the plan but not yet sent. With 10 points and 7 remaining the line reads
    // "7(3) / 10"; with nothing planned it shows just the 10. The label is capped at 64 bytes so
    // the text fits its buffer.
    const int planned = plan.playerPoints - plan.remainingPoints;
    if (planned > 0)
        std::snprintf(text, sizeof text, "%.64s^0000ff%d^000000(^ff0000%d^000000) / %d", label.c_str(),
                      plan.remainingPoints, planned, plan.playerPoints);
    else
        std::snprintf(text, sizeof text, "%.64s%d", label.c_str(), plan.playerPoints);
    uint32_t colour = 0;
    DrawColorCodeTextShadow(80, height - 23, text, 0, colour, 0, 12, false);
}

void UINewSkillListWnd::DrawListRows() {
    CGameState& state = GetGameState();
    const CPlayerSkillBundle& bundle = state.m_skillLists.playerSkills;
    const bool nv = tal::GetGameStateHost().GetServiceType() == kServiceNv;
    const std::vector<const CSkillInfo*> shown = TabSkills(currentTab);
    char text[64];
    // Stops at the window's row count or the end of the list, whichever comes first, so a short
    // tab leaves the lower rows white.
    for (int r = 0; r < rows && scroll + r < static_cast<int>(shown.size()); ++r) {
        const int index = scroll + r;
        const CSkillInfo& skill = *shown[static_cast<size_t>(index)];
        const int rowY = 32 * r;
        const bool learned = Learned(skill);
        const uint32_t ink = learned ? 0 : kGreyText;
        if (index == hoveredIndex) {
            const int column = !learned ? 10 : skill.m_spCost != 0 ? 6 : 14;
            FillBox(104, rowY + 32, 164, 28, GetColorChipGdi(column, 2));
        }
        if (CBitmapRes* icon = SkillIcon(skill)) {
            if (learned)
                DrawBitmap(44, rowY + 34, icon, true);
            else
                DrawBitmapFrame(0, 44, rowY + 34, icon, true, true);
        }
        TextOut(112, rowY + 35, ShownName(skill).c_str(), 0, 0, 12, ink, false, false);
        if (!learned) continue;
        const int line = rowY + 47;
        const bool levelUse = IsLevelUseSkill(skill.m_id);
        // Starts from the shown level and is replaced by the live level if the tab's live list has
        // the skill. A working copy at 5 over a live 3 is drawn in the raised colour; a skill
        // missing from the live list compares equal and keeps the normal ink.
        int held = skill.m_level;
        for (const CSkillInfo& live : bundle.GetTabSkills(JobTabOf(currentTab)))
            if (live.m_id == skill.m_id) held = live.m_level;
        const uint32_t levelInk = skill.m_level > held ? kListRaised : ink;
        // The text moves left while a plan is pending, from 124 to 113 here and from 149 to 137
        // for the use level below. Both shifts depend on planChanged and belong together.
        TextOut(planChanged || !levelUse ? 113 : 124, line, nv ? "Nv :" : "Lv :", 0, 0, 12, ink, false, false);
        // The stored use level is forced into 1 to the skill's level: at level 5 a stored 0 shows
        // as 1 and a stored 8 as 5. The inner max keeps the upper bound from falling below the
        // lower one, which std::clamp requires.
        const int use = std::clamp(state.GetSkillValue(skill.m_id), 1, std::max(skill.m_level, 1));
        if (levelUse) {
            const int ux = planChanged ? 137 : 149;
            std::snprintf(text, sizeof text, "%2d", use);
            TextOut(ux, line, text, 0, 0, 12, use != skill.m_level ? 255 : ink, false, false);
            const int slashX = ux + GetTextWidth(text, 0, 0, 12, false, false) + 7;
            TextOut(slashX, line, "/ ", 0, 0, 12, ink, false, false);
            std::snprintf(text, sizeof text, "%2d", skill.m_level);
            TextOut(slashX + GetTextWidth("/ ", 0, 0, 12, false, false), line, text, 0, 0, 12, levelInk, false,
                    false);
        } else {
            std::snprintf(text, sizeof text, "%d", skill.m_level);
            TextOut(137, line, text, 0, 0, 12, levelInk, false, false);
        }
        // Type 0 skills get a fixed message in place of an SP cost, and the row ends here.
        if (skill.m_type == 0) {
            TextOut(212, line, MsgStr(286).c_str(), 0, 0, 12, ink, false, false);
            continue;
        }
        // The cost normally follows the shown level, planned raises included. A level-use skill
        // already held goes by the chosen level instead: with 5 held, a choice of 3 gives the cost
        // at level 3, while 0 or 8 falls back to m_spCost.
        int sp = skill.GetLevelUseSpAmount(skill.m_level);
        if (levelUse && held != 0) {
            const int chosen = state.GetSkillValue(skill.m_id);
            sp = chosen != 0 && chosen <= held ? skill.GetLevelUseSpAmount(chosen) : skill.m_spCost;
        }
        std::snprintf(text, sizeof text, CGameState::IsId2039Or2464(skill.m_id) ? "Sp : %d%%" : "Sp : %d", sp);
        TextOut(212, line, text, 0, 0, 12, ink, false, false);
    }
}

void UINewSkillListWnd::DrawTreeGrid() {
    CGameState& state = GetGameState();
    CPlayerSkillBundle& bundle = state.m_skillLists.playerSkills;
    CBitmapRes* empty = Ui("no_skill.bmp");
    CBitmapRes* itemMark = Ui("item_skill.bmp");
    for (int cell = 0; cell < kCells; ++cell) {
        // Cells are 68 pixels wide and 56 high. Empty cells are painted for the whole grid first,
        // so that the skills drawn afterwards cover them.
        const int ox = 68 * (cell % kTreeColumns) + 72, oy = 56 * (cell / kTreeColumns);
        if (empty) DrawBitmap(ox + 4, oy + 44, empty, true);
    }
    const bool lastTab = IsLastTab(currentTab);
    char text[32];
    for (const CSkillInfo* shown : TabSkills(currentTab)) {
        const CSkillInfo& skill = *shown;
        // Scrolling moves by whole tree rows. At scroll 1, position 16 becomes cell 9, which is
        // column 2 of row 1 and gives ox 208 and oy 56. Positions scrolled off either end are
        // skipped below.
        const int cell = skill.m_treePosition - scroll * kTreeColumns;
        if (skill.m_treePosition < 0 || cell < 0 || cell >= kCells) continue;
        const int ox = 68 * (cell % kTreeColumns) + 72, oy = 56 * (cell / kTreeColumns);
        const bool needed = !lastTab && plan.Needs(skill.m_id);
        // Depends on the points still free, so spending the last one in the plan removes this mark
        // from all skills at the next full draw.
        const bool raisable = plan.remainingPoints > 0 && skill.m_listed && skill.m_upgradable;
        // The shown entry may be a working copy holding planned levels, so the live skill is
        // looked up separately for comparison. If there is none, the shown entry's own levels are
        // used.
        const CSkillInfo* live = bundle.FindSkill(skill.m_id);
        const int learnedLevel = live ? live->m_learnedLevel : skill.m_learnedLevel;
        const int liveLevel = live ? live->m_level : skill.m_level;
        const int plannedLevel = plan.PlannedLevel(skill.m_id);
        // Needed wins over raisable, and the icon below follows the same order so that box and
        // icon agree. The fill also wipes the cell before the icon is drawn on it.
        if (needed) {
            FillBox(ox + 3, oy + 43, 26, 26, kNeededFill);
            DrawRoundBoxFrame(ox + 2, oy + 42, 28, 28, kNeededFrame);
        } else if (raisable) {
            FillBox(ox + 3, oy + 43, 26, 26, kRaisableFill);
            DrawRoundBoxFrame(ox + 2, oy + 42, 28, 28, kRaisableFill);
        } else {
            FillBox(ox + 3, oy + 43, 26, 26, kWhite);
        }
        const bool learned = Learned(skill) || plannedLevel > 0;
        if (CBitmapRes* icon = SkillIcon(skill)) {
            // The icon's looks: needed by the plan, raisable, learned, unlearned.
            if (needed)
                DrawBitmapFrame(kNeededLook, ox + 4, oy + 44, icon, true, true);
            else if (raisable)
                DrawBitmapFrame(kRaisableLook, ox + 4, oy + 44, icon, true, true);
            else if (learned)
                DrawBitmap(ox + 4, oy + 44, icon, true);
            else
                DrawBitmapFrame(kUnlearnedLook, ox + 4, oy + 44, icon, true, true);
        }
        if (needed && plan.NeededLevel(skill.m_id) > 0) {
            std::snprintf(text, sizeof text, "%d", plan.NeededLevel(skill.m_id));
            DrawTextOutlined(ox + 30, oy + 58, text, 0, kWhite, 0, 0, 11, false, false);
        }
        // Counts from the learned level, not the live one, which can be higher: learned 3 and
        // planned 5 gives "+2" even if the live level is 4.
        if (plannedLevel - learnedLevel > 0) {
            std::snprintf(text, sizeof text, "+%d", plannedLevel - learnedLevel);
            TextOut(ox + 30, oy + 44, text, 0, 0, 12, 255, false, false);
        }
        const int outsideLevel = bundle.FindOutsideSkill(skill.m_id) ? bundle.FindOutsideSkill(skill.m_id)->m_level : 0;
        // The highest of the planned, live and outside levels: planned 5, live 3 and outside 7
        // shows 7. The check for a level above 0 below also keeps the clamp's range valid.
        const int shownLevel = std::max({plannedLevel, liveLevel, outsideLevel});
        const uint32_t grey = learned ? kLevelGrey : kGreyText;
        const uint32_t levelInk = skill.m_level > liveLevel || plannedLevel > liveLevel ? kRaisedLevel : grey;
        if (IsLevelUseSkill(skill.m_id) && shownLevel > 0) {
            const int use = std::clamp(state.GetSkillValue(skill.m_id), 1, shownLevel);
            std::snprintf(text, sizeof text, "%d / %d", use, shownLevel);
            DrawTextOutlinedCentered(ox + 4, oy + 70, text, 24, 0, use != shownLevel ? kRaisedLevel : levelInk, kWhite,
                                     0, 11, false);
        } else {
            std::snprintf(text, sizeof text, "%d", shownLevel);
            DrawTextOutlinedCentered(ox + 4, oy + 70, text, 24, 0, levelInk, kWhite, 0, 11, false);
        }
        const std::string name = TreeName(skill);
        // The icon is centred at ox + 16, so a 48 wide name box has to begin 12 pixels left of the
        // icon's edge.
        DrawTextCentered(ox + 4 - 12, oy + 30, name.c_str(), 48, 0, 11, grey, false);
        // Marks skills whose live level exceeds the learned one. It is drawn last so that it stays
        // on top of the icon.
        if (itemMark && live && live->m_level > live->m_learnedLevel) DrawBitmap(ox + 8, oy + 58, itemMark, true);
    }
}

std::string UINewSkillListWnd::WholeName(const CSkillInfo& skill) { return ShownName(skill); }

std::string UINewSkillListWnd::TreeName(const CSkillInfo& skill) {
    return EllipsizeText(ShownName(skill).c_str(), kNameWidth, 0, 11, 0);
}

// Builds the figure from a body and a head layer, each with its own act, sprite and optional
// palette. Looks are read afresh on each call, so a change of job, costume or hair shows at the
// next repaint. A layer whose act or sprite is missing is left out.
void UINewSkillListWnd::DrawFigure() {
    CGameState& state = GetGameState();
    const PlayerValues& player = GetPlayerValues();
    const int job = state.GetDisplayJob(), sex = state.GetSex();
    const int costume = player.costumeId, mount = player.mountVariant;
    const OwnLooks& looks = state.m_looks.own;
    // A local copy, because the head name calls receive its address. Anything they write reaches
    // the palette name below but not the stored looks, so the palette lookup has to stay after
    // them.
    int hair = looks.hairStyle;
    FigureLayer body{Fetch<CActRes>(state.GetBodyActName(job, sex, costume, mount)),
                     Fetch<CSprRes>(state.GetBodySprName(job, sex, costume, mount)), nullptr};
    FigureLayer head{Fetch<CActRes>(state.GetHeadActName(job, sex, &hair)),
                     Fetch<CSprRes>(state.GetHeadSprName(job, sex, &hair)), nullptr};
    if (looks.bodyPalette != 0)
        body.palette = tal::LayerNamedPalette(state.GetBodyPalName(job, sex, looks.bodyPalette, costume, mount));
    if (looks.hairPalette != 0)
        head.palette = tal::LayerNamedPalette(state.GetHeadPalName(hair, job, sex, looks.hairPalette));

    const uint32_t now = tal::PlayClockNow();
    // Zero means the animation has not started; the first draw sets its time origin.
    if (figureStart == 0) figureStart = now;
    const auto motionOf = [&](const FigureLayer& layer) -> const CActMotion* {
        if (!layer.act || !layer.sprite) return nullptr;
        const auto count = static_cast<uint32_t>(layer.act->GetMotionCount(kFigureAction));
        // Each motion stays for 300 ms times the motion count. With a count of 3, 1000 ms gives
        // index 1, and at 2700 ms the index would be 3, so the cycle restarts. The body is
        // evaluated first, so when it restarts the head already reads the new origin.
        uint32_t index = (now - figureStart) / kFigureMs / count;
        if (index > 2) {
            figureStart = now;
            index = 0;
        }
        return layer.act->GetMotion(kFigureAction, static_cast<int>(index));
    };
    const CActMotion* bodyMotion = motionOf(body);
    const CActMotion* headMotion = motionOf(head);

    int dx = 0, dy = 0;
    // For these jobs a Lua function supplies an offset that moves body and head alike. If the call
    // fails, both values are reset so that no partial result is used.
    if (CGameState::IsJob4217To4221(job) && !CallLuaFunction(state.GetLuaMgr(), "OffsetItemPos_GetOffsetForFelyn",
                                                             "ddd>dd", 0, sex, kFigureAction, &dx, &dy))
        dx = dy = 0;
    // Draws only the motion's first clip. It reads dx and dy by reference, so it uses their values
    // at the time of the call. The sprite needs no check of its own, as motionOf returns a motion
    // only when the layer has one.
    const auto copy = [&](const FigureLayer& layer, const CActMotion* motion) {
        const CActClip* clip = motion ? motion->GetClip(0) : nullptr;
        if (!canvas || !clip || clip->spriteIndex == -1) return;
        const void* palette = layer.palette ? layer.palette : layer.sprite->palette;
        canvas->CopySpritePart(clip->x + dx + 48, clip->y + dy + height - 25,
                               layer.sprite->GetImage(clip->spriteType, clip->spriteIndex), *clip, palette);
    };
    copy(body, bodyMotion);
    // The head hangs on the body by their anchors.
    if (tal::LayerAnchorsMatch(bodyMotion, headMotion)) {
        // Must come after the body is drawn, since it changes the shared offset for the head
        // alone. A body anchor at x 3 and a head anchor at x -1 move the head 4 pixels right,
        // which brings the two anchors together.
        dx += bodyMotion->attachPoints[0].x - headMotion->attachPoints[0].x;
        dy += bodyMotion->attachPoints[0].y - headMotion->attachPoints[0].y;
    }
    copy(head, headMotion);
}
