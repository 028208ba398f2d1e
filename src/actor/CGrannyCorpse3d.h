#pragma once
// What a skinned 3D actor leaves when it dies: a plain map object that plays
// the death animation once, fades out from its 356th tick and goes after its
// 600th.
#include "actor/C3dGrannyGameActor.h"
#include "world/CGameObject.h"

class CGrannyCorpse3d : public CGameObject {
public:
    static constexpr int32_t kFadeFrom = 355;
    static constexpr int32_t kLastTick = 600;

    explicit CGrannyCorpse3d(const std::string& modelName);
    ~CGrannyCorpse3d() override;

    bool OnProcess() override;
    void Render(const Matrix& view) override;
    int GetDirection(float) override { return 0; }
    bool GetWorldPosition(float out[3]) const override;

    float pos[3] = {};
    C3dGrannyModelRes* modelRes = nullptr;
    std::unique_ptr<tal::model::ModelInstance> modelInstance;
    tal::model::Control* animControl = nullptr;
    GrannyMeshFaces faces;
    GrannyClock clock;
    int32_t age = 0;
    float modelAngle = 0.0f;
    uint8_t alpha = 255;
    std::string modelName;
};
