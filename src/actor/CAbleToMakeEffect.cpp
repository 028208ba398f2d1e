/*
 * Gives an owner its visual effects: it launches them, keeps an entry of serial and effect id for
 * each, and takes them off again. LaunchEffect checks the id and the limits, has the effect host
 * make the object, adds it to the world and appends the entry. Entries are turned back into
 * objects through the current world, so one whose object is gone resolves to null. SendMsg is the
 * way in for other objects: an effect reports its end with 23, and the owner tells effects to go
 * with 24. Entries leave the list before that 24 is sent, so an answering 23 finds nothing left to
 * erase.
 */
#include "actor/CAbleToMakeEffect.h"

#include "3dlib/TrigTables.h"
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

std::array<int32_t, 8> g_history{};

// Shifts the ids back one place and puts the new one in front, so 5, 3 becomes 7, 5, 3 after
// effect 7 and the eighth drops out. The ranges overlap, hence the copy from the back.
void Remember(int effectId) {
    std::copy_backward(g_history.begin(), g_history.end() - 1, g_history.end());
    g_history[0] = effectId;
}

// Gives 0 for a null object as well as for one that is not a CRenderObject.
uint32_t GidOf(CGameObject* object) {
    auto* drawn = dynamic_cast<CRenderObject*>(object);
    return drawn ? drawn->gid : 0;
}

}  // namespace

const std::array<int32_t, 8>& GetEffectLaunchHistory() { return g_history; }

CAbleToMakeEffect::CAbleToMakeEffect() = default;

CAbleToMakeEffect::~CAbleToMakeEffect() {
    // Most objects that go (digits above all) carry nothing.
    if (!effects.empty()) {
        // The loop walks a local list, because an effect that answers with message 23 would
        // otherwise erase the entry being visited. Derived parts are already destroyed here, so
        // virtual calls on this object reach this class's versions.
        std::list<Attached> attached;
        attached.swap(effects);
        for (const Attached& entry : attached)
            if (CGameObject* effect = Resolve(entry.serial)) effect->SendMsg(this, 24);
    }
    heldEffectA = heldEffectB = 0;
}

CGameObject* CAbleToMakeEffect::Resolve(uint64_t serial) const {
    CWorld* world = tal::CurrentWorld();
    return world ? world->FindBySerial(serial) : nullptr;
}

bool CAbleToMakeEffect::IsAttached(const CGameObject* effect) const {
    if (!effect) return false;
    return std::any_of(effects.begin(), effects.end(), [&](const Attached& a) { return a.serial == effect->serial; });
}

bool CAbleToMakeEffect::HasEffect(int effectId) const {
    return std::any_of(effects.begin(), effects.end(), [&](const Attached& a) { return a.effectId == effectId; });
}

void CAbleToMakeEffect::RemoveAttachedEffects(int effectId) {
    // With a null sender, message 109 takes its list branch and detaches one entry, so three
    // launches of an id need three rounds.
    for (int i = 0; i < kRemoveRepeats && HasEffect(effectId); ++i) SendMsg(nullptr, 109, effectId);
}

// Entries are appended at launch, so the first match is the oldest. Dead entries are passed over
// but stay in the list.
CGameObject* CAbleToMakeEffect::FindAttached(int effectId) const {
    for (const Attached& entry : effects)
        if (entry.effectId == effectId)
            if (CGameObject* effect = Resolve(entry.serial)) return effect;
    return nullptr;
}

CGameObject* CAbleToMakeEffect::LaunchEffect(int effectId, float dx, float dy, float dz, float angleDegrees) {
    // Set ahead of the checks, so a launch of 127 that fails further down still counts.
    if (effectId == 127) effect127Launched = 1;
    if (effectId < 0 || effectId > kMaxEffectId) return nullptr;
    // The history takes an id once it is in range, even if the launch is refused afterwards.
    Remember(effectId);
    if (effectId == 166 && !effect166Allowed) return nullptr;
    CWorld* world = tal::CurrentWorld();
    if (!world) return nullptr;
    tal::EffectHost& host = tal::GetEffectHost();
    // An endless id already running here is that launch's effect: repeats
    // from a server or a replay add nothing.
    if (host.GetLifeTime(effectId) >= kEndlessLifeTime)
        if (CGameObject* running = FindAttached(effectId)) return running;
    // Comes before the size test, so that a replaced launch frees its place for the new one.
    ReplaceOldestBeyondRepeats(effectId);
    if (effects.size() >= kMaxAttachedEffects) {
        // Dead entries are swept out when the list is full, which spares a world lookup per entry
        // on ordinary launches. The launch is refused if 512 live effects remain.
        std::erase_if(effects, [&](const Attached& a) { return !Resolve(a.serial); });
        if (effects.size() >= kMaxAttachedEffects) return nullptr;
    }
    CGameObject* effect = host.MakeTalEffect(effectId);
    if (!effect) return nullptr;
    bool forceRender = false;
    CallLuaFunction(GetGameState().GetLuaMgr(), "IsForceRenderEffect", "d>b", effectId, &forceRender);
    host.SetForceRender(effect, forceRender);
    // The angle is cut to whole degrees, 45.9 to 45, and turns the offset about the vertical axis:
    // dx 1, dz 0 at 90 degrees becomes x 0, z 1.
    const int degrees = static_cast<int>(angleDegrees);
    const float s = GetSin(degrees), c = GetCos(degrees);
    const float x = dx * c - dz * s, z = dz * c + dx * s;
    host.InitTalEffect(effect, this, effectId, x, dy, z);
    world->AddObject(effect);
    effects.push_back({effect->serial, effectId});
    if (effectId == kRollingCutterId) CountRollingCutterSpin();
    return effect;
}

// Counts live launches of the id and remembers the first one met. At the limit one is detached, so
// the launch that follows brings the number back to the limit and not above it.
void CAbleToMakeEffect::ReplaceOldestBeyondRepeats(int effectId) {
    size_t running = 0;
    auto oldest = effects.end();
    for (auto it = effects.begin(); it != effects.end(); ++it) {
        if (it->effectId != effectId || !Resolve(it->serial)) continue;
        if (running++ == 0) oldest = it;
    }
    if (running >= tal::kMaxSameIdLaunches) DetachEffect(oldest);
}

void CAbleToMakeEffect::CountRollingCutterSpin() {
    // The first of overlapping spins keeps the facing that the last one restores.
    if (vars.Get(kSpinCountVar) <= 0) {
        // Brings a negative count to 0, so the increment below gives 1.
        vars.Set(kSpinCountVar, 0, 0);
        // The facing is stored as a 64-bit number split over the two words of the variable: 90.5
        // degrees becomes 90500, with 90500 in the low word and 0 in the high one.
        const auto saved = static_cast<int64_t>(angle * 1000.0f);
        vars.Set(kSpinFacingVar, static_cast<int32_t>(saved), static_cast<int32_t>(saved >> 32));
    }
    vars.Set(kSpinCountVar, vars.Get(kSpinCountVar) + 1, 0);
}

void CAbleToMakeEffect::LaunchEffect911() { LaunchEffect(911, 0.0f, 0.0f, 0.0f); }

// The iterator must point at an entry, not at the end. The serial is copied first because erasing
// destroys the entry it is read from.
void CAbleToMakeEffect::DetachEffect(std::list<Attached>::iterator at) {
    const uint64_t serial = at->serial;
    effects.erase(at);
    if (CGameObject* effect = Resolve(serial)) effect->SendMsg(this, 24);
}

// On failure held keeps its former value.
bool CAbleToMakeEffect::LaunchHeld(int effectId, uint64_t& held) {
    CGameObject* effect = LaunchEffect(effectId);
    if (!effect) return false;
    held = effect->serial;
    return true;
}

int64_t CAbleToMakeEffect::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t, int64_t) {
    switch (msg) {
        // An effect reports that it has ended: its entry and a held serial naming it are dropped,
        // and nothing is sent back.
        case 23: {
            if (!sender) return 0;
            auto it = std::find_if(effects.begin(), effects.end(),
                                   [&](const Attached& a) { return a.serial == sender->serial; });
            if (it != effects.end()) effects.erase(it);
            if (heldEffectA == sender->serial)
                heldEffectA = 0;
            else if (heldEffectB == sender->serial)
                heldEffectB = 0;
            return 0;
        }
        case 24: {
            std::list<Attached> attached;
            attached.swap(effects);
            for (const Attached& entry : attached)
                if (CGameObject* effect = Resolve(entry.serial)) effect->SendMsg(this, 24);
            return 0;
        }
        // 84 lets go of the effect in heldEffectA, 87 of the one in heldEffectB. The held serial
        // and the entry are both cleared before the effect hears of it.
        case 84:
        case 87: {
            uint64_t& held = msg == 84 ? heldEffectA : heldEffectB;
            if (!held) return 0;
            const uint64_t serial = held;
            held = 0;
            auto it = std::find_if(effects.begin(), effects.end(), [&](const Attached& a) { return a.serial == serial; });
            if (it != effects.end()) effects.erase(it);
            if (CGameObject* effect = Resolve(serial)) effect->SendMsg(this, 24);
            return 0;
        }
        // An id above 0 restarts the effect: 109 stops the running one and a new launch takes its
        // place in heldEffectA. With an id of 0 or less, an effect already held stays and just
        // receives p2 through message 80.
        case 85: {
            const int id = static_cast<int>(p1);
            if (!heldEffectA && !LaunchHeld(id, heldEffectA)) return 0;
            if (id > 0) {
                SendMsg(this, 109, id);
                LaunchHeld(id, heldEffectA);
            }
            if (CGameObject* effect = Resolve(heldEffectA)) effect->SendMsg(this, 80, p2);
            return 0;
        }
        // Unlike 85, an effect already held is kept whatever id p1 names, and p2 is passed on to
        // it.
        case 86: {
            if (!heldEffectB && !LaunchHeld(static_cast<int>(p1), heldEffectB)) return 0;
            if (CGameObject* effect = Resolve(heldEffectB)) effect->SendMsg(this, 80, p2);
            return 0;
        }
        // With a sender, a registered id is stopped in the host under the sender's gid and this
        // list is left alone. Otherwise the oldest entry with the id is detached, one per message.
        case 109: {
            const int id = static_cast<int>(p1);
            tal::EffectHost& host = tal::GetEffectHost();
            if (host.IsRegistered(id) && sender) {
                host.StopOwnerEffect(GidOf(sender), id);
                return 0;
            }
            auto it = std::find_if(effects.begin(), effects.end(), [&](const Attached& a) { return a.effectId == id; });
            if (it != effects.end()) DetachEffect(it);
            return 0;
        }
        // p1 is the address of an int that serves as question and answer: it holds the id on entry
        // and becomes -1 if that effect is already running, else it stays unchanged.
        case 120: {
            auto* id = reinterpret_cast<int*>(static_cast<intptr_t>(p1));
            if (!id) return 0;
            tal::EffectHost& host = tal::GetEffectHost();
            if (host.IsRegistered(*id) && sender) {
                if (host.HasOwnerEffect(GidOf(sender), *id)) *id = -1;
            } else if (HasEffect(*id)) {
                *id = -1;
            }
            return 0;
        }
        case 143: {
            const int id = static_cast<int>(p1);
            // Copied first: a message may change the list.
            const std::list<Attached> attached = effects;
            for (const Attached& entry : attached)
                if (entry.effectId == id)
                    if (CGameObject* effect = Resolve(entry.serial)) effect->SendMsg(this, 143, p1, p2);
            return 0;
        }
        default:
            return 0;
    }
}
