/*
 * Loads a .gr2 model and gives out its meshes ready to draw. Load takes a bone-set number from the
 * file name, turns the file's textures into engine textures and has BuildGrannyBinding prepare the
 * per-mesh data of the first model. For a frame, PlayAnimation starts a control from the animation
 * bank, SamplePose writes the world pose into the binding, and GetMeshData gives the vertices,
 * indices, texture and matrix of one mesh. The binding points into the file and the texture list,
 * so both must outlive it, and Reset drops it first.
 */
#include "3dlib/C3dGrannyModelRes.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/GrannyAnimationBank.h"
#include "3dlib/renderer/CRenderer.h"
#include "foundation/UserNotice.h"
#include "resource/CFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gm = tal::model;

// Both maxima are only raised, so one pair can serve several models, and the caller sets their
// starting values. The entries point into the model and the texture list; a list that grows
// afterwards could leave them dangling. Without a list they get no materials.
std::unique_ptr<GrannyModelBinding> BuildGrannyBinding(const gm::Model& model, bool copyRigid,
                                                       std::vector<GrannyTextureRecord>* textures,
                                                       int32_t& maxBoneCount, int32_t& maxDeformBytes) {
    auto b = std::make_unique<GrannyModelBinding>();
    const int32_t bones = static_cast<int32_t>(model.skeleton->bones.size());
    maxBoneCount = std::max(maxBoneCount, bones);
    b->instance = gm::InstantiateModel(model);
    b->worldPose = gm::NewWorldPose(static_cast<size_t>(bones));
    b->meshCount = static_cast<int32_t>(model.meshes.size());
    b->meshes.resize(model.meshes.size());
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const gm::Mesh& g = *model.meshes[i];
        GrannyMeshEntry& e = b->meshes[i];
        e.mesh = &g;
        const gm::Skeleton* s = gm::GetSourceSkeleton(*b->instance);
        e.meshBinding = gm::NewMeshBinding(g, *s, *s);
        e.indices.resize(gm::GetMeshIndexCount(g));
        if (!e.indices.empty()) gm::CopyMeshIndices16(g, e.indices.data());
        if (g.rigid) {
            if (copyRigid) {
                e.rigidVertices.resize(gm::GetMeshVertexCount(g));
                gm::CopyMeshVertices(g, e.rigidVertices.data());
            }
        } else {
            // Skinned meshes are deformed one at a time into one buffer, so the largest size
            // counts, not the sum: meshes of 500 and 300 vertices need 500 * 32 = 16000 bytes.
            maxDeformBytes = std::max(maxDeformBytes, static_cast<int32_t>(gm::GetMeshVertexCount(g) * 32));
            e.deformer = true;  // the layer deforms every skinned vertex layout it reads
        }
        if (!textures) continue;
        for (const gm::Texture* t : g.materialTextures) {
            GrannyTextureRecord* found = nullptr;
            if (t)
                for (GrannyTextureRecord& r : *textures)
                    if (r.name == t->fileName) {
                        found = &r;
                        break;
                    }
            // Null is stored too, for a missing texture or an unmatched name, because GetMeshData
            // indexes this list by material number.
            e.materialTextures.push_back(found);
        }
    }
    return b;
}

C3dGrannyModelRes::~C3dGrannyModelRes() { Reset(); }

CRes* C3dGrannyModelRes::Clone() { return new C3dGrannyModelRes; }

// Reads at most four characters after the first underscore of the whole path, folders included,
// and stops at a dot: "3_12.gr2" gives 12, and "a_7_1.gr2" gives 7, as strtol ends at the second
// underscore. Text without digits gives 0 and still counts as success; only a missing underscore
// fails.
bool C3dGrannyModelRes::ParseBoneSet(const char* filePath, int32_t* out) {
    const char* underscore = filePath ? std::strchr(filePath, '_') : nullptr;
    if (!underscore) return false;
    std::string digits;
    for (const char* p = underscore + 1; *p && *p != '.' && digits.size() < 4; ++p) digits += *p;
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 10);
    *out = static_cast<int32_t>(v);
    return true;
}

bool C3dGrannyModelRes::Load(const char* filePath) {
    Reset();
    bank = &GrannyAnimationBank::GetInstance();
    modelCount = maxBoneCount = textureCount = vertexLayoutFlag = 0;
    if (!ParseBoneSet(filePath, &boneSet)) return false;
    CFile file;
    if (!file.Open(filePath, 0, true, false)) {
        tal::ErrorMsg(std::string("Cannot find File : ") + filePath);
        return false;
    }
    bool result = false;
    std::string error;
    grannyFile = gm::ReadEntireFileFromMemory(file.Size(), file.Data(), &error);
    if (!grannyFile) {
        tal::ErrorMsg("Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
    } else {
        const gm::FileInfo* info = gm::GetFileInfo(grannyFile.get());
        path = filePath;
        if (!info || info->models.empty()) {
            tal::ErrorMsg("Unable to access file data .gr2");
        } else {
            textureCount = static_cast<int32_t>(info->textures.size());
            for (const gm::Texture& t : info->textures) {
                GrannyTextureRecord rec;
                rec.name = t.fileName;
                if (t.encoding != 0 || t.imageCount != 1) {
                    tal::ErrorMsg("This sample only works with single-image : ColorMapTextureType textures");
                } else {
                    const bool alpha = gm::TextureHasAlpha(t);
                    std::vector<uint8_t> rgba(static_cast<size_t>(t.width) * t.height * 4);
                    gm::CopyTextureImage(t, t.width, t.height, t.width * 4, rgba.data());
                    std::vector<uint32_t> bgra(static_cast<size_t>(t.width) * t.height);
                    for (size_t p = 0; p < bgra.size(); ++p) {
                        const uint8_t* s = &rgba[p * 4];
                        const uint32_t a = alpha ? s[3] : 255u;
                        // Packs R, G, B, A bytes into one word with alpha on top: 0x10, 0x20, 0x30
                        // in a texture without alpha become 0xFF102030.
                        bgra[p] = (a << 24) | (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
                    }
                    rec.texture = CTexMgr::GetInstance().CreateTextureFromPixels(
                        static_cast<uint32_t>(t.width), static_cast<uint32_t>(t.height), bgra.data(), alpha ? 1 : 0, 0, 1);
                }
                textures.push_back(std::move(rec));
            }
            modelCount = static_cast<int32_t>(info->models.size());
            firstModel = &info->models[0];
            skeleton = firstModel->skeleton;
            // Has to follow the texture loop, since the entries keep pointers into textures, and
            // come before localPose, whose size is the bone count found here.
            binding = BuildGrannyBinding(*firstModel, true, &textures, maxBoneCount, maxDeformBytes);
            localPose = gm::NewLocalPose(static_cast<size_t>(maxBoneCount));
            vertexLayoutFlag = maxDeformBytes != 0 ? 4 : 0;
            result = true;
        }
    }
    rangeValue = 1920.0f;
    if (binding)
        for (const GrannyMeshEntry& e : binding->meshes)
            if (e.indices.size() / 3 > 10000) tal::ErrorMsg("too many vertex granny model!");
    boundsCenter = Vector3{0, 0, 0};
    boundsRadiusLow = boundsRadiusHigh = 10.0f;
    return result;
}

void C3dGrannyModelRes::Reset() {
    binding.reset();
    for (GrannyTextureRecord& r : textures) delete r.texture;
    textures.clear();
    localPose.reset();
    grannyFile.reset();
    firstModel = nullptr;
    skeleton = nullptr;
}

const gm::PNT332Vertex* C3dGrannyModelRes::GetMeshData(int i, CTexture** texture, const uint16_t** indices,
                                                       int* triangleCount, Matrix* matrix,
                                                       const gm::WorldPose* pose) {
    if (!binding || i < 0 || i >= binding->meshCount) return nullptr;
    if (!pose) pose = binding->worldPose.get();
    const float* composite = gm::GetWorldPoseComposite4x4Array(*pose);
    GrannyMeshEntry& e = binding->meshes[static_cast<size_t>(i)];
    const int* bones = gm::GetMeshBindingToBoneIndices(*e.meshBinding);
    *texture = nullptr;
    if (!e.mesh->groups.empty()) {
        // One texture serves the whole mesh, that of its first group. A negative index turns into
        // a huge unsigned one and fails the range test.
        const size_t k = static_cast<size_t>(e.mesh->groups[0].materialIndex);
        if (k < e.materialTextures.size() && e.materialTextures[k]) *texture = e.materialTextures[k]->texture;
    }
    if (e.mesh->rigid) {
        // A rigid mesh hangs on one bone, so its stored vertices stay as they are and the bone's
        // matrix moves them. Three columns of each row are copied; elements 12 to 14 land in row
        // 3.
        const float* m = gm::GetWorldPoseComposite4x4(*binding->worldPose, static_cast<size_t>(bones[0]));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) matrix->m[r][c] = m ? m[r * 4 + c] : kIdentityMatrix.m[r][c];
        *indices = e.indices.data();
        *triangleCount = static_cast<int>(e.indices.size() / 3);
        if (hairAttachment && e.mesh->name.find("hair_pivot") != std::string::npos) hairAttachment->matrix = *matrix;
        return e.rigidVertices.data();
    }
    if (!e.deformer || !deformBuffer) return nullptr;
    // The bones are applied to the vertices here, so the matrix handed back is the identity. The
    // next skinned mesh overwrites the same buffer, so use or copy this one first. The buffer must
    // hold the mesh's vertex count times 32 bytes.
    gm::DeformVertices(*e.mesh, bones, composite, gm::GetMeshVertexCount(*e.mesh), deformBuffer);
    *indices = e.indices.data();
    *triangleCount = static_cast<int>(e.indices.size() / 3);
    *matrix = kIdentityMatrix;
    return deformBuffer;
}

int C3dGrannyModelRes::GetTriangleCount(int i) const {
    if (!binding || i < 0 || i >= binding->meshCount) return 0;
    return static_cast<int>(binding->meshes[static_cast<size_t>(i)].indices.size() / 3);
}

const gm::PNT332Vertex* C3dGrannyModelRes::GetRigidVertices(int i) const {
    if (!binding || i < 0 || i >= binding->meshCount) return nullptr;
    const GrannyMeshEntry& e = binding->meshes[static_cast<size_t>(i)];
    return e.mesh->rigid ? e.rigidVertices.data() : nullptr;
}

bool C3dGrannyModelRes::ProjectBounds(float rect[5], const Matrix& a, const Matrix& b, const Vector3& eye) const {
    Matrix turn;
    turn.MakeZRotation(3.141592f);
    const Vector3 c = turn.TransformPoint(boundsCenter);
    Matrix m;
    m.Multiply(b, a);
    const Vector3 p = m.TransformPoint(c);
    const float dx = eye.x - c.x, dy = eye.y - c.y, dz = eye.z - c.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // f is 0 with the eye level with the centre and 1 with it straight above or below, moving r
    // from the high radius to the low one. For radii 4 and 10 and an offset of (3, 4, 0), d is 5,
    // f is 0.8 and r is 10 - 0.8 * 6 = 5.2. A distance of 0 takes 1 to avoid the division.
    const float f = d > 0 ? std::min(1.0f, std::fabs(dy) / d) : 1.0f;
    const float r = boundsRadiusHigh - f * (boundsRadiusHigh - boundsRadiusLow);
    const float sx = std::sqrt(boundsRadiusLow * boundsRadiusLow * 0.5f);
    const float sy = std::sqrt(r * r * 0.5f);
    const float w = 1.0f / p.z;
    const CRenderer& rd = *g_renderer;
    rect[0] = (p.x - sx) * rd.scaleX * w + static_cast<float>(rd.centreX);
    rect[2] = (p.x + sx) * rd.scaleX * w + static_cast<float>(rd.centreX);
    rect[1] = (p.y - sy) * rd.scaleY * w + static_cast<float>(rd.centreY);
    rect[3] = (p.y + sy) * rd.scaleY * w + static_cast<float>(rd.centreY);
    rect[4] = w;
    const float sw = static_cast<float>(rd.width), sh = static_cast<float>(rd.height);
    const bool xIn = (rect[0] >= 0 && rect[0] <= sw) || (rect[2] >= 0 && rect[2] <= sw);
    const bool yIn = (rect[1] >= 0 && rect[1] <= sh) || (rect[3] >= 0 && rect[3] <= sh);
    return xIn || yIn;
}

void C3dGrannyModelRes::RebindSkeleton(const C3dGrannyModelRes& other) {
    if (!binding || !skeleton || !other.skeleton) return;
    // Afterwards the bone indices belong to the other skeleton, so for a skinned mesh GetMeshData
    // must be given a pose built for that one.
    for (GrannyMeshEntry& e : binding->meshes) e.meshBinding = gm::NewMeshBinding(*e.mesh, *skeleton, *other.skeleton);
}

bool C3dGrannyModelRes::FindHairPivot() {
    if (!hairAttachment || !binding) return false;
    for (int i = 0; i < binding->meshCount; ++i)
        if (binding->meshes[static_cast<size_t>(i)].mesh->name.find("hair_pivot") != std::string::npos) {
            hairAttachment->meshIndex = i;
            return true;
        }
    return false;
}

gm::Control* C3dGrannyModelRes::PlayAnimation(int slot, gm::ModelInstance* instance, gm::Control* control, int loops) {
    // A control passed in is only switched on again, and slot and loops are ignored; pass null to
    // start another animation.
    if (control) {
        gm::SetControlActive(control, true);
        return control;
    }
    if (!instance || !bank) return nullptr;
    const gm::Animation* a = bank->GetAnimation(boneSet, slot);
    if (!a) return nullptr;
    control = gm::PlayControlledAnimation(0.0f, *a, *instance);
    if (!control) return nullptr;
    gm::SetControlLoopCount(control, loops);
    return control;
}

const gm::WorldPose* C3dGrannyModelRes::SamplePose(float clock, gm::ModelInstance* instance) {
    if (!binding || !instance || !localPose) return nullptr;
    const gm::Skeleton* s = gm::GetSourceSkeleton(*instance);
    const size_t n = s->bones.size();
    // The order matters: the clock is set first, the local pose is sampled at it, the world pose
    // is built from that, and completed controls go last so that they still count in this sample.
    // The instance must not have more bones than localPose was made for. The result lives in the
    // binding, and the next call overwrites it.
    gm::SetModelClock(*instance, clock);
    gm::SampleModelAnimations(*instance, 0, n, *localPose);
    gm::BuildWorldPose(*s, 0, n, *localPose, nullptr, *binding->worldPose);
    gm::FreeCompletedModelControls(*instance);
    return binding->worldPose.get();
}

void C3dGrannyModelRes::FreeControl(gm::Control* control) {
    if (!control) return;
    gm::SetControlActive(control, false);
    // The gm:: is needed: without it the name would mean this method, which would then call
    // itself.
    gm::FreeControl(control);
}
