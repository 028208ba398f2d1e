/*
 * Draws one race choice: the button picture, a title, a description in lines and a character put
 * together from a body and a head sprite. Title, text and character are drawn in either state; the
 * selected flag switches the picture, the action and whether the frames advance. A click changes
 * nothing here but reports to the character-creation window, and the flag follows when a select
 * message reaches SendMsg. While Available is false, SendMsg ignores messages and OnDraw stops
 * after the base button.
 */
#include "ui/controls/UIDescriptRace.h"

#include "3dlib/CDCBitmap.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CImfRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/MsgStr.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIWindowMgr.h"

#include <string>
#include <vector>

namespace {

constexpr int kSecondRaceJob = 4218;
constexpr int kHeadNumber = 1;
constexpr int kDescriptionBytes = 40;
constexpr int kPreviewX = 60;
constexpr int kPreviewY = 140;

template <class T>
T* Fetch(const std::string& name) {
    // Gives null for an empty name or a resource of another type, so the callers test each pointer
    // before use.
    return name.empty() ? nullptr : dynamic_cast<T*>(CResMgr::GetInstance().Get(name.c_str()));
}

}  // namespace

UIDescriptRace::UIDescriptRace(int whichRace)
    : race(whichRace), frameTime(tal::platform::TimeGetTime()), selected(whichRace == 0 ? 1 : 0) {}

bool UIDescriptRace::Available() const { return race != 1 || GetGameState().m_secondRaceEnabled != 0; }

// Goes through SendMsg so that the first picture matches the starting state.
void UIDescriptRace::OnCreate(int, int) { SendMsg(this, kMsgSelect, selected); }

int UIDescriptRace::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg != kMsgSelect || !Available()) return 0;
    selected = a != 0 ? 1 : 0;
    const std::string folder = std::string(kUiFolder) + "make_character_ver2\\";
    const char* face = race == 0 ? (selected ? "img_human_on.bmp" : "img_human_off.bmp")
                                 : (selected ? "img_felyn_on.bmp" : "img_felyn_off.bmp");
    SetBitmapName(folder + face, 0);
    Invalidate();
    return 0;
}

void UIDescriptRace::OnLBtnDown(int, int) {
    if (UIWindow* window = UIWindowMgr::GetInstance().GetWindow(kMakeCharWindowId))
        window->SendMsg(this, kMsgPicked, kPickedArg);
}

void UIDescriptRace::OnDraw() {
    UIBitmapButton::OnDraw();
    if (!Available()) return;
    const std::string title = MsgStr(race == 0 ? 3016 : 3018);
    // This copy lies one pixel right of and below the white one, so it must be drawn first to show
    // as its shadow.
    TextOut(50, 23, title.c_str(), 0, 0, 12, 0x99634C, true, false);
    TextOut(49, 22, title.c_str(), 0, 0, 12, 0xFFFFFF, true, false);
    std::vector<std::string> lines;
    tal::SplitTextToLines(MsgStr(race == 0 ? 3020 : 3021).c_str(), lines, kDescriptionBytes);
    // Rows start at 22 and lie 20 pixels apart: 22, 42, 62.
    for (size_t i = 0; i < lines.size(); ++i)
        TextOut(112, 22 + 20 * static_cast<int>(i), lines[i].c_str(), 0, 0, 12, 0x000000, false, false);
    DrawPreview();
}

void UIDescriptRace::DrawPreview() {
    if (!canvas) return;
    CGameState& game = GetGameState();
    const int job = race == 0 ? 0 : kSecondRaceJob;
    const int sex = game.m_makeCharSex;
    int head = kHeadNumber;
    auto* bodyAct = Fetch<CActRes>(game.GetBodyActName(job, sex, 0, 0));
    auto* bodySpr = Fetch<CSprRes>(game.GetBodySprName(job, sex, 0, 0));
    auto* headAct = Fetch<CActRes>(game.GetHeadActName(job, sex, &head));
    auto* headSpr = Fetch<CSprRes>(game.GetHeadSprName(job, sex, &head));
    auto* imf = Fetch<CImfRes>(game.GetImfName(job, sex, 0));
    const int action = selected ? kSelectedAction : kIdleAction;
    // Only the selected preview moves, and by one frame per draw at most, however late the draw
    // comes.
    if (selected && bodyAct) {
        const uint32_t now = tal::platform::TimeGetTime();
        // The unsigned difference stays right when the tick count wraps: 0x10 - 0xFFFFFFF0 is 32.
        if (now - frameTime >= kFrameStepMs) {
            ++frameIndex;
            // The body's motion count sets the loop; the head uses the same index.
            if (frameIndex >= bodyAct->GetMotionCount(action)) frameIndex = 0;
            frameTime = now;
        }
    }
    const CActMotion* bodyMotion = bodyAct ? bodyAct->GetMotion(action, frameIndex) : nullptr;
    const CActMotion* headMotion = headAct ? headAct->GetMotion(action, frameIndex) : nullptr;
    const struct {
        const CSprRes* sprite;
        const CActMotion* motion;
    } layers[] = {{bodySpr, bodyMotion}, {headSpr, headMotion}};
    for (int layer = 0; layer < 2; ++layer) {
        // Past this test headMotion is known to be non-null in layer 1, which the attach-point
        // test relies on.
        if (!layers[layer].sprite || !layers[layer].motion) continue;
        int ox = 0, oy = 0;
        if (imf) imf->GetOffset(layer, action, frameIndex, ox, oy);
        // The head sits where the body's attach point says.
        if (layer == 1 && bodyMotion && !bodyMotion->attachPoints.empty() && !headMotion->attachPoints.empty() &&
            bodyMotion->attachPoints[0].attribute == headMotion->attachPoints[0].attribute) {
            // With the body point at (2, -60) and the head point at (0, -10), the head moves by
            // (2, -50), so the two points meet.
            ox += bodyMotion->attachPoints[0].x - headMotion->attachPoints[0].x;
            oy += bodyMotion->attachPoints[0].y - headMotion->attachPoints[0].y;
        }
        canvas->DrawMotionTextured(0, 0, width, height, layers[layer].sprite, layers[layer].motion, kPreviewX + ox,
                                   kPreviewY + oy, 1.0f, nullptr);
    }
}
