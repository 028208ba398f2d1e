// The ground skill unit's messages (entry, kind change, reveal, balloon,
// hit relay), its trap model, and its pick box.
#include "3dlib/C3dModelRes.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "ui/controls/UIOverActorWindows.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/C3dActor.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Job 126 holds the place until OnEntry sets the real kind. Until then the unit is hidden and
// cannot be picked.
CSkill::CSkill(uint32_t id) : unitId(id) {
    SetJob(126);
    shown = 0;
    pickable = 0;
}

// The base destructor runs after this body, so the window is removed and its pointer cleared
// first. The model also has to leave the scene tree here, before its unique_ptr member would free
// it.
CSkill::~CSkill() {
    if (balloonWnd) {
        UIWindowMgr::GetInstance().RemoveWindow(balloonWnd);
        balloonWnd = nullptr;
    }
    ReleaseModelAndEffects();
}

// The meaning of p1 depends on the message: a text pointer for 7, a record pointer for 37 and 45,
// the new kind itself for 47. A record that comes out null is ignored, and the message still
// counts as handled.
int64_t CSkill::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    switch (msg) {
        case 7:
            OnBalloonText(reinterpret_cast<const char*>(static_cast<intptr_t>(p1)));
            return 0;
        case 37:
            if (const auto* record = RecordOf<SkillHitRecord>(p1)) OnHitRelay(*record);
            return 0;
        case 45:
            if (const auto* entry = RecordOf<SkillUnitEntry>(p1)) OnEntry(*entry);
            return 0;
        case 47:
            OnKindChange(static_cast<int32_t>(p1));
            return 0;
        case 119:
            OnReveal();
            return 0;
        default:
            return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

// The order matters. The switch at the end places models and launches effects, which read the gid,
// the kind, the shown flag and the position, so all of these are set before it.
void CSkill::OnEntry(const SkillUnitEntry& e) {
    range = e.range;
    unitId = e.unitId;
    SetGid(e.unitId);
    SetJob(e.kind);
    CGameState& game = GetGameState();
    // A visibility of 0x100 has a low byte of 0 and counts as hidden. A hidden unit is still shown
    // to its creator's own client and to members of the creator's party.
    if ((e.visibility & 0xFFu) != 0)
        shown = 1;
    else
        shown = e.creatorId == game.m_identity.accountId || game.GetPartyMemberByAID(e.creatorId).valid != 0 ? 1 : 0;
    tal::WorldHost* mode = tal::GetWorldHost();
    // The height is looked up at the converted x and z, so it can only follow a successful
    // conversion.
    if (mode && mode->CellToWorld(e.cellX, e.cellY, pos[0], pos[2]))
        if (CWorld* world = mode->GetWorld()) pos[1] = world->GetHeight(pos[0], pos[2]);
    // Cleared so that a kind without a trigger does not keep the one of an earlier entry.
    // OnKindChange launches the stored effect when the kind becomes 140.
    triggerEffectId = -1;
    tal::EffectHost& effects = tal::GetEffectHost();
    auto wave = [&](const char* name) {
        PlayWaveAtActor(name);
        pickable = 0;
    };
    // A trigger of -1 leaves the stored id alone. For a hidden unit PlaceModel does nothing, but
    // trigger and pick flag are set all the same, so OnReveal only has to add the model.
    auto trap = [&](int trigger, uint8_t pick, bool withModel) {
        if (trigger != -1) triggerEffectId = trigger;
        pickable = pick;
        if (withModel) PlaceModel(GetSkillUnitModelName(*this));
    };
    const int kind = e.kind;
    switch (kind) {
        case 127: case 237: wave("effect\\EF_FireWall.wav"); break;
        case 133: effects.LaunchEffect(gid, 141, pos, 0, -1, false); break;
        case 138: case 144: case 145: case 147: case 153: case 229: trap(-1, 1, true); break;
        case 141: pickable = 1; break;
        case 143: trap(106, 1, true); break;
        case 148:
            trap(-1, 1, true);
            // A hidden unit must not give itself away by its effect; OnReveal launches it later.
            // The HasEffect check prevents a second copy when the entry arrives again.
            if (shown && !HasEffect(145)) LaunchEffect(145);
            break;
        case 149: trap(139, 1, true); break;
        case 150: trap(99, 1, true); break;
        case 151: trap(108, 1, true); break;
        case 152: trap(107, 1, true); break;
        case 188: case 220: case 221: case 235: pickable = 0; break;
        case 189:
            // About one unit in eight makes the sound, so a skill covering many cells does not
            // play it once per cell.
            if (std::rand() % 8 == 0) PlayWaveAtActor("effect\\\xc8\xad\xbf\xb0\xc1\xf8.wav");  // 화염진
            pickable = 0;
            break;
        case 190: trap(107, 0, false); break;
        case 191: case 194: case 264: trap(99, 0, false); break;
        case 192: trap(139, 0, false); break;
        case 193: trap(108, 0, false); break;
        case 209: SpawnHalluPc(); break;
        case 210: case 211: case 212: case 213: trap(139, 0, true); break;
        case 214: case 217: trap(107, 0, true); break;
        case 215: trap(108, 0, true); break;
        case 216:
            trap(107, 0, true);
            if (!HasEffect(145)) LaunchEffect(145);
            break;
        case 218: case 222: trap(464, 1, false); break;
        case 228: trap(106, 0, false); break;
        case 230: trap(106, 1, false); break;
        case 257: wave("effect\\NC_MAGMA_ERUPTION.wav"); break;
        case 258: wave("effect\\lg_kings_grace.wav"); break;
        case 260: {
            // Level 1 gives 1069, 2 and 3 give 1070, 4 and 5 give 1071; any other level launches
            // nothing.
            const int id = e.level == 1 ? 1069 : e.level == 2 || e.level == 3 ? 1070 : e.level == 4 || e.level == 5 ? 1071 : 0;
            if (id) effects.LaunchEffect(gid, id, pos, 0, -1, false);
            break;
        }
        // The level travels as the effect's parameter, where most launches here pass -1.
        case 262: effects.LaunchEffect(gid, 1104, pos, 0, e.level, false); break;
        case 263:
            PlayWaveAtActor("effect\\su_meowgrass.wav");
            effects.LaunchEffect(gid, 1125, pos, 0, e.level, false);
            break;
        case 265:
            effects.LaunchEffect(gid, 1200, pos, 0, -1, false);
            PlayWaveAtActor("effect\\g\xc4\xab\xc6\xae\xc5\xe4\xb3\xd7\xc0\xcc\xb5\xb5.wav");  // g카트토네이도
            break;
        case 268:
            // Level 3 stores 1604. The next tick launches it, so nothing is launched here.
            if (e.level >= 1 && e.level <= 5) triggerEffectId = 1601 + e.level;
            break;
        default: break;
    }
}

// The kind is set first because the model name is looked up from it. Changing to 140 sets off the
// trigger stored at entry: a unit that entered as 143 launches effect 106.
void CSkill::OnKindChange(int kind) {
    SetJob(kind);
    if (kind == 128) PlayWaveAtActor("effect\\EF_Portal.wav");
    if (kind == 140 && triggerEffectId != -1) {
        // The effect host is tried first. Only if it launches nothing does the actor launch the
        // effect itself and pass it the position by message 14.
        if (!tal::GetEffectHost().LaunchEffect(0, triggerEffectId, pos, 0, -1, false))
            if (CGameObject* effect = LaunchEffect(triggerEffectId))
                effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(pos));
    }
    // Lets a periodic effect of the new kind start on the next tick instead of waiting out the old
    // count.
    repeatCounter = kRearmedCounter;
    // A kind without a model name, such as 140, leaves the present model standing. The line below
    // then switches that model, or a newly placed one, from animType 0 to 1.
    PlaceModel(GetSkillUnitModelName(*this));
    if (model) model->animType = 1;
}

// The flag has to be set before PlaceModel, which refuses hidden units. A repeated reveal returns
// at once, so the model is not rebuilt.
void CSkill::OnReveal() {
    if (shown) return;
    shown = 1;
    PlaceModel(GetSkillUnitModelName(*this));
    if (GetRenderJob() == 148 && !HasEffect(145)) LaunchEffect(145);
}

void CSkill::OnBalloonText(const char* text) {
    if (!text || !*text) return;
    balloonTime = ActorNow();
    // The window is created on the first text and reused afterwards; a later text replaces the old
    // one and restarts its time.
    if (!balloonWnd) {
        auto* balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        UIWindowMgr::GetInstance().AddWorldWindow(balloon);
        balloonWnd = balloon;
    }
    auto* balloon = static_cast<UITransBalloonText*>(balloonWnd);
    // At most 4096 bytes are read, even if the text has no terminator within them.
    balloon->SetText(std::string_view(text, strnlen(text, 4096)), 35);
    balloon->textColour = 0xFF8080;
    balloon->secondColour = 0;
    balloonW = balloon->width;
    balloonH = balloon->height;
    const int screenHeight = g_renderer ? g_renderer->height : 480;
    // Centred on the unit and raised by 110 pixels per 480 of screen height: 220 pixels on a
    // screen 960 high. The width is read after SetText so that the centring uses the new text.
    balloon->Move(screenX - balloonW / 2, screenY - screenHeight * 110 / 480);
}

// Splits one relayed hit into single hits and sends them to the target. Word 0 is the skill, 1 the
// total damage, 3 the target and 6 the number of hits.
void CSkill::OnHitRelay(const SkillHitRecord& r) {
    const auto& w = r.words;
    CGameActor* target = FindHitTarget(static_cast<uint32_t>(w[3]));
    // The count comes from the server: outside the hit counts a skill has it
    // is one hit, as on the actors.
    const int n = w[6] >= 1 && w[6] <= 36 ? w[6] : 1;
    // Integer division drops the remainder: 100 over 3 hits gives 33 each, 99 in all.
    const int d = w[1] / n;
    const int skill = w[0];
    // The default depends on the skill number, and the cases below override it on both sides of
    // 493: skill 723 gets 51 instead of -1.
    int effect = skill < 493 ? 0 : -1;
    switch (skill) {
        case 18: effect = 49; break;
        case 79: effect = 152; break;
        case 85: case 2587: effect = 52; break;
        case 89: case 723: effect = 51; break;
        case 428: case 429: case 430: effect = 583; break;
        default: break;
    }
    if (target) {
        HitRecord h;
        h.targetGid = targetGid;
        h.message = 26;
        h.amount = d;
        h.dueTime = ActorNow();
        h.sourceGid = unitId;
        h.cellX = w[7];
        h.cellY = w[8];
        h.effectId = effect;
        h.effectId2 = -1;
        h.amount2 = w[5];
        // 288 is the neutral value and gives 1.0; 576 gives 2.0.
        h.hurtFactor = static_cast<float>(w[10]) / 288.0f;
        h.blueNumber = 0;
        // One record serves all hits, with only its due time moving on by the interval; the first
        // hit is due at once. The last argument is the running total, 33, 66 and 99 in the example
        // above. The record is a local that changes between sends, so its address is good only
        // during the call.
        for (int i = 1; i <= n; ++i) {
            target->SendMsg(this, 27, reinterpret_cast<intptr_t>(&h), static_cast<int64_t>(d) * i);
            h.dueTime += static_cast<uint32_t>(g_multiHitInterval);
        }
    }
    // Done even when the target is no longer found.
    if (model) model->animType = 1;
}

// Null means that the kind has no model, and PlaceModel then keeps whatever stands there.
const char* CSkill::GetSkillUnitModelName(CSkill& unit) {
    switch (unit.GetRenderJob()) {
        // The literal is split before the digits because a hex escape takes in every hex digit
        // that follows; joined, \xa6 would swallow the 03 as well.
        case 143: case 218: case 222: case 230: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "03_3.rsm";
        case 144: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "02.rsm";
        case 145: case 203: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "01.rsm";
        case 147: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "03.rsm";
        case 148: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "03_6.rsm";
        case 149: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "03_4.rsm";
        case 150: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "03_5.rsm";
        case 151: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "03_2.rsm";
        case 152: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "04.rsm";
        case 153: return "\xbf\xdc\xba\xce\xbc\xd2\xc7\xb0\\\xc6\xae\xb7\xa6" "05.rsm";
        case 210: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xba\xaf\xc8\xad" "01.rsm";
        case 211: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xba\xaf\xbc\xf6" "01.rsm";
        case 212: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xba\xaf\xc1\xf6" "01.rsm";
        case 213: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xba\xaf\xc7\xb3" "01.rsm";
        case 214: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xc8\xad" "01.rsm";
        case 215: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xbc\xf6" "01.rsm";
        case 216: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xc7\xb3" "01.rsm";
        case 217: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xc1\xf6" "01.rsm";
        case 229: return "event\\3\xc2\xf7\xc6\xae\xb7\xa6_\xb0\xa1\xbd\xc3" "01.rsm";
        default: return nullptr;
    }
}

void CSkill::PlaceModel(const char* name) {
    // Checked before the release below, so a null name or a hidden unit keeps its old model. Past
    // this point the old model is gone, even if the new one fails to load.
    if (!name || !shown) return;
    ReleaseModelAndEffects();
    // The cast gives null for a missing resource as well as for one of another type.
    auto* res = dynamic_cast<C3dModelRes*>(CResMgr::GetInstance().Get(name));
    if (!res) return;
    res->ResolveTextures();
    std::unique_ptr<C3dActor> instance = MakeC3dActor(res);
    if (!instance) return;
    instance->CopyVolumeBoxes(res);
    instance->SetAnimSpeed(1.0f);
    instance->SetPosition(Vector3{pos[0], pos[1], pos[2]});
    instance->dirty = 1;
    instance->Init(res);
    instance->SetAnimTime(3.0);
    instance->occlusionFade = 0;
    instance->animType = 0;
    instance->ApplyLighting(Vector3{0.5f, 0.7f, 0.5f}, Vector3{1.0f, 1.0f, 1.0f}, Vector3{0.5f, 0.5f, 0.5f});
    CWorld* world = tal::CurrentWorld();
    // The tree gets a plain pointer while the unit keeps ownership, so the model must be removed
    // from the tree before it is destroyed.
    if (world) world->sceneRoot.InsertModel(instance.get(), 0);
    // Taken only after the last early return, so each reference has a model whose release gives it
    // back.
    res->AddRef();
    modelRes_ = res;
    // Remembered because the current world may be another one by the time the model is removed.
    modelWorld_ = world;
    model = std::move(instance);
}

void CSkill::ReleaseModelAndEffects() {
    if (!model) return;
    // Out of the tree first, then the model destroyed, and the resource released last, since the
    // model was built from it.
    if (modelWorld_) modelWorld_->sceneRoot.RemoveModel(model.get(), 0);
    model.reset();
    if (modelRes_) modelRes_->Release();
    modelRes_ = nullptr;
    modelWorld_ = nullptr;
    if (loopEffect) {
        // The effect may have ended already; its serial then resolves to nothing and no message is
        // sent.
        if (CGameObject* effect = Resolve(loopEffect)) effect->SendMsg(this, 24);
        loopEffect = 0;
    }
    if (launchedOnce) {
        tal::EffectHost& effects = tal::GetEffectHost();
        if (CEffect* effect = effects.FindOwnerEffect(unitId, triggerEffectId)) effects.DeleteIfFinished(effect);
    }
    launchedOnce = 0;
}

void CSkill::Render(const Matrix& view) {
    // A hidden unit still tracks its screen position but gets no pick box.
    if (!shown) {
        UpdateScreenPos(view);
        return;
    }
    CRenderer* renderer = g_renderer;
    if (!renderer) return;
    float sx = 0.0f, sy = 0.0f, w = 0.0f;
    renderer->ProjectPoint(pos, view, &sx, &sy, &w);
    screenScale = renderer->ProjectSize(w) / SpriteSizeDivisor;
    const float s = screenScale;
    // Sizes are scaled from a 640 by 480 screen. At a width of 1280 and a scale of 1 the box
    // reaches 4 pixels to each side of the point. It extends upwards only, with its bottom on the
    // ground point.
    const float rw = static_cast<float>(renderer->width) / 640.0f, rh = static_cast<float>(renderer->height) / 480.0f;
    ScreenBox box;
    box.left = sx - 2.0f * rw * s;
    box.top = sy - 2.0f * rh * s;
    box.right = sx + 2.0f * rw * s;
    box.bottom = sy;
    box.depth = w;
    AddToPickTree(box, sx, sy);
}

void CSkill::AddToPickTree(const ScreenBox& box, float x, float y) {
    if (pickable) {
        // Computed once, at the first pickable unit, and kept: 34 pixels at a width of 640, 68 at
        // 1280.
        static const int minimum = static_cast<int>(
            static_cast<float>(g_renderer ? g_renderer->width : 640) / 640.0f * 34.0f);
        PickEntry entry;
        entry.x1 = std::min(box.left, box.right);
        entry.y1 = box.top;
        entry.x2 = std::max(box.left, box.right);
        entry.y2 = box.bottom;
        entry.nearDepth = entry.farDepth = box.depth + 350.0f;
        entry.gid = unitId;
        entry.kind = GetRenderJob();
        entry.flags[0] = 2;
        entry.flags[1] = 0;
        // The box from Render is only a few pixels wide, so it is enlarged to give the mouse
        // something to hit.
        entry.GrowToMinimum(minimum);
        GetActorPickRoot().AddObject(entry);
    }
    // Outside the condition because units that cannot be picked need their screen position too,
    // for instance to place a balloon.
    SetScreenPos(x, y);
}
