#pragma once
// The base of every creature in a map: identity (game id, job, sex, level),
// the 52-state machine with its timers and the walk along server paths, the
// status words, the windows kept over the actor, the delayed hit messages
// and the look setters its subclasses fill in.
#include "actor/ActorRecords.h"
#include "actor/CAbleToMakeEffect.h"
#include "foundation/NodePoolAllocator.h"
#include "script/CompanionAIDriver.h"
#include "world/PathRecord.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

class UIPcGage;
class UIRechargeGage;
class UIWindow;

class CGameActor : public CAbleToMakeEffect {
public:
    // Actor states (only those the code names).
    enum State : int32_t {
        kStand = 0,
        kWalk = 1,
        kAttack = 2,
        kDead = 3,
        kHurt = 4,
        kPickup = 5,
        kSit = 6,
        kAttack3 = 7,
        kFaceTarget = 8,
        kAttack2 = 9,
        kCustom10 = 10,
        kReady = 11,
        kAttack4 = 12,
        kCast = 13,
        kPose45 = 45,
        kPose46 = 46,
        kAttackChain = 51,  // its motion goes back to Attack without a SetState
    };
    static constexpr int kStateCount = 52;
    // The range of a rideLookIndex (message effects of messages 51 and 52).
    static constexpr int32_t kRideLookCount = 14;
    // A message effect attached to the actor, kept by serial.
    struct Follower {
        uint64_t serial = 0;
        uint8_t shown = 0;
    };

    CGameActor();
    ~CGameActor() override;
    // Every actor class's blocks are kept for the next actor of its size.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // ---- The world's view ----------------------------------------------------
    CGameActor* AsActor() override { return this; }
    uint32_t GetListId() const override { return gid; }
    bool HasDelayedMessages() const override { return !delayedMsgs.empty(); }
    void PrefetchStep() const override;
    // The front of the follower list, where the oldest followers sit.
    [[gnu::always_inline]] void PrefetchFollowers() const {
        if (!followers.empty()) __builtin_prefetch(&followers.front());
    }

    // ---- Virtual operations ---------------------------------------------------
    // The union of the drawn layers as a pick record, grown by the kind of
    // actor (only while pickable), then the screen position.
    void AddToPickTree(const ScreenBox& box, float x, float y) override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    int GetDirection(float angle) override;
    void SetAction(int action, int ignored, int motionType) override;
    // False: the actor is to be deleted (vanished, or a dead monster turned corpse).
    // now: this step's clock reading, taken once so that every part of the
    // step sees the same moment.
    virtual bool ProcessState(uint32_t now);
    bool ProcessState() { return ProcessState(ActorNow()); }
    // flag 1 lets a hurt actor snap to the end of its slide first.
    virtual void SetState(int newState, int flag);
    virtual void OnStand();
    virtual void OnWalkStart();
    virtual void SetJobAndSex(int /*job*/, int /*sex*/, int /*flag*/) {}
    virtual void SetLooks(int, int, int, int, int, int, int, int, int, int, int) {}
    virtual void SetLooks2(int, int, int, int, int, int, int, int, int, int, int) {}
    virtual void SetBodyJob(int /*job*/) {}
    virtual void SetHead(int /*head*/) {}
    virtual void SetWeaponView(int /*view*/, int /*left*/) {}
    virtual void SetWeapon(int /*right*/, int /*left*/) {}
    virtual void SetHeadBottom(int /*item*/) {}
    virtual void SetHeadTop(int /*item*/) {}
    virtual void SetHeadMid(int /*item*/) {}
    virtual void SetShield(int /*item*/) {}
    virtual void SetTrailWord(int /*value*/) {}
    virtual void UpdateImf() {}
    virtual void UpdateHeadPalette() {}
    virtual void UpdateBodyPalette() {}
    virtual void SetBodyPalette(int /*n*/) {}
    virtual void SetHeadPalette(int /*n*/) {}
    virtual int64_t GetWeaponPair() { return -1; }
    virtual void SetWalkFrame();
    virtual int FindAttackFrame();
    virtual void MakeCorpse();
    virtual void SetAttackMotionSpeed(int ms);
    virtual void SetMark(int /*v*/) {}
    virtual void SetExtraLook(int /*a*/, int /*b*/) {}
    // The look word after the pair above; an actor without it ignores it.
    virtual void SetExtraLook(int /*value*/) {}
    virtual void SetRobe(int /*v*/, int /*keep*/) {}
    virtual void SetCostumeId(int /*v*/, int /*reload*/) {}
    virtual int GetNpcLocationRadius();
    virtual void SetCostumeFlag(int v) { costumeFlag = v; }
    virtual void SetEmblemId(int v) { emblemId = v; }
    virtual void SetEmblem(int guildId, int version);
    virtual int GetEmblemId() { return emblemId; }
    virtual uint8_t* GetInfoA(int i);
    virtual void SetInfoA(const uint8_t* record, int i);
    virtual uint8_t* GetInfoB(int i);
    virtual void SetInfoB(const uint8_t* record, int i);
    virtual int GetMountVariant() { return 0; }
    virtual void SetMountVariant(int /*v*/) {}
    virtual bool GetSkipArrowOnce() { return false; }
    virtual void SetSkipArrowOnce(bool /*v*/) {}
    virtual void RefreshSpecialHeadMid() {}

    // ---- Jobs and looks -------------------------------------------------------
    int GetRenderJob();
    // Stores the job with mounted variants folded back, then refreshes the body and the auras.
    void SetJob(int job);
    int GetMountKind();
    static bool IsPcJob(int job);
    int GetActionGroup(int state);
    static int GetMonsterActionGroup(int state);
    int GetDisguiseJob();
    void SetDisguiseJob(int job, int kind);
    void SetDisguiseOverride(int job);
    void RaiseDisguiseLevel(int v);
    void ApplySizeScale(float& scale);
    float GetMountEffectOffset();
    int GetHeadOffset();
    void LaunchAttackMissile(uint32_t targetGid, float value);
    void Unlink(const CGameObject* object);
    bool IsLocalPlayer() const;
    void SetListFlag(int v) { listFlag = v; }
    // The clan mark's kind and clan (status 696 sets the player's).
    void SetClanInfo(int kind, int32_t clanId) {
        clanKind = kind;
        clanValue = clanId;
    }
    int32_t clanKind = 0, clanValue = 0;
    void SetSpawnWordD(int v) { spawnWordD = v; }
    void SetSex(int v) { sex = v & 1; }
    void SetSpecialState(uint8_t flag, int32_t value) {
        specialFlag = flag;
        specialValue = value;
    }
    // Changes the game id; the world's id index follows.
    void SetGid(uint32_t id);
    // A server-given ride look; values outside 0..13 are refused (kept 0).
    void SetRideLookIndex(int32_t index);
    // The status words and the feedback of their changes; feedback 0
    // suppresses most sounds and the entry messages.
    virtual void SetStateWords(int body, int option, int health, int feedback);
    // Once per tick: the repeated option-word effects; the one-frame draw
    // effects end.
    void UpdateStatusTick();
    // A wave played at the actor, relative to the local player.
    void PlayWaveAtActor(const std::string& name);

    // ---- Effects on the actor -------------------------------------------------
    void UpdateLevelAura();
    void ClearAuraEffects();
    void ApplyHatEffect(int hatIndex, bool on);
    // The hat a status value names (hats are numbered from 1934 up); false
    // when the server's value takes the sum past the int range.
    static bool HatOfStatusValue(int64_t value, int& hatIndex);
    // On this actor for its own gid, else on the world's actor of that gid.
    void ApplyHatEffectByGid(uint32_t actorGid, int hatIndex, bool on);
    void ShowPartyMarker(uint32_t partyGid);
    // The counted effect of a kind (the status handler's SetCountedEffect).
    void SetOrbEffect(int kind, int count);
    // SetMotionInterval, the logic ticks per frame of a timed or staged
    // motion, is CRenderObject::SetSeqStepTicks.
    // The effect counters, kept in the object's instant variables: the low
    // word under a key (0 when absent), and the 64-bit value stored.
    int32_t GetEffectCounter(int key) const { return vars.Get(key); }
    void SetEffectCounter(int key, int32_t low, int32_t high) { vars.Set(key, low, high); }
    void SetSphereEffect(int index, int mode, int kind);
    // The status icon row (effect 164), kept by serial: a launch stops the
    // row launched before, as an endless row would otherwise stay for good.
    void LaunchEffect164();
    uint64_t keptEffect = 0;

    // ---- States and movement --------------------------------------------------
    bool FindPath(int srcX, int srcY, int subX, int subY, int dstX, int dstY, int speed);
    // The per-tick steps here test inline for anything to do: most actors of
    // a crowd have nothing, and a call each would cost more than the test.
    bool CheckVanish() { return vanishTime == 0 || FadeOrVanish(ActorNow()); }
    void FreezeIfPetrified() {
        if (bodyState == 1 || bodyState == 2) motionFrozen = 1;
    }

    // ---- Windows over the actor and delayed messages --------------------------
    void UpdateOverheadWindows() {
        if (balloonWnd || nameWnd1 || nameWnd2 || nameWnd3 || castBarWnd) MoveOverheadWindows();
    }
    void UpdateGauge() {
        if (gaugeWnd)
            PlaceGauge();
        else if (gaugeSpot.window)
            gaugeSpot.window = nullptr;  // a later gauge is placed afresh, wherever it was made
    }
    void ProcessDelayedMessages() {
        if (!delayedMsgs.empty()) SendDueMessages();
    }
    // Message 134 while the world marks the actor (or alsoMarked holds), 135
    // to take a shown mark away; the world is asked only while marks are shown.
    void UpdateWorldMark(bool marksShown, bool alsoMarked) {
        const bool marked = alsoMarked || (marksShown && IsMarkedInWorld());
        // Unmarked with no mark shown, the message would stop nothing.
        if (marked || linked[11]) SendMsg(this, marked ? 134 : 135);
    }
    bool IsMarkedInWorld() const;
    // The work of the steps above, for the actors that have some.
    bool FadeOrVanish(uint32_t now);
    void MoveOverheadWindows();
    void PlaceGauge();
    void SendDueMessages();
    void ShowEmblemWnd();
    void RemoveEmblemWnd();
    int GetGaugeCurrent() const;
    int GetGaugeMax() const;

    std::array<int32_t, 5> sphereKind{};
    int32_t cellX = 0, cellY = 0;
    int32_t moveSpeed = 0;
    int32_t castMotionStarted = 0;
    int32_t stateLocked = 0;
    UIWindow* emblemWnd = nullptr;
    UIWindow* extraWnd = nullptr;
    std::array<char, 128> soundName{};
    int16_t level = 0;
    int8_t auraLevelShown = 0;
    uint32_t pathStartTime = 0;
    uint32_t balloonTime = 0;
    uint32_t targetGid = 0;
    int32_t sex = 0;
    uint32_t talkTimer = 0;
    uint32_t castEndTime = 0;
    uint32_t castStartTime = 0;
    int32_t balloonW = 0, balloonH = 0;
    int32_t spawnWordA = 0, spawnWordB = 0, spawnWordC = 0;
    int32_t dieAfterDelayed = 0;
    int32_t levelAuraOn = 0;
    uint32_t healthState = 0;
    // The colour of the flash of message 127, kept while colorLocked is set
    // (effects mix their own colours with it).
    uint8_t tintRed = 0, tintGreen = 0, tintBlue = 0;
    int32_t spawnWordD = 0;
    int32_t costumeFlag = 0;
    float slideToX = 0.0f, slideToZ = 0.0f;
    int32_t largeModelKind = 0;
    int32_t listFlag = 0;
    int32_t emblemId = 0;
    int32_t spawnWordE = 0;
    int32_t missSignCount = 0;
    int32_t lastDamageByPlayer = 0;
    int32_t statusFlag672 = 0;
    int32_t rideLookIndex = 0;
    // Where the gauge was last put and from what: an actor that stays on
    // screen under a still camera asks for the same place tick after tick.
    // The window (compared, never read through) and the gauges' count of
    // outside changes tell whether the gauge is still as it was left.
    struct GaugeSpot {
        int32_t screenX = 0, screenY = 0;
        float screenScale = 0.0f;
        int32_t screenHeight = 0, gaugeWidth = 0;
        int32_t x = 0, y = 0;
        const UIPcGage* window = nullptr;
        uint32_t outsideChanges = 0;
        bool actorHides = false;  // switched off, or the actor's options hide it
        bool hidden = false;      // left hidden, for whatever reason
    };
    uint8_t specialFlag = 0;
    int32_t specialValue = 0;
    // The homunculus's and the mercenary's AI (for the player's own companions).
    tal::CompanionAISlots companionAi;
    // infoA[0], infoB[0], infoA[1], infoB[1].
    std::array<std::array<uint8_t, 24>, 4> infoRecords{};
    float attackFrame = -1.0f;
    // Every digit of a number notice joins and leaves this list: its nodes come from a free list.
    std::list<Follower, tal::NodePoolAllocator<Follower>> followers;
    int32_t disguiseLevel = 0;
    int32_t orbKind = 0, orbCount = 0;
    uint8_t noPickRecord = 0;
    // What the appearance and option notices leave on the actor: the
    // display word, the gauge flag of the first gauge, and the held pose and
    // tint of option bit 0x20.
    int32_t displayValue = 0;
    uint8_t gaugeFlag = 0;
    uint8_t holdPose = 0;
    uint8_t tintFlag = 0;
    // The two-actor hold: the holder keeps the mark, the held one the flag
    // and the mark. Render-state entries are (on, value) pairs; entry 3 is
    // the hold's.
    uint8_t holdFlag = 0;
    uint8_t holdMark = 0;
    std::array<std::array<int32_t, 2>, 4> renderStates{};
    // Set on an actor made or refreshed by a clone notice.
    uint8_t cloneFlag = 0;
    // The end of a pose held through a cast (ms, the handlers' clock), and
    // the value a cast of skill 5203 leaves on its caster.
    uint32_t holdUntil = 0;
    int32_t extraValue = 0;

    // ---- Attacks, hits and numbers ----------------------------------------------
    void OnAction(const ActionRecord& record);
    void OnSkillHit(const SkillHitRecord& record);
    // Message 38: a cast on a ground cell.
    void OnGroundSkill(const GroundSkillRecord& record);
    void QueueHit(int64_t msg, const HitRecord& record, int64_t total);
    void ShowHit(int64_t msg, const HitRecord& record);
    void ShowNumber(int64_t value, uint32_t colour, int style);
    void ShowZeroSign(uint32_t colour);
    void AttackFromFrame4();

    // ---- Effects and message effects on the actor -------------------------------
    // The one-shot, attached and level-aura messages; false for any other.
    bool OnAttachedMessage(int64_t msg, int64_t p1);
    // 0 for an actor other than the player hidden by option bit 1, 2 or 6.
    bool VisibilityFlag() const;
    void StartLinked(size_t slot, int kind, int shown);
    void StopLinked(size_t slot, bool hideAtOnce);
    void OneShotMsgEffect(int kind, int shown);
    void ShowEmotion(int64_t emotion);
    void Detach(const CGameObject* sender);
    void StartRiding();
    void StartRidingByJob();
    void StartJobEffect();
    int ConfiguredAuraLevel(int64_t msg);
    void LaunchLevelAura(int64_t msg);
    // Appends to followers and tells the object it follows this actor.
    void Attach(CGameObject* object);

    // ---- Status changes, windows over the actor, vanish and flash --------------
    void OnStatusChange(int64_t status, int64_t onOff, int64_t p3, int64_t p4);
    bool OnWindowMessage(int64_t msg, int64_t p1, int64_t p2, int64_t p3);

protected:
    // The local player for its own id, a world actor, else a ground skill unit.
    CGameActor* FindHitTarget(uint32_t id) const;
    std::string HitSoundFor(int64_t msg, const CGameActor* source, int64_t weaponPair) const;
    void LaunchHitEffect(int effectId, const CGameActor* source, bool second);
    void HideSteps();
    void ShowSteps();
    void SetFollowersShown(bool shown);
    // Walking one tick along the path, on the ground; true when the actor moved.
    bool ProcessWalk(uint32_t server);
    void EnterTimedPose(int newState, int group);
    // A stand record's cell, height, facing and appear words.
    void PlaceStanding(const StandRecord& record);
    // The position of a cell and sixteenths (8 = the centre), on the ground.
    void PlaceAtSubCell(int cellX, int cellY, int subX, int subY);
    // A walk record's path from its source (words 4 to 7) to its destination
    // cell (8, 9) at its speed (10); a new actor is first placed at the
    // source, and stands when no path is found.
    void WalkAlongRecord(const WalkRecord& record, bool isNew);
    // What makes a copy stand where the source stands and look as it looks:
    // its disguise, place, scale, action, action file and depth settings.
    void CopyViewOf(CGameActor& source);
    // The cell centre of the current map (with the half-cell offset).
    bool CellCentre(int x, int y, float& wx, float& wz) const;
    float GroundHeight(float x, float z) const;
    // The target of states 2, 7, 9 and 4: the local player for its own id,
    // else the world's actor.
    CGameActor* FindTargetActor();
    // The appear and move messages.
    void OnMoveRecord(const MoveRecord& record);
    void OnStandRecord(const StandRecord& record, bool isNew, int64_t style);
    void OnWalkRecord(const WalkRecord& record, bool isNew);
    void OnWalkToCell(int x, int y, int speed, int keepSlide);
    void OnSlideToCell(int x, int y);
    void OnDieAfterDelayed();

    // The last cell centre answered and what the answer depends on: the host
    // and the geometry of its grid (host null: none kept).
    struct CellCentreMemo {
        const void* host = nullptr;
        int32_t width = 0, height = 0, cellSize = 0;
        int32_t x = 0, y = 0;
        float wx = 0.0f, wz = 0.0f;
    };
    // The last angle and camera rotation (their bits) turned into directions.
    struct DirectionMemo {
        bool valid = false;
        uint32_t angle = 0, rotation = 0;
        int8_t truncated = 0, rounding = 0;
    };

public:
    // What one logic tick of an actor reads and writes, at the end of the
    // class so that the subclasses' own tick members continue the run (see
    // CRenderObject's first members). Only entry 11 of linked is read every
    // tick, and it sits at the array's end; the gauge's place and the walk's
    // members come next, as most actors of a crowd walk.
    std::array<uint64_t, 13> linked{};
    GaugeSpot gaugeSpot;

protected:
    CellCentreMemo nextCellMemo_;

public:
    PathRecord path;
    int32_t pathIndex = -1;
    float walkDistance = 0.0f;
    int32_t sitAfterWalk = 0;
    uint8_t keepFacing = 0;
    uint8_t objectType = 4;

protected:
    DirectionMemo directionMemo_;

public:
    uint32_t vanishTime = 0;
    uint32_t frozenUntil = 0;
    uint32_t lastProcessTime = 0;
    uint32_t lastServerTime = 0;
    uint32_t optionBits = 0;
    int32_t costume30 = 0;
    int32_t job = 0;
    int32_t bodyState = 0;
    int32_t statusTick = 3600;
    int32_t soundPending = 0;
    int32_t disguiseJobOverride = -1;
    std::array<int32_t, 3> disguiseJob{-1, -1, -1};
    UIPcGage* gaugeWnd = nullptr;
    std::list<HitRecord> delayedMsgs;
    UIWindow* balloonWnd = nullptr;
    UIWindow* nameWnd1 = nullptr;
    UIWindow* nameWnd2 = nullptr;
    UIRechargeGage* castBarWnd = nullptr;
    UIWindow* nameWnd3 = nullptr;
};

// The special bodies of option bits 12, 16, 18, 27, 28 and of costume 30
// (while allowed); 0 for none.
int GetSpecialBodyJob(uint32_t optionWord, int32_t costume30, bool costumeAllowed);
// The render-job rule for a job and an option word without an actor.
int GetMountedJob(int job, uint32_t optionWord);
// Monster job ids.
bool IsMonsterJob(int job);
// The process-wide switch that stops level auras.
extern int g_levelAuraOff;
// The six reference levels of the level aura (group A, 4190..4193, group C,
// 6001..6016 and 6048..6052, 4217..4221, and the base level).
struct LevelAuraLevels {
    int32_t groupA = 0, job4190 = 0, groupC = 0, id6001 = 0, job4217 = 0, base = 0;
    // The configured effect pairs of the auras (0 takes the default id).
    std::array<std::array<int32_t, 2>, 8> pairs{};
};
LevelAuraLevels& GetLevelAuraLevels();
struct ExternalSettings;
// The six levels from the service's base-level limits, by the same job
// groups; the configured effect pairs stay.
void LoadLevelAuraLevels(const ExternalSettings& settings);
// The process-wide gauge option (0 hides every actor gauge).
extern int g_showActorGauges;
// The two pending-pose values of the companion AI that every SetState clears.
extern int g_companionPendingPose[2];
