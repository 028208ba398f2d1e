// The owner coloured and left behind as coloured copies: after-images of a
// fast move and hallucination doubles. The colour is the effect's position
// (red, green, blue); a flash tint on the owner is mixed in half and half.
#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "actor/CHalluPC.h"
#include "actor/CNpc.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "gamestate/CGameState.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <array>

namespace {

// Live copies one effect keeps at most; the every-frame variants would
// otherwise fill the world.
constexpr size_t kOwnerColourMaxCopies = 8;
// The endless kinds start counting again here.
constexpr int kOwnerColourRestart = 9998;

struct OwnerColourRgb {
    int red, green, blue;
};

OwnerColourRgb OwnerColourOwn(const CTalEffect& effect) {
    return {PrimToInt(effect.pos[0]), PrimToInt(effect.pos[1]), PrimToInt(effect.pos[2])};
}

// Whether the owner carries a flash tint, and the tint mixed with the colour.
bool OwnerColourMixed(const CTalEffect& effect, OwnerColourRgb& mixed) {
    const auto* actor = dynamic_cast<const CGameActor*>(effect.owner);
    if (!actor || !actor->colorLocked) return false;
    mixed.red = PrimToInt(static_cast<float>(actor->tintRed) + effect.pos[0]) >> 1;
    mixed.green = PrimToInt(static_cast<float>(actor->tintGreen) + effect.pos[1]) >> 1;
    mixed.blue = PrimToInt(static_cast<float>(actor->tintBlue) + effect.pos[2]) >> 1;
    return true;
}

void OwnerColourSetOwner(CTalEffect& effect, const OwnerColourRgb& c) {
    effect.TintOwner(c.red, c.green, c.blue);
}

// A status's tint mixed with the effect's colour goes over the status's lock.
void OwnerColourSetMixed(CTalEffect& effect, const OwnerColourRgb& c) {
    effect.ColourOwner(-1, c.red, c.green, c.blue, true);
}

void OwnerColourRestart(CTalEffect& effect) {
    if (effect.frameCounter == kOwnerColourRestart) effect.frameCounter = 0;
}

// True while another copy may be placed.
bool OwnerColourRoomForCopy(CTalEffect& effect) { return effect.RoomForCopy(kOwnerColourMaxCopies); }

enum class OwnerColourWay { kSetColor, kMessage, kNone };

// Colours the new copy, puts it in the world and remembers it.
void OwnerColourPlace(CTalEffect& effect, CRenderObject* copy, OwnerColourWay way, const OwnerColourRgb& c) {
    if (!copy) return;
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) {
        delete copy;
        return;
    }
    if (way == OwnerColourWay::kSetColor) copy->SetColor(-1, c.red, c.green, c.blue);
    if (way == OwnerColourWay::kMessage) copy->SendMsg(&effect, 0, c.red, c.green, c.blue, 0);
    effect.RoomForCopy(kOwnerColourMaxCopies);
    effect.copySerials.push_back(copy->serial);
    host->AddWorldObject(copy);
}

// Copies are of a player character; other owners leave none.
template <class Copy>
Copy* OwnerColourPcCopy(CTalEffect& effect) {
    auto* source = dynamic_cast<CPc*>(effect.owner);
    return source ? new Copy(*source) : nullptr;
}

// A player-job owner gets a player copy, any other actor an actor copy.
CRenderObject* OwnerColourCopyByJob(CTalEffect& effect) {
    auto* actor = dynamic_cast<CGameActor*>(effect.owner);
    if (!actor) return nullptr;
    if (CGameState::IsPlayerJobId(actor->GetRenderJob())) return OwnerColourPcCopy<CHalluPC>(effect);
    return new CHalluNPC(*actor);
}

bool OwnerColourStanding(const CTalEffect& effect) {
    static constexpr std::array<int, 5> kOwnerColourStill = {0, 6, 10, 11, 13};
    const int state = effect.owner ? effect.owner->state : 0;
    return std::find(kOwnerColourStill.begin(), kOwnerColourStill.end(), state) != kOwnerColourStill.end();
}

}  // namespace

void CTalEffect::ProcessBlurTint() {
    if (!owner) return;
    OwnerColourRgb mixed{};
    if (OwnerColourMixed(*this, mixed)) {
        OwnerColourSetMixed(*this, mixed);
        OwnerColourRestart(*this);
        if (frameCounter % 5 == 0 && OwnerColourRoomForCopy(*this))
            OwnerColourPlace(*this, OwnerColourPcCopy<CBlurPC>(*this), OwnerColourWay::kSetColor, mixed);
        return;
    }
    const OwnerColourRgb own = OwnerColourOwn(*this);
    OwnerColourSetOwner(*this, own);
    OwnerColourRestart(*this);
    if (pos[0] == -1.0f) {
        // Flicker: now and then white.
        if (Rand() % 14 == 0)
            OwnerColourSetOwner(*this, {250, 250, 250});
        else
            OwnerColourSetOwner(*this, {250, 200, 200});
        return;
    }
    if (pos[0] == -2.0f) {
        OwnerColourSetOwner(*this, {250, 250, 200});
        return;
    }
    if (GetLifeTime() != 30 && (frameCounter % 5 != 0 || OwnerColourStanding(*this))) return;
    if (OwnerColourRoomForCopy(*this))
        OwnerColourPlace(*this, OwnerColourPcCopy<CBlurPC>(*this), OwnerColourWay::kMessage, own);
}

void CTalEffect::ProcessHalluTint() {
    if (!owner) return;
    OwnerColourRgb colour{};
    const bool tinted = OwnerColourMixed(*this, colour);
    if (!tinted) colour = OwnerColourOwn(*this);
    if (tinted)
        OwnerColourSetMixed(*this, colour);
    else
        OwnerColourSetOwner(*this, colour);
    OwnerColourRestart(*this);
    if (frameCounter != 0) return;
    OwnerColourPlace(*this, OwnerColourPcCopy<CHalluPC>(*this),
                     tinted ? OwnerColourWay::kSetColor : OwnerColourWay::kMessage, colour);
}

void CTalEffect::ProcessHallu2Tint() {
    if (!owner) return;
    OwnerColourRgb mixed{};
    const bool tinted = OwnerColourMixed(*this, mixed);
    if (tinted) OwnerColourSetMixed(*this, mixed);
    OwnerColourRestart(*this);
    const bool due = frameCounter % 5 == 0 || (!tinted && GetLifeTime() == 30);
    if (!due || !OwnerColourRoomForCopy(*this)) return;
    OwnerColourPlace(*this, OwnerColourPcCopy<CHalluPC2>(*this),
                     tinted ? OwnerColourWay::kSetColor : OwnerColourWay::kNone, mixed);
}

void CTalEffect::ProcessHalluNpcTint() {
    if (!owner) return;
    OwnerColourRgb colour{};
    const bool tinted = OwnerColourMixed(*this, colour);
    if (!tinted) colour = OwnerColourOwn(*this);
    if (tinted)
        OwnerColourSetMixed(*this, colour);
    else
        OwnerColourSetOwner(*this, colour);
    OwnerColourRestart(*this);
    const bool due = frameCounter % 20 == 0 || (!tinted && GetLifeTime() == 41);
    if (!due) return;
    OwnerColourPlace(*this, OwnerColourCopyByJob(*this), tinted ? OwnerColourWay::kSetColor : OwnerColourWay::kMessage,
                     colour);
}
