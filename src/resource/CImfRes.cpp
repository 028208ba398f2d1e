/*
 * Copies a layer order table out of its file into one vector of actions per layer, and keeps the
 * same counts in two fixed arrays. GetPriority and GetOffset reach a frame through Find, which
 * bounds layer and action, and bound the frame themselves. GetLayerWithPriority also consults the
 * fixed arrays, so vectors and arrays must change together, as they do in Load and Clear.
 */
#include "resource/CImfRes.h"

#include "foundation/ByteReader.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kFrameBytes = 12;

}  // namespace

CRes* CImfRes::Clone() { return new CImfRes; }

void CImfRes::Clear() {
    layers.clear();
    std::memset(actionCount, 0, sizeof actionCount);
    std::memset(frameCount, 0, sizeof frameCount);
    version = 0.0f;
}

bool CImfRes::Load(const char* path) {
    Clear();
    const std::string name = path ? path : "";
    CFile file;
    if (!path || !file.Open(name, 0)) return false;
    tal::ByteReader r(file.Data(), file.Size());
    auto refuse = [&](const std::string& what) {
        tal::ReportBrokenFile("CImfRes", name, what);
        Clear();
        return false;
    };
    const float fileVersion = r.F32();
    r.Skip(4);  // not kept
    const int32_t highest = r.I32();
    if (!r.Ok()) return refuse("truncated header");
    // Compared as a float: the value written as 1.01 lies just below the double 1.01.
    if (!(fileVersion >= 1.01f)) return refuse("version below 1.01");
    // The count tables describe every layer and action; larger files are refused.
    if (highest >= kMaxLayers) return refuse("highest layer " + std::to_string(highest) + " beyond 14");
    // The header gives the highest layer number, not a count, so 14 means 15 layers; a negative
    // one runs no pass and loads an empty table.
    for (int32_t l = 0; l <= highest; ++l) {
        const int32_t actions = r.I32();
        if (!r.Ok()) return refuse("truncated layer " + std::to_string(l));
        if (actions < 0 || actions > kMaxActions)
            return refuse("action count " + std::to_string(actions) + " outside 0 to 104");
        // Each action needs at least its 4-byte frame count, so this bounds the vector before it
        // is allocated.
        if (!r.Fits(actions, 4)) return refuse("actions beyond the file");
        std::vector<ImfAction> layer(static_cast<size_t>(actions));
        for (int32_t a = 0; a < actions; ++a) {
            const int32_t frames = r.I32();
            // A frame takes 12 bytes, three 32-bit values, so the count is held to the bytes left
            // before three vectors are sized by it.
            if (!r.Fits(frames, kFrameBytes)) return refuse("frame count " + std::to_string(frames) + " beyond the file");
            ImfAction& action = layer[static_cast<size_t>(a)];
            action.priority.resize(static_cast<size_t>(frames));
            action.offsetX.resize(static_cast<size_t>(frames));
            action.offsetY.resize(static_cast<size_t>(frames));
            for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
                action.priority[f] = r.I32();
                action.offsetX[f] = r.I32();
                action.offsetY[f] = r.I32();
            }
            frameCount[l][a] = frames;
        }
        actionCount[l] = actions;
        // One push per pass keeps the index in layers equal to the layer number; counts noted for
        // a layer that fails midway are wiped by refuse.
        layers.push_back(std::move(layer));
    }
    version = fileVersion;
    return true;
}

const ImfAction* CImfRes::Find(int layer, int action) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return nullptr;
    const auto& actions = layers[static_cast<size_t>(layer)];
    if (action < 0 || static_cast<size_t>(action) >= actions.size()) return nullptr;
    return &actions[static_cast<size_t>(action)];
}

int CImfRes::GetLayerWithPriority(int priority, int action, int frame) const {
    // The priority doubles as the layer number that bounds action and frame.
    if (priority < 0 || priority >= kMaxLayers) return -1;
    // The limits come from the layer numbered priority, not from the layers searched below: for
    // priority 3, action 2, frame 5 to pass, frameCount[3][2] must be at least 6.
    if (action < 0 || action >= actionCount[priority]) return -1;
    if (frame < 0 || frame >= frameCount[priority][action]) return -1;
    // The lowest layer wins a tie. A layer too short for this frame yields -1, which cannot match
    // since priority is not negative here.
    for (size_t l = 0; l < layers.size(); ++l)
        if (GetPriority(static_cast<int>(l), action, frame) == priority) return static_cast<int>(l);
    return -1;
}

int CImfRes::GetPriority(int layer, int action, int frame) const {
    const ImfAction* a = Find(layer, action);
    if (!a || frame < 0 || static_cast<size_t>(frame) >= a->priority.size()) return -1;
    return a->priority[static_cast<size_t>(frame)];
}

void CImfRes::GetOffset(int layer, int action, int frame, int& x, int& y) const {
    x = y = 0;
    const ImfAction* a = Find(layer, action);
    // Load sizes the three vectors alike, so the length of priority bounds the offsets too.
    if (!a || frame < 0 || static_cast<size_t>(frame) >= a->priority.size()) return;
    x = a->offsetX[static_cast<size_t>(frame)];
    y = a->offsetY[static_cast<size_t>(frame)];
}

int CImfRes::GetLayerCount() const { return static_cast<int>(layers.size()); }

int CImfRes::GetActionCount(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return 0;
    return static_cast<int>(layers[static_cast<size_t>(layer)].size());
}

int CImfRes::GetFrameCount(int layer, int action) const {
    const ImfAction* a = Find(layer, action);
    return a ? static_cast<int>(a->priority.size()) : 0;
}

int CImfRes::GetMaxFrameCount(int layer) const {
    int most = 0;
    for (int a = 0; a < GetActionCount(layer); ++a) most = std::max(most, GetFrameCount(layer, a));
    return most;
}
