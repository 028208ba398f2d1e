// The windows kept over an actor (chat balloon, titles, cast bar, gauge,

#include "actor/ActorHelpers.h"
// guild emblem) and its queue of delayed hit messages.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/MsgStr.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

// A balloon with balloonTime 1000 stays until 5999 and goes at 6000.
constexpr uint32_t kBalloonMs = 5000;
// Red is the low byte in both colours.
constexpr uint32_t kTextYellow = 0x00FFFF;
constexpr uint32_t kLightRed = 0xC8C8FF;

int ScreenWidth() { return g_renderer ? g_renderer->width : 640; }
int ScreenHeight() { return g_renderer ? g_renderer->height : 480; }

// The height of a head above the feet, fixed at its first use.
float HeadHeight() {
    // The division is on integers: 480 lines give 81, 768 give 129. A later change of screen size
    // does not alter the value.
    static const float height = static_cast<float>(ScreenHeight() * 81 / 480);
    return height;
}

// The name the chat line shows for an id: the game mode's name before any
// '#', else the name card's, else message text 1604.
std::string ReportName(tal::WorldHost* mode, uint32_t id) {
    std::string name = mode ? mode->GetActorName(id) : std::string();
    // Without a '#' find returns npos and the whole name stays; a name that starts with '#'
    // becomes empty and falls through to the name card.
    name = name.substr(0, name.find('#'));
    if (name.empty() && mode) name = mode->GetActorNameCard(id).name;
    if (name.empty()) name = MsgStr(1604);
    return name;
}

bool HidesGauge(uint32_t optionBits) { return (optionBits & (0x2u | 0x4u | 0x40u)) != 0; }

}  // namespace

// Works from h, the head's screen line: screenY less the head height at the actor's scale. The
// balloon and the cast bar also end here when their time is up, so this has to run for an actor
// that stands still too.
void CGameActor::MoveOverheadWindows() {
    CGameActor& a = *this;
    const uint32_t now = ActorNow();
    const float h = static_cast<float>(a.screenY) - a.screenScale * HeadHeight();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (a.balloonWnd) {
        if (tal::TicksSince(now, a.balloonTime + kBalloonMs) < 0) {
            // Lets the balloon pass the screen edge by at most 3 pixels: on a 640 wide screen a
            // 100 wide balloon centred on 630 wants x 580 and gets 543.
            const int x = std::min(ScreenWidth() - a.balloonWnd->width + 3, std::max(-3, a.screenX - a.balloonW / 2));
            const int y = std::min(ScreenHeight() - a.balloonWnd->height + 3,
                                   std::max(-3, static_cast<int>(h) - a.balloonH));
            a.balloonWnd->Move(x, y);
        } else {
            windows.RemoveWindow(a.balloonWnd);
            a.balloonWnd = nullptr;
        }
    }
    if (a.nameWnd1) a.nameWnd1->Move(a.screenX - 70, static_cast<int>(h) - 17);
    if (a.nameWnd2) a.nameWnd2->Move(a.screenX - 70, static_cast<int>(h) - 34);
    if (a.nameWnd3) a.nameWnd3->Move(a.screenX - 70, static_cast<int>(h) - 34);
    if (a.castBarWnd) {
        // Strictly past the end: at castEndTime itself the bar is still drawn, and full.
        if (tal::TicksSince(now, a.castEndTime) > 0) {
            a.SendMsg(&a, 83);
            if (a.state == CGameActor::kFaceTarget) a.SetState(CGameActor::kStand, 1);
        } else {
            a.castBarWnd->Move(a.screenX - 30, static_cast<int>(h));
            // A cast from 1000 to 3000 shows 1500 of 2000 at 2500. The floor of 1 keeps the total
            // above zero when start and end coincide.
            const uint32_t total = std::max<uint32_t>(a.castEndTime - a.castStartTime, 1);
            a.castBarWnd->SetProgress(std::min(now - a.castStartTime, total), total);
        }
    }
}

// Needs gaugeWnd to be set. gaugeSpot remembers what the last placement was computed from, and the
// gauge is moved and repainted only when one of those values differs.
void CGameActor::PlaceGauge() {
    CGameActor& a = *this;
    UIPcGage* gauge = a.gaugeWnd;
    CGameActor::GaugeSpot& spot = a.gaugeSpot;
    const bool actorHides = !g_showActorGauges || HidesGauge(a.optionBits);
    const int screenHeight = ScreenHeight();
    // The gauge is as this actor left it, and what it was placed from is
    // unchanged: the window is not touched (a dead actor's value is checked).
    if (spot.window == gauge && spot.outsideChanges == UIPcGage::OutsideChanges() && spot.actorHides == actorHides &&
        a.state != CGameActor::kDead &&
        (spot.hidden || (a.screenX == spot.screenX && a.screenY == spot.screenY && a.screenScale == spot.screenScale &&
                         screenHeight == spot.screenHeight)))
        return;
    gauge->Keep();
    spot.window = gauge;
    spot.actorHides = actorHides;
    if (actorHides || !gauge->Enabled() || gauge->mode == 2) {
        gauge->KeeperShow(0);
        spot.hidden = true;
        // Read after the calls above, so that a change they may count themselves is not taken for
        // an outside one next time.
        spot.outsideChanges = UIPcGage::OutsideChanges();
        return;
    }
    spot.hidden = false;
    // The maximum is kept, and the test for zero avoids setting the value again on each call.
    if (a.state == CGameActor::kDead && gauge->cur1 != 0) gauge->SetValue(0, gauge->max1);
    // A new value repaints the gauge by itself; only a move needs it here.
    if (!(gauge->shown == 1 && gauge->x == spot.x && gauge->y == spot.y && a.screenX == spot.screenX &&
          a.screenY == spot.screenY && a.screenScale == spot.screenScale && screenHeight == spot.screenHeight &&
          gauge->width == spot.gaugeWidth)) {
        gauge->KeeperShow(1);
        gauge->KeeperMove(a.screenX - gauge->width / 2,
                          a.screenY + static_cast<int>(a.screenScale * static_cast<float>(tal::ScaleToScreenHeight(12))));
        gauge->Invalidate();
        spot.screenX = a.screenX;
        spot.screenY = a.screenY;
        spot.screenScale = a.screenScale;
        spot.screenHeight = screenHeight;
        spot.gaugeWidth = gauge->width;
        // Read back from the gauge instead of repeating the values asked for, so that the test
        // above notices when something else has moved it.
        spot.x = gauge->x;
        spot.y = gauge->y;
    }
    spot.outsideChanges = UIPcGage::OutsideChanges();
}

// Reports and delivers the entries whose dueTime has come, in queue order; one that is not yet due
// does not hold back those behind it.
void CGameActor::SendDueMessages() {
    CGameActor& a = *this;
    const uint32_t now = ActorNow();
    tal::WorldHost* mode = tal::GetWorldHost();
    CGameState& game = GetGameState();
    const uint32_t self = game.m_identity.accountId;
    for (auto it = a.delayedMsgs.begin(); it != a.delayedMsgs.end();) {
        if (tal::TicksSince(now, it->dueTime) < 0) {
            ++it;
            continue;
        }
        // The handler gets the address of this copy, which is valid only during the SendMsg call
        // below.
        HitRecord record = *it;
        if (record.amount > 0) {
            const std::string target = ReportName(mode, record.targetGid);
            const std::string source = ReportName(mode, record.sourceGid);
            std::string line;
            uint32_t colour = 0;
            int kind = 0;
            // An actor with a player job has hits on the own character or a party member reported,
            // other actors the hits dealt by them. Where neither fits, kind stays 0 and no line is
            // printed, but the entry's message is still sent.
            if (CGameActor::IsPcJob(a.GetRenderJob())) {
                if (record.targetGid == self) {
                    line = tal::FormatMessageText(MsgStr(1605), {source, record.amount});
                    colour = kTextYellow;
                    kind = 15;
                } else if (game.IsPartyMember(record.targetGid, true)) {
                    line = tal::FormatMessageText(MsgStr(1606), {target, source, record.amount});
                    colour = kLightRed;
                    kind = 16;
                }
            } else if (record.sourceGid == self) {
                line = tal::FormatMessageText(MsgStr(1607), {target, record.amount});
                colour = kTextYellow;
                kind = 15;
            } else if (game.IsPartyMember(record.sourceGid, true)) {
                line = tal::FormatMessageText(MsgStr(1608), {source, target, record.amount});
                colour = kLightRed;
                kind = 16;
            }
            if (kind) UIWindowMgr::GetInstance().SendMsg(1, line, colour, kind, 0);
        }
        // The entry stays queued while its message is handled (the handler
        // counts what is left); the handler may queue further entries.
        a.SendMsg(&a, record.message, reinterpret_cast<intptr_t>(&record));
        // The iterator is used again after the handler ran, so delayedMsgs has to be a container
        // whose iterators survive insertion.
        it = a.delayedMsgs.erase(it);
    }
}

// -1 tells a missing gauge from an empty one, which gives 0.
int CGameActor::GetGaugeCurrent() const { return gaugeWnd ? gaugeWnd->cur1 : -1; }
int CGameActor::GetGaugeMax() const { return gaugeWnd ? gaugeWnd->max1 : -1; }

void CGameActor::ShowEmblemWnd() {
    if (!GetGameState().GetWorldMapFlag2()) return;
    switch (tal::GetGameStateHost().GetServiceType()) {
        case 0: case 3: case 4: case 8: case 9: return;
        default: break;
    }
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode) return;
    const int guild = GetEmblemId();
    mode->MakeEmblemWnd(this, guild, tal::GetGameStateHost().GetEmblemVersion(guild));
}

void CGameActor::RemoveEmblemWnd() {
    if (!GetGameState().GetWorldMapFlag2() || !emblemWnd) return;
    // The world mode lets go of the emblem window first, while emblemWnd still points to it; only
    // then is it removed and the pointer cleared.
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->UnregisterEmblemWnd(this);
    UIWindowMgr::GetInstance().RemoveWindow(emblemWnd);
    emblemWnd = nullptr;
}
