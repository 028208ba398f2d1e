#pragma once
// An actor drawn as a skinned 3D model instead of sprites: the same messages,
// states and paths as every actor, an animation per action group, a heading
// that turns smoothly toward the facing, and a corpse model when it dies.
#include "actor/CGameActor.h"
#include "actor/GrannyMeshFaces.h"
#include "resource/SkinnedModel.h"

#include <array>
#include <string>

class C3dGrannyModelRes;
class CTexture;

// The animation of a sprite action group (8 walk, 24 pick-up, 32 ready, 40,
// 48 hurt, 64 dead, 80 and 88 attack; anything else stands).
int GrannyAnimationOfGroup(int actionGroup);
// Turns a drawn heading 6 degrees toward 180 - angle, the short way, and
// stops within 12 degrees.
float TurnGrannyHeading(float modelAngle, float angle);

// The pick registration of a skinned actor: its model's projected bounds
// when they are on screen, else only its screen position.
void RegisterSkinnedPick(CGameActor& actor, const C3dGrannyModelRes& model, const Matrix& view,
                         const Matrix& modelMatrix, float sx, float sy);

// The animation clock both skinned classes keep: wall-clock seconds x 2.
struct GrannyClock {
    uint32_t lastMs = 0;
    float animClock = 0.0f;
    // Adds the elapsed time (divided by divisor, the clock kept below limit)
    // and poses the instance.
    void Step(C3dGrannyModelRes* model, tal::model::ModelInstance* instance, float divisor,
              float limit = 1.0e30f);
};

class C3dGrannyGameActor : public CGameActor {
public:
    static constexpr int kControls = 20;
    static constexpr int kEmblemSide = 24;

    explicit C3dGrannyGameActor(const std::string& modelName);
    ~C3dGrannyGameActor() override;

    bool OnProcess() override;
    void Render(const Matrix& view) override;
    void SetAction(int actionGroup, int ignored, int motionType) override;
    void ProcessMotion() override;
    void SetJobAndSex(int job, int sex, int flag) override;
    void SetWalkFrame() override {}
    int FindAttackFrame() override { return 0; }
    void MakeCorpse() override;

    CTexture* emblemTexture = nullptr;  // owned
    C3dGrannyModelRes* modelRes = nullptr;
    std::unique_ptr<tal::model::ModelInstance> modelInstance;
    GrannyMeshFaces faces;
    GrannyClock clock;
    float modelAngle = 0.0f;
    uint8_t modelAlpha = 255;
    int32_t animIndex = 0;
    std::string modelName;
    std::array<tal::model::Control*, kControls> animControls{};
    uint8_t firstTick = 1;
    // 0 drawn as a model, 1 for jobs 1181 and 1284 (wide bounds), 2 the
    // emblem flag of job 722.
    int32_t renderKind = 0;

private:
    void FreeControls();
    // Animation 2 played out falls back to the idle animation.
    bool FallBackFromAttack();
    void DrawModel(const Matrix& view);
    void DrawEmblemFlag(const Matrix& view);
};
