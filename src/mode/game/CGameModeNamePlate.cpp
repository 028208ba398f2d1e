// The name plate under the actor the pointer rests on: one balloon, made on
// first use, filled from the actor's name card when the server sent one and
// from the name it stood with otherwise.
#include "actor/CGameActor.h"
#include "app/CMouse.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/controls/UINameBalloonText.h"
#include "ui/controls/UIVerticalNameBalloonText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"

#include <string>

namespace {

// The pick entries that are no actor: items on the ground and skill units.
constexpr int32_t kNamePlateItemPick = 1;
constexpr int32_t kNamePlateUnitPick = 2;
// The plate hangs this far below the feet.
constexpr int kNamePlateGap = 4;

bool NamePlateUpright(int style) { return style == 2 || style == 3; }

bool SameNameCard(const CActorNameCard& a, const CActorNameCard& b) {
    return a.name == b.name && a.nameSuffix == b.nameSuffix && a.secondLine == b.secondLine && a.secondLineTag == b.secondLineTag &&
           a.title == b.title && a.topLine == b.topLine && a.groupIconId == b.groupIconId;
}

}  // namespace

void CGameMode::UpdateHoverNamePlate() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* live = FindLiveWindow(hoverNamePlateSerial_);
    CGameActor* actor = nullptr;
    if (world && !pointerOverWindow_) {
        const CMouse& mouse = GetMouse();
        const PickEntry* picked = GetActorPickRoot().FindAt(static_cast<float>(mouse.GetXPos()),
                                                            static_cast<float>(mouse.GetYPos()));
        if (picked && picked->flags[0] != kNamePlateItemPick && picked->flags[0] != kNamePlateUnitPick &&
            picked->gid != GetGameState().m_identity.accountId)
            actor = world->GetActorByAID(picked->gid);
    }
    std::string name;
    // Asking for the card is what requests it; until it comes whole the
    // plate shows the name the actor stood with.
    const CActorNameCard* card = nullptr;
    if (actor) {
        const CActorNameCard& asked = actorNameCards.GetCard(actor->gid);
        if (asked.isComplete == 1) card = &asked;
    }
    if (actor && !card) {
        name = GetActorName(actor->gid);
        name = name.substr(0, name.find('#'));
        CMannerFilter::GetInstance().MaskIfForbidden(name);
    }
    if (!actor || (!card && name.empty())) {
        if (live) live->SetShow(0);
        return;
    }
    // A style changed since the plate was made takes a plate of the other kind.
    if (live && hoverNamePlateStyle_ != namePlateStyle) {
        windows.RemoveWindow(live);
        live = nullptr;
    }
    auto* plate = dynamic_cast<UINameBalloonText*>(live);
    if (!plate) {
        plate = NamePlateUpright(namePlateStyle) ? new UIVerticalNameBalloonText : new UINameBalloonText;
        plate->Create(8, 8);
        windows.AddWorldWindow(plate);
        hoverNamePlateSerial_ = plate->serial;
        hoverNamePlateStyle_ = namePlateStyle;
        hoverNamePlateHasCard_ = false;
    }
    if (card) {
        CActorNameCard shown = *card;
        CMannerFilter::GetInstance().MaskIfForbidden(shown.name);
        // Laying out a card measures every line: only when it changed.
        if (!hoverNamePlateHasCard_ || !SameNameCard(shown, hoverNamePlateCard_)) {
            plate->SetNameCard(shown, true, 0);
            hoverNamePlateCard_ = shown;
            hoverNamePlateHasCard_ = true;
        }
    } else {
        hoverNamePlateHasCard_ = false;
        plate->SetSingleName(name);
    }
    plate->Move(actor->screenX - plate->width / 2, actor->screenY + kNamePlateGap);
    plate->SetShow(1);
}
