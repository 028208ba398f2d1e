/*
 * Runs the actors that are not player characters, along with two short-lived copies used by skill
 * effects. The owner calls OnProcess each tick, and false ends the object; messages and SetState
 * change the fields that Render later turns into a sprite, a layered figure or just a pick area. A
 * few jobs (45, 104, 111, 139) branch off early in each of these steps because they have no body
 * to animate. Gauges and marks are separate objects that the tick moves or replaces, placed from
 * the screen position left by the last draw.
 */
#include "actor/CNpc.h"

#include "3dlib/renderer/CRenderer.h"
#include "actor/ActorHelpers.h"
#include "actor/CMsgEffect.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/ExistenceMemo.h"
#include "ui/controls/UIOverActorWindows.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// The base offset is 12 pixels on a 480 line screen and grows with the height in whole pixels: 768
// lines give 19, 1080 give 27. Only then is it scaled and cut to an integer again. Without a
// renderer a height of 480 is assumed.
int GaugeOffsetY(float screenScale) {
    const int h = g_renderer ? g_renderer->height : 480;
    return static_cast<int>(static_cast<float>(h * 12 / 480) * screenScale);
}

}  // namespace

// Starting the emitter clock at creation makes job 104 wait one full interval before its first
// effect.
CNpc::CNpc() : lastEmitTime(ActorNow()) {}

// The window manager was handed both gauges, so they must be taken out of it before the actor's
// pointers to them go.
CNpc::~CNpc() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.RemoveWindow(companionGauge);
    windows.RemoveWindow(npcGauge);
    companionGauge = nullptr;
    npcGauge = nullptr;
}

bool CNpc::IsLayered() const { return job >= 6017 && job <= 6046; }

// The class id and shadow size are refreshed on every call, even when the sprite files turn out to
// be the ones already held. The mercenary range lies inside 6001..6052 and so must be tested
// first; the homunculus folder is left with 6001..6016 and 6047..6052. The class id stays 0 for
// both companion ranges.
void CNpc::SetBodyJob(int bodyJob) {
    classId = 0;
    shadowZoom = GetGameState().GetNpcLocationRadius(bodyJob, 0);
    const char* name = GetGameState().GetJobName(bodyJob, -1);
    const std::string_view base = name ? name : "";
    std::string_view folder;
    if (CGameState::IsNpcClass(bodyJob)) {
        folder = "NPC\\";
        classId = bodyJob;
    } else if (bodyJob >= 6017 && bodyJob <= 6046) {
        folder = "\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\";
    } else if (bodyJob >= 6001 && bodyJob <= 6052) {
        folder = "homun\\";
    } else {
        folder = "\xb8\xf3\xbd\xba\xc5\xcd\\";
        classId = bodyJob;
    }
    // Appearances tell the same job again and again: while nobody else set
    // the sprites and the resource manager's answers stand, the held files
    // are the ones the name gives. A file that did not load is asked for
    // again after the manager's retry wait, counted from this try. The name
    // is compared in its two parts, so a repeat builds no string.
    const std::string_view held = bodyMemo_.name;
    // The length is compared first, so the substr calls after it cannot start beyond the end of
    // the held name and throw.
    const bool sameName = held.size() == folder.size() + base.size() && held.substr(0, folder.size()) == folder &&
                          held.substr(folder.size()) == base;
    const ResourceAnswersEpoch resources = CurrentResourceAnswersEpoch();
    const uint32_t now = tal::platform::TimeGetTime();
    if (bodyMemo_.valid && bodyMemo_.writes == SpriteWrites() && bodyMemo_.resources == resources && sameName &&
        ((GetSprRes() && GetActRes()) || tal::TicksSince(now, bodyMemo_.retryAt) < 0))
        return;
    std::string file(folder);
    file += base;
    SetSprName(file + ".spr");
    SetActName(file + ".act");
    // The write count is read after the two setters, so their own writes do not make the memo look
    // stale; a later change by anyone else does.
    bodyMemo_ = {std::move(file), resources, SpriteWrites(), now + CResMgr::kIdlePurgeMs, true};
}

void CNpc::SetJobAndSex(int newJob, int newSex, int) {
    SetJob(newJob);
    SetSex(newSex);
    paletteId = 0;
}

// Tells the game mode the cell the actor now stands on. SetState also calls this for attacks and
// flinches, since the actor keeps its cell in those too.
void CNpc::OnStand() {
    if (job == 45 || job == 111 || job == 139) return;
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(12, gid, cellX, cellY, 0);
}

// Message 13 carries the id but no cell. SetState sends it on death as well as on walking.
void CNpc::OnWalkStart() {
    if (job == 45 || job == 104 || job == 111 || job == 139) return;
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(13, gid, 0, 0, 0);
}

// Gauges are made on first use and kept until the destructor. A companion's gauge is given
// pointers into the game state and reads its values there, so current and maximum matter only to
// the plain NPC gauge. Both kinds are 60 wide, hence the shift of 30 to centre them.
void CNpc::ShowGauge(int current, int maximum) {
    CGameState& game = GetGameState();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const int y = screenY + GaugeOffsetY(1.0f);
    if (game.IsCompanionId(static_cast<int>(gid))) {
        if (!companionGauge) {
            auto* gauge = new UIPlayerGage;
            // Object type 8 is the homunculus: HP, SP and hunger; the mercenary's kinds show HP and SP.
            auto& homun = game.m_companions.homun.values;
            auto& merc = game.m_companions.merc.values;
            if (objectType == 8) {
                gauge->SetSources(&homun[HomunculusBlock::kHp], &homun[HomunculusBlock::kMaxHp]);
                gauge->SetSources2(&homun[HomunculusBlock::kSp], &homun[HomunculusBlock::kMaxSp]);
                gauge->SetSources3(&homun[HomunculusBlock::kHunger], &homun[HomunculusBlock::kMaxHunger]);
                gauge->Create(60, 13);
                gauge->SetMode(UIPlayerGage::kThreeBars);
            } else if (objectType == 7) {
                gauge->SetSources3(&game.m_pet.hunger, &game.m_pet.hunger);
                gauge->Create(60, 5);
                gauge->SetMode(UIPlayerGage::kThirdOnly);
            } else {
                gauge->SetSources(&merc[MercenaryBlock::kHp], &merc[MercenaryBlock::kMaxHp]);
                gauge->SetSources2(&merc[MercenaryBlock::kSp], &merc[MercenaryBlock::kMaxSp]);
                gauge->Create(60, 9);
            }
            windows.AddWorldWindow(gauge);
            companionGauge = gauge;
        }
        companionGauge->Move(screenX - 30, y);
        return;
    }
    if (!npcGauge) {
        npcGauge = new UIPcGage;
        npcGauge->Create(60, 5);
        windows.AddWorldWindow(npcGauge);
    }
    npcGauge->SetValue(current, maximum);
    npcGauge->SetValue2(0, 0);
    npcGauge->Move(screenX - 30, y);
}

int64_t CNpc::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    if (msg == 4) {
        // The base class goes first, so the visibility and emblem taken from the record below have
        // the last word.
        const int64_t result = CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
        if (const auto* record = reinterpret_cast<const StandRecord*>(static_cast<intptr_t>(p1))) {
            if (objectType == 8 || objectType == 9 || objectType == 10) spawnWordE = record->words[29];
            visible = tal::IsVisibleNpcJob(record->words[1]) ? 1 : 0;
            SetEmblem(record->words[24], record->words[25]);
        }
        return result;
    }
    if (msg == 34) {
        ShowGauge(static_cast<int>(p1), static_cast<int>(p2));
        return 0;
    }
    return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
}

bool CNpc::OnProcess() {
    // A vanished actor ends here, before any effect, sound or companion AI can run for it.
    if (!CheckVanish()) return false;
    const uint32_t now = ActorNow();
    // The hit colour holds for 100 ms: with a hit at 5000 it is still there at 5100 and goes at
    // 5101.
    if (useOverrideColor && tal::TicksSince(now, hitTime + 100) > 0) {
        overrideColor = kNoOverrideColor;
        useOverrideColor = 0;
    }
    bool alive = true;
    const int r = GetRenderJob();
    if (r == 104) {
        // spawnWordA is the interval in seconds and moveSpeed serves as the effect number. The
        // clock restarts from now, so a late tick delays the following effects instead of sending
        // several to catch up.
        if (tal::TicksSince(now, lastEmitTime + static_cast<uint32_t>(spawnWordA) * 1000u) > 0) {
            lastEmitTime = now;
            LaunchEffect(moveSpeed);
        }
    } else if (r == 111) {
        ProcessDelayedMessages();
        UpdateOverheadWindows();
        alive = ProcessState(now);
    } else if (r != 45 && r != 139) {
        FreezeIfPetrified();
        UpdateStatusTick();
        ProcessDelayedMessages();
        // The AND of the four parts is 255 only when each of them is, so a tinted or faded actor
        // gains 8 per part each tick until it is back at full colour.
        if ((colorA & colorR & colorG & colorB) != 255) AddColor(8, 8, 8, 8);
        UpdateOverheadWindows();
        alive = ProcessState(now);
    }
    if (objectType != 7) PlayFrameSounds();
    tal::DriveCompanionAI(companionAi, gid);
    CGameState& game = GetGameState();
    // No values are passed, as a companion's gauge reads its own; the message makes the gauge if
    // it is not there yet.
    if (game.IsCompanionId3(static_cast<int>(gid))) SendMsg(this, 34);
    // ShowGauge places a gauge with scale 1, so the offset is worked out again here with the
    // actor's current scale.
    if (companionGauge || npcGauge) {
        const int y = screenY + GaugeOffsetY(screenScale);
        for (UIWindow* gauge : {static_cast<UIWindow*>(companionGauge), static_cast<UIWindow*>(npcGauge)})
            if (gauge) {
                gauge->Move(screenX - 30, y);
                gauge->Invalidate();
            }
    }
    UpdateGauge();
    tal::WorldHost* mode = tal::GetWorldHost();
    UpdateWorldMark(game.m_worldWords.markActors != 0, mode && mode->IsCompanionTarget(gid));
    UpdateMarkEffect();
    return alive;
}

namespace {

// Apart from its cheap first test, so that the monsters of a crowd skip the
// set-up of the look-up's frame.
[[gnu::noinline]] void ShowMarkOf(CNpc& npc) {
    tal::WorldHost* mode = tal::GetWorldHost();
    int kind = CNpc::kNoMark, second = 0;
    // The effect is held by serial and resolved on each call, so one that has ended by itself is
    // simply launched again. A changed kind or sub value ends the old mark with message 53 before
    // a new one is made.
    const bool found = mode && mode->FindNpcMark(npc.gid, kind, second);
    CGameObject* current = npc.markEffect ? npc.Resolve(npc.markEffect) : nullptr;
    if (found && kind != CNpc::kNoMark) {
        // The second value is cut to 16 bits just as it is stored. Otherwise -1, kept as 65535,
        // would never match and the mark would be relaunched every tick.
        if (current && npc.markKind == kind && npc.markSub == static_cast<uint16_t>(second)) return;
        if (current) current->SendMsg(nullptr, 53);
        npc.markEffect = 0;
        // Kinds 0..5 use styles 36..41, and kinds from 6 up start at 60: kind 3 gives 39, kind 7
        // gives 61. If no effect is made, markEffect stays 0 and the next tick tries again.
        CMsgEffect* mark = LaunchMsgEffect(kind < 6 ? 36 + kind : 54 + kind, npc.pos, npc.gid, 1);
        if (!mark) return;
        npc.Attach(mark);
        npc.markEffect = mark->serial;
        npc.markKind = static_cast<int16_t>(kind);
        npc.markSub = static_cast<uint16_t>(second);
        return;
    }
    if (current) current->SendMsg(nullptr, 53);
    npc.markEffect = 0;
    npc.markKind = CNpc::kNoMark;
}

}  // namespace

void CNpc::UpdateMarkEffect() {
    if (CGameState::IsNpcClass(job)) ShowMarkOf(*this);
}

// Breaking out of the switch leads to the common end, which records the state and restarts the
// motion clock. The early returns leave both as they were, so the running motion goes on.
void CNpc::SetState(int kind, int arg) {
    if (kind == -1) return;
    const int r = GetRenderJob();
    switch (r) {
        case 45:
            if (shown && !portalEffectShown) {
                LaunchEffect(321);
                portalEffectShown = 1;
            }
            break;
        case 104: pos[1] -= static_cast<float>(spawnWordB) * 5.0f; break;
        case 111:
            // Render halves these sizes again for the pick area: a word of 10 becomes 20 here and
            // gives a half width of 10.
            spawnWordA *= 2;
            spawnWordB *= 2;
            break;
        case 139: break;
        default: {
            const bool npc = objectType == 1 || objectType == 6 || objectType == 12 || CGameState::IsNpcClass(job);
            // NPCs of these kinds keep the standing action whatever state is asked for, though the
            // state is still recorded. Job 565 and object type 12 go on to the full set of states.
            if (npc && job != 565 && objectType != 12) {
                SetAction(0, 4, 0);
                OnStand();
                break;
            }
            // A new state may cut a knock-back short, so the actor is put at the end of its slide
            // first and does not stay somewhere along it.
            if (state == kHurt) {
                pos[0] = slideToX;
                pos[2] = slideToZ;
            }
            const bool layered = IsLayered();
            switch (kind) {
                case kStand: {
                    flatDepth = 0;
                    pickable = 1;
                    SetAction(0, 4, 0);
                    // A pose word of 1..4 picks its action from the table, for example 3 gives 56;
                    // any other nonzero value gives 40. The word is cleared so that the next stand
                    // is an ordinary one.
                    if (spawnWordD >= 1 && spawnWordD <= 4) {
                        static constexpr int kActions[] = {40, 48, 56, 64};
                        SetAction(kActions[spawnWordD - 1], 4, 1);
                        // The homunculus's talk line of the pose comes with the
                        // companion talk tables; none is sent until then.
                        spawnWordD = 0;
                        motionDone = 0;
                        OnStand();
                    } else if (spawnWordD != 0) {
                        SetAction(40, 4, 1);
                        spawnWordD = 0;
                        motionDone = 0;
                        OnStand();
                    } else {
                        // Only a change into standing restarts the talk timer; repeated stands let
                        // it run on.
                        if (state != kStand) talkTimer = ActorNow();
                        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->ClearCompanionMoveOrders();
                        OnStand();
                    }
                    break;
                }
                case kWalk:
                    // Body states 1 and 2 keep the motion frozen even when a walk or an attack
                    // starts.
                    if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
                    SetAction(8, layered ? 6 : 4, 0);
                    OnWalkStart();
                    break;
                case kAttack:
                    if (bodyState != 1 && bodyState != 2) motionFrozen = 0;
                    if (objectType == 8)
                        SetAction(job == 6052 ? 16 : (std::rand() % 2 == 0 ? 48 : 16), 4, 1);
                    else
                        SetAction(layered ? 80 : 16, layered ? 3 : 4, 1);
                    // The missile's delay is the motion speed times the attack frame, so the frame
                    // must be found before the launch.
                    attackFrame = static_cast<float>(FindAttackFrame());
                    OnStand();
                    LaunchAttackMissile(targetGid, motionSpeed * attackFrame);
                    break;
                case kDead:
                    timedMotionOn = stagedMotionOn = 0;
                    motionFrozen = 0;
                    if (bodyState == 2) {
                        SendMsg(this, 59);
                        SendMsg(this, 62);
                    }
                    // A corpse is drawn flat and cannot be picked; kStand undoes both.
                    flatDepth = 1;
                    pickable = 0;
                    SetAction(layered ? 64 : 32, layered ? 4 : 8, 1);
                    OnWalkStart();
                    break;
                case kHurt:
                    // Timed and staged motions are not broken by a flinch. An unlayered body also
                    // flinches only from actions below 40: at 18 it switches to 24, at 43 it
                    // carries on and the state does not change.
                    if (timedMotionOn || stagedMotionOn) return;
                    if (layered) {
                        SetAction(48, 5, 1);
                    } else if (curAction < 40) {
                        SetAction(24, 4, 1);
                        OnStand();
                    } else {
                        ProcessMotion();
                        return;
                    }
                    break;
                case kAttack3:
                    if (objectType == 9) SetAction(16, 4, 1);
                    if (objectType == 8 || objectType == 10) SetAction(40, 4, 1);
                    // Being last, the action for layered bodies replaces one set by object type
                    // just above.
                    if (layered) SetAction(96, 6, 1);
                    break;
                case kCustom10:
                    if (bodyState == 2) {
                        SendMsg(this, 59);
                        SendMsg(this, 62);
                    }
                    flatDepth = 0;
                    motionDone = 1;
                    motionFrozen = 1;
                    SetAction(0, 8, 1);
                    break;
                default:
                    break;
            }
            break;
        }
    }
    (void)arg;
    // The base actions used here are multiples of 8, which leaves room for the direction: base 16
    // with direction 3 is action 19.
    curAction = GetDirection(angle) + baseAction;
    state = kind;
    motionStartTime = ActorNow();
}

// Gives a job without a sprite a rectangle that can be picked, sized by its distance. Half sizes
// go in, so 50 by 50 makes a box 100 units wide and high before scaling.
void CNpc::RegisterArea(const Matrix& view, float halfWidth, float halfHeight) {
    if (!g_renderer) return;
    float x = 0.0f, y = 0.0f, rhw = 0.0f;
    g_renderer->ProjectPoint(pos, view, &x, &y, &rhw);
    const float s = g_renderer->ProjectSize(rhw);
    screenScale = SpriteScaleReference > 0.0f ? s / SpriteScaleReference : s;
    const float w = halfWidth * screenScale * g_renderer->GetWidthRatio();
    const float h = halfHeight * screenScale * g_renderer->GetHeightRatio();
    AddToPickTree(ScreenBox{x - w, y - h, x + w, y + h, rhw}, x, y);
}

void CNpc::Render(const Matrix& view) {
    const int r = GetRenderJob();
    if (r == 45) {
        if (!shown) return;
        RegisterArea(view, 50.0f, 50.0f);
        if (drawShadow) DrawShadow(view, zoom * 3.0f);
        return;
    }
    if (r == 104 || r == 139) return;
    if (r == 111) {
        RegisterArea(view, static_cast<float>(spawnWordA) / 2.0f, static_cast<float>(spawnWordB) / 2.0f);
        return;
    }
    // Must come before the visible test, which would drop these hidden actors. They are drawn
    // without a shadow and with the last three colour parts at 0.
    if (!IsLayered() && GetGameState().HasStatus(184) && objectType == 5 && !(visible && shown)) {
        SetColor(-1, 0, 0, 0);
        DrawSprite(view, IsMonsterJob(job));
        return;
    }
    if (!visible) return;
    if (colorA == 255) DrawShadow(view, zoom);
    const int kind = GetRenderJob();
    if (shown && kind >= 6017 && kind <= 6046)
        DrawLayeredNpc(view, kind);
    else if (shown)
        DrawSprite(view, IsMonsterJob(job));
    else
        UpdateScreenPos(view);
}

// ---- Hallucination copies ---------------------------------------------------------

CHalluNPC::CHalluNPC(CGameActor& source) {
    visible = 1;
    drawShadow = 0;
    noPickRecord = 1;
    motionStartTime = ActorNow();
    job = source.GetRenderJob();
    sex = source.sex;
    costumeFlag = source.costumeFlag;
    CopyViewOf(source);
    if (const char* spr = source.GetSprName()) SetSprName(spr);
    optionBits = source.optionBits;
    emblemId = source.emblemId;
    paletteId = 0;
    SetGid(0);
}

// The base tick is not run, so a copy has no states, gauges or AI. The alpha is the top byte of
// the colour word, and the test before the subtraction keeps the word from wrapping below zero.
// Fading starts at tick 108, the first multiple of 4 from 106 on: alpha 180 with a step of 8 is
// down to 4 after 22 steps, at tick 192, and the copy ends at tick 193.
bool CHalluNPC::OnProcess() {
    ++tickCount;
    if (GetColorWord() < fadeStep) return false;
    if (tickCount == 110) LaunchEffect(793);
    if (tickCount >= 106 && tickCount % 4 == 0) SetColorWord(GetColorWord() - fadeStep);
    return true;
}

// Numbers 0 to 3 have their own meaning for a copy and never reach CNpc.
int64_t CHalluNPC::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    switch (msg) {
        case 0:
            SetColor(180, static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
            fadeStep = 0x08000000u;
            return 0;
        case 1:
            // The alpha is masked, not replaced: 180 with a mask of 127 becomes 52. A step of 0
            // would keep the copy from ever ending by its fade.
            colorA = static_cast<uint8_t>(colorA & static_cast<uint8_t>(p1));
            fadeStep = static_cast<uint32_t>(p2) << 24;
            return 0;
        case 2: return 0;
        case 3: motionFrozen = 1; return 0;
        default: return CNpc::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

void CHalluNPC::Render(const Matrix& view) {
    if (optionBits & (0x2u | 0x4u | 0x40u)) return;
    if (IsLayered()) return CNpc::Render(view);
    if (!visible) return;
    if (state != kDead && state != kSit) DrawShadow(view, zoom);
    if (shown)
        DrawSprite(view, IsMonsterJob(job));
    else
        UpdateScreenPos(view);
}

CHalluPlant::CHalluPlant() {
    visible = 1;
    drawShadow = 0;
    noPickRecord = 1;
    motionStartTime = ActorNow();
    job = 1079;
    sex = 0;
    SetActName("sprite\\\xb8\xf3\xbd\xba\xc5\xcd\\blue_plant.act");
    zoom = screenScale = 1.0f;
    curAction = 4;
    SetGid(0);
}

// True for calls 1 to 60 and false on the 61st; as with the other copy, the base tick is left out.
bool CHalluPlant::OnProcess() { return ++tickCount <= 60; }

// There is no fade step here, and message 2 passes on to CNpc.
int64_t CHalluPlant::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    switch (msg) {
        case 0:
            SetColor(180, static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
            return 0;
        case 1:
            colorA = static_cast<uint8_t>(colorA & static_cast<uint8_t>(p1));
            return 0;
        case 3: motionFrozen = 1; return 0;
        default: return CNpc::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

// Draws without looking at visible or shown.
void CHalluPlant::Render(const Matrix& view) { DrawSprite(view, true); }
