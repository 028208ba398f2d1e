#pragma once
// A player character: an actor drawn from nine sprite layers (body, head,
// three headgears, weapon, weapon glow, shield and a robe drawn like a
// headgear), each an action and a sprite resource whose names follow the
// path rules of the game state, with the looks that select them, its own
// per-tick process, states and messages, and its layered drawing.
#include "actor/CGameActor.h"
#include "resource/ExistenceMemo.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CActRes;
class CImfRes;
class CSprRes;
class UIPcGage;
struct CActMotion;

class CPc : public CGameActor {
public:
    // Layer slots of layerSpr and layerAct.
    enum LayerSlot : int {
        kBody = 0,
        kHead = 1,
        kHeadBottom = 2,
        kHeadTop = 3,
        kHeadMid = 4,
        kWeapon = 5,
        kWeaponGlow = 6,
        kShield = 7,
        kHelmRobe = 8,
    };
    static constexpr int kLayerCount = 9;

    CPc();
    ~CPc() override;

    bool HasCharacterId(uint32_t id) const override { return objectType == 0 && characterId == id; }

    // ---- Process, states and messages ----------------------------------------
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;
    using CGameActor::ProcessState;
    bool ProcessState(uint32_t now) override;
    void SetState(int newState, int flag) override;
    int GetStateActionGroup(int stateKind);

    // ---- Looks ----------------------------------------------------------------
    void SetLooks(int job, int sex, int headStyle, int weapon, int leftHand, int bottom, int top, int mid, int shield,
                  int headPalette, int bodyPalette) override;
    void SetLooks2(int job, int sex, int headStyle, int weapon, int leftHand, int bottom, int top, int mid,
                   int headPalette, int bodyPalette, int optionWord) override;
    void SetBodyJob(int job) override;
    void SetHead(int headStyle) override;
    void SetWeaponView(int weaponView, int leftView) override;
    void SetWeapon(int weaponItem, int leftItem) override;
    void SetHeadBottom(int view) override;
    void SetHeadTop(int view) override;
    void SetHeadMid(int view) override;
    void SetShield(int shield) override;
    void SetTrailWord(int value) override { trailWord = value; }
    void UpdateImf() override;
    void UpdateHeadPalette() override;
    void UpdateBodyPalette() override;
    void SetBodyPalette(int id) override;
    void SetHeadPalette(int id) override;
    int64_t GetWeaponPair() override;
    void SetAttackMotionSpeed(int ms) override;
    void SetMark(int value) override;
    void SetExtraLook(int value, int extra) override;
    void SetExtraLook(int value) override { lookWord3 = value; }
    // Footprints left behind a moving character (mode 1 or 2); called once
    // per drawn frame.
    void ProcessFootTrail(int mode);
    void SetRobe(int robe, int keep) override;
    void SetCostumeId(int id, int reload) override;
    void SetCostumeFlag(int kind) override;
    int GetMountVariant() override { return mountVariant; }
    void SetMountVariant(int v) override { mountVariant = v; }
    bool GetSkipArrowOnce() override { return skipNextArrow != 0; }
    void SetSkipArrowOnce(bool v) override { skipNextArrow = v ? 1 : 0; }
    void RefreshSpecialHeadMid() override;

    // The two weapon setters' helpers: the view of a weapon in each hand, and
    // the per-job substitutions of weapon classes.
    static int GetDualWieldView(int a, int b);
    int MapWeaponClassForJob(int weaponClass);

    // ---- Layers -----------------------------------------------------------------
    void SetLayerAct(int slot, const std::string& name);
    void SetLayerSpr(int slot, const std::string& name);
    CActRes* GetLayerAct(int slot) const;
    CSprRes* GetLayerSpr(int slot) const;
    void GetLayerActNames(std::vector<std::string>& out) const;
    void GetLayerSprNames(std::vector<std::string>& out) const;
    void SetLayerActNames(const std::vector<std::string>& names);
    void SetLayerSprNames(const std::vector<std::string>& names);

    // ---- Drawing (the order rules, the robe and the depth nudges) -----------------
    void DrawLayers(const Matrix& view, int copyFlag, int copyMode);
    // The kind (0..8, 9 none) drawn at an order position 8..0.
    int GetLayerAtPosition(const CImfRes* imf, int position) const;
    // The walk over the order positions, back to front: once the head has
    // been seen, body and bottom headgear trade places with the middle
    // headgear. Next gives the kind drawn and whether it waits for the head.
    struct LayerRemap {
        bool headSeen = false;
        bool swapped = false;
        int Next(int kind, bool& waitsForHead);
    };
    // The layer at an order position for a direction, action and motion.
    static int LayerAtPosition(const CImfRes* imf, int direction, int action, int motion, int position);
    static bool IsWeaponAction(int action);
    // The motion of a layer; a fixed pose of the head for some riding jobs
    // (fixedAction, fixedFrame and fixedPose say which).
    const CActMotion* GetLayerMotion(int kind, const CActRes* act, int& fixedAction, int& fixedFrame, int& fixedPose) const;
    bool IsHeadgearIgnoredWhileRiding(int kind);
    int GetBaseBodyAnchorDelta(const CActMotion* headgearMotion);
    static int GetLayerClipIndex(int kind) { return kind == kHead ? 1 : 0; }
    void NudgeHeadgearDepth(int kind, float& topDepth, float& bottomDepth) const;
    void NudgeLayerDepth(int kind, float& topDepth, float& bottomDepth) const;
    // The robe in pass 0 (under everything) or 1 (over the body).
    // base: the character's foot, scale and shift.
    void DrawRobe(int pass, int& layerCount, const LayerPlacement& base);
    void DrawOperatorSprite(const Matrix& view);
    void DrawDisguised(int layerIndex, const LayerPlacement& base, float footRhw);
    // The player character's draw effects of one layer of a kind.
    void DrawPcLayerEffects(LayerQuad& quad, const CActClip& clip, int kind, const void* palette, uint32_t& flags,
                            float layerScale);

    // Read every tick: first, next to the end of the base class's tick members.
    UIPcGage* pcGaugeWnd = nullptr;
    uint64_t markerEffect = 0;  // the marker message effect, by serial
    int32_t mountVariant = 0;
    uint32_t characterId = 0;
    std::string imfName;
    int32_t markValue = 0;
    // The second value of SetExtraLook and the look word after it (bit 0x10
    // of either shows the hat effect 254).
    int32_t markExtra = 0;
    int32_t lookWord3 = 0;
    int32_t headDir = 0;
    int32_t headStyle = 0;
    int32_t headPalette = 0;
    int32_t weaponId = 0;
    int32_t leftHandId = 0;
    int32_t headBottom = 0;
    int32_t headTop = 0;
    int32_t headMid = 0;
    int32_t shieldId = 0;
    int32_t trailWord = 0;
    int32_t footprintCount = 0;
    float footprintPos[3] = {};
    int32_t singleSprite = 0;
    std::string headPaletteName;
    int32_t param114A = 0, param114B = 0;
    int32_t robeId = -1;
    std::map<int32_t, int32_t> keptValues;
    std::array<CSprRes*, kLayerCount> layerSpr{};
    std::array<CActRes*, kLayerCount> layerAct{};
    int32_t entryExtra = 0;
    int32_t costumeId = 0;
    int32_t lookJob = 0;
    uint8_t extraArrow = 0;
    uint8_t robeIsHelm = 0;
    uint8_t skipNextArrow = 0;
    // The glow frame whose sound was last queued (action x 1000 + frame).
    int32_t glowSoundKey = -1;

protected:
    // What a layer slot, or a name made from the looks, was last worked out
    // from: the setter's inputs and the epochs of the answers it read. An
    // appearance repeats the same looks many times a second in a crowd.
    using LookKey = std::array<int32_t, 12>;
    struct LookInputs {
        LookKey key{};
        ResourceAnswersEpoch resources;
        uint64_t words = 0;
        bool valid = false;
        // A file of the slot failed to load: the answer holds only until the
        // resource manager would try the file again.
        bool failed = false;
        uint32_t retryAt = 0;
        bool Matches(const LookKey& k, const ResourceAnswersEpoch& r, uint64_t w) const {
            return valid && key == k && resources == r && words == w;
        }
    };
    struct LookName {
        LookInputs inputs;
        std::string name;
    };
    // True when the slot still holds what these inputs give.
    bool LayerUpToDate(int slot, const LookKey& key);
    // After a setter: the slot now holds what these inputs give.
    void NoteLayerInputs(int slot, const LookKey& key);
    void LayerWritten(int slot, bool settled);
    // The operator-sprite kind of the account: 0 none, 1 listed, 2 built in.
    int OperatorKind() const;
    template <typename Make>
    void SetLookName(std::string& out, LookName& memo, const LookKey& key, Make make);

    // The body job the option bits and costumes choose for a look job.
    int ChooseBodyJob(int job, uint32_t options) const;
    bool IsOrdinaryBody(uint32_t options) const;
    void SetSlotDirect(int slot, const std::string& actName, const std::string& sprName);
    void UpdateMarkerEffect(bool show);
    // Appear and walk records of both forms.
    void OnPcStand(const StandRecord& record, int64_t msg, int64_t style);
    void OnPcWalk(const WalkRecord& record, int64_t msg);

private:
    void SetBodyLayer(int bodyJob, int disguise);
    void SetHeadgearLayer(int slot, int view);
    void ResolveWeapon(int weaponItem, int leftItem, int renderJob);

    std::array<LookInputs, kLayerCount> layerInputs_{};
    uint32_t unsettledSlots_ = 0;
    int32_t correctedHeadStyle_ = 0;
    LookName imfMemo_, headPaletteMemo_, bodyPaletteMemo_;
};
