#pragma once
// Every actor of a map that is not a player character: town NPCs, monsters,
// homunculi, mercenaries and other companions, and a few invisible special
// NPCs (portal zones, effect emitters, click areas). It chooses its sprite
// folder by job, animates its states by its own rules, draws the special
// jobs in their own ways, keeps gauges over companions and marks over NPCs,
// and hosts the AI of the player's own homunculus and mercenary.
#include "actor/CGameActor.h"
#include "resource/ExistenceMemo.h"

#include <cstdint>
#include <string>

class UIPcGage;
class UIPlayerGage;

class CNpc : public CGameActor {
public:
    static constexpr int16_t kNoMark = 9999;

    CNpc();
    ~CNpc() override;

    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;
    void SetState(int kind, int arg) override;
    void OnStand() override;
    void OnWalkStart() override;
    void SetJobAndSex(int job, int sex, int flag) override;
    void SetBodyJob(int job) override;

    void UpdateMarkEffect();
    // The mercenary kinds 6017..6046: body, head, weapon, glow and accessories.
    void DrawLayeredNpc(const Matrix& view, int kind);
    // The resource name (without extension) of layer 1..7 of a kind; empty
    // when the kind has none.
    static std::string LayeredNpcPart(int kind, int layer);
    // Message 34: the gauge over a companion or another NPC.
    void ShowGauge(int current, int maximum);

    // Read every tick: first, next to the end of the base class's tick members.
    UIPlayerGage* companionGauge = nullptr;
    UIPcGage* npcGauge = nullptr;
    uint64_t markEffect = 0;  // the mark's message effect, by serial
    int16_t markKind = kNoMark;
    uint16_t markSub = 0;
    uint32_t lastEmitTime = 0;
    int32_t portalEffectShown = 0;
    // Kept from one layered draw to the next when a frame has no anchor.
    int32_t layeredHeadX = 0, layeredHeadY = 0;
    // Bit per layer that drew something in the last layered draw.
    uint32_t layeredLayersDrawn = 0;

protected:
    bool IsLayered() const;
    // The pick rectangle of the invisible click jobs (45 and 111).
    void RegisterArea(const Matrix& view, float halfWidth, float halfHeight);

private:
    // The name the body's sprites were last set from, and what stood then.
    struct BodyMemo {
        std::string name;
        ResourceAnswersEpoch resources;
        uint32_t writes = 0;
        uint32_t retryAt = 0;  // when a file that did not load is asked for again
        bool valid = false;
    };
    BodyMemo bodyMemo_;
};

// A short-lived copy of an actor made by a skill effect: never in the actor
// list, never picked; it fades out after 106 ticks.
class CHalluNPC : public CNpc {
public:
    explicit CHalluNPC(CGameActor& source);
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;

    uint32_t fadeStep = 0x10000000u;
    int32_t tickCount = 0;
};

// A plant that lives 60 ticks.
class CHalluPlant : public CNpc {
public:
    CHalluPlant();
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;

    int32_t tickCount = 0;
};
