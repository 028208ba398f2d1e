#pragma once
// A player character drawn as a skinned 3D model set (a main model with hair,
// body, lower-body and leg parts on its skeleton) instead of sprite layers,
// with the player character's entry messages and a twin of its states.
// Nothing in the game makes one.
#include "3dlib/C3dGrannyModelRes.h"
#include "actor/ActorRecords.h"
#include "actor/C3dGrannyGameActor.h"
#include "actor/CGameActor.h"
#include "actor/GrannyMeshFaces.h"

#include <array>
#include <string>
#include <vector>

class UIPcGage;

class CTexture;

// The fixed model set: the main model, then the hair ("hr" in place of the
// "hd" after '@', the rest up to '_' kept, "99.gr2" after it; empty without
// "@hd"), body "bd", lower body "pt" and legs "le" (the two letters after
// '@' replaced).
struct GrannyPcModelNames {
    std::string main, hair, body, lower, legs;
};
GrannyPcModelNames MakeGrannyPcModelNames(const std::string& mainName);

class CGrannyPc : public CGameActor {
public:
    static constexpr int kControls = 20;
    static constexpr int kShadowSide = 35;
    // Model part slots: 0 unused, 1 hair, 2 body, 3 lower body, 4 legs.
    static constexpr int kParts = 10;
    static const char* const kMainModel;

    CGrannyPc();
    ~CGrannyPc() override;

    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;
    void SetAction(int actionGroup, int ignored, int motionType) override;
    void ProcessMotion() override;
    using CGameActor::ProcessState;
    bool ProcessState(uint32_t now) override;
    void SetState(int newState, int motion) override;
    void SetLooks(int job, int sex, int head, int weapon, int left, int bottom, int top, int mid, int shield,
                  int palette, int) override;
    // The model set does not change with the body job.
    void SetBodyJob(int) override {}
    void SetHead(int head) override { headStyle = head; }
    void SetWeaponView(int view, int left) override {
        weaponId = view;
        leftHandId = left;
    }
    void SetWeapon(int, int) override {}
    void SetHeadBottom(int item) override { headBottom = item; }
    void SetHeadTop(int item) override { headTop = item; }
    void SetHeadMid(int item) override { headMid = item; }
    void SetShield(int) override {}
    void UpdateImf() override {}
    void UpdateHeadPalette() override {}
    int64_t GetWeaponPair() override { return static_cast<int64_t>(static_cast<uint32_t>(weaponId)) |
                                              static_cast<int64_t>(leftHandId) << 32; }
    void SetAttackMotionSpeed(int ms) override { speedFactor = static_cast<float>(ms) / 432.0f; }
    void SetMark(int v) override { markValue = v; }
    using CGameActor::SetExtraLook;
    void SetExtraLook(int a, int b) override {
        markValue = a;
        markExtra = b;
    }

    // The shadow's 35 x 35 alpha image from the collected vertex positions.
    void BuildShadowImage();

    std::string imfName;
    int32_t markValue = 0, markExtra = 0;
    int32_t headDir = 0, headStyle = 0, headPalette = 0;
    int32_t weaponId = 0, leftHandId = 0;
    int32_t headBottom = 0, headTop = 0, headMid = 0, shieldId = 0;
    std::string headPaletteName;
    // The hit-point gauge under the feet (messages 34 and 35); owned by the window manager.
    UIPcGage* pcGaugeWnd = nullptr;
    // The two values of message 114.
    int32_t param114A = 0, param114B = 0;
    C3dGrannyModelRes* mainModel = nullptr;
    std::array<C3dGrannyModelRes*, kParts> parts{};
    std::unique_ptr<tal::model::ModelInstance> instance;
    GrannyMeshFaces mainFaces;
    std::array<GrannyMeshFaces, kParts> partFaces;
    float modelAngle = 0.0f;
    uint8_t alpha = 255;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t animIndex = 0;
    std::array<tal::model::Control*, kControls> controls{};
    uint8_t firstFrame = 1;
    int32_t pass = 0;
    GrannyClock clock;
    CTexture* shadowTexture = nullptr;  // owned
    std::vector<Vector3> shadowPoints;
    std::array<uint32_t, kShadowSide * kShadowSide> shadowImage{};
    bool hairFollows = false;
    HairAttachment hairBone;

private:
    // The appear messages, all read in the older layout (no robe, no costume).
    void OnAppearStanding(const StandRecord& r, int64_t msg, int64_t style);
    void OnAppearWalking(const WalkRecord& r, int64_t msg);
    void FreeControls();
    void FreeModels();
    void LoadModels();
    void PlayIndex(int index, bool once);
    float AttackTimeLeft() const;
    // The model's own shadow: a texture over the ground cells around it, not the sprite shadow.
    void DrawModelShadow(const Matrix& view);
};
