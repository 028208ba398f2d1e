#pragma once
// The one shared table of skeletal animations, indexed by bone set (taken
// from a model's file name) and slot (stand, move, attack, dead, damage),
// filled on first use from fixed file-name patterns.
#include "3dlib/C3dGrannyModelRes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GrannyAnimationBank {
public:
    static constexpr int kSets = 100;
    static constexpr int kSlots = 20;

    static GrannyAnimationBank& GetInstance();

    const tal::model::Animation* GetAnimation(int set, int slot);
    bool LoadFile(const char* path, int set, int slot);
    void Release();
    void SetRangeValue(float x) { rangeValue = x + x / 5; }
    // The file name of an animation request, empty when there is none.
    std::string AnimationPath(int set, int slot) const;

    // Seam to the game state (not built yet): display name of a job id.
    std::function<std::string(int jobId)> jobName;

    float rangeValue = 0;
    std::unique_ptr<tal::model::File> grannyFile;
    int32_t textureCount = 0;
    int32_t modelCount = 0;
    std::unique_ptr<GrannyModelBinding> binding;
    int32_t maxBoneCount = 0;
    std::unique_ptr<tal::model::LocalPose> localPose;
    int32_t maxDeformBytes = 0;
    int32_t vertexLayoutFlag = 0;
    std::string path;
    const tal::model::Animation* animations[kSets][kSlots] = {};

private:
    const tal::model::Animation* LoadSingleAnimation(const GrannyModelBinding& binding,
                                                               const std::string& path, const char* suffix);
    // Files whose animations sit in the table; kept until Release.
    std::vector<std::unique_ptr<tal::model::File>> animationFiles_;
};
