/*
 * Loads skeletal animations on demand and keeps pointers to them in a table by set and slot.
 * GetAnimation returns a filled slot at once; otherwise it builds a path and calls LoadFile, which
 * binds the file's first model and has LoadSingleAnimation open the file again for its animation.
 * The table points into files held by animationFiles_, while the binding relies on grannyFile, so
 * the owners must outlive those pointers.
 */
#include "3dlib/GrannyAnimationBank.h"

#include "foundation/UserNotice.h"
#include "resource/CFile.h"

namespace gm = tal::model;

namespace {

const char* const kSlotNames[5] = {"stand", "move", "attack", "dead", "damage"};
// Indexed by set: the job id whose name becomes the stand animation's file name.
const int kStandJob[10] = {1288, 722, 1324, 1000, 1000, 1000, 1000, 1286, 1285, 1287};

std::unique_ptr<gm::File> ReadModelFile(const std::string& name) {
    CFile file;
    if (!file.Open(name, 0, true, false)) return nullptr;
    return gm::ReadEntireFileFromMemory(file.Size(), file.Data());
}

}  // namespace

GrannyAnimationBank& GrannyAnimationBank::GetInstance() {
    static GrannyAnimationBank bank;
    return bank;
}

// Set 3, slot 2 gives model\3dmob_bone\3_attack.gr2. Slot 0 takes its file name from jobName
// instead and is empty while that callback is unset. Only sets 0 to 9 and slots 0 to 4 have names,
// though the table is larger.
std::string GrannyAnimationBank::AnimationPath(int set, int slot) const {
    if (set < 0 || set > 9 || slot < 0 || slot > 4) return {};
    if (slot == 0) {
        std::string job = jobName ? jobName(kStandJob[set]) : std::string();
        return job.empty() ? std::string() : "model\\3dmob\\" + job;
    }
    return "model\\3dmob_bone\\" + std::to_string(set) + "_" + kSlotNames[slot] + ".gr2";
}

const gm::Animation* GrannyAnimationBank::GetAnimation(int set, int slot) {
    if (set < 0 || slot < 0 || set > 9 || slot > 4) return nullptr;
    if (animations[set][slot]) return animations[set][slot];
    const std::string name = AnimationPath(set, slot);
    // A missing file is not remembered, so each later request checks for it again.
    if (name.empty() || !FileExists(name, false)) return nullptr;
    // Bone set 1 never plays animations.
    if (set != 1) LoadFile(name.c_str(), set, slot);
    return animations[set][slot];
}

bool GrannyAnimationBank::LoadFile(const char* filePath, int set, int slot) {
    // Cleared before the arguments are checked, so a failed call does not leave the previous
    // file's counts behind.
    textureCount = modelCount = maxBoneCount = vertexLayoutFlag = 0;
    if (!filePath || set < 0 || set >= kSets || slot < 0 || slot >= kSlots) return false;
    std::unique_ptr<gm::File> file = ReadModelFile(filePath);
    if (!file) return false;
    const gm::FileInfo* info = gm::GetFileInfo(file.get());
    path = filePath;
    bool result = false;
    if (!info || info->models.empty()) {
        tal::ErrorMsg("Unable to access file data .gr2");
    } else {
        textureCount = static_cast<int32_t>(info->textures.size());
        modelCount = static_cast<int32_t>(info->models.size());
        binding = BuildGrannyBinding(info->models[0], false, nullptr, maxBoneCount, maxDeformBytes);
        // A file with a model but no animation still counts as loaded; the slot is left as it was.
        if (!info->animations.empty()) {
            const gm::Animation* a = LoadSingleAnimation(*binding, path, "");
            animations[set][slot] = a;
            if (!a) {
                // The new binding was built from this file, so the file must be kept even though
                // the animation failed.
                grannyFile = std::move(file);
                return false;
            }
        }
        localPose = gm::NewLocalPose(static_cast<size_t>(maxBoneCount));
        vertexLayoutFlag = maxDeformBytes != 0 ? 4 : 0;
        result = true;
    }
    // The replaced file goes: nothing but the old binding pointed into it.
    grannyFile = std::move(file);
    rangeValue = 1920.0f;
    return result;
}

const gm::Animation* GrannyAnimationBank::LoadSingleAnimation(const GrannyModelBinding& b, const std::string& from,
                                                              const char* suffix) {
    // Cuts at the first dot in the whole path, so with an empty suffix 3_attack.gr2 comes out
    // unchanged.
    const std::string name = from.substr(0, from.find('.')) + suffix + ".gr2";
    CFile probe;
    if (!probe.Open(name, 0, true, false)) {
        tal::ErrorMsg("Cannot find File : " + name);
        return nullptr;
    }
    std::unique_ptr<gm::File> f = gm::ReadEntireFileFromMemory(probe.Size(), probe.Data());
    if (!f) return nullptr;
    const gm::FileInfo* info = gm::GetFileInfo(f.get());
    if (!info) return nullptr;
    if (b.instance && info->animations.size() == 1) {
        // The pointer leads into the file's data; moving the unique_ptr hands over ownership
        // without moving the file itself.
        const gm::Animation* a = &info->animations[0];
        animationFiles_.push_back(std::move(f));  // the animation lives in its file
        return a;
    }
    tal::ErrorMsg("This sample only supports single-animation files");
    return nullptr;
}

// Pointers obtained from GetAnimation become invalid here, so callers must drop them first.
// Without a binding nothing has been loaded into the table, hence the early return. The binding
// goes before grannyFile, and the table is cleared before the files it points into.
void GrannyAnimationBank::Release() {
    if (!binding) return;
    binding.reset();
    for (auto& row : animations)
        for (auto& a : row) a = nullptr;
    animationFiles_.clear();
    localPose.reset();
    grannyFile.reset();
}
