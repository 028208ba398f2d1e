#pragma once
// Model action scripts (".rma"): a small text script that ties action numbers
// to vertex-animated models and holds the interior-view and shadow settings.
#include "resource/CRes.h"

#include <cstdint>
#include <string>
#include <vector>

struct RmaAction {
    int32_t firstValue = -1;  // -1 while the action is not defined
    int32_t secondValue = -1;
    int32_t thirdValue = 4;
    std::vector<int32_t> frames;
};

class CRmaRes : public CRes {
public:
    // Action numbers from here on are refused: the table grows to the number.
    static constexpr int32_t kMaxActionNumber = 65535;

    CRmaRes() = default;
    ~CRmaRes() override = default;

    CRes* Clone() override;
    // Always true: a missing file is an empty script.
    bool Load(const char* path) override;
    // Empties the actions and models; the interior settings stay.
    void Reset() override;

    // "" when the action has no model.
    const std::string& GetModelName(int action) const;
    bool HasAction(int action) const;
    // -1 when the action has no frames.
    int GetFirstFrame(int action) const;
    bool HasFrame(int action, int frame) const;
    // The values of an undefined record outside the table.
    int GetFirstValue(int action) const;
    int GetSecondValue(int action) const;
    int GetThirdValue(int action) const;

    std::vector<RmaAction> actions;
    std::vector<std::string> modelNames;
    std::vector<int32_t> actionModel;
    float interiorZoom = 1.0f;
    float shadowZoom = 1.0f;
    int32_t interiorOffsetX = 0;
    int32_t interiorOffsetY = 0;
    int32_t interiorFrames[2] = {0, 0};

private:
    const RmaAction* Find(int action) const;
};
